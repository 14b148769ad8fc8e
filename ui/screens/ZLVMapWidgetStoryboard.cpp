/*
 * Hands the storyboard registry a factory for the search scene behind a once flag, so a repeated
 * call does not register it again.
 */
#include "ui/screens/ZLVMapWidgetStoryboard.h"

#include "platform/ui/resources/ZLVStoryboard.h"
#include "ui/screens/ZLVSearchViewController.h"

#include <mutex>

void ZLVMapWidgetStoryboard::registerScenes() {
    static std::once_flag once;
    std::call_once(once, [] {
        ZLVStoryboard::registerScene(kName, kSearchScene,
                                     [] { return std::make_shared<ZLVSearchViewController>(true); });
    });
}

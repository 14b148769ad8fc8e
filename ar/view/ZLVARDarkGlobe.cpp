/*
 * Builds the globe node and hangs the cloned tint under it if there is one; the result is not null
 * either way.
 */
#include "ar/view/ZLVARDarkGlobe.h"

#include "ar/view/ZLVARSceneManager.h"

std::shared_ptr<ZLVARDarkGlobe> ZLVARDarkGlobe::make() {
    auto globe = std::make_shared<ZLVARDarkGlobe>();
    if (const auto tint = ZLVARSceneManager::shared().cloneNode(
            kTintNodeName, ZLVARSceneManager::kUserInterfaceScene, "scn")) {
        globe->addChildNode(tint);
    }
    return globe;
}

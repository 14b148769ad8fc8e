#pragma once

#include "api/ZLVListenerManager.h"
#include "ar/api/ZLVARControllerDelegate.h"
#include "platform/ui/controls/ZLVButton.h"
#include "ui/widget/ZLVArButtonEventsListener.h"
#include "ui/widget/ZLVMapWidgetComponent.h"

#include <memory>

class ZLVImage;

// The map widget's square button that opens the augmented-reality route view. Its image tells whether AR
// is ready: blue when ready, white otherwise, kept up to date by listening to the library's AR controller
// (none while the library is off: the button is then white and listens to nothing). A touch-up-inside
// tells each listener arButtonDidTap with the AR controller's readiness at that moment.
//
// Made by create(), which finishes the set-up once the button is in its shared pointer (it registers
// itself with the AR controller, which holds it weakly); a subclass that overrides the images is made
// with create<Subclass>() so that its images are the ones chosen. Listener changes, tap reports and image
// changes go through ZLVDispatchAsyncOnMainQueue (at once on the main thread) and hold the button
// weakly; the readiness callback may come from any thread. Main thread only otherwise.
class ZLVArButton : public ZLVButton, public ZLVMapWidgetComponent, public ZLVARControllerDelegate {
public:
    static constexpr const char* kEnabledImageName = "ar-launchbutton-blue";
    static constexpr const char* kDisabledImageName = "ar-launchbutton-white";
    static constexpr const char* kAccessibilityIdentifier = "map-widget-path-finding-ar-button";
    static constexpr double kSide = 72.0;

    template <typename Button = ZLVArButton>
    static std::shared_ptr<Button> create(ZLVRect frame = {0.0, 0.0, kSide, kSide}) {
        auto button = std::make_shared<Button>(frame);
        button->setUp();
        return button;
    }
    // Use create(); public for std::make_shared.
    explicit ZLVArButton(ZLVRect frame);

    ZLVMapWidgetComponentType type() const override { return ZLVMapWidgetComponentType::arButton; }
    const std::shared_ptr<ZLVListenerManager<ZLVArButtonEventsListener>>& listenerManager() const {
        return _listenerManager;
    }
    virtual std::shared_ptr<ZLVImage> buttonEnabledImage() const;
    virtual std::shared_ptr<ZLVImage> buttonDisabledImage() const;

    void addListener(std::shared_ptr<ZLVArButtonEventsListener> listener);
    void removeListener(std::shared_ptr<ZLVArButtonEventsListener> listener);
    // Any thread.
    void onARControllerChangedReadyState(bool isReady) override;
    bool respondsTo(Operation operation) const override {
        return operation == Operation::ARControllerChangedReadyState;
    }
    // The touch-up-inside action.
    void handleTap();

private:
    void setUp();
    std::weak_ptr<ZLVArButton> weakSelf();

    const std::shared_ptr<ZLVListenerManager<ZLVArButtonEventsListener>> _listenerManager;
};

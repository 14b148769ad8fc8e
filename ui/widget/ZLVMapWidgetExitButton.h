#pragma once

#include "api/ZLVListenerManager.h"
#include "platform/ui/controls/ZLVButton.h"
#include "ui/widget/ZLVExitButtonEventsListener.h"
#include "ui/widget/ZLVMapWidgetComponent.h"

#include <memory>

// The "Exit" button that leaves the embedded map widget: the one component still shown while the map
// loads. A touch-up-inside tells each listener exitButtonDidTap once. Listener changes and tap reports
// go through ZLVDispatchAsyncOnMainQueue: at once on the main thread, later on the main queue from any
// other thread. Main thread only otherwise.
class ZLVMapWidgetExitButton : public ZLVButton, public ZLVMapWidgetComponent {
public:
    static constexpr double kMinimumWidth = 50.0;
    static constexpr double kHeight = 40.0;

    ZLVMapWidgetExitButton();
    explicit ZLVMapWidgetExitButton(ZLVRect frame);

    ZLVMapWidgetComponentType type() const override { return ZLVMapWidgetComponentType::exitButton; }
    const std::shared_ptr<ZLVListenerManager<ZLVExitButtonEventsListener>>& listenerManager() const {
        return _listenerManager;
    }

    void addListener(std::shared_ptr<ZLVExitButtonEventsListener> listener);
    void removeListener(std::shared_ptr<ZLVExitButtonEventsListener> listener);
    // The button's own touch-up-inside action.
    void handleButtonTap();

private:
    const std::shared_ptr<ZLVListenerManager<ZLVExitButtonEventsListener>> _listenerManager;
};

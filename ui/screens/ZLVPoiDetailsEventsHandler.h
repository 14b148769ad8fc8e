#pragma once

#include "ui/screens/ZLVPoiDetailsEventsListener.h"
#include "ui/widget/ZLVBaseEventsHandler.h"

#include <memory>

struct ZLVPopupConfiguration;
class ZLVPopupView;

// Listens to the widget's point-of-interest details screen; it keeps the popup it shows (and its
// configuration), both absent when the widget makes it. Its answers come with the screen's actions.
// Main thread only.
class ZLVPoiDetailsEventsHandler : public ZLVBaseEventsHandler, public ZLVPoiDetailsEventsListener {
public:
    using ZLVBaseEventsHandler::ZLVBaseEventsHandler;

    const std::shared_ptr<ZLVPopupConfiguration>& popupConfiguration() const { return _popupConfiguration; }
    void setPopupConfiguration(std::shared_ptr<ZLVPopupConfiguration> configuration) {
        _popupConfiguration = std::move(configuration);
    }
    const std::shared_ptr<ZLVPopupView>& popup() const { return _popup; }
    void setPopup(std::shared_ptr<ZLVPopupView> popup) { _popup = std::move(popup); }

private:
    std::shared_ptr<ZLVPopupConfiguration> _popupConfiguration;
    std::shared_ptr<ZLVPopupView> _popup;
};

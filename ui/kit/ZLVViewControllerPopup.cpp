#include "ui/kit/ZLVViewControllerPopup.h"

#include "ui/kit/ZLVPopupConfiguration.h"
#include "ui/kit/ZLVPopupView.h"

#include <utility>

std::shared_ptr<ZLVPopupView>
ZLVViewControllerPopup::showPredefinedPopup(ZLVViewController& host, ZLVPredefinedPopup popup,
                                            std::function<bool()> actionHandler) {
    auto view = std::make_shared<ZLVPopupView>();
    auto configuration = popup.configuration();
    if (actionHandler) {
        configuration->actionButtonHandler = std::move(actionHandler);
    }
    view->setConfiguration(std::move(configuration));
    view->show(host, true);
    return view;
}

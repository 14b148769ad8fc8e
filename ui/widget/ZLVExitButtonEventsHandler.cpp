#include "ui/widget/ZLVExitButtonEventsHandler.h"

#include "platform/ui/controllers/ZLVNavigationController.h"
#include "ui/widget/ZLVMapWidgetViewController.h"

void ZLVExitButtonEventsHandler::exitButtonDidTap(ZLVMapWidgetExitButton& button) {
    (void)button;
    const auto widget = mapWidget();
    if (!widget) {
        return;
    }
    ZLVNavigationController* navigation = widget->navigationController();
    if (navigation != nullptr && navigation->viewControllers().size() >= 2 &&
        navigation->topViewController() == widget) {
        navigation->popViewControllerAnimated(true);
        return;
    }
    if (widget->presentingViewController() != nullptr ||
        (navigation != nullptr && navigation->presentingViewController() != nullptr)) {
        widget->dismissViewControllerAnimated(true);
    }
}

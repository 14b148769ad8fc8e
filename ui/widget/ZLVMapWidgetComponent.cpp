/*
 * Resolves a weak component reference to the view on screen; the strong pointer it returns keeps
 * that view alive while the caller works.
 */
#include "ui/widget/ZLVMapWidgetComponent.h"

#include "platform/ui/controllers/ZLVViewController.h"
#include "platform/ui/views/ZLVView.h"

std::shared_ptr<ZLVView> ZLVMapWidgetComponentView(const ZLVMapWidgetComponentReference& component) {
    if (const auto* view = std::get_if<std::weak_ptr<ZLVView>>(&component)) {
        return view->lock();
    }
    // Held in a local so the controller outlives the view() call.
    const auto controller = std::get<std::weak_ptr<ZLVViewController>>(component).lock();
    return controller ? controller->view() : nullptr;
}

#pragma once

#include "platform/ui/views/ZLVView.h"

#include <memory>

class ZLVViewController;

// The bar of a navigation controller: it shows the top view controller's navigation item (title and
// bar buttons). A view in the navigation controller's view, in front of the top controller's.
class ZLVNavigationBar : public ZLVView {
public:
    using ZLVView::ZLVView;

    // The controller whose item the bar shows; none when the stack is empty.
    std::shared_ptr<ZLVViewController> topController() const { return _top.lock(); }
    void showItemOf(const std::shared_ptr<ZLVViewController>& controller) { _top = controller; }

protected:
    // title="..." left="..." right="..." of the shown item, those that are set.
    std::string dumpAttributes() const override;

private:
    std::weak_ptr<ZLVViewController> _top;
};

/*
 * Describes the bar in a dump from the shown controller's navigation item, read afresh each time,
 * so changed titles show without another showItemOf.
 */
#include "platform/ui/controllers/ZLVNavigationBar.h"

#include "platform/ui/controllers/ZLVViewController.h"

std::string ZLVNavigationBar::dumpAttributes() const {
    const auto top = _top.lock();
    // The controller is held weakly, so a destroyed one gives no attributes, like an empty stack.
    if (!top) {
        return {};
    }
    const ZLVNavigationItem& item = top->navigationItem();
    std::string text;
    const auto add = [&](const std::string& name, const std::string& value) {
        text += (text.empty() ? "" : " ") + name + "=" + dumpQuoted(value);
    };
    if (item.title()) {
        add("title", *item.title());
    }
    if (item.leftBarButtonItem()) {
        add("left", item.leftBarButtonItem()->title());
    }
    if (item.rightBarButtonItem()) {
        add("right", item.rightBarButtonItem()->title());
    }
    return text;
}

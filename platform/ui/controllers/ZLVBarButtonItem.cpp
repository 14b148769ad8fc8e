/*
 * A tap runs the stored action with the item itself as argument; an enabled item that has no
 * action still reports true.
 */
#include "platform/ui/controllers/ZLVBarButtonItem.h"

#include <utility>

ZLVBarButtonItem::ZLVBarButtonItem(std::string title, Style style, Action action)
    : _title(std::move(title)), _style(style), _action(std::move(action)) {}

bool ZLVBarButtonItem::simulateTap() {
    if (!_enabled) {
        return false;
    }
    if (_action) {
        // The action may replace itself.
        const Action action = _action;
        action(*this);
    }
    return true;
}

/*
 * Joins the tab titles with | into one quoted value, followed by the zero-based selection.
 */
#include "platform/ui/controllers/ZLVTabBar.h"

std::string ZLVTabBar::dumpAttributes() const {
    std::string items;
    for (const std::string& title : _titles) {
        items += (items.empty() ? "" : "|") + title;
    }
    return "items=" + dumpQuoted(items) + " selected=" + std::to_string(_selected);
}

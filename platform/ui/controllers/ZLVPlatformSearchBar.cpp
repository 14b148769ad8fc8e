/*
 * Stores the search text and reports simulated typing to the owning controller.
 */
#include "platform/ui/controllers/ZLVPlatformSearchBar.h"

#include "platform/ui/controllers/ZLVPlatformSearchController.h"

#include <utility>

ZLVPlatformSearchBar::ZLVPlatformSearchBar() : ZLVView(ZLVRect{0.0, 0.0, 0.0, 56.0}) {}

void ZLVPlatformSearchBar::simulateTextChange(std::string text) {
    _text = std::move(text);
    // The text is stored before this call, so the updater reads the new one; without a controller
    // nobody is told.
    if (_controller != nullptr) {
        _controller->searchTextChanged();
    }
}

std::string ZLVPlatformSearchBar::dumpAttributes() const {
    if (!_text.empty()) {
        return "text=" + dumpQuoted(_text);
    }
    return _placeholder ? "placeholder=" + dumpQuoted(*_placeholder) : std::string();
}

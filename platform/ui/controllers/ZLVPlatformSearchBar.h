#pragma once

#include "platform/ui/views/ZLVView.h"

#include <optional>
#include <string>
#include <utility>

class ZLVPlatformSearchController;

// The search field of a search controller (the platform's search bar; named apart from the screens'
// own search bar class). Text set in code tells nobody; text the user types (simulated) makes the
// search controller ask its updater for results.
class ZLVPlatformSearchBar : public ZLVView {
public:
    ZLVPlatformSearchBar();

    const std::string& text() const { return _text; }
    void setText(std::string text) { _text = std::move(text); }
    const std::optional<std::string>& placeholder() const { return _placeholder; }
    void setPlaceholder(std::optional<std::string> placeholder) { _placeholder = std::move(placeholder); }

    // The user changes the text.
    void simulateTextChange(std::string text);

protected:
    // text="..." (the placeholder when empty, as placeholder="...")
    std::string dumpAttributes() const override;

private:
    friend class ZLVPlatformSearchController;

    std::string _text;
    std::optional<std::string> _placeholder;
    ZLVPlatformSearchController* _controller = nullptr; // set and cleared by the owning controller
};

#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

class ZLVImage;

// A button of a navigation bar (the platform's bar button item): a title or an image, a style, an
// action and an accessibility identifier. Not a view; the navigation bar shows it. Main thread only.
class ZLVBarButtonItem {
public:
    enum class Style { plain, done };
    using Action = std::function<void(ZLVBarButtonItem& item)>;

    ZLVBarButtonItem(std::string title, Style style, Action action);

    const std::string& title() const { return _title; }
    void setTitle(std::string title) { _title = std::move(title); }
    Style style() const { return _style; }
    const std::shared_ptr<ZLVImage>& image() const { return _image; }
    void setImage(std::shared_ptr<ZLVImage> image) { _image = std::move(image); }
    bool isEnabled() const { return _enabled; }
    void setEnabled(bool enabled) { _enabled = enabled; }
    const std::optional<std::string>& accessibilityIdentifier() const { return _identifier; }
    void setAccessibilityIdentifier(std::optional<std::string> identifier) {
        _identifier = std::move(identifier);
    }
    void setAction(Action action) { _action = std::move(action); }

    // A tap as the user makes one: the action runs once when the item is enabled. False when it is not.
    bool simulateTap();

private:
    std::string _title;
    Style _style;
    Action _action;
    std::shared_ptr<ZLVImage> _image;
    bool _enabled = true;
    std::optional<std::string> _identifier;
};

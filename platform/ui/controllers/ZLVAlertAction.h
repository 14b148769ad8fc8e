#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>

// One choice of an alert or action sheet (the platform's alert action): a title, a style and what it
// does.
class ZLVAlertAction {
public:
    enum class Style { defaultStyle, cancel, destructive };
    using Handler = std::function<void(ZLVAlertAction& action)>;

    ZLVAlertAction(std::string title, Style style, Handler handler = {})
        : _title(std::move(title)), _style(style), _handler(std::move(handler)) {}

    const std::string& title() const { return _title; }
    Style style() const { return _style; }
    bool isEnabled() const { return _enabled; }
    void setEnabled(bool enabled) { _enabled = enabled; }
    const Handler& handler() const { return _handler; }

private:
    std::string _title;
    Style _style;
    Handler _handler;
    bool _enabled = true;
};

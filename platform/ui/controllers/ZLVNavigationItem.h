#pragma once

#include "platform/ui/controllers/ZLVBarButtonItem.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

// What a view controller shows in a navigation bar while it is on top of the stack (the platform's
// navigation item): a title and the bar buttons. Main thread only.
class ZLVNavigationItem {
public:
    const std::optional<std::string>& title() const { return _title; }
    void setTitle(std::optional<std::string> title) { _title = std::move(title); }
    const std::shared_ptr<ZLVBarButtonItem>& leftBarButtonItem() const { return _left; }
    void setLeftBarButtonItem(std::shared_ptr<ZLVBarButtonItem> item) { _left = std::move(item); }
    const std::shared_ptr<ZLVBarButtonItem>& rightBarButtonItem() const { return _right; }
    void setRightBarButtonItem(std::shared_ptr<ZLVBarButtonItem> item) { _right = std::move(item); }
    bool hidesBackButton() const { return _hidesBackButton; }
    void setHidesBackButton(bool hides) { _hidesBackButton = hides; }

private:
    std::optional<std::string> _title;
    std::shared_ptr<ZLVBarButtonItem> _left;
    std::shared_ptr<ZLVBarButtonItem> _right;
    bool _hidesBackButton = false;
};

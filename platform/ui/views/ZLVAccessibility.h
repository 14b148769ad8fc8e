#pragma once

#include "platform/ui/graphics/ZLVBezierPath.h"
#include "platform/ui/graphics/ZLVRect.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// What the platform's accessibility services read of an object: whether it is an element of its own,
// its identifier (which user-interface tests find it by), label and value, where it is on the screen,
// and, for a container, the elements it exposes in their order. Views and accessibility elements
// (ZLVAccessibilityElement) carry it. An absent text is not set; an empty one is a text. Main thread
// only.
class ZLVAccessibility {
public:
    ZLVAccessibility() = default;
    virtual ~ZLVAccessibility() = default;
    ZLVAccessibility(const ZLVAccessibility&) = delete;
    ZLVAccessibility& operator=(const ZLVAccessibility&) = delete;

    bool isAccessibilityElement() const { return _isAccessibilityElement; }
    void setIsAccessibilityElement(bool isElement) { _isAccessibilityElement = isElement; }
    const std::optional<std::string>& accessibilityIdentifier() const { return _identifier; }
    void setAccessibilityIdentifier(std::optional<std::string> identifier) {
        _identifier = std::move(identifier);
    }
    // The one set, else the object's own (a label's text, a button's title).
    std::optional<std::string> accessibilityLabel() const {
        return _label ? _label : defaultAccessibilityLabel();
    }
    void setAccessibilityLabel(std::optional<std::string> label) { _label = std::move(label); }
    const std::optional<std::string>& accessibilityValue() const { return _value; }
    void setAccessibilityValue(std::optional<std::string> value) { _value = std::move(value); }

    // In the window's coordinates: the one set, else the object's own (a view's frame in its window).
    ZLVRect accessibilityFrame() const { return _frame.value_or(defaultAccessibilityFrame()); }
    void setAccessibilityFrame(ZLVRect frame) { _frame = frame; }
    const std::optional<ZLVBezierPath>& accessibilityPath() const { return _path; }
    void setAccessibilityPath(std::optional<ZLVBezierPath> path) { _path = std::move(path); }

    // The elements a container exposes, in order; empty for one that is not a container.
    const std::vector<std::shared_ptr<ZLVAccessibility>>& accessibilityElements() const { return _elements; }
    void setAccessibilityElements(std::vector<std::shared_ptr<ZLVAccessibility>> elements) {
        _elements = std::move(elements);
    }

protected:
    explicit ZLVAccessibility(bool isElement) : _isAccessibilityElement(isElement) {}
    virtual ZLVRect defaultAccessibilityFrame() const { return ZLVRect::zero(); }
    virtual std::optional<std::string> defaultAccessibilityLabel() const { return std::nullopt; }

private:
    bool _isAccessibilityElement = false;
    std::optional<std::string> _identifier;
    std::optional<std::string> _label;
    std::optional<std::string> _value;
    std::optional<ZLVRect> _frame;
    std::optional<ZLVBezierPath> _path;
    std::vector<std::shared_ptr<ZLVAccessibility>> _elements;
};

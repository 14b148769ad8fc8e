#pragma once

#include "platform/ui/views/ZLVAccessibility.h"

#include <memory>

class ZLVResponder;
class ZLVView;

// An accessibility element that is not a view: a part of a container view's drawing exposed on its
// own (the platform's accessibility element). It is an element from the start and holds its container
// weakly.
class ZLVAccessibilityElement : public ZLVAccessibility {
public:
    // The container must be held in a shared pointer already (not still being built), or the element
    // has none.
    explicit ZLVAccessibilityElement(ZLVView& container);

    std::shared_ptr<ZLVView> accessibilityContainer() const;

private:
    std::weak_ptr<ZLVResponder> _container;
};

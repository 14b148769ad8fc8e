/*
 * Links an element to its container through a weak pointer that is locked and cast back on
 * reading, giving null once the view is gone.
 */
#include "platform/ui/views/ZLVAccessibilityElement.h"

#include "platform/ui/views/ZLVView.h"

ZLVAccessibilityElement::ZLVAccessibilityElement(ZLVView& container)
    : ZLVAccessibility(true), _container(container.weak_from_this()) {}

std::shared_ptr<ZLVView> ZLVAccessibilityElement::accessibilityContainer() const {
    return std::dynamic_pointer_cast<ZLVView>(_container.lock());
}

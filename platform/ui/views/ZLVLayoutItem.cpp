/*
 * Gives an item the shared cell through which constraints reach it, and on destruction deactivates
 * the constraints still naming it before emptying that cell.
 */
#include "platform/ui/views/ZLVLayoutItem.h"

#include "platform/ui/views/ZLVLayoutConstraint.h"

ZLVLayoutItem::ZLVLayoutItem() : _reference(std::make_shared<ZLVLayoutItem*>(this)) {}

ZLVLayoutItem::~ZLVLayoutItem() {
    for (const auto& weak : _namingConstraints) {
        if (auto constraint = weak.lock()) {
            constraint->setActive(false);
        }
    }
    *_reference = nullptr;
}

std::vector<std::shared_ptr<ZLVLayoutConstraint>> ZLVLayoutItem::namingConstraints() const {
    // Entries whose constraint is already freed fail to lock and are left out.
    std::vector<std::shared_ptr<ZLVLayoutConstraint>> alive;
    for (const auto& weak : _namingConstraints) {
        if (auto constraint = weak.lock()) {
            alive.push_back(std::move(constraint));
        }
    }
    return alive;
}

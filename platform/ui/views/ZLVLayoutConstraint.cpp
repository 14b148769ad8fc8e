#include "platform/ui/views/ZLVLayoutConstraint.h"

#include "engine/core/__ZLVLogger.h"
#include "platform/ui/views/ZLVLayoutItem.h"
#include "platform/ui/views/ZLVView.h"

#include <algorithm>
#include <cstdio>

namespace {

const char* constraintAttributeName(ZLVLayoutAttribute attribute) {
    switch (attribute) {
    case ZLVLayoutAttribute::left:
        return "left";
    case ZLVLayoutAttribute::right:
        return "right";
    case ZLVLayoutAttribute::top:
        return "top";
    case ZLVLayoutAttribute::bottom:
        return "bottom";
    case ZLVLayoutAttribute::leading:
        return "leading";
    case ZLVLayoutAttribute::trailing:
        return "trailing";
    case ZLVLayoutAttribute::width:
        return "width";
    case ZLVLayoutAttribute::height:
        return "height";
    case ZLVLayoutAttribute::centerX:
        return "centerX";
    case ZLVLayoutAttribute::centerY:
        return "centerY";
    case ZLVLayoutAttribute::lastBaseline:
        return "lastBaseline";
    case ZLVLayoutAttribute::firstBaseline:
        return "firstBaseline";
    case ZLVLayoutAttribute::notAnAttribute:
        return "none";
    }
    return "none";
}

} // namespace

std::shared_ptr<ZLVLayoutConstraint>
ZLVLayoutConstraint::constraintWithItem(ZLVLayoutItem& item, ZLVLayoutAttribute attribute,
                                        ZLVLayoutRelation relation, ZLVLayoutItem* toItem,
                                        ZLVLayoutAttribute toAttribute, double multiplier, double constant) {
    auto constraint = std::make_shared<ZLVLayoutConstraint>(
        item.layoutReference(), attribute, relation, toItem != nullptr ? toItem->layoutReference() : nullptr,
        toItem != nullptr ? toAttribute : ZLVLayoutAttribute::notAnAttribute, multiplier, constant);
    for (ZLVLayoutItem* named : {&item, toItem}) {
        if (named == nullptr) {
            continue;
        }
        auto& naming = named->_namingConstraints;
        naming.erase(
            std::remove_if(naming.begin(), naming.end(), [](const auto& weak) { return weak.expired(); }),
            naming.end());
        naming.push_back(constraint);
    }
    return constraint;
}

void ZLVLayoutConstraint::activateConstraints(
    const std::vector<std::shared_ptr<ZLVLayoutConstraint>>& constraints) {
    for (const auto& constraint : constraints) {
        if (constraint) {
            constraint->setActive(true);
        }
    }
}

void ZLVLayoutConstraint::deactivateConstraints(
    const std::vector<std::shared_ptr<ZLVLayoutConstraint>>& constraints) {
    for (const auto& constraint : constraints) {
        if (constraint) {
            constraint->setActive(false);
        }
    }
}

ZLVLayoutConstraint::ZLVLayoutConstraint(std::shared_ptr<ZLVLayoutItem*> first,
                                         ZLVLayoutAttribute firstAttribute, ZLVLayoutRelation relation,
                                         std::shared_ptr<ZLVLayoutItem*> second,
                                         ZLVLayoutAttribute secondAttribute, double multiplier,
                                         double constant)
    : _first(std::move(first)), _firstAttribute(firstAttribute), _relation(relation),
      _second(std::move(second)), _secondAttribute(secondAttribute), _multiplier(multiplier),
      _constant(constant) {}

ZLVLayoutConstraint::~ZLVLayoutConstraint() = default;

ZLVLayoutItem* ZLVLayoutConstraint::firstItem() const {
    return _first ? *_first : nullptr;
}

ZLVLayoutItem* ZLVLayoutConstraint::secondItem() const {
    return _second ? *_second : nullptr;
}

void ZLVLayoutConstraint::setConstant(double constant) {
    _constant = constant;
    if (_holder != nullptr) {
        _holder->setNeedsLayout();
    }
}

void ZLVLayoutConstraint::setPriority(float priority) {
    _priority = std::clamp(priority, 1.0f, ZLVLayoutPriority::required);
    if (_holder != nullptr) {
        _holder->setNeedsLayout();
    }
}

void ZLVLayoutConstraint::setActive(bool active) {
    if (active == isActive()) {
        return;
    }
    if (!active) {
        ZLVView* holder = _holder;
        auto self = shared_from_this(); // the holder's list may hold the last reference
        holder->releaseConstraint(*this);
        return;
    }
    ZLVLayoutItem* first = firstItem();
    ZLVLayoutItem* second = secondItem();
    if (first == nullptr || (_second && second == nullptr)) {
        ZLV_LOG_ERROR("Cannot activate a constraint whose item is gone: %s", description().c_str());
        return;
    }
    ZLVView* firstView = first->owningLayoutView();
    ZLVView* secondView = second != nullptr ? second->owningLayoutView() : firstView;
    ZLVView* holder = firstView != nullptr && secondView != nullptr
                          ? ZLVView::nearestCommonAncestor(*firstView, *secondView)
                          : nullptr;
    if (holder == nullptr) {
        ZLV_LOG_ERROR("Cannot activate a constraint whose items have no common ancestor: %s",
                      description().c_str());
        return;
    }
    _holder = holder;
    holder->holdConstraint(shared_from_this());
}

std::string ZLVLayoutConstraint::description() const {
    const auto itemText = [](ZLVLayoutItem* item) {
        return item != nullptr ? item->layoutDescription() : "(gone)";
    };
    std::string text = itemText(firstItem()) + "." + constraintAttributeName(_firstAttribute);
    text += _relation == ZLVLayoutRelation::equal             ? " == "
            : _relation == ZLVLayoutRelation::lessThanOrEqual ? " <= "
                                                              : " >= ";
    char number[64];
    if (_second) {
        text += itemText(secondItem()) + "." + constraintAttributeName(_secondAttribute);
        if (_multiplier != 1.0) {
            std::snprintf(number, sizeof number, " * %g", _multiplier);
            text += number;
        }
        if (_constant != 0.0) {
            std::snprintf(number, sizeof number, " %c %g", _constant < 0 ? '-' : '+',
                          _constant < 0 ? -_constant : _constant);
            text += number;
        }
    } else {
        std::snprintf(number, sizeof number, "%g", _constant);
        text += number;
    }
    std::snprintf(number, sizeof number, " @%g", static_cast<double>(_priority));
    return text + number;
}

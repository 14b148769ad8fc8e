/*
 * Turns a pair of layout anchors, or a size anchor and a constant, into a ZLVLayoutConstraint. The
 * public methods differ in the relation, multiplier and second anchor they pass on; the checks and
 * the construction sit in relate, which compares attributes by the kind anchorKind gives them. A
 * refused pair yields a log line and a null pointer, so the result has to be tested before use.
 */
#include "platform/ui/views/ZLVLayoutAnchor.h"

#include "engine/core/__ZLVLogger.h"
#include "platform/ui/views/ZLVLayoutConstraint.h"

namespace {

// Width and height share the kind size, so a width may be tied to a height, as for an aspect
// ratio.
enum class AnchorKind { x, y, size, none };

AnchorKind anchorKind(ZLVLayoutAttribute attribute) {
    switch (attribute) {
    case ZLVLayoutAttribute::left:
    case ZLVLayoutAttribute::right:
    case ZLVLayoutAttribute::leading:
    case ZLVLayoutAttribute::trailing:
    case ZLVLayoutAttribute::centerX:
        return AnchorKind::x;
    case ZLVLayoutAttribute::top:
    case ZLVLayoutAttribute::bottom:
    case ZLVLayoutAttribute::centerY:
    case ZLVLayoutAttribute::firstBaseline:
    case ZLVLayoutAttribute::lastBaseline:
        return AnchorKind::y;
    case ZLVLayoutAttribute::width:
    case ZLVLayoutAttribute::height:
        return AnchorKind::size;
    case ZLVLayoutAttribute::notAnAttribute:
        return AnchorKind::none;
    }
    // Reached only by a value outside the enumerators; relate then refuses it like notAnAttribute.
    return AnchorKind::none;
}

} // namespace

// Multiplier 1 leaves the other anchor unscaled: a constant of -16 between two trailing anchors
// asks for trailing = other trailing - 16.
std::shared_ptr<ZLVLayoutConstraint> ZLVLayoutAnchor::constraintEqualToAnchor(const ZLVLayoutAnchor& other,
                                                                              double constant) const {
    return relate(ZLVLayoutRelation::equal, &other, 1.0, constant);
}

std::shared_ptr<ZLVLayoutConstraint>
ZLVLayoutAnchor::constraintGreaterThanOrEqualToAnchor(const ZLVLayoutAnchor& other, double constant) const {
    return relate(ZLVLayoutRelation::greaterThanOrEqual, &other, 1.0, constant);
}

std::shared_ptr<ZLVLayoutConstraint>
ZLVLayoutAnchor::constraintLessThanOrEqualToAnchor(const ZLVLayoutAnchor& other, double constant) const {
    return relate(ZLVLayoutRelation::lessThanOrEqual, &other, 1.0, constant);
}

// With multiplier 0.5 and constant 10, a width tied to one of 200 has to be 0.5 × 200 + 10 = 110.
std::shared_ptr<ZLVLayoutConstraint>
ZLVLayoutAnchor::constraintEqualToAnchorMultiplier(const ZLVLayoutAnchor& other, double multiplier,
                                                   double constant) const {
    return relate(ZLVLayoutRelation::equal, &other, multiplier, constant);
}

std::shared_ptr<ZLVLayoutConstraint>
ZLVLayoutAnchor::constraintGreaterThanOrEqualToAnchorMultiplier(const ZLVLayoutAnchor& other,
                                                                double multiplier, double constant) const {
    return relate(ZLVLayoutRelation::greaterThanOrEqual, &other, multiplier, constant);
}

std::shared_ptr<ZLVLayoutConstraint>
ZLVLayoutAnchor::constraintLessThanOrEqualToAnchorMultiplier(const ZLVLayoutAnchor& other, double multiplier,
                                                             double constant) const {
    return relate(ZLVLayoutRelation::lessThanOrEqual, &other, multiplier, constant);
}

// The null anchor tells relate that there is no second item, so the multiplier 0 has nothing to
// scale: 44 on a height anchor asks for height = 44.
std::shared_ptr<ZLVLayoutConstraint> ZLVLayoutAnchor::constraintEqualToConstant(double constant) const {
    return relate(ZLVLayoutRelation::equal, nullptr, 0.0, constant);
}

std::shared_ptr<ZLVLayoutConstraint>
ZLVLayoutAnchor::constraintGreaterThanOrEqualToConstant(double constant) const {
    return relate(ZLVLayoutRelation::greaterThanOrEqual, nullptr, 0.0, constant);
}

std::shared_ptr<ZLVLayoutConstraint>
ZLVLayoutAnchor::constraintLessThanOrEqualToConstant(double constant) const {
    return relate(ZLVLayoutRelation::lessThanOrEqual, nullptr, 0.0, constant);
}

std::shared_ptr<ZLVLayoutConstraint> ZLVLayoutAnchor::relate(ZLVLayoutRelation relation,
                                                             const ZLVLayoutAnchor* other, double multiplier,
                                                             double constant) const {
    const AnchorKind kind = anchorKind(attribute);
    // The item is a pointer held through a shared pointer, so both levels are tested before they
    // are dereferenced below.
    if (!item || *item == nullptr || kind == AnchorKind::none) {
        ZLV_LOG_ERROR("A layout anchor of no item was asked for a constraint");
        return nullptr;
    }
    if (other == nullptr) {
        // A position means something only against another position, while a length can stand
        // against a bare number.
        if (kind != AnchorKind::size) {
            ZLV_LOG_ERROR("Only a size anchor relates to a constant");
            return nullptr;
        }
        return ZLVLayoutConstraint::constraintWithItem(
            **item, attribute, relation, nullptr, ZLVLayoutAttribute::notAnAttribute, multiplier, constant);
    }
    // Since kind is not none here, this also refuses a second anchor left at notAnAttribute. A top
    // against a left is y against x and gives null.
    if (!other->item || *other->item == nullptr || anchorKind(other->attribute) != kind) {
        ZLV_LOG_ERROR("Layout anchors of different kinds do not relate");
        return nullptr;
    }
    return ZLVLayoutConstraint::constraintWithItem(**item, attribute, relation, *other->item,
                                                   other->attribute, multiplier, constant);
}

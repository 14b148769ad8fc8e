#pragma once

#include "platform/ui/views/ZLVLayoutAttribute.h"

#include <memory>

class ZLVLayoutConstraint;
class ZLVLayoutItem;

// One edge, centre or size of a view or layout guide, from which constraints are made (the platform's
// layout anchors). The constraints come back inactive; activate them (ZLVLayoutConstraint). Constants
// in points.
//
// Anchors of different kinds do not relate: an x anchor (left, right, leading, trailing, centre x) only
// to another x anchor, a y anchor (top, bottom, centre y, baselines) to a y anchor, a size to a size.
// The platform refuses such a constraint when the program is compiled; here it is refused with a log
// line and the result is none.
struct ZLVLayoutAnchor {
    std::shared_ptr<ZLVLayoutItem*> item;
    ZLVLayoutAttribute attribute = ZLVLayoutAttribute::notAnAttribute;

    std::shared_ptr<ZLVLayoutConstraint> constraintEqualToAnchor(const ZLVLayoutAnchor& other,
                                                                 double constant = 0.0) const;
    std::shared_ptr<ZLVLayoutConstraint> constraintGreaterThanOrEqualToAnchor(const ZLVLayoutAnchor& other,
                                                                              double constant = 0.0) const;
    std::shared_ptr<ZLVLayoutConstraint> constraintLessThanOrEqualToAnchor(const ZLVLayoutAnchor& other,
                                                                           double constant = 0.0) const;
    // Sizes only: this size = multiplier × the other size + constant.
    std::shared_ptr<ZLVLayoutConstraint> constraintEqualToAnchorMultiplier(const ZLVLayoutAnchor& other,
                                                                           double multiplier,
                                                                           double constant = 0.0) const;
    std::shared_ptr<ZLVLayoutConstraint>
    constraintGreaterThanOrEqualToAnchorMultiplier(const ZLVLayoutAnchor& other, double multiplier,
                                                   double constant = 0.0) const;
    std::shared_ptr<ZLVLayoutConstraint>
    constraintLessThanOrEqualToAnchorMultiplier(const ZLVLayoutAnchor& other, double multiplier,
                                                double constant = 0.0) const;
    // Sizes only: this size compared with a constant.
    std::shared_ptr<ZLVLayoutConstraint> constraintEqualToConstant(double constant) const;
    std::shared_ptr<ZLVLayoutConstraint> constraintGreaterThanOrEqualToConstant(double constant) const;
    std::shared_ptr<ZLVLayoutConstraint> constraintLessThanOrEqualToConstant(double constant) const;

private:
    std::shared_ptr<ZLVLayoutConstraint> relate(ZLVLayoutRelation relation, const ZLVLayoutAnchor* other,
                                                double multiplier, double constant) const;
};

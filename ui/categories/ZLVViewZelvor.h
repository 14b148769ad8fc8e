#pragma once

#include "platform/ui/graphics/ZLVAttributedString.h"
#include "platform/ui/graphics/ZLVEdgeInsets.h"
#include "platform/ui/views/ZLVLayoutAttribute.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class ZLVLayoutConstraint;
class ZLVView;

// What the library adds to the platform's view: spaced text, frame shortcuts and layout shortcuts.
//
// Layout shortcuts: each makes one constraint "receiver's attribute = other's attribute + constant"
// (relation equal, multiplier 1), activates it (so the nearest common ancestor of the two holds it: the
// superview, or the view itself for a size) and returns it, after turning off the receiver's
// translation of its autoresizing mask. One that relates the receiver to another view applies only when
// the receiver has a superview and the other view is that superview or a sibling
// (canApplyConstaintsToView); otherwise it returns none and changes nothing. The superview shortcuts
// negate the constant of the bottom and trailing edges, so that a positive constant always insets the
// receiver; with `toMargin` they relate to the superview's layout margins instead of its edges. Points.
//
// Main thread only, as the views.
class ZLVViewZelvor {
public:
    using Constraint = std::shared_ptr<ZLVLayoutConstraint>;

    // None for an absent text; else the text with the kerning `spacing` (points) over all of it.
    static std::optional<ZLVAttributedString> _beautifyText(const std::optional<std::string>& text,
                                                            float spacing);

    // The frame's origin and size, as single-precision numbers; each setter changes that one value.
    static float x(const ZLVView& view);
    static float y(const ZLVView& view);
    static float width(const ZLVView& view);
    static float height(const ZLVView& view);
    static void setX(ZLVView& view, float x);
    static void setY(ZLVView& view, float y);
    static void setWidth(ZLVView& view, float width);
    static void setHeight(ZLVView& view, float height);

    // False without a superview; else whether `view` is the superview or shares it.
    static bool canApplyConstaintsToView(const ZLVView& receiver, const ZLVView* view);

    // Top, leading, bottom and trailing to the superview with the insets' top, left, bottom and right, in
    // that order; the constraints made (none without a superview).
    static std::vector<Constraint> zlv_addContraintsToSuperviewWithInsets(ZLVView& view, ZLVEdgeInsets insets,
                                                                          bool toMargin);
    // For each given value, in the order top, bottom, leading, trailing (as single precision).
    static std::vector<Constraint>
    zlv_addContraintsToSuperViewWithTop(ZLVView& view, std::optional<double> top,
                                        std::optional<double> bottom, std::optional<double> leading,
                                        std::optional<double> trailing, bool toMargin);

    static Constraint zlv_addTopConstraintToSuperviewWithConstant(ZLVView& view, double constant,
                                                                  bool toMargin);
    static Constraint zlv_addBottomConstraintToSuperviewWithConstant(ZLVView& view, double constant,
                                                                     bool toMargin);
    static Constraint zlv_addLeadingConstraintToSuperviewWithConstant(ZLVView& view, double constant,
                                                                      bool toMargin);
    static Constraint zlv_addTrailingConstraintToSuperviewWithConstant(ZLVView& view, double constant,
                                                                       bool toMargin);

    // Next to another view: top = other's bottom + c; bottom = other's top − c; leading = other's
    // trailing − c; trailing = other's leading − c. (The leading variant negates as the bottom one does.)
    static Constraint zlv_addTopConstraintToView(ZLVView& view, ZLVView* other, double constant);
    static Constraint zlv_addBottomConstraintToView(ZLVView& view, ZLVView* other, double constant);
    static Constraint zlv_addLeadingConstraintToView(ZLVView& view, ZLVView* other, double constant);
    static Constraint zlv_addTrailingConstraintToView(ZLVView& view, ZLVView* other, double constant);

    // The receiver's edge = other's `attribute` + constant.
    static Constraint zlv_addTopConstraintToView(ZLVView& view, ZLVView* other, ZLVLayoutAttribute attribute,
                                                 double constant);
    static Constraint zlv_addBottomConstraintToView(ZLVView& view, ZLVView* other,
                                                    ZLVLayoutAttribute attribute, double constant);
    static Constraint zlv_addLeadingConstraintToView(ZLVView& view, ZLVView* other,
                                                     ZLVLayoutAttribute attribute, double constant);
    static Constraint zlv_addTrailingConstraintToView(ZLVView& view, ZLVView* other,
                                                      ZLVLayoutAttribute attribute, double constant);

    // A size of the receiver alone; needs no superview.
    static Constraint zlv_addWidthConstraintWithConstant(ZLVView& view, double constant);
    static Constraint zlv_addHeightConstraintWithConstant(ZLVView& view, double constant);
    // The receiver's centre = the superview's centre + constant; none without a superview.
    static Constraint zlv_addCenterVerticalConstraintWithConstant(ZLVView& view, double constant);
    static Constraint zlv_addCenterHorizontalConstraintWithConstant(ZLVView& view, double constant);

    ZLVViewZelvor() = delete;
};

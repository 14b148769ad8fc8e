/*
 * Reads and changes single frame values and builds layout constraints with one call each. The
 * constraint methods funnel into two helpers: relate checks that the two views may be related, and
 * activate creates the constraint and switches it on. Sizes and margin constraints skip the check
 * and go straight to activate. The edge methods fix the attribute and the sign of the constant,
 * and the two methods for several edges call them and collect the results. A null constraint is
 * the sign that nothing was made, so callers that keep one must test it.
 */
#include "ui/categories/ZLVViewZelvor.h"

#include "platform/ui/views/ZLVLayoutConstraint.h"
#include "platform/ui/views/ZLVLayoutGuide.h"
#include "platform/ui/views/ZLVView.h"
#include "ui/categories/ZLVAttributedStringZelvor.h"

namespace {

using Constraint = ZLVViewZelvor::Constraint;

// `other` is null for a size. The result can be null as well, and the autoresizing translation is
// then already off.
Constraint activate(ZLVView& view, ZLVLayoutAttribute attribute, ZLVLayoutItem* other,
                    ZLVLayoutAttribute otherAttribute, double constant) {
    // Left on, the view's frame would be turned into constraints of its own, which could conflict
    // with the one made here.
    view.setTranslatesAutoresizingMaskIntoConstraints(false);
    auto constraint = ZLVLayoutConstraint::constraintWithItem(view, attribute, ZLVLayoutRelation::equal,
                                                              other, otherAttribute, 1.0, constant);
    if (constraint) {
        constraint->setActive(true);
    }
    return constraint;
}

// The receiver's `attribute` = `other`'s `otherAttribute` + constant, when the receiver may relate to
// `other`.
Constraint relate(ZLVView& view, ZLVLayoutAttribute attribute, ZLVView* other,
                  ZLVLayoutAttribute otherAttribute, double constant) {
    // Checked before activate, so a refused view keeps its autoresizing setting.
    if (!ZLVViewZelvor::canApplyConstaintsToView(view, other)) {
        return nullptr;
    }
    return activate(view, attribute, other, otherAttribute, constant);
}

// To the superview's edge, or to the same edge of its layout margins.
Constraint relateToSuperview(ZLVView& view, ZLVLayoutAttribute attribute, double constant, bool toMargin) {
    ZLVView* superview = view.superview();
    // A missing superview goes to relate as a null view and is refused there, whatever `toMargin`
    // says. The line that dereferences the superview is thus reached only when there is one.
    if (!toMargin || superview == nullptr) {
        return relate(view, attribute, superview, attribute, constant);
    }
    // The guide is a layout item but not a view, so relate cannot take it. The check is not needed
    // either, as the guide belongs to the receiver's own superview.
    return activate(view, attribute, &superview->layoutMarginsGuide(), attribute, constant);
}

// Drops null results, so a returned list holds only constraints that exist and may be shorter than
// the number of edges asked for.
void keepNonEmpty(std::vector<Constraint>& list, Constraint constraint) {
    if (constraint) {
        list.push_back(std::move(constraint));
    }
}

} // namespace

std::optional<ZLVAttributedString> ZLVViewZelvor::_beautifyText(const std::optional<std::string>& text,
                                                                float spacing) {
    if (!text) {
        return std::nullopt;
    }
    return ZLVAttributedStringZelvor::zlv_beautifyTextWithSpacing(*text, spacing);
}

// The frame holds doubles, so the four getters can lose digits: 100.1 comes back as about
// 100.0999985.
float ZLVViewZelvor::x(const ZLVView& view) {
    return static_cast<float>(view.frame().origin.x);
}
float ZLVViewZelvor::y(const ZLVView& view) {
    return static_cast<float>(view.frame().origin.y);
}
float ZLVViewZelvor::width(const ZLVView& view) {
    return static_cast<float>(view.frame().size.width);
}
float ZLVViewZelvor::height(const ZLVView& view) {
    return static_cast<float>(view.frame().size.height);
}

// Each setter reads the whole frame, replaces one value and writes it back. The other three values
// do not pass through the float getters and keep their full precision. Changing two values this
// way means two setFrame calls.
void ZLVViewZelvor::setX(ZLVView& view, float x) {
    ZLVRect frame = view.frame();
    frame.origin.x = x;
    view.setFrame(frame);
}

void ZLVViewZelvor::setY(ZLVView& view, float y) {
    ZLVRect frame = view.frame();
    frame.origin.y = y;
    view.setFrame(frame);
}

void ZLVViewZelvor::setWidth(ZLVView& view, float width) {
    ZLVRect frame = view.frame();
    frame.size.width = width;
    view.setFrame(frame);
}

void ZLVViewZelvor::setHeight(ZLVView& view, float height) {
    ZLVRect frame = view.frame();
    frame.size.height = height;
    view.setFrame(frame);
}

bool ZLVViewZelvor::canApplyConstaintsToView(const ZLVView& receiver, const ZLVView* view) {
    const ZLVView* superview = receiver.superview();
    if (superview == nullptr || view == nullptr) {
        return false;
    }
    // Accepts the direct superview or a view with the same superview. A grandparent or a child of
    // the receiver is refused.
    return view == superview || view->superview() == superview;
}

std::vector<Constraint>
ZLVViewZelvor::zlv_addContraintsToSuperviewWithInsets(ZLVView& view, ZLVEdgeInsets insets, bool toMargin) {
    // The edge methods take care of the signs: insets of 10 on all sides give constants of 10 for
    // top and leading and -10 for bottom and trailing, which moves all four edges inwards.
    std::vector<Constraint> made;
    keepNonEmpty(made, zlv_addTopConstraintToSuperviewWithConstant(view, insets.top, toMargin));
    keepNonEmpty(made, zlv_addLeadingConstraintToSuperviewWithConstant(view, insets.left, toMargin));
    keepNonEmpty(made, zlv_addBottomConstraintToSuperviewWithConstant(view, insets.bottom, toMargin));
    keepNonEmpty(made, zlv_addTrailingConstraintToSuperviewWithConstant(view, insets.right, toMargin));
    return made;
}

std::vector<Constraint> ZLVViewZelvor::zlv_addContraintsToSuperViewWithTop(
    ZLVView& view, std::optional<double> top, std::optional<double> bottom, std::optional<double> leading,
    std::optional<double> trailing, bool toMargin) {
    // Rounds to float and back, so 0.1 becomes about 0.100000001. Whole numbers up to 16777216
    // stay exact.
    const auto single = [](double value) { return static_cast<double>(static_cast<float>(value)); };
    std::vector<Constraint> made;
    // An absent value leaves its edge free, while 0 pins it to the superview. Top, leading and
    // trailing alone, for instance, leave room for a height constraint.
    if (top) {
        keepNonEmpty(made, zlv_addTopConstraintToSuperviewWithConstant(view, single(*top), toMargin));
    }
    if (bottom) {
        keepNonEmpty(made, zlv_addBottomConstraintToSuperviewWithConstant(view, single(*bottom), toMargin));
    }
    if (leading) {
        keepNonEmpty(made, zlv_addLeadingConstraintToSuperviewWithConstant(view, single(*leading), toMargin));
    }
    if (trailing) {
        keepNonEmpty(made,
                     zlv_addTrailingConstraintToSuperviewWithConstant(view, single(*trailing), toMargin));
    }
    return made;
}

Constraint ZLVViewZelvor::zlv_addTopConstraintToSuperviewWithConstant(ZLVView& view, double constant,
                                                                      bool toMargin) {
    return relateToSuperview(view, ZLVLayoutAttribute::top, constant, toMargin);
}

// The sign is turned because coordinates grow downwards: 16 in a superview 800 high puts the
// bottom edge at 784.
Constraint ZLVViewZelvor::zlv_addBottomConstraintToSuperviewWithConstant(ZLVView& view, double constant,
                                                                         bool toMargin) {
    return relateToSuperview(view, ZLVLayoutAttribute::bottom, -constant, toMargin);
}

Constraint ZLVViewZelvor::zlv_addLeadingConstraintToSuperviewWithConstant(ZLVView& view, double constant,
                                                                          bool toMargin) {
    return relateToSuperview(view, ZLVLayoutAttribute::leading, constant, toMargin);
}

// Negated like the bottom edge: in a left-to-right layout, 16 in a superview 390 wide puts the
// trailing edge at 374.
Constraint ZLVViewZelvor::zlv_addTrailingConstraintToSuperviewWithConstant(ZLVView& view, double constant,
                                                                           bool toMargin) {
    return relateToSuperview(view, ZLVLayoutAttribute::trailing, -constant, toMargin);
}

// Places the receiver below `other`: with the other's bottom at 200, a constant of 8 puts the top
// at 208.
Constraint ZLVViewZelvor::zlv_addTopConstraintToView(ZLVView& view, ZLVView* other, double constant) {
    return relate(view, ZLVLayoutAttribute::top, other, ZLVLayoutAttribute::bottom, constant);
}

// Places the receiver above `other`: with the other's top at 200, a constant of 8 puts the bottom
// at 192.
Constraint ZLVViewZelvor::zlv_addBottomConstraintToView(ZLVView& view, ZLVView* other, double constant) {
    return relate(view, ZLVLayoutAttribute::bottom, other, ZLVLayoutAttribute::top, -constant);
}

Constraint ZLVViewZelvor::zlv_addLeadingConstraintToView(ZLVView& view, ZLVView* other, double constant) {
    return relate(view, ZLVLayoutAttribute::leading, other, ZLVLayoutAttribute::trailing, -constant);
}

Constraint ZLVViewZelvor::zlv_addTrailingConstraintToView(ZLVView& view, ZLVView* other, double constant) {
    return relate(view, ZLVLayoutAttribute::trailing, other, ZLVLayoutAttribute::leading, -constant);
}

// The four overloads with an attribute add the constant as given, with no change of sign. To end 8
// above the other's top, the bottom variant needs -8, where the overload without an attribute
// takes 8.
Constraint ZLVViewZelvor::zlv_addTopConstraintToView(ZLVView& view, ZLVView* other,
                                                     ZLVLayoutAttribute attribute, double constant) {
    return relate(view, ZLVLayoutAttribute::top, other, attribute, constant);
}

Constraint ZLVViewZelvor::zlv_addBottomConstraintToView(ZLVView& view, ZLVView* other,
                                                        ZLVLayoutAttribute attribute, double constant) {
    return relate(view, ZLVLayoutAttribute::bottom, other, attribute, constant);
}

Constraint ZLVViewZelvor::zlv_addLeadingConstraintToView(ZLVView& view, ZLVView* other,
                                                         ZLVLayoutAttribute attribute, double constant) {
    return relate(view, ZLVLayoutAttribute::leading, other, attribute, constant);
}

Constraint ZLVViewZelvor::zlv_addTrailingConstraintToView(ZLVView& view, ZLVView* other,
                                                          ZLVLayoutAttribute attribute, double constant) {
    return relate(view, ZLVLayoutAttribute::trailing, other, attribute, constant);
}

// With no second item the constant alone sets the size. It calls activate directly, because relate
// would refuse the null view.
Constraint ZLVViewZelvor::zlv_addWidthConstraintWithConstant(ZLVView& view, double constant) {
    return activate(view, ZLVLayoutAttribute::width, nullptr, ZLVLayoutAttribute::notAnAttribute, constant);
}

Constraint ZLVViewZelvor::zlv_addHeightConstraintWithConstant(ZLVView& view, double constant) {
    return activate(view, ZLVLayoutAttribute::height, nullptr, ZLVLayoutAttribute::notAnAttribute, constant);
}

// The superview may be null here; relate then refuses it and returns none. A positive constant
// moves the receiver down.
Constraint ZLVViewZelvor::zlv_addCenterVerticalConstraintWithConstant(ZLVView& view, double constant) {
    return relate(view, ZLVLayoutAttribute::centerY, view.superview(), ZLVLayoutAttribute::centerY, constant);
}

// Works as the vertical variant does, and a positive constant moves the receiver to the right.
Constraint ZLVViewZelvor::zlv_addCenterHorizontalConstraintWithConstant(ZLVView& view, double constant) {
    return relate(view, ZLVLayoutAttribute::centerX, view.superview(), ZLVLayoutAttribute::centerX, constant);
}

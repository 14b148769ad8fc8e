#pragma once

#include "platform/ui/views/ZLVView.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// A view that lines up its arranged subviews along an axis (the platform's stack view): the arranged
// views, in order, and how they share the space (axis, spacing, distribution, alignment). An arranged
// view is also a subview; taking it out of the arranged views leaves it a subview, removing it from the
// stack view takes it out of both, as the platform does.
//
// Its layout pass places the arranged views that are not hidden (a hidden one takes no room, and no
// spacing) in its bounds, or within its layout margins when the arrangement is margins-relative. Each
// view's own size on an axis is its required constant width or height constraint, else its intrinsic
// size, else its frame's; filled across, a view held to its aspect (a required equality between its
// own width and height) or a stack view lined up the other way takes the size along that follows from
// the stack's breadth, and a view held to its aspect is as broad as its size along makes it. Along the
// axis:
//   fill                own sizes; room left over (or missing) goes to the view of the lowest hugging
//                       (compression resistance) priority, the first of equals
//   fillEqually         the room less the spacings, shared equally
//   fillProportionally  the room less the spacings, shared in proportion to the own sizes
//   equalSpacing        own sizes, the room left over shared between the gaps (at least the spacing)
//   equalCentering      own sizes, centres equally apart, the first and last at the ends
// Across it, fill takes the whole breadth; leading (top), centre and trailing (bottom) place the own
// size; the baselines align as top and bottom. Its intrinsic size is the own sizes and spacings along
// the axis by the largest own size across it (plus the margins when relative to them).
class ZLVStackView : public ZLVView {
public:
    enum class Axis { horizontal, vertical };
    enum class Distribution { fill, fillEqually, fillProportionally, equalSpacing, equalCentering };
    enum class Alignment {
        fill,
        leading,
        top = leading,
        firstBaseline,
        center,
        trailing,
        bottom = trailing,
        lastBaseline
    };

    ZLVStackView();
    explicit ZLVStackView(std::vector<std::shared_ptr<ZLVView>> arrangedSubviews);

    const std::vector<std::shared_ptr<ZLVView>>& arrangedSubviews() const { return _arranged; }
    void addArrangedSubview(std::shared_ptr<ZLVView> view);
    // An index past the end appends.
    void insertArrangedSubviewAtIndex(std::shared_ptr<ZLVView> view, size_t index);
    void removeArrangedSubview(const ZLVView* view);

    Axis axis() const { return _axis; }
    void setAxis(Axis axis);
    double spacing() const { return _spacing; }
    void setSpacing(double spacing);
    Distribution distribution() const { return _distribution; }
    void setDistribution(Distribution distribution);
    Alignment alignment() const { return _alignment; }
    void setAlignment(Alignment alignment);
    bool isLayoutMarginsRelativeArrangement() const { return _marginsRelative; }
    void setLayoutMarginsRelativeArrangement(bool relative) {
        _marginsRelative = relative;
        setNeedsLayout();
    }

    void layoutSubviews() override;
    ZLVSize intrinsicContentSize() const override;
    // The size across the axis its arranged views take when it is `length` long along it.
    double breadthAtLength(double length) const;

protected:
    void willRemoveSubview(ZLVView& subview) override;
    // An arranged view's own size changed: the stack's size, which follows from theirs, and their places.
    void subviewIntrinsicContentSizeDidChange(ZLVView& subview) override;

private:
    // The arranged views that take room, with their own sizes; given the breadth across, filled as
    // the alignment asks, a view whose size along follows from its breadth takes that size.
    std::vector<std::pair<ZLVView*, ZLVSize>>
    visibleArranged(std::optional<double> breadth = std::nullopt) const;
    // The room across, once the stack has some.
    std::optional<double> filledBreadth() const;
    // The sizes along the axis and the spacing after each, as the distribution shares `length`.
    std::vector<double> alongSizes(const std::vector<std::pair<ZLVView*, ZLVSize>>& visible, double length,
                                   std::vector<double>& spacings) const;

    std::vector<std::shared_ptr<ZLVView>> _arranged;
    Axis _axis = Axis::horizontal;
    double _spacing = 0.0;
    Distribution _distribution = Distribution::fill;
    Alignment _alignment = Alignment::fill;
    bool _marginsRelative = false;
};

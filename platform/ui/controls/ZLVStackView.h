#pragma once

#include "platform/ui/views/ZLVView.h"

#include <cstddef>
#include <memory>
#include <vector>

// A view that lines up its arranged subviews along an axis (the platform's stack view): the arranged
// views, in order, and how they share the space (axis, spacing, distribution, alignment) as records;
// a layout model places them. An arranged view is also a subview; taking it out of the arranged views
// leaves it a subview, removing it from the stack view takes it out of both, as the platform does.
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
    void setLayoutMarginsRelativeArrangement(bool relative) { _marginsRelative = relative; }

protected:
    void willRemoveSubview(ZLVView& subview) override;

private:
    std::vector<std::shared_ptr<ZLVView>> _arranged;
    Axis _axis = Axis::horizontal;
    double _spacing = 0.0;
    Distribution _distribution = Distribution::fill;
    Alignment _alignment = Alignment::fill;
    bool _marginsRelative = false;
};

#include "ui/kit/ZLVToastView.h"

#include "platform/ui/controls/ZLVLabel.h"
#include "platform/ui/layers/ZLVLayer.h"
#include "platform/ui/resources/ZLVFont.h"
#include "platform/ui/views/ZLVLayoutConstraint.h"
#include "ui/categories/ZLVColorZelvor.h"
#include "ui/kit/ZLVViewShadow.h"

ZLVToastView::ZLVToastView() : ZLVToastView(ZLVRect::zero()) {}

ZLVToastView::ZLVToastView(ZLVRect frame) : ZLVView(frame), _label(std::make_shared<ZLVLabel>()) {
    setAccessibilityIdentifier("toast-view");
    setBackgroundColor(ZLVColor::white());
    layer()->setCornerRadius(8.0);
    ZLVViewShadow::addShadow(*this, *ZLVColorZelvor::colorWithHexString("17191C"), 8.0, {0.0, 4.0}, 0.16);

    _label->setAccessibilityIdentifier("toast-view-label");
    _label->setNumberOfLines(0);
    _label->setFont(
        ZLVFont::fontWithName("Quicksand-Regular", 13.0).value_or(ZLVFont::systemFontOfSize(13.0)));
    _label->setTextColor(*ZLVColorZelvor::colorWithHexString("346DF1"));
    _label->setTextAlignment(ZLVTextAlignment::center);
    _label->setTranslatesAutoresizingMaskIntoConstraints(false);
    addSubview(_label);
    ZLVLayoutConstraint::activateConstraints({
        _label->topAnchor().constraintEqualToAnchor(topAnchor(), 10.0),
        _label->leadingAnchor().constraintEqualToAnchor(leadingAnchor(), 10.0),
        _label->trailingAnchor().constraintEqualToAnchor(trailingAnchor(), -10.0),
        _label->bottomAnchor().constraintEqualToAnchor(bottomAnchor(), -10.0),
    });
}

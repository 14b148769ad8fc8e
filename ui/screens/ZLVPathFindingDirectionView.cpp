/*
 * Lays out the icon and the title once, in the constructor, and leaves their content to the owner
 * through the accessors. The icon's width follows its height, and the title takes what remains: in
 * a view of 300 by 60 points the icon is 60 wide and the title 300 - 60 - 28 = 212.
 */
#include "ui/screens/ZLVPathFindingDirectionView.h"

#include "platform/ui/views/ZLVLayoutConstraint.h"

ZLVPathFindingDirectionView::ZLVPathFindingDirectionView(ZLVRect frame) : ZLVView(frame) {
    _iconView->setTranslatesAutoresizingMaskIntoConstraints(false);
    addSubview(_iconView);
    ZLVLayoutConstraint::activateConstraints({
        _iconView->leadingAnchor().constraintEqualToAnchor(leadingAnchor()),
        _iconView->topAnchor().constraintEqualToAnchor(topAnchor()),
        _iconView->bottomAnchor().constraintEqualToAnchor(bottomAnchor()),
        _iconView->widthAnchor().constraintEqualToAnchor(_iconView->heightAnchor()),
    });

    _titleLabel->setTranslatesAutoresizingMaskIntoConstraints(false);
    _titleLabel->setNumberOfLines(kTitleLines);
    _titleLabel->setAdjustsFontSizeToFitWidth(true);
    // A 20-point font may shrink to 15 points, and no further.
    _titleLabel->setMinimumScaleFactor(kMinimumScaleFactor);
    _titleLabel->setTextColor(ZLVColor::white());
    addSubview(_titleLabel);
    // Centred when the text fits; the loose edges only keep a long text inside the view.
    const auto centre = _titleLabel->centerYAnchor().constraintEqualToAnchor(centerYAnchor());
    // Outranks the two edges at 250, so where they cannot all hold, the title stays centred and an
    // edge gives way.
    centre->setPriority(750);
    const auto top = _titleLabel->topAnchor().constraintGreaterThanOrEqualToAnchor(topAnchor());
    top->setPriority(250);
    const auto bottom = _titleLabel->bottomAnchor().constraintLessThanOrEqualToAnchor(bottomAnchor());
    bottom->setPriority(250);
    ZLVLayoutConstraint::activateConstraints({
        _titleLabel->leadingAnchor().constraintEqualToAnchor(_iconView->trailingAnchor()),
        _titleLabel->trailingAnchor().constraintEqualToAnchor(trailingAnchor(), -kTitleTrailingInset),
        centre,
        top,
        bottom,
    });
}

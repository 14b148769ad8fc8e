/*
 * Styles the cell in two stages: awakeFromNib sets the fixed look and the unselected colours, then
 * each selection change goes through applySelection, which touches only the font and the colours.
 * Both look the outlets up anew and skip one that is not there.
 */
#include "ui/screens/ZLVSearchFilterCollectionViewCell.h"

#include "platform/ui/controls/ZLVLabel.h"
#include "platform/ui/layers/ZLVLayer.h"
#include "ui/screens/ZLVScreenStyle.h"

ZLVSearchFilterCollectionViewCell::ZLVSearchFilterCollectionViewCell(ZLVRect frame,
                                                                     std::string reuseIdentifier)
    : ZLVCollectionViewCell(frame, std::move(reuseIdentifier)) {}

void ZLVSearchFilterCollectionViewCell::awakeFromNib() {
    if (const auto box = containerView()) {
        box->setBackgroundColor(ZLVColor::clear());
        box->layer()->setBorderWidth(1.0);
        box->layer()->setBorderColor(ZLVScreenStyle::color(_grayColorHex));
        box->layer()->setCornerRadius(8.0);
    }
    if (const auto label = textLabel()) {
        label->setFont(ZLVScreenStyle::font("Quicksand-Regular", 16.0));
        label->setTextColor(ZLVScreenStyle::color(_grayColorHex));
    }
}

void ZLVSearchFilterCollectionViewCell::setSelected(bool selected) {
    ZLVCollectionViewCell::setSelected(selected);
    applySelection(selected);
}

void ZLVSearchFilterCollectionViewCell::applySelection(bool selected) {
    // One colour serves text and border, so they cannot differ: selected gives 346DF1 on both.
    // Nothing is compared with the former state, so a repeated call gives the same look.
    const ZLVColor color = ZLVScreenStyle::color(selected ? _blueColorHex : _grayColorHex);
    if (const auto label = textLabel()) {
        label->setFont(ZLVScreenStyle::font(selected ? "Quicksand-Bold" : "Quicksand-Regular", 16.0));
        label->setTextColor(color);
    }
    if (const auto box = containerView()) {
        box->layer()->setBorderColor(color);
    }
}

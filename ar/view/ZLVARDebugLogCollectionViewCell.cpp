/*
 * Sets up a transparent cell whose one label is styled and then held by constraints; the text is
 * left to the log view, which sets it for each item.
 */
#include "ar/view/ZLVARDebugLogCollectionViewCell.h"

#include <utility>

#include "platform/ui/controls/ZLVLabel.h"
#include "platform/ui/resources/ZLVFont.h"
#include "ui/categories/ZLVViewZelvor.h"

ZLVARDebugLogCollectionViewCell::ZLVARDebugLogCollectionViewCell(ZLVRect frame, std::string reuseIdentifier)
    : ZLVCollectionViewCell(frame, std::move(reuseIdentifier)),
      _label(std::make_shared<ZLVLabel>(ZLVRect{})) {
    setBackgroundColor(ZLVColor::clear());
    _label->setTextColor(ZLVColor::white());
    _label->setNumberOfLines(kNumberOfLines);
    _label->setFont(ZLVFont::systemFontOfSize(kFontSize));
    // Added before the constraints below, which relate the label to its superview.
    contentView()->addSubview(_label);
    ZLVViewZelvor::zlv_addCenterVerticalConstraintWithConstant(*_label, 0.0);
    ZLVViewZelvor::zlv_addLeadingConstraintToSuperviewWithConstant(*_label, kLeadingInset, false);
    ZLVViewZelvor::zlv_addTrailingConstraintToSuperviewWithConstant(*_label, 0.0, false);
}

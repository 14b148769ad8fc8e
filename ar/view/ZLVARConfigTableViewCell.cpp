/*
 * Builds a table row from a text field and a label at fixed frames, both created with the cell and
 * kept for its whole life.
 */
#include "ar/view/ZLVARConfigTableViewCell.h"

#include <utility>

#include "platform/ui/controls/ZLVLabel.h"
#include "platform/ui/controls/ZLVTextField.h"
#include "platform/ui/resources/ZLVFont.h"

ZLVARConfigTableViewCell::ZLVARConfigTableViewCell(Style style, std::string reuseIdentifier)
    : ZLVTableViewCell(style, std::move(reuseIdentifier)),
      _textField(std::make_shared<ZLVTextField>(kTextFieldFrame)),
      _label(std::make_shared<ZLVLabel>(kLabelFrame)) {
    setUp();
}

// Called once, from the constructor body, when the base class that provides contentView() is
// already built.
void ZLVARConfigTableViewCell::setUp() {
    _label->setTextColor(ZLVColor::black());
    _label->setFont(ZLVFont::systemFontOfSize(kLabelFontSize));
    // The stand-in text field has no border styles: it is drawn as it is.
    contentView()->addSubview(_textField);
    contentView()->addSubview(_label);
}

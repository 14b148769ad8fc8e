#pragma once

#include <memory>
#include <string>

#include "platform/ui/controls/ZLVTableViewCell.h"

class ZLVLabel;
class ZLVTextField;

// A value row of the path configuration editor: the value's text field on the left, its title on the
// right. Main thread only.
class ZLVARConfigTableViewCell : public ZLVTableViewCell {
public:
    static constexpr ZLVRect kTextFieldFrame{10, 10, 80, 20}; // points, in the content view
    static constexpr ZLVRect kLabelFrame{100, 10, 200, 20};   // points, in the content view
    static constexpr double kLabelFontSize = 12.0;            // points

    ZLVARConfigTableViewCell(Style style, std::string reuseIdentifier);

    const std::shared_ptr<ZLVTextField>& textField() const { return _textField; }
    const std::shared_ptr<ZLVLabel>& label() const { return _label; }

private:
    void setUp();

    const std::shared_ptr<ZLVTextField> _textField;
    const std::shared_ptr<ZLVLabel> _label;
};

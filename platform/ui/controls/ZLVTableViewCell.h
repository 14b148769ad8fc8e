#pragma once

#include "platform/ui/controls/ZLVImageView.h"
#include "platform/ui/controls/ZLVLabel.h"
#include "platform/ui/views/ZLVView.h"

#include <memory>
#include <string>

// A row of a table view (the platform's table-view cell): a content view that holds what the row
// shows, the labels of the platform's styles (made on first use, in the content view; the detail
// label only for the styles that have one, both placed by the style at each layout), selection and
// reuse.
class ZLVTableViewCell : public ZLVView {
public:
    enum class Style { defaultStyle, value1, value2, subtitle };
    enum class SelectionStyle { none, blue, gray, defaultStyle };
    enum class AccessoryType { none, disclosureIndicator, detailDisclosureButton, checkmark, detailButton };

    ZLVTableViewCell(Style style, std::string reuseIdentifier);

    Style style() const { return _style; }
    const std::string& reuseIdentifier() const { return _reuseIdentifier; }
    const std::shared_ptr<ZLVView>& contentView() const { return _contentView; }
    ZLVLabel& textLabel();
    // None for the default style, which has no detail.
    ZLVLabel* detailTextLabel();
    ZLVImageView& imageView();
    SelectionStyle selectionStyle() const { return _selectionStyle; }
    void setSelectionStyle(SelectionStyle style) { _selectionStyle = style; }
    AccessoryType accessoryType() const { return _accessoryType; }
    void setAccessoryType(AccessoryType type) { _accessoryType = type; }

    bool isSelected() const { return _selected; }
    virtual void setSelected(bool selected, bool animated);
    bool isHighlighted() const { return _highlighted; }
    virtual void setHighlighted(bool highlighted, bool animated);
    // Before the table view hands the cell out again.
    virtual void prepareForReuse() {}

protected:
    void layoutSubviews() override;

private:
    Style _style;
    std::string _reuseIdentifier;
    std::shared_ptr<ZLVView> _contentView;
    std::shared_ptr<ZLVLabel> _textLabel;
    std::shared_ptr<ZLVLabel> _detailTextLabel;
    std::shared_ptr<ZLVImageView> _imageView;
    SelectionStyle _selectionStyle = SelectionStyle::defaultStyle;
    AccessoryType _accessoryType = AccessoryType::none;
    bool _selected = false;
    bool _highlighted = false;
};

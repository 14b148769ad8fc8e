#include "platform/ui/controls/ZLVTableViewCell.h"

#include "platform/ui/controls/ZLVImageView.h"
#include "platform/ui/controls/ZLVLabel.h"

#include <utility>

ZLVTableViewCell::ZLVTableViewCell(Style style, std::string reuseIdentifier)
    : _style(style), _reuseIdentifier(std::move(reuseIdentifier)), _contentView(std::make_shared<ZLVView>()) {
    addSubview(_contentView);
}

ZLVLabel& ZLVTableViewCell::textLabel() {
    if (!_textLabel) {
        _textLabel = std::make_shared<ZLVLabel>();
        _contentView->addSubview(_textLabel);
    }
    return *_textLabel;
}

ZLVLabel* ZLVTableViewCell::detailTextLabel() {
    if (_style == Style::defaultStyle) {
        return nullptr;
    }
    if (!_detailTextLabel) {
        _detailTextLabel = std::make_shared<ZLVLabel>();
        _contentView->addSubview(_detailTextLabel);
    }
    return _detailTextLabel.get();
}

ZLVImageView& ZLVTableViewCell::imageView() {
    if (!_imageView) {
        _imageView = std::make_shared<ZLVImageView>();
        _contentView->addSubview(_imageView);
    }
    return *_imageView;
}

void ZLVTableViewCell::setSelected(bool selected, bool animated) {
    (void)animated;
    _selected = selected;
}

void ZLVTableViewCell::setHighlighted(bool highlighted, bool animated) {
    (void)animated;
    _highlighted = highlighted;
}

void ZLVTableViewCell::layoutSubviews() {
    // The content view fills the cell.
    _contentView->setFrame(bounds());
}

#include "platform/ui/controls/ZLVTableViewCell.h"

#include "platform/ui/controls/ZLVImageView.h"
#include "platform/ui/controls/ZLVLabel.h"

#include <algorithm>
#include <utility>

namespace {

// Where the platform puts a cell's own views (points): the margins at both sides of the row and after
// the image, the gap between two labels side by side, the width of value2's title column.
constexpr double kStyleMargin = 16.0;
constexpr double kStyleSpacing = 8.0;
constexpr double kValue2TitleWidth = 91.0;

} // namespace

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
    // The style's own views, where the platform puts them: the image at the leading margin, centred on
    // the row; the labels after it at their texts' sizes, one above the other for the subtitle style,
    // side by side for the value styles (value1's detail against the trailing margin, value2's title in
    // a column of its own). Across the row for the default style.
    const ZLVRect content = _contentView->bounds();
    double leading = kStyleMargin;
    if (_imageView && _imageView->image()) {
        const ZLVSize size = _imageView->intrinsicContentSize();
        _imageView->setFrame({leading, content.midY() - size.height / 2.0, size.width, size.height});
        leading += size.width + kStyleMargin;
    }
    const double width = std::max(0.0, content.width() - leading - kStyleMargin);
    const double height = content.height();
    const auto measured = [](const std::shared_ptr<ZLVLabel>& label) {
        return label ? label->intrinsicContentSize() : ZLVSize{};
    };
    const auto place = [](const std::shared_ptr<ZLVLabel>& label, ZLVRect frame) {
        if (label) {
            label->setFrame(frame);
        }
    };
    const ZLVSize text = measured(_textLabel);
    const ZLVSize detail = measured(_detailTextLabel);
    switch (_style) {
    case Style::defaultStyle:
        place(_textLabel, {leading, 0.0, width, height});
        break;
    case Style::subtitle: {
        const double top = content.midY() - (text.height + detail.height) / 2.0;
        place(_textLabel, {leading, top, width, text.height});
        place(_detailTextLabel, {leading, top + text.height, width, detail.height});
        break;
    }
    case Style::value1: {
        const double detailWidth = std::min(detail.width, width);
        place(_textLabel, {leading, 0.0, std::max(0.0, width - detailWidth - kStyleSpacing), height});
        place(_detailTextLabel, {leading + width - detailWidth, 0.0, detailWidth, height});
        break;
    }
    case Style::value2: {
        const double titleWidth = std::min(kValue2TitleWidth, width);
        const double detailLeading = leading + titleWidth + kStyleSpacing;
        place(_textLabel, {leading, 0.0, titleWidth, height});
        place(_detailTextLabel, {detailLeading, 0.0, std::max(0.0, leading + width - detailLeading), height});
        break;
    }
    }
}

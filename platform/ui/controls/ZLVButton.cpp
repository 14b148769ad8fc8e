#include "platform/ui/controls/ZLVButton.h"

#include "platform/ui/controls/ZLVImageView.h"
#include "platform/ui/controls/ZLVLabel.h"
#include "platform/ui/graphics/ZLVSnapshotCanvas.h"
#include "platform/ui/resources/ZLVImage.h"

#include <algorithm>
#include <utility>

namespace {

template <typename Value>
void buttonStore(std::map<uint64_t, Value>& values, std::optional<Value> value, uint64_t state) {
    if (value) {
        values[state] = std::move(*value);
    } else {
        values.erase(state);
    }
}

// The state's own value, else the normal state's.
template <typename Value>
std::optional<Value> buttonLookup(const std::map<uint64_t, Value>& values, uint64_t state) {
    auto at = values.find(state);
    if (at == values.end()) {
        at = values.find(ZLVControl::State::normal);
    }
    return at != values.end() ? std::optional<Value>(at->second) : std::nullopt;
}

} // namespace

ZLVButton::ZLVButton(ButtonType type)
    : ZLVControl(ZLVRect::zero()), _type(type), _titleLabel(std::make_shared<ZLVLabel>()) {
    setIsAccessibilityElement(true);
}

ZLVButton::ZLVButton(ZLVRect frame) : ZLVButton(ButtonType::custom) {
    setFrame(frame);
}

void ZLVButton::setTitle(std::optional<std::string> title, uint64_t state) {
    buttonStore(_titles, std::move(title), state);
    setNeedsLayout();
}

std::optional<std::string> ZLVButton::titleForState(uint64_t state) const {
    return buttonLookup(_titles, state);
}

void ZLVButton::setAttributedTitle(std::optional<ZLVAttributedString> title, uint64_t state) {
    buttonStore(_attributedTitles, std::move(title), state);
    setNeedsLayout();
}

std::optional<ZLVAttributedString> ZLVButton::attributedTitleForState(uint64_t state) const {
    return buttonLookup(_attributedTitles, state);
}

void ZLVButton::setTitleColor(std::optional<ZLVColor> color, uint64_t state) {
    buttonStore(_titleColors, color, state);
}

std::optional<ZLVColor> ZLVButton::titleColorForState(uint64_t state) const {
    return buttonLookup(_titleColors, state);
}

void ZLVButton::setImage(std::shared_ptr<ZLVImage> image, uint64_t state) {
    buttonStore(_images, image ? std::optional(std::move(image)) : std::nullopt, state);
    setNeedsLayout();
}

std::shared_ptr<ZLVImage> ZLVButton::imageForState(uint64_t state) const {
    return buttonLookup(_images, state).value_or(nullptr);
}

void ZLVButton::setBackgroundImage(std::shared_ptr<ZLVImage> image, uint64_t state) {
    buttonStore(_backgroundImages, image ? std::optional(std::move(image)) : std::nullopt, state);
}

std::shared_ptr<ZLVImage> ZLVButton::backgroundImageForState(uint64_t state) const {
    return buttonLookup(_backgroundImages, state).value_or(nullptr);
}

std::optional<std::string> ZLVButton::currentTitle() const {
    if (const auto attributed = attributedTitleForState(state())) {
        return attributed->string();
    }
    return titleForState(state());
}

ZLVLabel& ZLVButton::titleLabel() {
    if (const auto attributed = attributedTitleForState(state())) {
        _titleLabel->setAttributedText(attributed);
    } else {
        const auto title = titleForState(state());
        if (title != _titleLabel->text()) {
            _titleLabel->setText(title);
        }
    }
    return *_titleLabel;
}

void ZLVButton::drawSnapshot(ZLVSnapshotCanvas& canvas) const {
    ZLVView::drawSnapshot(canvas);
    const ZLVRect box = bounds();
    if (const auto background = currentBackgroundImage()) {
        canvas.drawImage(*background, box, imageTint(*background));
    }
    const auto title = currentTitle();
    if (const auto image = currentImage(); image && (!title || title->empty())) {
        // An image alone sits in the middle at its own size, as the platform centres content, made
        // smaller to fit; one without pixels keeps a square placeholder there.
        if (!image->hasPixels()) {
            const double side = std::min(box.size.width, box.size.height);
            canvas.drawPlaceholder({box.midX() - side / 2.0, box.midY() - side / 2.0, side, side},
                                   image->description());
        } else {
            const ZLVSize size = image->size();
            const bool fits = size.width <= box.size.width && size.height <= box.size.height;
            canvas.drawImage(
                *image,
                ZLVImageView::imageRect(size, box, fits ? ContentMode::center : ContentMode::scaleAspectFit),
                imageTint(*image));
        }
    }
    if (!title || title->empty()) {
        return;
    }
    // The title label's font, lines and line breaks; the state's attributed title keeps its runs.
    const ZLVColor color = currentTitleColor().value_or(_titleLabel->textColor());
    ZLVAttributedString shown = attributedTitleForState(state()).value_or(ZLVAttributedString(*title));
    canvas.drawText(shown, {_titleLabel->font(), color, ZLVTextAlignment::center},
                    _titleLabel->layoutOptions(box.size.width), box);
}

std::string ZLVButton::dumpAttributes() const {
    std::string text;
    if (const auto title = currentTitle()) {
        text = "title=" + dumpQuoted(*title);
    }
    if (const auto image = currentImage()) {
        text += (text.empty() ? "" : " ") + std::string("image=") + dumpQuoted(image->description()) +
                (image->hasPixels() ? "" : " placeholder");
    }
    if (const auto background = currentBackgroundImage()) {
        text += (text.empty() ? "" : " ") + std::string("background=") +
                dumpQuoted(background->description()) + (background->hasPixels() ? "" : " placeholder");
    }
    return text;
}

std::optional<ZLVColor> ZLVButton::imageTint(const ZLVImage& image) const {
    using Mode = ZLVImage::RenderingMode;
    const bool isTemplate = image.renderingMode() == Mode::alwaysTemplate ||
                            (image.renderingMode() == Mode::automatic && _type == ButtonType::system);
    return isTemplate ? std::optional(tintColor()) : std::nullopt;
}

#pragma once

#include "platform/ui/controls/ZLVControl.h"
#include "platform/ui/graphics/ZLVAttributedString.h"
#include "platform/ui/graphics/ZLVColor.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

class ZLVImage;
class ZLVLabel;

// A button (the platform's button): a title, an attributed title, title colour, image and background
// image per control state, falling back to the normal state's for a state that has none set, and the
// control's targets. Its title label is the label the platform styles through (font, lines); it shows
// the current title and is not a subview here. An accessibility element whose label is the current
// title unless one is set.
class ZLVButton : public ZLVControl {
public:
    enum class ButtonType { custom, system };

    explicit ZLVButton(ButtonType type = ButtonType::custom);
    explicit ZLVButton(ZLVRect frame);

    ButtonType buttonType() const { return _type; }

    // Per state (ZLVControl::State bits); none removes the state's own value.
    void setTitle(std::optional<std::string> title, uint64_t state);
    std::optional<std::string> titleForState(uint64_t state) const;
    void setAttributedTitle(std::optional<ZLVAttributedString> title, uint64_t state);
    std::optional<ZLVAttributedString> attributedTitleForState(uint64_t state) const;
    void setTitleColor(std::optional<ZLVColor> color, uint64_t state);
    std::optional<ZLVColor> titleColorForState(uint64_t state) const;
    void setImage(std::shared_ptr<ZLVImage> image, uint64_t state);
    std::shared_ptr<ZLVImage> imageForState(uint64_t state) const;
    void setBackgroundImage(std::shared_ptr<ZLVImage> image, uint64_t state);
    std::shared_ptr<ZLVImage> backgroundImageForState(uint64_t state) const;

    // For the present state: an attributed title's characters win over the plain title.
    std::optional<std::string> currentTitle() const;
    std::optional<ZLVColor> currentTitleColor() const { return titleColorForState(state()); }
    std::shared_ptr<ZLVImage> currentImage() const { return imageForState(state()); }
    std::shared_ptr<ZLVImage> currentBackgroundImage() const { return backgroundImageForState(state()); }
    // Showing the current title.
    ZLVLabel& titleLabel();

protected:
    // title="..." image="..." background="..." of the present state, those that are set ("placeholder"
    // after an image without pixels).
    std::string dumpAttributes() const override;
    // The background image over the bounds, then the image or the title centred in them, the title set
    // as its title label sets texts (its font, lines and line breaks). Images are templates in the tint
    // colour when their rendering mode says so, and in a system button when it leaves the choice to the
    // button.
    void drawSnapshot(ZLVSnapshotCanvas& canvas) const override;
    std::optional<std::string> defaultAccessibilityLabel() const override { return currentTitle(); }

private:
    std::optional<ZLVColor> imageTint(const ZLVImage& image) const;

    ButtonType _type;
    std::map<uint64_t, std::string> _titles;
    std::map<uint64_t, ZLVAttributedString> _attributedTitles;
    std::map<uint64_t, ZLVColor> _titleColors;
    std::map<uint64_t, std::shared_ptr<ZLVImage>> _images;
    std::map<uint64_t, std::shared_ptr<ZLVImage>> _backgroundImages;
    std::shared_ptr<ZLVLabel> _titleLabel;
};

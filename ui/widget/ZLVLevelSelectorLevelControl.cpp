/*
 * Builds one tile and restyles it from three flags and a level. The constructor lays out the three
 * subviews once; later flag changes all pass through updateAppearance, which turns the flags into
 * alpha, font and colour in one place, so their setters may be called in whatever order. The
 * title's text goes its own way: setLevel writes it without a restyle.
 */
#include "ui/widget/ZLVLevelSelectorLevelControl.h"

#include "api/model/ZLVLevel.h"
#include "platform/ui/controls/ZLVImageView.h"
#include "platform/ui/controls/ZLVLabel.h"
#include "platform/ui/layers/ZLVLayer.h"
#include "platform/ui/resources/ZLVFont.h"
#include "ui/categories/ZLVColorZelvor.h"
#include "ui/categories/ZLVImageZelvor.h"
#include "ui/categories/ZLVViewZelvor.h"

#include <string>

namespace {

ZLVFont quicksand(const char* name, double size) {
    // When the named font can't be had, the system font of the same size takes its place.
    return ZLVFont::fontWithName(name, size).value_or(ZLVFont::systemFontOfSize(size));
}

} // namespace

bool ZLVLevelSelectorLevelControl::isSameLevel(const std::shared_ptr<ZLVLevel>& first,
                                               const std::shared_ptr<ZLVLevel>& second) {
    // Both levels must be present before they are dereferenced below: one absent gives false, both
    // absent true.
    if (!first || !second) {
        return !first && !second;
    }
    return *first == *second;
}

ZLVLevelSelectorLevelControl::ZLVLevelSelectorLevelControl()
    : ZLVLevelSelectorLevelControl(ZLVRect::zero()) {}

ZLVLevelSelectorLevelControl::ZLVLevelSelectorLevelControl(ZLVRect frame)
    : ZLVControl(frame), _titleLabel(std::make_shared<ZLVLabel>()),
      _selectionIndicatorView(std::make_shared<ZLVView>()),
      _userLevelIndicatorView(std::make_shared<ZLVImageView>()) {
    // The tile's size comes from these two constraints, which is why the default constructor can
    // pass a zero frame.
    ZLVViewZelvor::zlv_addWidthConstraintWithConstant(*this, kSide);
    ZLVViewZelvor::zlv_addHeightConstraintWithConstant(*this, kSide);

    // Added first, so that the mark and the title lie above it. It covers the whole tile but takes
    // no touches itself.
    _selectionIndicatorView->setAlpha(0.0);
    _selectionIndicatorView->setBackgroundColor(*ZLVColorZelvor::colorWithHexString("F5F8FE"));
    _selectionIndicatorView->layer()->setCornerRadius(8.0);
    _selectionIndicatorView->setUserInteractionEnabled(false);
    addSubview(_selectionIndicatorView);
    ZLVViewZelvor::zlv_addContraintsToSuperviewWithInsets(*_selectionIndicatorView, ZLVEdgeInsets{}, false);

    _userLevelIndicatorView->setAlpha(0.0);
    _userLevelIndicatorView->setImage(ZLVImageZelvor::zlv_imageNamed("current-level"));
    addSubview(_userLevelIndicatorView);
    ZLVViewZelvor::zlv_addTopConstraintToSuperviewWithConstant(*_userLevelIndicatorView, 5.0, false);
    ZLVViewZelvor::zlv_addTrailingConstraintToSuperviewWithConstant(*_userLevelIndicatorView, 4.0, false);

    _titleLabel->setTextAlignment(ZLVTextAlignment::center);
    // A title too wide for the tile shrinks to fit, at the least to half its size: from 16 points
    // down to 8.
    _titleLabel->setAdjustsFontSizeToFitWidth(true);
    _titleLabel->setMinimumScaleFactor(0.5);
    addSubview(_titleLabel);
    ZLVViewZelvor::zlv_addContraintsToSuperviewWithInsets(*_titleLabel, ZLVEdgeInsets{}, false);

    // The flag setters skip a value that is already stored, and all flags start as false, so
    // without this call a fresh tile would have no title font or colour set.
    updateAppearance();
}

void ZLVLevelSelectorLevelControl::setIsUserLevel(bool isUserLevel) {
    if (isUserLevel != _isUserLevel) {
        _isUserLevel = isUserLevel;
        updateAppearance();
    }
}

void ZLVLevelSelectorLevelControl::setIsSelectedLevel(bool isSelectedLevel) {
    if (isSelectedLevel != _isSelectedLevel) {
        _isSelectedLevel = isSelectedLevel;
        updateAppearance();
    }
}

void ZLVLevelSelectorLevelControl::setHasSelectionBackground(bool hasSelectionBackground) {
    if (hasSelectionBackground != _hasSelectionBackground) {
        _hasSelectionBackground = hasSelectionBackground;
        updateAppearance();
    }
}

void ZLVLevelSelectorLevelControl::setLevel(std::shared_ptr<ZLVLevel> level) {
    // An equal level in another object is dropped: the tile keeps the first object, its title and
    // its identifier.
    if (isSameLevel(level, _level)) {
        return;
    }
    _level = std::move(level);
    if (_level) {
        _titleLabel->setText(_level->shortTitle());
        setAccessibilityIdentifier("level_" + std::to_string(_level->index()));
    } else {
        _titleLabel->setText(std::nullopt);
    }
}

void ZLVLevelSelectorLevelControl::updateAppearance() {
    // Each property is set from the current flags alone, so a repeated call changes nothing.
    _userLevelIndicatorView->setAlpha(_isUserLevel ? 1.0 : 0.0);
    if (_isSelectedLevel) {
        _titleLabel->setFont(quicksand("Quicksand-Regular", 16.0));
        _titleLabel->setTextColor(*ZLVColorZelvor::colorWithHexString("346DF1"));
    } else {
        _titleLabel->setFont(quicksand("Quicksand-Medium", 16.0));
        _titleLabel->setTextColor(*ZLVColorZelvor::colorWithHexString("17191C"));
    }
    _selectionIndicatorView->setAlpha(_hasSelectionBackground ? 1.0 : 0.0);
}

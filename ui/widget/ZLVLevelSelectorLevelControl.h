#pragma once

#include "platform/ui/controls/ZLVControl.h"

#include <memory>

class ZLVImageView;
class ZLVLabel;
class ZLVLevel;

// One 48 × 48 tile of the level selector: the level's short title, a rounded selection background and,
// near its top trailing corner, the mark of the user's current level. Its owner sets the three flags and
// the level; a flag set to a new value restyles the tile (updateAppearance), a new level (by equality)
// retitles it and names it "level_<index>" for accessibility. Main thread only.
class ZLVLevelSelectorLevelControl : public ZLVControl {
public:
    static constexpr double kSide = 48.0;

    ZLVLevelSelectorLevelControl();
    explicit ZLVLevelSelectorLevelControl(ZLVRect frame);

    bool isUserLevel() const { return _isUserLevel; }
    void setIsUserLevel(bool isUserLevel);
    bool isSelectedLevel() const { return _isSelectedLevel; }
    void setIsSelectedLevel(bool isSelectedLevel);
    bool hasSelectionBackground() const { return _hasSelectionBackground; }
    void setHasSelectionBackground(bool hasSelectionBackground);
    // None until set.
    const std::shared_ptr<ZLVLevel>& level() const { return _level; }
    void setLevel(std::shared_ptr<ZLVLevel> level);

    const std::shared_ptr<ZLVLabel>& titleLabel() const { return _titleLabel; }
    const std::shared_ptr<ZLVView>& selectionIndicatorView() const { return _selectionIndicatorView; }
    const std::shared_ptr<ZLVImageView>& userLevelIndicatorView() const { return _userLevelIndicatorView; }

    // The user mark shows for the user's level; the selected level's title is blue and regular, any
    // other dark and medium; the background shows when asked for.
    void updateAppearance();

    // Levels compare by equality; two absent levels are the same.
    static bool isSameLevel(const std::shared_ptr<ZLVLevel>& first, const std::shared_ptr<ZLVLevel>& second);

private:
    bool _isUserLevel = false;
    bool _isSelectedLevel = false;
    bool _hasSelectionBackground = false;
    std::shared_ptr<ZLVLevel> _level;
    const std::shared_ptr<ZLVLabel> _titleLabel;
    const std::shared_ptr<ZLVView> _selectionIndicatorView;
    const std::shared_ptr<ZLVImageView> _userLevelIndicatorView;
};

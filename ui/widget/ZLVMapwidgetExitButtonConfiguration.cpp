/*
 * Turns raw numbers into exit button settings and builds shared configurations out of a position
 * and a visibility. Both presets go through initWithPreferredPosition, so they differ only in the
 * visibility they pass.
 */
#include "ui/widget/ZLVMapwidgetExitButtonConfiguration.h"

std::optional<ZLVMapwidgetExitButtonPosition> ZLVMapwidgetExitButtonPositionFromRawValue(int64_t raw) {
    // The check has to precede the cast: an enum with a fixed underlying type accepts every
    // int64_t, so 2 would become a position that matches no enumerator.
    if (raw < 0 || raw > 1) {
        return std::nullopt;
    }
    return static_cast<ZLVMapwidgetExitButtonPosition>(raw);
}

std::optional<ZLVMapwidgetExitButtonVisibility> ZLVMapwidgetExitButtonVisibilityFromRawValue(int64_t raw) {
    // The upper bound is the last enumerator, alwaysVisible, and has to move with it; 2 converts,
    // 3 and -1 give none.
    if (raw < 0 || raw > 2) {
        return std::nullopt;
    }
    return static_cast<ZLVMapwidgetExitButtonVisibility>(raw);
}

ZLVMapwidgetExitButtonConfiguration::ZLVMapwidgetExitButtonConfiguration(
    ZLVMapwidgetExitButtonPosition preferredPosition, ZLVMapwidgetExitButtonVisibility visibility)
    : _preferredPosition(preferredPosition), _visibility(visibility) {}

std::shared_ptr<ZLVMapwidgetExitButtonConfiguration>
ZLVMapwidgetExitButtonConfiguration::initWithPreferredPosition(
    ZLVMapwidgetExitButtonPosition preferredPosition, ZLVMapwidgetExitButtonVisibility visibility) {
    return std::make_shared<ZLVMapwidgetExitButtonConfiguration>(preferredPosition, visibility);
}

std::shared_ptr<ZLVMapwidgetExitButtonConfiguration>
ZLVMapwidgetExitButtonConfiguration::defaultConfiguration() {
    return initWithPreferredPosition(ZLVMapwidgetExitButtonPosition::trailing,
                                     ZLVMapwidgetExitButtonVisibility::automatic);
}

std::shared_ptr<ZLVMapwidgetExitButtonConfiguration>
ZLVMapwidgetExitButtonConfiguration::notVisibleConfiguration() {
    return initWithPreferredPosition(ZLVMapwidgetExitButtonPosition::trailing,
                                     ZLVMapwidgetExitButtonVisibility::notVisible);
}

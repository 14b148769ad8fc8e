#pragma once

#include <cstdint>
#include <memory>
#include <optional>

// The corner of the widget the exit button goes to.
enum class ZLVMapwidgetExitButtonPosition : int64_t {
    leading = 0,  // the top-leading stack
    trailing = 1, // the top-trailing stack
};

// When the widget shows the exit button.
enum class ZLVMapwidgetExitButtonVisibility : int64_t {
    notVisible = 0,    // taken out of its superview
    automatic = 1,     // shown outside a tab bar controller, without a visible navigation bar
    alwaysVisible = 2, // shown
};

// The value of a raw number, none for a number that names no position (only 0 and 1 do).
std::optional<ZLVMapwidgetExitButtonPosition> ZLVMapwidgetExitButtonPositionFromRawValue(int64_t raw);
// The value of a raw number, none for a number that names no visibility (only 0 to 2 do).
std::optional<ZLVMapwidgetExitButtonVisibility> ZLVMapwidgetExitButtonVisibilityFromRawValue(int64_t raw);

// The application's choice of corner and visibility for the map widget's exit button. Immutable; made
// only with both values (there is no plain construction). Any thread may read it.
class ZLVMapwidgetExitButtonConfiguration {
public:
    ZLVMapwidgetExitButtonConfiguration(ZLVMapwidgetExitButtonPosition preferredPosition,
                                        ZLVMapwidgetExitButtonVisibility visibility);
    ZLVMapwidgetExitButtonConfiguration() = delete;

    static std::shared_ptr<ZLVMapwidgetExitButtonConfiguration>
    initWithPreferredPosition(ZLVMapwidgetExitButtonPosition preferredPosition,
                              ZLVMapwidgetExitButtonVisibility visibility);
    // A new object each call: trailing, automatic.
    static std::shared_ptr<ZLVMapwidgetExitButtonConfiguration> defaultConfiguration();
    // A new object each call: trailing, not visible.
    static std::shared_ptr<ZLVMapwidgetExitButtonConfiguration> notVisibleConfiguration();

    ZLVMapwidgetExitButtonPosition preferredPosition() const { return _preferredPosition; }
    ZLVMapwidgetExitButtonVisibility visibility() const { return _visibility; }

private:
    const ZLVMapwidgetExitButtonPosition _preferredPosition;
    const ZLVMapwidgetExitButtonVisibility _visibility;
};

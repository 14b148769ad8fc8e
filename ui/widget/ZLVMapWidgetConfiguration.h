#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <optional>

class ZLVMapwidgetExitButtonConfiguration;

// What the embeddable map widget offers: one switch per feature, plus the exit button's corner and
// visibility. A plain mutable object: setters have no side effect, and the widget keeps the very object
// it is given and reads the switches when it needs them. No locking: the widget reads it on the main
// thread.
//
// Two values come from the library's configuration, read ONCE, when the object is made: AR from the
// global "AugmentingReality" section's isEnabled and focus-on-first-location from the "UserInterface"
// section. The library gives its configuration only while Running; otherwise both are true.
class ZLVMapWidgetConfiguration {
public:
    // The boolean switches, in the order of the presets table.
    enum class Switch : size_t {
        location,
        augmentingReality,
        search,
        poiDetailView,
        routeSummary,
        pathFinding,
        routeHeaderView,
        levelSelector,
        loadingView,
        mapTrackingModeButton,
        joystick,
        focusOnFirstUserLocation,
    };
    static constexpr size_t kSwitchCount = 12;

    // One preset: each switch's value, none where it keeps what a new configuration reads from the
    // library. Every preset keeps the default exit button configuration.
    struct Preset {
        const char* name;
        std::array<std::optional<bool>, kSwitchCount> values;
    };
    static constexpr std::optional<bool> kFromLibrary = std::nullopt;
    // The presets, in the order defaultConfiguration, defaultJoystickConfiguration, mapOnlyConfiguration,
    // locationDisabledConfiguration, pathFindingDisabledConfiguration.
    static constexpr std::array<Preset, 5> kPresets = {{
        //                              loc   AR            search poi    summary path   header level  loading
        //                              track  joystick focus
        {"defaultConfiguration",
         {true, kFromLibrary, true, true, true, true, true, true, true, true, false, kFromLibrary}},
        {"defaultJoystickConfiguration",
         {true, kFromLibrary, true, true, true, true, true, true, true, true, true, kFromLibrary}},
        {"mapOnlyConfiguration",
         {true, false, false, false, false, true, false, false, false, false, false, kFromLibrary}},
        {"locationDisabledConfiguration",
         {false, false, true, true, false, false, false, true, true, false, false, kFromLibrary}},
        {"pathFindingDisabledConfiguration",
         {true, false, true, true, false, false, false, true, true, true, false, kFromLibrary}},
    }};

    // The values of a new configuration, the library's two read now.
    ZLVMapWidgetConfiguration();
    static std::shared_ptr<ZLVMapWidgetConfiguration> init();

    // Each a new object, made by init and then given the preset's values.
    static std::shared_ptr<ZLVMapWidgetConfiguration> defaultConfiguration();
    static std::shared_ptr<ZLVMapWidgetConfiguration> defaultJoystickConfiguration();
    static std::shared_ptr<ZLVMapWidgetConfiguration> mapOnlyConfiguration();
    static std::shared_ptr<ZLVMapWidgetConfiguration> locationDisabledConfiguration();
    static std::shared_ptr<ZLVMapWidgetConfiguration> pathFindingDisabledConfiguration();
    static std::shared_ptr<ZLVMapWidgetConfiguration> withPreset(const Preset& preset);

    bool switchValue(Switch which) const { return _switches[static_cast<size_t>(which)]; }
    void setSwitchValue(Switch which, bool value) { _switches[static_cast<size_t>(which)] = value; }

    bool isLocationEnabled() const { return switchValue(Switch::location); }
    void setIsLocationEnabled(bool value) { setSwitchValue(Switch::location, value); }
    bool isAugmentingRealityEnabled() const { return switchValue(Switch::augmentingReality); }
    void setIsAugmentingRealityEnabled(bool value) { setSwitchValue(Switch::augmentingReality, value); }
    bool isSearchEnabled() const { return switchValue(Switch::search); }
    void setIsSearchEnabled(bool value) { setSwitchValue(Switch::search, value); }
    bool isPoiDetailViewEnabled() const { return switchValue(Switch::poiDetailView); }
    void setIsPoiDetailViewEnabled(bool value) { setSwitchValue(Switch::poiDetailView, value); }
    bool isRouteSummaryEnabled() const { return switchValue(Switch::routeSummary); }
    void setIsRouteSummaryEnabled(bool value) { setSwitchValue(Switch::routeSummary, value); }
    bool isPathFindingEnabled() const { return switchValue(Switch::pathFinding); }
    void setIsPathFindingEnabled(bool value) { setSwitchValue(Switch::pathFinding, value); }
    bool isRouteHeaderViewEnabled() const { return switchValue(Switch::routeHeaderView); }
    void setIsRouteHeaderViewEnabled(bool value) { setSwitchValue(Switch::routeHeaderView, value); }
    bool isLevelSelectorEnabled() const { return switchValue(Switch::levelSelector); }
    void setIsLevelSelectorEnabled(bool value) { setSwitchValue(Switch::levelSelector, value); }
    bool isLoadingViewEnabled() const { return switchValue(Switch::loadingView); }
    void setIsLoadingViewEnabled(bool value) { setSwitchValue(Switch::loadingView, value); }
    bool isMapTrackingModeButtonEnabled() const { return switchValue(Switch::mapTrackingModeButton); }
    void setIsMapTrackingModeButtonEnabled(bool value) {
        setSwitchValue(Switch::mapTrackingModeButton, value);
    }
    // Never absent: setting none keeps the current one.
    const std::shared_ptr<ZLVMapwidgetExitButtonConfiguration>& exitButtonConfiguration() const {
        return _exitButtonConfiguration;
    }
    void setExitButtonConfiguration(std::shared_ptr<ZLVMapwidgetExitButtonConfiguration> configuration);
    bool isJoystickEnabled() const { return switchValue(Switch::joystick); }
    void setIsJoystickEnabled(bool value) { setSwitchValue(Switch::joystick, value); }
    bool shouldFocusOnFirstUserLocation() const { return switchValue(Switch::focusOnFirstUserLocation); }
    void setShouldFocusOnFirstUserLocation(bool value) {
        setSwitchValue(Switch::focusOnFirstUserLocation, value);
    }

    // Whether the widget places the AR button, tested in this order: the system is 11.0 or later; the
    // library is Running and its global AR section is enabled (read anew at each call); AR, location,
    // path finding and POI details are all on.
    bool isArButtonAvailable() const;

private:
    std::array<bool, kSwitchCount> _switches{};
    std::shared_ptr<ZLVMapwidgetExitButtonConfiguration> _exitButtonConfiguration;
};

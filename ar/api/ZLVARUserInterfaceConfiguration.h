#pragma once

#include <memory>
#include <mutex>
#include <optional>

#include "ar/api/ZLVImageReference.h"

// The icons of the portal-change card that the AR navigation screen shows when the route changes level
// or building, one per portal type: lift, stairs, escalator, ramp and between buildings (the other portal
// types have none). The AR controller holds one (defaultConfiguration) and lets the application read
// and replace it.
//
// Nothing is announced on a change: the screen reads the icon when it builds a card, so a change
// applies to the next card, not to one on screen. An icon that is none, or that does not draw, gives a
// card without an icon; its text is unaffected.
//
// Any thread may read and write it (one mutex guards the five icons).
class ZLVARUserInterfaceConfiguration {
public:
    using Icon = std::optional<ZLVImageReference>;

    // Image names of the view assets shipped for the four portal types that have an icon by default.
    static constexpr const char* kLiftIconName = "portal-lift-icon";
    static constexpr const char* kStairsIconName = "portal-stairs-icon";
    static constexpr const char* kEscalatorIconName = "portal-escalators-icon";
    static constexpr const char* kRampIconName = "portal-ramp-icon";

    // A new configuration with the shipped lift, stairs, escalator and ramp icons and no inter-building
    // icon.
    static std::shared_ptr<ZLVARUserInterfaceConfiguration> defaultConfiguration();
    // A new configuration without any icon.
    static std::shared_ptr<ZLVARUserInterfaceConfiguration> make();

    Icon portalChangeLiftIcon() const;
    void setPortalChangeLiftIcon(Icon icon);
    Icon portalChangeStairsIcon() const;
    void setPortalChangeStairsIcon(Icon icon);
    Icon portalChangeEscalatorIcon() const;
    void setPortalChangeEscalatorIcon(Icon icon);
    Icon portalChangeRampIcon() const;
    void setPortalChangeRampIcon(Icon icon);
    Icon portalChangeInterBuildingIcon() const;
    void setPortalChangeInterBuildingIcon(Icon icon);

private:
    ZLVARUserInterfaceConfiguration() = default;

    Icon get(const Icon& icon) const;
    void set(Icon& icon, Icon value);

    mutable std::mutex _mutex; // guards the five icons
    Icon _portalChangeLiftIcon;
    Icon _portalChangeStairsIcon;
    Icon _portalChangeEscalatorIcon;
    Icon _portalChangeRampIcon;
    Icon _portalChangeInterBuildingIcon;
};

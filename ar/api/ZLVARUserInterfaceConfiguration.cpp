/*
 * Keeps five optional icons behind one mutex and hands them out by value. Each public getter and
 * setter passes its own member to the private get or set, where the lock is taken, so no accessor
 * reads or writes an icon directly. Locking is per call: reading two icons in a row is not one
 * snapshot, as another thread may replace the second in between.
 */
#include "ar/api/ZLVARUserInterfaceConfiguration.h"

#include <utility>

std::shared_ptr<ZLVARUserInterfaceConfiguration> ZLVARUserInterfaceConfiguration::make() {
    // The constructor is private, so std::make_shared could not call it; new works here because
    // make is a member.
    return std::shared_ptr<ZLVARUserInterfaceConfiguration>(new ZLVARUserInterfaceConfiguration());
}

std::shared_ptr<ZLVARUserInterfaceConfiguration> ZLVARUserInterfaceConfiguration::defaultConfiguration() {
    auto configuration = make();
    configuration->setPortalChangeLiftIcon(ZLVImageReference::named(kLiftIconName));
    configuration->setPortalChangeStairsIcon(ZLVImageReference::named(kStairsIconName));
    configuration->setPortalChangeEscalatorIcon(ZLVImageReference::named(kEscalatorIconName));
    configuration->setPortalChangeRampIcon(ZLVImageReference::named(kRampIconName));
    return configuration;
}

// The argument is a reference to a member. Binding it reads nothing, so the callers need no lock;
// the copy into the return value is made before the lock is released.
ZLVARUserInterfaceConfiguration::Icon ZLVARUserInterfaceConfiguration::get(const Icon& icon) const {
    std::lock_guard lock(_mutex);
    return icon;
}

void ZLVARUserInterfaceConfiguration::set(Icon& icon, Icon value) {
    std::lock_guard lock(_mutex);
    icon = std::move(value);
}

ZLVARUserInterfaceConfiguration::Icon ZLVARUserInterfaceConfiguration::portalChangeLiftIcon() const {
    return get(_portalChangeLiftIcon);
}
void ZLVARUserInterfaceConfiguration::setPortalChangeLiftIcon(Icon icon) {
    set(_portalChangeLiftIcon, std::move(icon));
}
ZLVARUserInterfaceConfiguration::Icon ZLVARUserInterfaceConfiguration::portalChangeStairsIcon() const {
    return get(_portalChangeStairsIcon);
}
void ZLVARUserInterfaceConfiguration::setPortalChangeStairsIcon(Icon icon) {
    set(_portalChangeStairsIcon, std::move(icon));
}
ZLVARUserInterfaceConfiguration::Icon ZLVARUserInterfaceConfiguration::portalChangeEscalatorIcon() const {
    return get(_portalChangeEscalatorIcon);
}
void ZLVARUserInterfaceConfiguration::setPortalChangeEscalatorIcon(Icon icon) {
    set(_portalChangeEscalatorIcon, std::move(icon));
}
ZLVARUserInterfaceConfiguration::Icon ZLVARUserInterfaceConfiguration::portalChangeRampIcon() const {
    return get(_portalChangeRampIcon);
}
void ZLVARUserInterfaceConfiguration::setPortalChangeRampIcon(Icon icon) {
    set(_portalChangeRampIcon, std::move(icon));
}
ZLVARUserInterfaceConfiguration::Icon ZLVARUserInterfaceConfiguration::portalChangeInterBuildingIcon() const {
    return get(_portalChangeInterBuildingIcon);
}
void ZLVARUserInterfaceConfiguration::setPortalChangeInterBuildingIcon(Icon icon) {
    set(_portalChangeInterBuildingIcon, std::move(icon));
}

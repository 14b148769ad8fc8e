/*
 * Serves a debug delegate by treating the engine's events as two groups. The ordinary ones are
 * overridden here only to run the plain wrapper's code, while the debug ones are converted by
 * ZLVMultiplatformPositioningHelper and sent through a second weak pointer. Both pointers watch
 * the same delegate, and the second has the type that declares the debug methods.
 */
#include "api/managers/__ZLVPositionManagerDebugListenerWrapper.h"

#include "api/ZLVMultiplatformPositioningHelper.h"
#include "api/ZLVPositionManagerDebugDelegate.h"
#include "api/model/ZLVCalculatedLocation.h"
#include "api/model/ZLVDisplayBeacon.h"
#include "api/model/ZLVLocation.h"

using ZLVDebugPositionOperation = ZLVPositionManagerDelegate::Operation;

// The base stores the delegate under its plain type and _debugListener under its debug type;
// neither owns it, and both expire together.
__ZLVPositionManagerDebugListenerWrapper::__ZLVPositionManagerDebugListenerWrapper(
    const std::shared_ptr<ZLVPositionManagerDebugDelegate>& listener)
    : __ZLVPositionManagerListenerWrapper(listener), _debugListener(listener) {}

void __ZLVPositionManagerDebugListenerWrapper::onPositionManagerCalculatedLocation(
    const __ZLVCalculatedLocation& location) {
    // The call must be qualified with the base's name: an unqualified one would pick this override
    // again and recurse without end.
    __ZLVPositionManagerListenerWrapper::onPositionManagerCalculatedLocation(location);
}

void __ZLVPositionManagerDebugListenerWrapper::onPositionManagerPositioningServiceStateChanged(
    __ZLVPositioningServiceState state) {
    __ZLVPositionManagerListenerWrapper::onPositionManagerPositioningServiceStateChanged(state);
}

void __ZLVPositionManagerDebugListenerWrapper::onPositionManagerDetectedPositionLevelChange(
    std::shared_ptr<__ZLVLevel> level) {
    // The level was received by value, so it can be moved on without another reference count
    // change.
    __ZLVPositionManagerListenerWrapper::onPositionManagerDetectedPositionLevelChange(std::move(level));
}

void __ZLVPositionManagerDebugListenerWrapper::onPositionManagerPositionIsFading() {
    __ZLVPositionManagerListenerWrapper::onPositionManagerPositionIsFading();
}

void __ZLVPositionManagerDebugListenerWrapper::onPositionManagerPositionIsLost() {
    __ZLVPositionManagerListenerWrapper::onPositionManagerPositionIsLost();
}

void __ZLVPositionManagerDebugListenerWrapper::onPositionManagerCalculatedRawLocation(
    const __ZLVCalculatedLocation& location) {
    const auto listener = _debugListener.lock();
    // The debug operations belong to the plain delegate's Operation enum, so the same respondsTo
    // answers for both groups of events.
    if (!listener || !listener->respondsTo(ZLVDebugPositionOperation::CalculatedRawLocation)) {
        return;
    }
    // The raw position as a place: its location part only.
    listener->onPositionManagerCalculatedRawLocation(
        ZLVMultiplatformPositioningHelper::locationFromMultiplatformLocation(location));
}

void __ZLVPositionManagerDebugListenerWrapper::onPositionManagerChosenBeacons(
    const std::vector<__ZLVInternalBeaconData>& beacons) {
    const auto listener = _debugListener.lock();
    if (!listener || !listener->respondsTo(ZLVDebugPositionOperation::ChosenBeacons)) {
        return;
    }
    // Order and count are kept: three beacons in give three entries out, in the same sequence. An
    // empty input still leads to a call, with an empty list.
    std::vector<std::shared_ptr<ZLVDisplayBeacon>> displayBeacons;
    displayBeacons.reserve(beacons.size());
    for (const __ZLVInternalBeaconData& beacon : beacons) {
        displayBeacons.push_back(
            ZLVMultiplatformPositioningHelper::displayBeaconFromMultiplatformBeacon(beacon));
    }
    listener->onPositionManagerChosenBeacons(displayBeacons);
}

void __ZLVPositionManagerDebugListenerWrapper::onPositionManagerCalculatedARLocation(
    const __ZLVCalculatedLocation& location) {
    const auto listener = _debugListener.lock();
    if (!listener || !listener->respondsTo(ZLVDebugPositionOperation::CalculatedARLocation)) {
        return;
    }
    // Unlike the raw event above, this one hands over the full calculated location, not just its
    // place.
    listener->onPositionManagerCalculatedARLocation(
        ZLVMultiplatformPositioningHelper::calculatedLocationFromMultiplatformCalculatedLocation(location));
}

void __ZLVPositionManagerDebugListenerWrapper::onPositionManagerCalculatedFusionLocation(
    const __ZLVCalculatedLocation& location) {
    const auto listener = _debugListener.lock();
    if (!listener || !listener->respondsTo(ZLVDebugPositionOperation::CalculatedFusionLocation)) {
        return;
    }
    // The conversion is the same as for the AR event, so only the method called tells the delegate
    // which kind of location it has.
    listener->onPositionManagerCalculatedFusionLocation(
        ZLVMultiplatformPositioningHelper::calculatedLocationFromMultiplatformCalculatedLocation(location));
}

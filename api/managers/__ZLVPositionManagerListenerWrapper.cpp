/*
 * Chooses the wrapper for a position delegate and relays the ordinary position events to it. The
 * factory decides once, by the delegate's run-time type, between this class and its debug
 * subclass. After that each handler locks the delegate, asks whether it implements the operation,
 * converts the engine's value if there is one, and calls it. The debug subclass runs these same
 * handlers, so a change here also alters what debug delegates receive.
 */
#include "api/managers/__ZLVPositionManagerListenerWrapper.h"

#include "api/ZLVMultiplatformPositioningHelper.h"
#include "api/ZLVPositionManagerDebugDelegate.h"
#include "api/managers/__ZLVPositionManagerDebugListenerWrapper.h"
#include "api/model/ZLVCalculatedLocation.h"
#include "api/model/ZLVLevel.h"

using ZLVPositionOperation = ZLVPositionManagerDelegate::Operation;

__ZLVPositionManagerListenerWrapper::__ZLVPositionManagerListenerWrapper(
    const std::shared_ptr<ZLVPositionManagerDelegate>& listener)
    : _listener(listener) {}

// Constructing the plain wrapper directly with a debug delegate would compile, but it would bypass
// this choice and the debug events would not arrive.
std::shared_ptr<__ZLVPositionManagerListenerWrapper>
__ZLVPositionManagerListenerWrapper::make(const std::shared_ptr<ZLVPositionManagerDelegate>& listener) {
    // The cast yields null for a plain delegate and for a null one. A null delegate therefore gets
    // a plain wrapper whose lock fails on each event, so nothing is called.
    if (auto debug = std::dynamic_pointer_cast<ZLVPositionManagerDebugDelegate>(listener)) {
        return std::make_shared<__ZLVPositionManagerDebugListenerWrapper>(debug);
    }
    return std::make_shared<__ZLVPositionManagerListenerWrapper>(listener);
}

void __ZLVPositionManagerListenerWrapper::onPositionManagerCalculatedLocation(
    const __ZLVCalculatedLocation& location) {
    // The strong pointer lasts until the method returns, so the delegate survives its own callback
    // even if the application releases it there.
    const auto listener = _listener.lock();
    if (!listener || !listener->respondsTo(ZLVPositionOperation::CalculatedLocation)) {
        return;
    }
    listener->onPositionManagerCalculatedLocation(
        ZLVMultiplatformPositioningHelper::calculatedLocationFromMultiplatformCalculatedLocation(location));
}

void __ZLVPositionManagerListenerWrapper::onPositionManagerPositioningServiceStateChanged(
    __ZLVPositioningServiceState state) {
    const auto listener = _listener.lock();
    if (!listener || !listener->respondsTo(ZLVPositionOperation::PositioningServiceStateChanged)) {
        return;
    }
    // The helper maps the engine's state to the public one, which keeps the two enums free to
    // differ.
    listener->onPositionManagerPositioningServiceStateChangedTo(
        ZLVMultiplatformPositioningHelper::positioningServiceStateFromMultiplatformPositioningServiceState(
            state));
}

void __ZLVPositionManagerListenerWrapper::onPositionManagerDetectedPositionLevelChange(
    std::shared_ptr<__ZLVLevel> level) {
    const auto listener = _listener.lock();
    if (!listener || !listener->respondsTo(ZLVPositionOperation::DetectedPositionLevelChange)) {
        return;
    }
    // Over the very record the engine gives; no call without one.
    if (const auto publicLevel = ZLVLevel::initWithLevel(level)) {
        listener->onPositionManagerDetectedPositionLevelChange(publicLevel);
    }
}

void __ZLVPositionManagerListenerWrapper::onPositionManagerPositionIsFading() {
    const auto listener = _listener.lock();
    if (listener && listener->respondsTo(ZLVPositionOperation::PositionIsFading)) {
        listener->onPositionManagerPositionIsFading();
    }
}

// Fading and lost are separate operations, so a delegate may implement one without the other; no
// state is kept here to link the two events.
void __ZLVPositionManagerListenerWrapper::onPositionManagerPositionIsLost() {
    const auto listener = _listener.lock();
    if (listener && listener->respondsTo(ZLVPositionOperation::PositionIsLost)) {
        listener->onPositionManagerPositionIsLost();
    }
}

#include "api/input/__ZLVLocationDataListenerWrapper.h"

#include "api/ZLVMultiplatformPositioningHelper.h"
#include "api/input/ZLVLocationDataSupplierDelegate.h"
#include "api/model/ZLVBeaconData.h"
#include "api/model/ZLVGeofenceServiceEvent.h"
#include "engine/input/__ZLVBeaconData.h"
#include "engine/services/__ZLVGeofenceServiceEvent.h"

using ZLVLocationDataOperation = ZLVLocationDataSupplierDelegate::Operation;

__ZLVLocationDataListenerWrapper::__ZLVLocationDataListenerWrapper(
    const std::shared_ptr<ZLVLocationDataSupplierDelegate>& listener)
    : _listener(listener) {}

void __ZLVLocationDataListenerWrapper::onLocationDataSupplierReceivedBeaconData(
    const __ZLVBeaconData& beaconData) {
    const auto listener = _listener.lock();
    if (!listener || !listener->respondsTo(ZLVLocationDataOperation::MeasuredBeaconData)) {
        return;
    }
    listener->onLocationDataSupplierMeasuredBeaconData(
        ZLVMultiplatformPositioningHelper::beaconDataFromMultiplatformBeaconData(beaconData));
}

void __ZLVLocationDataListenerWrapper::onLocationDataSupplierChangedServiceState(
    __ZLVPositioningServiceState state) {
    const auto listener = _listener.lock();
    if (!listener || !listener->respondsTo(ZLVLocationDataOperation::ChangedServiceState)) {
        return;
    }
    listener->onLocationDataSupplierChangedServiceState(
        ZLVMultiplatformPositioningHelper::positioningServiceStateFromMultiplatformPositioningServiceState(
            state));
}

void __ZLVLocationDataListenerWrapper::onLocationDataSupplierReceivedGpsLocation(
    const __ZLVGpsLocation& location) {
    // Satellite fixes are the engine's own input; no application hears them.
    (void)location;
}

void __ZLVLocationDataListenerWrapper::onLocationDataSupplierReceivedGeofenceEvent(
    const __ZLVGeofenceServiceEvent& event) {
    const auto listener = _listener.lock();
    if (!listener || !listener->respondsTo(ZLVLocationDataOperation::ReceivedGeofenceEvent)) {
        return;
    }
    listener->onLocationDataSupplierReceivedGeofenceEvent(
        ZLVGeofenceServiceEvent::initWithGeofenceServiceEvent(event));
}

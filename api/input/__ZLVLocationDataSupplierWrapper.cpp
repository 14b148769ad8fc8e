#include "api/input/__ZLVLocationDataSupplierWrapper.h"

#include "api/ZLVMultiplatformPositioningHelper.h"
#include "api/input/ZLVLocationDataSupplier.h"
#include "api/model/ZLVGeofenceServiceEvent.h"

void __ZLVLocationDataSupplierWrapper::start() {
    if (const auto supplier = _supplier.lock()) {
        supplier->start();
    }
}

void __ZLVLocationDataSupplierWrapper::stop() {
    if (const auto supplier = _supplier.lock()) {
        supplier->stop();
    }
}

__ZLVPositioningServiceState __ZLVLocationDataSupplierWrapper::getServiceState() {
    const auto supplier = _supplier.lock();
    if (!supplier) {
        return __ZLVPositioningServiceState::Unknown;
    }
    return ZLVMultiplatformPositioningHelper::multiplatformPositioningServiceStateFromPositioningServiceState(
        supplier->serviceState());
}

void __ZLVLocationDataSupplierWrapper::registerToGeofenceEvents(
    const std::vector<__ZLVGeofenceServiceEvent>& events) {
    std::vector<std::shared_ptr<ZLVGeofenceServiceEvent>> publicEvents;
    publicEvents.reserve(events.size());
    for (const auto& event : events) {
        publicEvents.push_back(ZLVGeofenceServiceEvent::initWithGeofenceServiceEvent(event));
    }
    if (const auto supplier = _supplier.lock()) {
        supplier->registerToGeofenceEvents(publicEvents);
    }
}

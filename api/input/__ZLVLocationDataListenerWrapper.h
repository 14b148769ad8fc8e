#pragma once

#include <memory>

#include "engine/input/__ZLVLocationDataListener.h"

class ZLVLocationDataSupplierDelegate;

// Tells an application's location delegate what the engine's location data supplier publishes, as
// public objects. Registered with the engine supplier without a queue, so it runs on the process-wide
// queue and takes no lock. Holds the delegate weakly: once it is released, or for an operation it does
// not implement, the event is passed over without converting anything. Satellite fixes are never passed
// on.
class __ZLVLocationDataListenerWrapper : public __ZLVLocationDataListener {
public:
    explicit __ZLVLocationDataListenerWrapper(
        const std::shared_ptr<ZLVLocationDataSupplierDelegate>& listener);

    // The delegate; empty once it is gone. Lets the supplier find the wrapper of a delegate.
    std::shared_ptr<ZLVLocationDataSupplierDelegate> getListener() const { return _listener.lock(); }

    void onLocationDataSupplierReceivedBeaconData(const __ZLVBeaconData& beaconData) override;
    void onLocationDataSupplierChangedServiceState(__ZLVPositioningServiceState state) override;
    void onLocationDataSupplierReceivedGpsLocation(const __ZLVGpsLocation& location) override;
    void onLocationDataSupplierReceivedGeofenceEvent(const __ZLVGeofenceServiceEvent& event) override;

private:
    const std::weak_ptr<ZLVLocationDataSupplierDelegate> _listener;
};

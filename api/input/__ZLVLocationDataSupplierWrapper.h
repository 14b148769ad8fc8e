#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/input/__ZLVNativeLocationDataSupplier.h"

class ZLVLocationDataSupplier;

// The engine location data supplier's platform side: forwards start, stop, the service state and the
// regions to monitor to the public location data supplier that made it, held weakly. Once that supplier
// is gone, start, stop and the region registration do nothing and the service state is Unknown (0).
// Runs on the thread of the engine operation that calls it; the public supplier moves its work to the
// main thread itself.
class __ZLVLocationDataSupplierWrapper final : public __ZLVNativeLocationDataSupplier {
public:
    explicit __ZLVLocationDataSupplierWrapper(std::weak_ptr<ZLVLocationDataSupplier> supplier)
        : _supplier(std::move(supplier)) {}
    ~__ZLVLocationDataSupplierWrapper() override = default;

    void start() override;
    void stop() override;
    __ZLVPositioningServiceState getServiceState() override;
    // The events as public objects, in order; an empty list too is handed on.
    void registerToGeofenceEvents(const std::vector<__ZLVGeofenceServiceEvent>& events) override;

private:
    const std::weak_ptr<ZLVLocationDataSupplier> _supplier;
};

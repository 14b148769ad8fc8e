#pragma once

#include "engine/input/__ZLVNativeSensorDataSupplier.h"

#include <memory>
#include <utility>

class ZLVSensorDataSupplier;

// The engine sensor data supplier's platform-side source: forwards start and stop to the public
// supplier that made it, held weakly. Once that supplier is gone, start and stop do nothing and
// isSimulating answers false.
class __ZLVSensorDataSupplierWrapper final : public __ZLVNativeSensorDataSupplier {
public:
    explicit __ZLVSensorDataSupplierWrapper(std::weak_ptr<ZLVSensorDataSupplier> supplier)
        : _supplier(std::move(supplier)) {}
    ~__ZLVSensorDataSupplierWrapper() override = default;

    void start() override;
    void stop() override;
    bool isSimulating() override;

private:
    const std::weak_ptr<ZLVSensorDataSupplier> _supplier;
};

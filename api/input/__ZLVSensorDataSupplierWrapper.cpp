#include "api/input/__ZLVSensorDataSupplierWrapper.h"

#include "api/input/ZLVSensorDataSupplier.h"

void __ZLVSensorDataSupplierWrapper::start() {
    if (const auto supplier = _supplier.lock()) {
        supplier->start();
    }
}

void __ZLVSensorDataSupplierWrapper::stop() {
    if (const auto supplier = _supplier.lock()) {
        supplier->stop();
    }
}

bool __ZLVSensorDataSupplierWrapper::isSimulating() {
    const auto supplier = _supplier.lock();
    return supplier && supplier->isSimulating();
}

#pragma once

// The platform-side motion source behind the engine's sensor data supplier: switched on while the
// supplier has listeners. Implemented by the public layer, which owns it.
class __ZLVNativeSensorDataSupplier {
public:
    virtual ~__ZLVNativeSensorDataSupplier() = default;

    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool isSimulating() = 0;
};

#pragma once

#include "api/ZelvorMode.h"

// The run mode for debug builds of an application. Every threshold is allowed; Info by default.
class ZelvorDebugMode final : public ZelvorMode {
public:
    // A new instance (modes have no fields: every instance equals every other).
    static std::shared_ptr<ZelvorDebugMode> mode();

    bool isLoggerLevelAllowed(ZLVLoggerLevel level) const override;
    ZLVLoggerLevel defaultLoggerLevel() const override { return ZLVLoggerLevel::Info; }
    std::string description() const override { return "Debug"; }

private:
    ZelvorDebugMode() = default;
};

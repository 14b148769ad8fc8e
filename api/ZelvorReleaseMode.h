#pragma once

#include "api/ZelvorMode.h"

// The run mode for release builds of an application. Only the quiet thresholds are allowed: Warning, Error
// and Off (every value above Info); Warning by default.
class ZelvorReleaseMode final : public ZelvorMode {
public:
    // A new instance (modes have no fields: every instance equals every other).
    static std::shared_ptr<ZelvorReleaseMode> mode();

    bool isLoggerLevelAllowed(ZLVLoggerLevel level) const override;
    ZLVLoggerLevel defaultLoggerLevel() const override { return ZLVLoggerLevel::Warning; }
    std::string description() const override { return "Release"; }

private:
    ZelvorReleaseMode() = default;
};

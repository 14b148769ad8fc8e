/*
 * Admits a level only when its number is greater than Info's, so Info itself is refused.
 */
#include "api/ZelvorReleaseMode.h"

std::shared_ptr<ZelvorReleaseMode> ZelvorReleaseMode::mode() {
    return std::shared_ptr<ZelvorReleaseMode>(new ZelvorReleaseMode());
}

bool ZelvorReleaseMode::isLoggerLevelAllowed(ZLVLoggerLevel level) const {
    return static_cast<int32_t>(level) > static_cast<int32_t>(ZLVLoggerLevel::Info);
}

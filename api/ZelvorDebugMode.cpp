#include "api/ZelvorDebugMode.h"

std::shared_ptr<ZelvorDebugMode> ZelvorDebugMode::mode() {
    return std::shared_ptr<ZelvorDebugMode>(new ZelvorDebugMode());
}

bool ZelvorDebugMode::isLoggerLevelAllowed(ZLVLoggerLevel) const {
    return true;
}

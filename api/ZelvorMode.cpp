#include "api/ZelvorMode.h"

#include <cstdio>
#include <mutex>

namespace {
std::mutex currentModeMutex;
std::shared_ptr<ZelvorMode> currentModeValue; // guarded by currentModeMutex
} // namespace

std::shared_ptr<ZelvorMode> ZelvorMode::mode() {
    ZLV_PUBLIC_LOG_ERROR("%@",
                         "You can't initialize an abstract class object, use one of the concrete subclasses");
    return nullptr;
}

bool ZelvorMode::isLoggerLevelAllowed(ZLVLoggerLevel) const {
    ZLV_PUBLIC_LOG_ERROR("Abstract method needs implementation");
    return false;
}

ZLVLoggerLevel ZelvorMode::defaultLoggerLevel() const {
    ZLV_PUBLIC_LOG_ERROR("Abstract method needs implementation");
    return ZLVLoggerLevel::Off;
}

std::string ZelvorMode::description() const {
    char text[64];
    std::snprintf(text, sizeof text, "<ZelvorMode: %p>", static_cast<const void*>(this));
    return text;
}

std::shared_ptr<ZelvorMode> ZelvorMode::currentMode() {
    std::lock_guard lock(currentModeMutex);
    return currentModeValue;
}

void ZelvorMode::setCurrentMode(std::shared_ptr<ZelvorMode> mode) {
    std::lock_guard lock(currentModeMutex);
    currentModeValue = std::move(mode);
}

#include "api/ZLVLibraryDebugUtils.h"

#include <cstdio>
#include <unordered_map>

#include "api/ZLVCheckedFormat.h"
#include "engine/core/__ZLVClock.h"
#include "platform/notifications/ZLVNotificationCenter.h"

namespace {

// Made on first use; no lock (one thread at a time).
std::unordered_map<std::string, double>& debugUtilsStarts() {
    static std::unordered_map<std::string, double> starts(10);
    return starts;
}

double debugUtilsNowSeconds() {
    return static_cast<double>(__ZLVClock::current().steadyMicroseconds()) / 1e6;
}

void debugUtilsWrite(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
}

} // namespace

void ZLVLibraryDebugUtils::timestampStartForEvent(const std::string& event) {
    const double now = debugUtilsNowSeconds();
    debugUtilsStarts()[event] = now;
    debugUtilsWrite(ZLVCheckedFormat::format("[START TIME] '%@' %.2f", nullptr, event, now));
}

void ZLVLibraryDebugUtils::timestampEndForEvent(const std::string& event) {
    const double now = debugUtilsNowSeconds();
    debugUtilsWrite(ZLVCheckedFormat::format("[END TIME] '%@' %.2f", nullptr, event, now));
    const auto& starts = debugUtilsStarts();
    if (const auto start = starts.find(event); start != starts.end()) {
        debugUtilsWrite(
            ZLVCheckedFormat::format("[ELAPSED TIME] '%@' ** %.2f **", nullptr, event, now - start->second));
    }
}

void ZLVLibraryDebugUtils::shout(const void* object) {
    ZLVNotificationCenter::defaultCenter().post(kShoutNotificationName, object);
}

#pragma once

#include <string>

// Timing traces for development, written to the standard error stream (the console), not through the
// library's logger, and a debug notification. Meant for one thread at a time.
class ZLVLibraryDebugUtils {
public:
    // The name of the notification shout() posts.
    static constexpr const char* kShoutNotificationName = "__ZLV_shout";

    // Stores the monotonic time (seconds) under `event`, replacing an earlier start, and writes
    // "[START TIME] '<event>' <seconds>".
    static void timestampStartForEvent(const std::string& event);
    // Writes "[END TIME] '<event>' <seconds>" and, when a start is stored under `event`,
    // "[ELAPSED TIME] '<event>' ** <seconds> **". The start stays: a later end measures from it too.
    static void timestampEndForEvent(const std::string& event);
    // Posts kShoutNotificationName on the default notification centre with `object` as its sender.
    static void shout(const void* object);

    ZLVLibraryDebugUtils() = delete;
};

#pragma once

#include <cstddef>

// A stand-in for the platform's shared audio session, which Linux lacks: the process's playback category
// and whether it is active. Nothing is routed anywhere; the calls are recorded for tests. A program or
// test can make the session unavailable (as on a device whose audio is taken), and then both calls fail.
// Safe from any thread.
class ZLVAudioSession {
public:
    enum class Category { ambient, soloAmbient, playback, record, playAndRecord };

    // False, changing nothing, while unavailable.
    static bool setCategory(Category category);
    static bool setActive(bool active);
    static Category getCategory();
    static bool isActive();

    static void setAvailable(bool available);
    // Back to the first state: available, solo ambient, inactive.
    static void resetSystem();

    ZLVAudioSession() = delete;
};

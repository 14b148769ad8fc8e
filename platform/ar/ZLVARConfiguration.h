#pragma once

#include <cstddef>

// A stand-in for the platform's world-tracking configuration class, which Linux lacks: whether this
// device supports augmented reality is a process-wide setting that a program or test sets (supported by
// default, since ZLVReplayARSession stands in for the session). Reads are counted for tests. Safe from
// any thread.
class ZLVARConfiguration {
public:
    static bool isSupported();
    static void setSupported(bool supported);
    static size_t supportReads();
    // Back to the first state: supported, reads cleared.
    static void resetSystem();

    ZLVARConfiguration() = delete;
};

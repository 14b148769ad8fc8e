#pragma once

#include "platform/motion/ZLVMotionError.h"

#include <memory>
#include <vector>

// What the device's motion stand-ins (ZLVMotionManager, ZLVAltimeter) deliver after a start: a list of
// samples or errors, set by a program or test in place of the device's sensors. Each start plays the
// list from its first entry.
template <typename Sample> struct ZLVMotionFeed {
    struct Entry {
        // Seconds after the start (read only when the feed is timed).
        double seconds = 0.0;
        // The sample delivered; its timestamp is replaced by the device uptime at which it is due.
        std::shared_ptr<const Sample> sample;
        // When set, the handler receives it (with the sample, which an error normally leaves empty).
        std::shared_ptr<const ZLVMotionError> error;
    };

    std::vector<Entry> entries;
    // True: each entry is due at its own `seconds` (THE TIMES MUST NOT DECREASE), as a recorded walk
    // was sampled. False: one entry per update period, the first one period after the start.
    bool timed = false;
};

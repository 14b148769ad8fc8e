/*
 * Counts each start and stop, then passes it to the sample stream; the lock is released first, so
 * reading the counts never waits for the stream's own work.
 */
#include "platform/motion/ZLVAltimeter.h"

#include <utility>

void ZLVAltimeter::startRelativeAltitudeUpdatesToQueue(std::shared_ptr<__ZLVDispatchQueue> queue,
                                                       Handler handler) {
    {
        std::lock_guard lock(_mutex);
        ++_calls.starts;
    }
    _stream.start(kUpdatePeriod, std::move(queue), std::move(handler));
}

void ZLVAltimeter::stopRelativeAltitudeUpdates() {
    {
        std::lock_guard lock(_mutex);
        ++_calls.stops;
    }
    _stream.stop();
}

ZLVAltimeter::Calls ZLVAltimeter::calls() const {
    std::lock_guard lock(_mutex);
    return _calls;
}

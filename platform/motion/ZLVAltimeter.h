#pragma once

#include "platform/motion/ZLVAltitudeData.h"
#include "platform/motion/ZLVMotionFeed.h"
#include "platform/motion/ZLVMotionSampleStream.h"

#include <chrono>
#include <cstddef>
#include <memory>
#include <mutex>

class __ZLVDispatchQueue;

// A stand-in for the platform's altimeter (relative altitude), which Linux lacks: the same road as
// ZLVMotionManager's device motion, with a process-wide feed of its own. The platform chooses the pace
// of relative altitude: an untimed feed plays one entry every kUpdatePeriod seconds.
//
// Every call is recorded for tests. Safe from any thread; the handler must not destroy the altimeter.
class ZLVAltimeter {
public:
    using Handler = ZLVMotionSampleStream<ZLVAltitudeData>::Handler;
    using Feed = ZLVMotionFeed<ZLVAltitudeData>;

    static constexpr double kUpdatePeriod = 1.0; // seconds

    struct Calls {
        size_t starts = 0;
        size_t stops = 0;
    };

    ZLVAltimeter() = default;
    ~ZLVAltimeter() = default;
    ZLVAltimeter(const ZLVAltimeter&) = delete;
    ZLVAltimeter& operator=(const ZLVAltimeter&) = delete;

    static bool isRelativeAltitudeAvailable() { return true; }

    void startRelativeAltitudeUpdatesToQueue(std::shared_ptr<__ZLVDispatchQueue> queue, Handler handler);
    void stopRelativeAltitudeUpdates();
    bool isActive() const { return _stream.isActive(); }

    Calls calls() const;
    size_t delivered() const { return _stream.delivered(); }
    bool waitUntilDelivered(size_t count, std::chrono::milliseconds timeout) const {
        return _stream.waitUntilDelivered(count, timeout);
    }

    // The device's side, set by a program or test.
    static void setAltitudeFeed(Feed feed) {
        ZLVMotionSampleStream<ZLVAltitudeData>::setFeed(std::move(feed));
    }
    static void pushAltitude(std::shared_ptr<const ZLVAltitudeData> data,
                             std::shared_ptr<const ZLVMotionError> error = nullptr) {
        ZLVMotionSampleStream<ZLVAltitudeData>::push(std::move(data), std::move(error));
    }

private:
    mutable std::mutex _mutex; // guards _calls
    Calls _calls;
    ZLVMotionSampleStream<ZLVAltitudeData> _stream; // last: stopped first when the altimeter ends
};

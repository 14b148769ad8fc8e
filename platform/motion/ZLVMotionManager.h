#pragma once

#include "platform/motion/ZLVDeviceMotion.h"
#include "platform/motion/ZLVMotionFeed.h"
#include "platform/motion/ZLVMotionSampleStream.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>

class __ZLVDispatchQueue;

// A stand-in for the platform's motion manager (device motion), which Linux lacks. What the device
// senses is one process-wide feed that a program or test sets (setDeviceMotionFeed): real phone walks,
// simulated walks, hand-made samples or errors. After a start the manager plays that feed to its
// handler at the requested update interval (or at the feed's own times), on the queue given, paced on
// the main loop's clock; a test may also push one sample or error to every started manager at once.
// See ZLVMotionSampleStream for the pacing, the time stamps and what happens to calls still queued at a
// stop.
//
// Every call is recorded for tests. Safe from any thread; the handler must not destroy the manager.
class ZLVMotionManager {
public:
    using Handler = ZLVMotionSampleStream<ZLVDeviceMotion>::Handler;
    using Feed = ZLVMotionFeed<ZLVDeviceMotion>;

    // The platform's reference frames of the attitude.
    enum ReferenceFrame : int64_t {
        xArbitraryZVertical = 1,
        xArbitraryCorrectedZVertical = 2,
        xMagneticNorthZVertical = 4,
        xTrueNorthZVertical = 8,
    };

    // The platform's interval before any is set (seconds), and the shortest it honours.
    static constexpr double kDefaultUpdateInterval = 0.01;
    static constexpr double kMinimumUpdateInterval = 0.01;

    // What the manager was asked.
    struct Calls {
        size_t intervalSets = 0;
        size_t displaySets = 0;
        size_t starts = 0;
        size_t stops = 0;
        int64_t referenceFrame = 0;    // of the last start
        double startedInterval = 0.0;  // the interval in force at the last start (seconds)
        bool startedWithQueue = false; // the last start named a queue
    };

    ZLVMotionManager() = default;
    ~ZLVMotionManager() = default;
    ZLVMotionManager(const ZLVMotionManager&) = delete;
    ZLVMotionManager& operator=(const ZLVMotionManager&) = delete;

    // Seconds between samples; taken at the next start. Below the minimum, the minimum is used.
    void setDeviceMotionUpdateInterval(double seconds);
    double deviceMotionUpdateInterval() const;
    void setShowsDeviceMovementDisplay(bool shows);
    bool showsDeviceMovementDisplay() const;

    void startDeviceMotionUpdatesUsingReferenceFrame(int64_t referenceFrame,
                                                     std::shared_ptr<__ZLVDispatchQueue> queue,
                                                     Handler handler);
    void stopDeviceMotionUpdates();
    bool isDeviceMotionActive() const { return _stream.isActive(); }

    Calls calls() const;
    // Handler calls since the last start, and a bounded wait for them (see ZLVMotionSampleStream).
    size_t delivered() const { return _stream.delivered(); }
    bool waitUntilDelivered(size_t count, std::chrono::milliseconds timeout) const {
        return _stream.waitUntilDelivered(count, timeout);
    }

    // The device's side, set by a program or test.
    static void setDeviceMotionFeed(Feed feed) {
        ZLVMotionSampleStream<ZLVDeviceMotion>::setFeed(std::move(feed));
    }
    static void pushDeviceMotion(std::shared_ptr<const ZLVDeviceMotion> motion,
                                 std::shared_ptr<const ZLVMotionError> error = nullptr) {
        ZLVMotionSampleStream<ZLVDeviceMotion>::push(std::move(motion), std::move(error));
    }

private:
    mutable std::mutex _mutex; // guards the three fields below
    double _interval = kDefaultUpdateInterval;
    bool _showsDisplay = false;
    Calls _calls;
    ZLVMotionSampleStream<ZLVDeviceMotion> _stream; // last: stopped first when the manager ends
};

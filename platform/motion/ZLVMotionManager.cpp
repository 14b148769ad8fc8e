#include "platform/motion/ZLVMotionManager.h"

#include <cmath>
#include <utility>

void ZLVMotionManager::setDeviceMotionUpdateInterval(double seconds) {
    std::lock_guard lock(_mutex);
    ++_calls.intervalSets;
    _interval = seconds;
}

double ZLVMotionManager::deviceMotionUpdateInterval() const {
    std::lock_guard lock(_mutex);
    return _interval;
}

void ZLVMotionManager::setShowsDeviceMovementDisplay(bool shows) {
    std::lock_guard lock(_mutex);
    ++_calls.displaySets;
    _showsDisplay = shows;
}

bool ZLVMotionManager::showsDeviceMovementDisplay() const {
    std::lock_guard lock(_mutex);
    return _showsDisplay;
}

void ZLVMotionManager::startDeviceMotionUpdatesUsingReferenceFrame(int64_t referenceFrame,
                                                                   std::shared_ptr<__ZLVDispatchQueue> queue,
                                                                   Handler handler) {
    double period = kMinimumUpdateInterval;
    {
        std::lock_guard lock(_mutex);
        ++_calls.starts;
        _calls.referenceFrame = referenceFrame;
        _calls.startedInterval = _interval;
        _calls.startedWithQueue = queue != nullptr;
        // A NaN interval fails the comparison and takes the minimum too.
        if (_interval >= kMinimumUpdateInterval) {
            period = _interval;
        }
    }
    _stream.start(period, std::move(queue), std::move(handler));
}

void ZLVMotionManager::stopDeviceMotionUpdates() {
    {
        std::lock_guard lock(_mutex);
        ++_calls.stops;
    }
    _stream.stop();
}

ZLVMotionManager::Calls ZLVMotionManager::calls() const {
    std::lock_guard lock(_mutex);
    return _calls;
}

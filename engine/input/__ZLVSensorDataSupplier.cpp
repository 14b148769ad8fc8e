#include "engine/input/__ZLVSensorDataSupplier.h"

#include "engine/core/__ZLVGlobalDispatchQueue.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/core/__ZLVSerialDispatchQueue.h"
#include "engine/input/__ZLVBarometerData.h"
#include "engine/input/__ZLVInertialData.h"
#include "engine/input/__ZLVNativeSensorDataSupplier.h"

#include <deque>
#include <exception>
#include <future>
#include <utility>

// A serial lane over a queue that may run jobs in parallel: jobs run on the target queue (on the
// process-wide one once the target is gone), one at a time, in the order they were dispatched. At most
// one job of the lane is posted on the target at any time; each posted job runs the lane's next job and
// posts the one after it, so a long backlog does not hold a worker of a shared queue.
class __ZLVSensorDataSupplier::OrderedLane : public __ZLVDispatchQueue,
                                             public std::enable_shared_from_this<OrderedLane> {
public:
    explicit OrderedLane(const std::shared_ptr<__ZLVDispatchQueue>& target) : _target(target) {}
    ~OrderedLane() override = default;

    void stop() override {
        std::lock_guard lock(_mutex);
        _stopped = true;
        _jobs.clear();
    }

    void dispatch(const Job& job) override { dispatch(Job(job)); }

    void dispatch(Job&& job) override {
        {
            std::lock_guard lock(_mutex);
            if (_stopped) {
                return;
            }
            _jobs.push_back(std::move(job));
            if (_posted) {
                return;
            }
            _posted = true;
        }
        postNext();
    }

    bool dispatchSync(const Job& job) override {
        auto done = std::make_shared<std::promise<bool>>();
        std::future<bool> result = done->get_future();
        dispatch([job, done] {
            try {
                job();
                done->set_value(true);
            } catch (...) {
                done->set_value(false);
                throw;
            }
        });
        try {
            // A lane stopped before the job ran drops it, and with it the promise.
            return result.get();
        } catch (const std::future_error&) {
            return false;
        }
    }

private:
    void postNext() {
        std::weak_ptr<OrderedLane> self = weak_from_this();
        Job next = [self] {
            if (auto lane = self.lock()) {
                lane->runOne();
            }
        };
        if (auto target = _target.lock()) {
            target->dispatch(std::move(next));
        } else {
            __ZLVGlobalDispatchQueue::dispatch(std::move(next));
        }
    }

    void runOne() {
        Job job;
        {
            std::lock_guard lock(_mutex);
            if (_jobs.empty()) {
                _posted = false;
                return;
            }
            job = std::move(_jobs.front());
            _jobs.pop_front();
        }
        try {
            job();
        } catch (const std::exception& error) {
            ZLV_LOG_ERROR("An exception occurred: %s", error.what());
        } catch (...) {
            ZLV_LOG_ERROR("An unknown exception occurred");
        }
        {
            std::lock_guard lock(_mutex);
            if (_jobs.empty()) {
                _posted = false;
                return;
            }
        }
        postNext();
    }

    std::weak_ptr<__ZLVDispatchQueue> _target;
    // Guards the three members below; never held while a job runs.
    std::mutex _mutex;
    std::deque<Job> _jobs;
    bool _posted = false;
    bool _stopped = false;
};

__ZLVSensorDataSupplier::__ZLVSensorDataSupplier() = default;

__ZLVSensorDataSupplier::~__ZLVSensorDataSupplier() {
    std::lock_guard lock(_lanesMutex);
    for (auto& [address, lane] : _lanes) {
        lane->stop();
    }
}

__ZLVSensorDataSupplier::Result
__ZLVSensorDataSupplier::addListener(const std::shared_ptr<__ZLVSensorDataListener>& listener,
                                     const std::shared_ptr<__ZLVDispatchQueue>& queue) {
    std::lock_guard lock(_lanesMutex);
    // A serial queue (or none: the process-wide queue is serial) keeps the order by itself.
    if (!queue || dynamic_cast<__ZLVSerialDispatchQueue*>(queue.get()) != nullptr) {
        const Result result = __ZLVAutoStartStopAdvertiser::addListener(listener, queue);
        if (result.first) {
            _lanes.erase(listener.get());
        }
        return result;
    }
    auto lane = std::make_shared<OrderedLane>(queue);
    const Result result = __ZLVAutoStartStopAdvertiser::addListener(listener, lane);
    if (result.first) {
        // A listener taking over the entry of one that is gone replaces its lane too.
        _lanes[listener.get()] = std::move(lane);
    }
    return result;
}

__ZLVSensorDataSupplier::Result
__ZLVSensorDataSupplier::removeListener(const std::shared_ptr<__ZLVSensorDataListener>& listener) {
    std::lock_guard lock(_lanesMutex);
    const Result result = __ZLVAutoStartStopAdvertiser::removeListener(listener);
    if (result.first) {
        const auto found = _lanes.find(listener.get());
        if (found != _lanes.end()) {
            found->second->stop();
            _lanes.erase(found);
        }
    }
    return result;
}

void __ZLVSensorDataSupplier::start() {
    std::shared_ptr<__ZLVNativeSensorDataSupplier> native;
    {
        std::lock_guard lock(_nativeMutex);
        native = _nativeSupplier.lock();
    }
    if (native) {
        native->start();
    }
    ZLV_LOG_VERBOSE("SensorDataSupplier initialized");
}

void __ZLVSensorDataSupplier::stop() {
    std::shared_ptr<__ZLVNativeSensorDataSupplier> native;
    {
        std::lock_guard lock(_nativeMutex);
        native = _nativeSupplier.lock();
    }
    if (native) {
        native->stop();
    }
    ZLV_LOG_VERBOSE("SensorDataSupplier stopped");
}

void __ZLVSensorDataSupplier::setNativeSupplier(
    const std::shared_ptr<__ZLVNativeSensorDataSupplier>& nativeSupplier) {
    std::lock_guard lock(_nativeMutex);
    _nativeSupplier = nativeSupplier;
}

bool __ZLVSensorDataSupplier::isSimulating() const {
    return false;
}

void __ZLVSensorDataSupplier::advertiseInertialData(const __ZLVInertialData& data) {
    advertiseToAllListeners([data](__ZLVSensorDataListener* listener) {
        listener->onSensorDataSupplierReceivedInertialData(data);
    });
}

void __ZLVSensorDataSupplier::advertiseBarometerData(const __ZLVBarometerData& data) {
    advertiseToAllListeners([data](__ZLVSensorDataListener* listener) {
        listener->onSensorDataSupplierReceivedBarometerData(data);
    });
}

void __ZLVSensorDataSupplier::advertiseCompassOrientation(double heading) {
    advertiseToAllListeners([heading](__ZLVSensorDataListener* listener) {
        listener->onSensorDataSupplierReceivedCompassOrientation(heading);
    });
}

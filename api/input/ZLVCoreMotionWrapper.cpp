#include "api/input/ZLVCoreMotionWrapper.h"

#include "api/ZLVConfiguration.h"
#include "api/ZLVLogger.h"
#include "api/input/ZLVCoreMotionDelegate.h"
#include "api/managers/ZLVConfigurationManagerInterface.h"
#include "engine/core/__ZLVGlobalDispatchQueue.h"
#include "engine/core/__ZLVSerialDispatchQueue.h"
#include "platform/motion/ZLVAltimeter.h"
#include "platform/motion/ZLVMotionManager.h"

#include <algorithm>
#include <string>
#include <utility>

namespace {

// The error's text for the log line; a sample missing without an error says so.
std::string motionWrapperErrorText(const std::shared_ptr<const ZLVMotionError>& error) {
    return error ? error->debugDescription() : std::string("no sample");
}

} // namespace

std::shared_ptr<ZLVCoreMotionWrapper> ZLVCoreMotionWrapper::initWithConfigurationManager(
    std::shared_ptr<ZLVConfigurationManagerInterface> configurationManager) {
    return std::shared_ptr<ZLVCoreMotionWrapper>(new ZLVCoreMotionWrapper(std::move(configurationManager)));
}

ZLVCoreMotionWrapper::ZLVCoreMotionWrapper(
    std::shared_ptr<ZLVConfigurationManagerInterface> configurationManager)
    : _coreMotionManager(std::make_unique<ZLVMotionManager>()), _altimeter(std::make_unique<ZLVAltimeter>()),
      _queue(std::make_shared<__ZLVSerialDispatchQueue>("ZLVCoreMotionWrapperQueue")),
      _configurationManager(std::move(configurationManager)) {}

ZLVCoreMotionWrapper::~ZLVCoreMotionWrapper() {
    _coreMotionManager->stopDeviceMotionUpdates();
    _altimeter->stopRelativeAltitudeUpdates();
    // The last owner may let go inside one of the queue's own jobs, where the queue cannot be joined:
    // it is stopped from the process-wide queue instead. Jobs still queued find the wrapper gone.
    __ZLVGlobalDispatchQueue::instance().dispatch([queue = _queue] { queue->stop(); });
}

void ZLVCoreMotionWrapper::addListener(const std::shared_ptr<ZLVCoreMotionDelegate>& listener) {
    _queue->dispatch([weak = weak_from_this(), listener] {
        const auto self = weak.lock();
        if (!self || !listener) {
            return;
        }
        auto& listeners = self->_listeners;
        std::erase_if(listeners, [](const auto& entry) { return entry.expired(); });
        if (std::none_of(listeners.begin(), listeners.end(),
                         [&](const auto& entry) { return entry.lock() == listener; })) {
            listeners.push_back(listener);
        }
        if (listeners.size() == 1) {
            self->start();
        }
    });
}

void ZLVCoreMotionWrapper::removeListener(const std::shared_ptr<ZLVCoreMotionDelegate>& listener) {
    _queue->dispatch([weak = weak_from_this(), listener] {
        const auto self = weak.lock();
        if (!self) {
            return;
        }
        auto& listeners = self->_listeners;
        std::erase_if(listeners, [&](const auto& entry) {
            const auto held = entry.lock();
            return !held || held == listener;
        });
        if (listeners.empty()) {
            self->stop();
        }
    });
}

void ZLVCoreMotionWrapper::start() {
    ZLV_PUBLIC_LOG_INFO("%@", "[START]");
    setSamplingRateFromConfiguration();
    _coreMotionManager->setShowsDeviceMovementDisplay(true);
    const std::weak_ptr<ZLVCoreMotionWrapper> weak = weak_from_this();
    _coreMotionManager->startDeviceMotionUpdatesUsingReferenceFrame(
        ZLVMotionManager::xArbitraryZVertical, _queue,
        [weak](std::shared_ptr<const ZLVDeviceMotion> motion, std::shared_ptr<const ZLVMotionError> error) {
            const auto self = weak.lock();
            if (!self) {
                return;
            }
            if (!motion || error) {
                ZLV_PUBLIC_LOG_ERROR("Problem in device motion updates - %@", motionWrapperErrorText(error));
            }
            self->tellListeners(
                [&](ZLVCoreMotionDelegate& listener) { listener.onCoreMotionMeasuredDeviceMotion(motion); });
        });
    _altimeter->startRelativeAltitudeUpdatesToQueue(
        _queue,
        [weak](std::shared_ptr<const ZLVAltitudeData> data, std::shared_ptr<const ZLVMotionError> error) {
            const auto self = weak.lock();
            if (!self) {
                return;
            }
            if (!data || error) {
                ZLV_PUBLIC_LOG_ERROR("Problem in device motion updates - %@", motionWrapperErrorText(error));
            }
            self->tellListeners(
                [&](ZLVCoreMotionDelegate& listener) { listener.onCoreMotionMeasuredAltitudeData(data); });
        });
}

void ZLVCoreMotionWrapper::stop() {
    ZLV_PUBLIC_LOG_INFO("%@", "[STOP]");
    _coreMotionManager->stopDeviceMotionUpdates();
    _altimeter->stopRelativeAltitudeUpdates();
    setSamplingRateFromConfiguration(); // what the platform keeps between runs
}

void ZLVCoreMotionWrapper::setSamplingRate(double seconds) {
    _samplingRate.store(seconds);
    _coreMotionManager->setDeviceMotionUpdateInterval(seconds);
}

void ZLVCoreMotionWrapper::setSamplingRateFromConfiguration() {
    float period = kDefaultSamplingPeriod;
    const auto global = _configurationManager ? _configurationManager->globalConfiguration() : nullptr;
    const auto position = global ? global->positionManagerConfiguration() : nullptr;
    if (position) {
        period = position->sensorSamplingPeriodInSeconds();
    }
    setSamplingRate(static_cast<double>(period));
}

void ZLVCoreMotionWrapper::drainQueue() {
    _queue->dispatchSync([] {});
}

template <typename Call> void ZLVCoreMotionWrapper::tellListeners(const Call& call) {
    // A listener may add or remove listeners meanwhile: those changes are queued, so the list stays put.
    for (const auto& entry : _listeners) {
        if (const auto listener = entry.lock()) {
            call(*listener);
        }
    }
}

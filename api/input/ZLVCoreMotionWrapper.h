#pragma once

#include <atomic>
#include <memory>
#include <vector>

class __ZLVDispatchQueue;
class ZLVAltimeter;
class ZLVConfigurationManagerInterface;
class ZLVCoreMotionDelegate;
class ZLVMotionManager;

// The public layer's source of motion samples: runs the platform's device-motion updates (reference
// frame x arbitrary, z vertical) and relative-altitude updates while at least one listener is
// registered, and passes every sample, or the empty sample of a platform error, to its listeners. The
// device-motion period (seconds) is the configuration's "sensorSamplingPeriodInSeconds", a float widened
// to double, read again at every start and stop.
//
// One serial queue ("ZLVCoreMotionWrapperQueue") carries everything: listener changes and the start and
// stop they trigger, and both platform streams' samples. Each sample is handed to every listener in
// turn on that queue, in the order the listeners were added, before the next sample: every listener
// hears the samples in time order (tasks on a concurrent queue could reorder them, and the navigator
// would integrate negative time steps). A listener must therefore return quickly and must not wait for
// this queue. Listeners are held weakly and compared by identity.
//
// addListener and removeListener return before their change has run. start and stop may be called
// from any thread (the platform stand-ins are thread-safe). Must be owned by a shared pointer.
class ZLVCoreMotionWrapper : public std::enable_shared_from_this<ZLVCoreMotionWrapper> {
public:
    // The platform's default when the configuration has no value (seconds).
    static constexpr float kDefaultSamplingPeriod = 0.02f;

    static std::shared_ptr<ZLVCoreMotionWrapper>
    initWithConfigurationManager(std::shared_ptr<ZLVConfigurationManagerInterface> configurationManager);
    ~ZLVCoreMotionWrapper();
    ZLVCoreMotionWrapper(const ZLVCoreMotionWrapper&) = delete;
    ZLVCoreMotionWrapper& operator=(const ZLVCoreMotionWrapper&) = delete;

    // The first listener (the set then holds exactly one) starts both streams; adding the only one again
    // starts them again.
    void addListener(const std::shared_ptr<ZLVCoreMotionDelegate>& listener);
    // Removing the last one (or any while the set is empty) stops both streams.
    void removeListener(const std::shared_ptr<ZLVCoreMotionDelegate>& listener);

    // Logs "[START]", applies the configured period, switches the movement display on and starts both
    // streams onto the queue.
    void start();
    // Logs "[STOP]", stops both streams and applies the configured period again.
    void stop();

    // The device-motion period last applied (seconds; a period despite its name).
    double samplingRate() const { return _samplingRate.load(); }
    void setSamplingRate(double seconds);
    void setSamplingRateFromConfiguration();

    // The platform stand-ins, for programs and tests that drive them.
    ZLVMotionManager& motionManager() { return *_coreMotionManager; }
    ZLVAltimeter& altimeter() { return *_altimeter; }
    // Runs `job` on the wrapper's queue and returns once it (and everything queued before it) ran.
    void drainQueue();

private:
    explicit ZLVCoreMotionWrapper(std::shared_ptr<ZLVConfigurationManagerInterface> configurationManager);

    // On the queue.
    template <typename Call> void tellListeners(const Call& call);

    const std::unique_ptr<ZLVMotionManager> _coreMotionManager;
    const std::unique_ptr<ZLVAltimeter> _altimeter;
    const std::shared_ptr<__ZLVDispatchQueue> _queue;
    std::atomic<double> _samplingRate{0.0};
    const std::shared_ptr<ZLVConfigurationManagerInterface> _configurationManager;
    // Touched only on _queue.
    std::vector<std::weak_ptr<ZLVCoreMotionDelegate>> _listeners;
};

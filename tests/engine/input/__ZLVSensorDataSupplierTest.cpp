/*
 * Exercises the hub that takes sensor samples and hands them to registered listeners on dispatch
 * queues, starting and stopping a platform supplier as listeners come and go. A counting fake
 * stands in for the platform side, and a recording listener stores what arrives and notices
 * overlapping callbacks. Since work runs on other threads, a test first waits, either for a number
 * of callbacks or for a queue to work through an empty job, and only then reads the results. The
 * last test looks at the sample classes alone, without a hub.
 */
#include "engine/input/__ZLVSensorDataSupplier.h"

#include "engine/core/__ZLVConcurrentDispatchQueue.h"
#include "engine/core/__ZLVGlobalDispatchQueue.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/core/__ZLVSerialDispatchQueue.h"
#include "engine/input/__ZLVBarometerData.h"
#include "engine/input/__ZLVInertialData.h"
#include "engine/input/__ZLVNativeSensorDataSupplier.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

__ZLVTime::TimePoint sensorTime(int64_t microseconds) {
    return __ZLVTime::TimePoint(__ZLVTime::Duration(microseconds));
}

// The synchronous call returns once its empty job has run. The tests rely on start, stop and
// delivery jobs queued earlier being finished by then, so call this before reading counters or
// captured log lines.
void settleGlobalQueue() {
    ASSERT_TRUE(__ZLVGlobalDispatchQueue::instance().dispatchSync([] {}));
}

// Lets verbose messages through for one scope, also when a failed ASSERT leaves the test early.
// The destructor sets the default level rather than the previous one, so nesting two of these
// would end verbose logging with the inner one.
struct SensorVerboseLogging {
    SensorVerboseLogging() { __ZLVLogger::setMinimumLevel(__ZLVLogger::kVerbose); }
    ~SensorVerboseLogging() { __ZLVLogger::setMinimumLevel(__ZLVLogger::kDefaultMinimumLevel); }
};

class CountingNativeSupplier : public __ZLVNativeSensorDataSupplier {
public:
    void start() override { ++starts; }
    void stop() override { ++stops; }
    // Answers true on purpose, so a test can tell that the hub gives its own answer instead of
    // passing this one on.
    bool isSimulating() override { return true; }

    // Atomic because the calls may come from a queue's thread while the test thread reads the
    // counts.
    std::atomic<int> starts{0};
    std::atomic<int> stops{0};
};

// Records what it receives; flags a callback that starts while another one still runs.
class RecordingSensorListener : public __ZLVSensorDataListener {
public:
    // The overlap check surrounds the locked part. Inside the mutex it could never see two
    // callbacks at once, because the lock itself would keep them apart.
    void onSensorDataSupplierReceivedInertialData(const __ZLVInertialData& data) override {
        enter();
        record([&] { inertial.push_back(data); });
        leave();
    }
    void onSensorDataSupplierReceivedBarometerData(const __ZLVBarometerData& data) override {
        record([&] { barometer.push_back(data); });
    }
    void onSensorDataSupplierReceivedCompassOrientation(double heading) override {
        record([&] { headings.push_back(heading); });
    }

    // Waits (at most a few seconds) until `count` callbacks of any kind have run.
    bool waitForCalls(size_t count) {
        std::unique_lock lock(mutex);
        // The condition is tested before sleeping, so callbacks that ran earlier count as well.
        // The total is never reset: a second wait must ask for the sum of old and new calls. A
        // timeout returns false.
        return changed.wait_for(lock, 10s, [&] { return calls >= count; });
    }

    // Guards calls and the three vectors. It is not recursive, so a test must not hold it while
    // calling waitForCalls.
    std::mutex mutex;
    std::condition_variable changed;
    size_t calls = 0;
    std::vector<__ZLVInertialData> inertial;
    std::vector<__ZLVBarometerData> barometer;
    std::vector<double> headings;
    // Written outside the mutex, hence atomic. Once set it stays set, so a single overlap anywhere
    // in a run is enough to fail the test.
    std::atomic<bool> overlapped{false};

private:
    template <typename F> void record(F&& f) {
        std::lock_guard lock(mutex);
        f();
        // Raised under the same lock that covers the push, so a waiter that sees n calls also
        // finds the n-th sample stored.
        ++calls;
        changed.notify_all();
    }
    void enter() {
        // exchange returns the old value: the first callback gets false, and one that enters
        // before it has left gets true.
        if (inside.exchange(true)) {
            overlapped = true;
        }
        // Gives a parallel queue the chance to start the next sample meanwhile.
        std::this_thread::yield();
    }
    void leave() { inside = false; }

    std::atomic<bool> inside{false};
};

// The samples are alike except for the time, which serves as their sequence number.
__ZLVInertialData inertialSample(int64_t microseconds) {
    return __ZLVInertialData(0, std::make_shared<const __ZLVVector3D>(0.0, 0.0, 9.80665), nullptr, nullptr,
                             nullptr, sensorTime(microseconds));
}

TEST(SensorDataSupplierTest, StartsAndStopsTheNativeSupplierWithTheFirstAndLastListener) {
    auto supplier = std::make_shared<__ZLVSensorDataSupplier>();
    auto native = std::make_shared<CountingNativeSupplier>();
    // Set before the first listener, because that listener triggers the start. The local variable
    // keeps the fake alive for the whole test, which the hub does not do.
    supplier->setNativeSupplier(native);
    auto a = std::make_shared<RecordingSensorListener>();
    auto b = std::make_shared<RecordingSensorListener>();

    SensorVerboseLogging verbose;
    // Logging is raised and captured before the first registration, so the start message cannot be
    // missed.
    LogCapture log;
    supplier->addListener(a, nullptr);
    supplier->addListener(b, nullptr);
    // Registering a again must not cause a second start or a second log line.
    supplier->addListener(a, nullptr);
    settleGlobalQueue();
    EXPECT_EQ(native->starts, 1);
    EXPECT_EQ(log.count("SensorDataSupplier initialized"), 1u);

    supplier->removeListener(a);
    supplier->removeListener(a);
    // Without this wait the zero below could hold merely because a wrongly queued stop had not run
    // yet. Removing a twice must leave b registered and the source running.
    settleGlobalQueue();
    EXPECT_EQ(native->stops, 0);
    supplier->removeListener(b);
    settleGlobalQueue();
    EXPECT_EQ(native->stops, 1);
    EXPECT_EQ(log.count("SensorDataSupplier stopped"), 1u);
    // The engine side never simulates, whatever the platform side says.
    EXPECT_FALSE(supplier->isSimulating());
}

TEST(SensorDataSupplierTest, WithoutALiveNativeSupplierStartAndStopOnlyLog) {
    auto supplier = std::make_shared<__ZLVSensorDataSupplier>();
    auto listener = std::make_shared<RecordingSensorListener>();
    EXPECT_FALSE(supplier->isSimulating());
    SensorVerboseLogging verbose;
    {
        // This capture ends with its block, so the start and stop messages are looked for in
        // separate captures.
        LogCapture log;
        supplier->addListener(listener, nullptr);
        settleGlobalQueue();
        EXPECT_TRUE(log.contains("SensorDataSupplier initialized"));
    }
    // A native supplier that is gone is skipped like a missing one.
    supplier->setNativeSupplier(std::make_shared<CountingNativeSupplier>());
    // The fake set just above was owned by a temporary alone and is already destroyed, so the
    // coming stop has nobody to call and leaves just its log line.
    LogCapture log;
    supplier->removeListener(listener);
    settleGlobalQueue();
    EXPECT_TRUE(log.contains("SensorDataSupplier stopped"));
}

TEST(SensorDataSupplierTest, PassesEachKindOfSampleOnUnchangedSharingItsMembers) {
    auto supplier = std::make_shared<__ZLVSensorDataSupplier>();
    auto listener = std::make_shared<RecordingSensorListener>();
    auto queue = std::make_shared<__ZLVSerialDispatchQueue>("SensorTestQueue");
    supplier->addListener(listener, queue);

    auto accelerometer = std::make_shared<const __ZLVVector3D>(1.0, 2.0, 3.0);
    auto orientation = std::make_shared<const __ZLVQuaternion>(0.5, 0.5, 0.5, 0.5);
    supplier->advertiseInertialData(
        __ZLVInertialData(0, accelerometer, nullptr, nullptr, orientation, sensorTime(7)));
    supplier->advertiseBarometerData(__ZLVBarometerData(0, sensorTime(8), 1.25, 101.3));
    // The negative heading must arrive as it is, not wrapped to 357.
    supplier->advertiseCompassOrientation(-3.0);
    ASSERT_TRUE(listener->waitForCalls(3)) << "the listener was not called three times";

    std::lock_guard lock(listener->mutex);
    ASSERT_EQ(listener->inertial.size(), 1u);
    const __ZLVInertialData& received = listener->inertial[0];
    EXPECT_EQ(received.getTimestamp(), sensorTime(7));
    // Comparing the shared pointers checks that the very same object arrived, which an equal copy
    // would not satisfy.
    EXPECT_EQ(received.getAccelerometer(), accelerometer);
    EXPECT_EQ(received.getOrientation(), orientation);
    // Empty members stay empty: nothing is checked or filled in.
    EXPECT_FALSE(received.hasGyroscope());
    EXPECT_FALSE(received.hasMagnetometer());
    ASSERT_EQ(listener->barometer.size(), 1u);
    EXPECT_EQ(listener->barometer[0].getRelativeAltitude(), 1.25);
    EXPECT_EQ(listener->headings, std::vector<double>{-3.0});
}

// A listener registered with a queue that runs jobs in parallel still receives the samples one at a time
// and in the order they were advertised; so does one registered with no queue, beside it.
TEST(SensorDataSupplierTest, EveryListenerReceivesTheSamplesInOrderOneAtATime) {
    auto supplier = std::make_shared<__ZLVSensorDataSupplier>();
    auto parallel = std::make_shared<__ZLVConcurrentDispatchQueue>("SensorTestParallelQueue", 4);
    auto onParallelQueue = std::make_shared<RecordingSensorListener>();
    auto onGlobalQueue = std::make_shared<RecordingSensorListener>();
    // Both listeners are registered before the first sample, so both must get all 2000.
    supplier->addListener(onParallelQueue, parallel);
    supplier->addListener(onGlobalQueue, nullptr);

    constexpr int kSamples = 2000;
    for (int i = 1; i <= kSamples; ++i) {
        supplier->advertiseInertialData(inertialSample(i));
    }
    for (auto* listener : {onParallelQueue.get(), onGlobalQueue.get()}) {
        // This wait takes and releases the mutex itself, so it has to come before the lock below.
        // Its success also guarantees that the indexes read in the loop exist.
        ASSERT_TRUE(listener->waitForCalls(kSamples)) << "not every sample arrived";
        std::lock_guard lock(listener->mutex);
        for (int i = 0; i < kSamples; ++i) {
            // Times start at 1, so index 0 holds time 1 and index 1999 holds time 2000. A lost,
            // doubled or swapped sample shows at the first index it shifts.
            ASSERT_EQ(listener->inertial[static_cast<size_t>(i)].getTimestamp(), sensorTime(i + 1))
                << "sample " << i;
        }
        EXPECT_FALSE(listener->overlapped);
    }
}

TEST(SensorDataSupplierTest, AListenerThatIsGoneReceivesNothingButKeepsTheSourceRunning) {
    auto supplier = std::make_shared<__ZLVSensorDataSupplier>();
    auto native = std::make_shared<CountingNativeSupplier>();
    supplier->setNativeSupplier(native);
    auto parallel = std::make_shared<__ZLVConcurrentDispatchQueue>("SensorTestParallelQueue", 2);
    auto gone = std::make_shared<RecordingSensorListener>();
    // Observes the listener without owning it. After the reset below, it expires only if neither
    // the registration nor a finished job still holds the listener.
    std::weak_ptr<RecordingSensorListener> watched = gone;
    supplier->addListener(gone, parallel);
    gone.reset();
    supplier->advertiseCompassOrientation(1.0);
    settleGlobalQueue();
    EXPECT_TRUE(watched.expired());
    // A listener's destruction is not a removal: the source keeps running until removeListener is
    // called.
    EXPECT_EQ(native->stops, 0);

    // A listener registered afterwards is served.
    auto other = std::make_shared<RecordingSensorListener>();
    supplier->addListener(other, parallel);
    supplier->advertiseCompassOrientation(2.0);
    ASSERT_TRUE(other->waitForCalls(1));
    std::lock_guard lock(other->mutex);
    // Just the second heading is expected, since 1.0 was sent before this listener registered and
    // is not replayed.
    EXPECT_EQ(other->headings, std::vector<double>{2.0});
}

TEST(SensorDataSupplierTest, RemovedListenerOnAParallelQueueIsNoLongerCalled) {
    auto supplier = std::make_shared<__ZLVSensorDataSupplier>();
    auto parallel = std::make_shared<__ZLVConcurrentDispatchQueue>("SensorTestParallelQueue", 2);
    auto listener = std::make_shared<RecordingSensorListener>();
    supplier->addListener(listener, parallel);
    supplier->advertiseCompassOrientation(1.0);
    // Waiting here makes sure the first heading has been delivered. Otherwise the removal could
    // overtake it and the expected 1.0 might be missing.
    ASSERT_TRUE(listener->waitForCalls(1));
    supplier->removeListener(listener);
    supplier->advertiseCompassOrientation(2.0);
    // No further callback is expected, so there is no count to wait for. Passing an empty job
    // through both queues gives a wrongly sent 2.0 the chance to arrive before the check.
    ASSERT_TRUE(parallel->dispatchSync([] {}));
    settleGlobalQueue();
    std::lock_guard lock(listener->mutex);
    EXPECT_EQ(listener->headings, std::vector<double>{1.0});
}

TEST(SensorSamplesTest, EmptyMembersAndSharedCopies) {
    auto accelerometer = std::make_shared<const __ZLVVector3D>(0.1, 0.2, 9.8);
    auto gyroscope = std::make_shared<const __ZLVVector3D>(0.0, 0.0, 0.5);
    auto orientation = std::make_shared<const __ZLVQuaternion>();
    // The order is accelerometer, magnetometer, gyroscope, orientation. The first three have the
    // same type, so swapping them would still compile, and the checks below would catch it.
    const __ZLVInertialData sample(3, accelerometer, nullptr, gyroscope, orientation, sensorTime(42));
    EXPECT_FALSE(sample.hasMagnetometer());
    EXPECT_EQ(sample.getMagnetometer(), nullptr);
    EXPECT_TRUE(sample.hasAccelerometer());
    EXPECT_TRUE(sample.hasGyroscope());
    EXPECT_TRUE(sample.hasOrientation());

    const __ZLVInertialData copy = sample;
    EXPECT_EQ(copy.getType(), 3);
    EXPECT_EQ(copy.getTimestamp(), sensorTime(42));
    // Copying a sample shares its members: the copy points to the same vectors and quaternion, and
    // an empty member stays null.
    EXPECT_EQ(copy.getAccelerometer().get(), accelerometer.get());
    EXPECT_EQ(copy.getGyroscope().get(), gyroscope.get());
    EXPECT_EQ(copy.getOrientation().get(), orientation.get());
    EXPECT_EQ(copy.getMagnetometer(), nullptr);

    const __ZLVBarometerData barometer(0, sensorTime(43), -2.5, 99.0);
    // The time must also be readable through the common base class.
    const __ZLVSensorData& base = barometer;
    EXPECT_EQ(base.getTimestamp(), sensorTime(43));
    EXPECT_EQ(barometer.getRelativeAltitude(), -2.5);
}

} // namespace

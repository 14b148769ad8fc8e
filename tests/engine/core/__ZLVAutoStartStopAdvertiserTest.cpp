/*
 * Tests an advertiser that starts its source when the first listener is registered and stops it
 * when the last entry is removed. The supplier below logs each start and stop as text; the calls
 * arrive on the process-wide queue, so a test settles that queue before reading the log.
 * Registered entries decide, not living listeners, so a listener that was destroyed without being
 * removed keeps the source running. The posted work must not extend the supplier's own lifetime.
 */
#include "engine/core/__ZLVAutoStartStopAdvertiser.h"

#include "AdvertiserTestSupport.h"

#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <thread>
#include <vector>

namespace {

// Its start and stop run on the process-wide queue; they are read after that queue has settled.
class CountingSupplier : public __ZLVAutoStartStopAdvertiser<TestListener> {
public:
    void start() override { record("start"); }
    void stop() override { record("stop"); }

    // Returns the logged events and clears them, so each read covers just what happened since the
    // previous one.
    std::string takeEvents() {
        std::lock_guard lock(mutex_);
        std::string taken;
        taken.swap(events_);
        return taken;
    }
    std::thread::id lastThread() {
        std::lock_guard lock(mutex_);
        return lastThread_;
    }

private:
    void record(const char* event) {
        std::lock_guard lock(mutex_);
        // Later events get a space in front, so an unexpected pair reads "start stop" and fails
        // the comparison.
        events_ += events_.empty() ? event : std::string(" ") + event;
        lastThread_ = std::this_thread::get_id();
    }

    // Guards both fields below, which are written on the queue's thread and read on the test's
    // thread.
    std::mutex mutex_;
    std::string events_;
    std::thread::id lastThread_;
};

TEST(AutoStartStopAdvertiserTest, StartsOnTheFirstListenerAndStopsAfterTheLast) {
    auto supplier = std::make_shared<CountingSupplier>();
    auto a = std::make_shared<RecordingListener>();
    auto b = std::make_shared<RecordingListener>();
    using Result = CountingSupplier::Result;
    struct Step {
        const char* what;
        bool add;
        std::shared_ptr<RecordingListener> listener;
        Result result;
        const char* events;
    };
    // The steps run in order on one supplier, and each depends on the entries left by the step
    // before.
    const Step steps[] = {
        {"first listener", true, a, {true, 1}, "start"},
        {"second listener", true, b, {true, 2}, ""},
        {"first again", true, a, {false, 2}, ""},
        {"second leaves", false, b, {true, 1}, ""},
        {"second leaves again", false, b, {false, 1}, ""},
        {"last leaves", false, a, {true, 0}, "stop"},
        {"nobody to remove", false, a, {false, 0}, ""},
        {"a listener comes back", true, b, {true, 1}, "start"},
        {"and leaves", false, b, {true, 0}, "stop"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        const Result result = step.add ? supplier->addListener(step.listener, nullptr)
                                       : supplier->removeListener(step.listener);
        EXPECT_EQ(result, step.result);
        // Without settling here, an event could be missed in this step and turn up in the next
        // one.
        const auto globalThread = settleGlobalQueue();
        EXPECT_EQ(supplier->takeEvents(), step.events);
        // An empty text means that no event is expected, and the last thread would then be left
        // over from an earlier step.
        if (*step.events) {
            EXPECT_EQ(supplier->lastThread(), globalThread);
        }
    }
}

TEST(AutoStartStopAdvertiserTest, AGoneListenerKeepsTheSourceRunningUntilItsEntryIsRemoved) {
    auto supplier = std::make_shared<CountingSupplier>();
    alignas(RecordingListener) std::byte storage[sizeof(RecordingListener)];
    auto makeInStorage = [&] {
        return std::shared_ptr<RecordingListener>(new (storage) RecordingListener,
                                                  [](RecordingListener* l) { l->~RecordingListener(); });
    };
    auto gone = makeInStorage();
    auto other = std::make_shared<RecordingListener>();
    supplier->addListener(gone, nullptr);
    supplier->addListener(other, nullptr);
    gone.reset();
    // One entry remains although no listener is alive, so only "start" is logged below and no stop
    // follows.
    EXPECT_EQ(supplier->removeListener(other), CountingSupplier::Result(true, 1));
    settleGlobalQueue();
    EXPECT_EQ(supplier->takeEvents(), "start");

    // A new listener taking over the gone one's entry finds the source running.
    auto successor = makeInStorage();
    // The count is 1 again, as for a first listener, but the entry was taken over and not added; a
    // second start here would make the final text "start stop".
    EXPECT_EQ(supplier->addListener(successor, nullptr), CountingSupplier::Result(true, 1));
    EXPECT_EQ(supplier->removeListener(successor), CountingSupplier::Result(true, 0));
    settleGlobalQueue();
    EXPECT_EQ(supplier->takeEvents(), "stop");
}

TEST(AutoStartStopAdvertiserTest, ThePostedStartDoesNotKeepTheSupplierAlive) {
    auto supplier = std::make_shared<CountingSupplier>();
    std::weak_ptr<CountingSupplier> watch = supplier;
    auto listener = std::make_shared<RecordingListener>();
    // Hold the process-wide queue until the supplier is gone.
    std::promise<void> release;
    // This job blocks the queue, so the start posted by addListener has to wait behind it. A
    // shared_future can be copied, which keeps the lambda copyable.
    __ZLVGlobalDispatchQueue::dispatch([gate = release.get_future().share()] { gate.wait(); });
    supplier->addListener(listener, nullptr);
    supplier.reset();
    // The start job is still waiting at this point, so an expired pointer proves that it holds no
    // owning reference.
    EXPECT_TRUE(watch.expired());
    // The gate must open before the queue is settled, or settling would wait for a job that cannot
    // finish.
    release.set_value();
    settleGlobalQueue(); // the start job finds nothing to start
}

} // namespace

// The search queue: one operation at a time in the order added, off the calling thread; cancelling
// skips what has not started (and releases it at once) but lets the running one end.
#include "ui/screens/ZLVSearchQueue.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

// Opens once; every waiter goes on from then.
class Gate {
public:
    // The flag is set and the waiters are woken under the same lock, so a waiter cannot test the
    // flag as false and then miss the wake-up.
    void open() {
        std::lock_guard lock(_mutex);
        _open = true;
        _changed.notify_all();
    }
    void wait() {
        std::unique_lock lock(_mutex);
        // The condition is tested before sleeping and after each wake-up, so a wait that comes
        // after open() returns at once and a spurious wake-up does not let a thread through.
        _changed.wait(lock, [this] { return _open; });
    }

private:
    std::mutex _mutex;
    std::condition_variable _changed;
    bool _open = false;
};

class SearchQueueTest : public ::testing::Test {
protected:
    void record(const std::string& what) {
        std::lock_guard lock(mutex);
        ran.push_back(what);
        threads.push_back(std::this_thread::get_id());
    }
    // Returns a copy made under the lock, so a test can compare it while the worker may still be
    // recording.
    std::vector<std::string> ranSoFar() {
        std::lock_guard lock(mutex);
        return ran;
    }

    // Operations run by this queue write to the members below and to locals of the test, so each
    // test waits for the queue to finish before it returns.
    ZLVSearchQueue queue;
    std::mutex mutex;
    std::vector<std::string> ran;
    std::vector<std::thread::id> threads;
};

TEST_F(SearchQueueTest, OperationsRunOneAtATimeInOrderOffTheCallingThread) {
    Gate started;
    Gate proceed;
    queue.addOperation([&] {
        started.open();
        proceed.wait();
        record("first");
    });
    queue.addOperation([&] { record("second"); });
    queue.addOperation(nullptr);
    // Once this returns the first operation is running and held at the second gate, which makes
    // the next two checks independent of thread timing.
    started.wait();
    EXPECT_TRUE(ranSoFar().empty()) << "the second waits for the first";
    // The running operation still counts: one running and one waiting make 2, and the null one
    // adds nothing.
    EXPECT_EQ(queue.operationCount(), 2u) << "an empty operation is ignored";
    proceed.open();
    queue.waitUntilAllOperationsAreFinished();
    EXPECT_EQ(ranSoFar(), (std::vector<std::string>{"first", "second"}));
    // Read without the lock, which is fine only because the wait above has ended every operation
    // that could still write.
    EXPECT_NE(threads.at(0), std::this_thread::get_id());
    EXPECT_EQ(threads.at(0), threads.at(1));
    EXPECT_EQ(queue.operationCount(), 0u);
}

TEST_F(SearchQueueTest, CancellingSkipsTheQueuedOnesReleasesThemAtOnceAndLetsTheRunningOneEnd) {
    Gate started;
    Gate proceed;
    queue.addOperation([&] {
        started.open();
        proceed.wait();
        record("running");
    });
    // Without this wait the cancellation could come before the first operation starts and skip it
    // too.
    started.wait();
    auto held = std::make_shared<int>(7);
    const std::weak_ptr<int> watch = held;
    // The only strong reference moves into the operation, so the weak pointer expires exactly when
    // the queue lets go of the operation itself.
    queue.addOperation([&, held = std::move(held)] { record("queued " + std::to_string(*held)); });
    queue.cancelAllOperations();
    // The worker is still held at the gate here, so it cannot be the one that released the
    // operation.
    EXPECT_TRUE(watch.expired()) << "released by the cancelling thread";
    // Cancelling empties the queue but does not close it: an operation added afterwards still
    // runs.
    queue.addOperation([&] { record("after"); });
    proceed.open();
    queue.waitUntilAllOperationsAreFinished();
    EXPECT_EQ(ranSoFar(), (std::vector<std::string>{"running", "after"}));
}

TEST_F(SearchQueueTest, AnOperationThatThrowsIsCountedFinishedAndTheQueueGoesOn) {
    queue.addOperation([] { throw std::runtime_error("search failed"); });
    queue.addOperation([&] { record("next"); });
    // This returns only if the throwing operation is counted as finished; otherwise the test would
    // hang here.
    queue.waitUntilAllOperationsAreFinished();
    EXPECT_EQ(ranSoFar(), (std::vector<std::string>{"next"}));
}

} // namespace

// The main loop's queue (program mode, its own thread) beside a plain queue of one std::thread, a
// std::deque, a std::mutex and a condition variable, doing the same work:
//   PostToRunLatency: post one task from this thread and wait (spinning) until it has run on the loop's
//                     thread: the time from post to run and back.
//   Throughput:       post a burst of tasks (10, 1000) and wait until the last one ran; items per second.
#include "bench/support/PlainQueue.h"
#include "platform/mainloop/ZLVMainLoop.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace {

// Waits for `count` runs without sleeping, so the wake-up of the waiting side is not measured.
void spinUntil(const std::atomic<int64_t>& runs, int64_t count) {
    while (runs.load(std::memory_order_acquire) < count) {
        std::this_thread::yield();
    }
}

template <typename Post> void postToRunLatency(benchmark::State& state, Post post) {
    std::atomic<int64_t> runs{0};
    int64_t posted = 0;
    for (auto _ : state) {
        post([&runs] { runs.fetch_add(1, std::memory_order_release); });
        spinUntil(runs, ++posted);
    }
}

template <typename Post> void throughput(benchmark::State& state, Post post) {
    const int64_t burst = state.range(0);
    std::atomic<int64_t> runs{0};
    int64_t posted = 0;
    for (auto _ : state) {
        for (int64_t task = 0; task < burst; ++task) {
            post([&runs] { runs.fetch_add(1, std::memory_order_release); });
        }
        posted += burst;
        spinUntil(runs, posted);
    }
    state.SetItemsProcessed(posted);
}

void BM_MainLoop_PostToRunLatency(benchmark::State& state) {
    auto loop = ZLVMainLoop::makeForProgram();
    loop->start();
    postToRunLatency(state, [&](std::function<void()> task) { loop->post(std::move(task)); });
    loop->stop();
}
BENCHMARK(BM_MainLoop_PostToRunLatency)->UseRealTime();

void BM_PlainQueue_PostToRunLatency(benchmark::State& state) {
    PlainQueue queue;
    postToRunLatency(state, [&](std::function<void()> task) { queue.post(std::move(task)); });
}
BENCHMARK(BM_PlainQueue_PostToRunLatency)->UseRealTime();

void BM_MainLoop_Throughput(benchmark::State& state) {
    auto loop = ZLVMainLoop::makeForProgram();
    loop->start();
    throughput(state, [&](std::function<void()> task) { loop->post(std::move(task)); });
    loop->stop();
}
BENCHMARK(BM_MainLoop_Throughput)->Arg(10)->Arg(1000)->UseRealTime();

void BM_PlainQueue_Throughput(benchmark::State& state) {
    PlainQueue queue;
    throughput(state, [&](std::function<void()> task) { queue.post(std::move(task)); });
}
BENCHMARK(BM_PlainQueue_Throughput)->Arg(10)->Arg(1000)->UseRealTime();

} // namespace

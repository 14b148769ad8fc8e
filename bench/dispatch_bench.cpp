// The engine's dispatch queue and advertiser beside a plain queue of one std::thread, a std::deque and
// a condition variable, doing the same work:
//   DispatchSync:            hand an empty job to the queue's thread and wait until it has run.
//   AdvertiseToAllListeners: post one notification per listener (1, 10, 100) onto the listeners' queue,
//                            then wait until all have been delivered.
#include "bench/support/PlainQueue.h"
#include "engine/core/__ZLVAdvertiser.h"
#include "engine/core/__ZLVSerialDispatchQueue.h"

#include <benchmark/benchmark.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

class Listener {
public:
    virtual ~Listener() = default;
    virtual void onValue(int value) = 0;
};

class CountingListener final : public Listener {
public:
    void onValue(int value) override { sum += value; }
    long sum = 0;
};

std::vector<std::shared_ptr<CountingListener>> makeListeners(int64_t count) {
    std::vector<std::shared_ptr<CountingListener>> listeners;
    for (int64_t i = 0; i < count; ++i) {
        listeners.push_back(std::make_shared<CountingListener>());
    }
    return listeners;
}

void DispatchSync_Zelvor(benchmark::State& state) {
    __ZLVSerialDispatchQueue queue("BenchQueue");
    for (auto _ : state) {
        benchmark::DoNotOptimize(queue.dispatchSync([] {}));
    }
}
BENCHMARK(DispatchSync_Zelvor)->UseRealTime();

void DispatchSync_PlainQueue(benchmark::State& state) {
    PlainQueue queue;
    for (auto _ : state) {
        queue.runSync([] {});
    }
}
BENCHMARK(DispatchSync_PlainQueue)->UseRealTime();

void AdvertiseToAllListeners_Zelvor(benchmark::State& state) {
    auto queue = std::make_shared<__ZLVSerialDispatchQueue>("ListenerQueue");
    __ZLVAdvertiser<Listener> advertiser;
    const auto listeners = makeListeners(state.range(0));
    for (const auto& listener : listeners) {
        advertiser.addListener(listener, queue);
    }
    for (auto _ : state) {
        advertiser.advertiseToAllListeners([](const std::shared_ptr<Listener>& l) { l->onValue(1); });
        queue->dispatchSync([] {});
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(AdvertiseToAllListeners_Zelvor)->Arg(1)->Arg(10)->Arg(100)->UseRealTime();

// The reference keeps weak listeners in a vector under a mutex and posts one job per listener.
void AdvertiseToAllListeners_PlainQueue(benchmark::State& state) {
    PlainQueue queue;
    std::mutex mutex;
    std::vector<std::weak_ptr<Listener>> registered;
    const auto listeners = makeListeners(state.range(0));
    for (const auto& listener : listeners) {
        registered.push_back(listener);
    }
    const auto call = [](const std::shared_ptr<Listener>& l) { l->onValue(1); };
    for (auto _ : state) {
        {
            std::lock_guard lock(mutex);
            for (const auto& weak : registered) {
                queue.post([weak, call] {
                    if (auto listener = weak.lock()) {
                        call(listener);
                    }
                });
            }
        }
        queue.runSync([] {});
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(AdvertiseToAllListeners_PlainQueue)->Arg(1)->Arg(10)->Arg(100)->UseRealTime();

} // namespace

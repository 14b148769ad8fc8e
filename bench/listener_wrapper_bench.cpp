// An engine announcement reaching an application's delegate through its listener wrapper, beside the
// plainest way of handing an event to application code:
//   Wrapper_OperationImplemented:    the graph manager's advertiser calls the wrapper directly (no queue
//                                    hop), which finds the delegate alive and answering, makes the site
//                                    model and calls it.
//   Wrapper_OperationNotImplemented: the same announcement to a delegate that leaves the operation out:
//                                    the wrapper asks first and builds nothing (no allocation).
//   Reference_StdFunction:           a std::function called with a make_shared copy of the site's record.
// Each row reports the heap allocations per announcement of the announcing thread.
#include "api/ZLVGraphManagerDelegate.h"
#include "api/managers/__ZLVGraphManagerListenerWrapper.h"
#include "api/model/ZLVSite.h"
#include "engine/core/__ZLVAdvertiser.h"
#include "engine/model/__ZLVSite.h"
#include "engine/routing/__ZLVGraphManagerListener.h"
#include "tests/support/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <memory>

namespace {

class BenchAnsweringDelegate : public ZLVGraphManagerDelegate {
public:
    void onGraphManagerChangedGraphForSite(const std::shared_ptr<ZLVSite>& site) override {
        identifierSum += site->internalIdentifier();
    }
    int64_t identifierSum = 0;
};

class BenchSilentDelegate : public ZLVGraphManagerDelegate {
public:
    bool respondsTo(Operation) const override { return false; }
};

std::shared_ptr<__ZLVSite> benchSite() {
    static const auto site = std::make_shared<__ZLVSite>(7, "sample-mall", "Sample Mall");
    return site;
}

void benchAnnounce(benchmark::State& state, const std::shared_ptr<ZLVGraphManagerDelegate>& delegate) {
    __ZLVAdvertiser<__ZLVGraphManagerListener> advertiser;
    const auto wrapper = std::make_shared<__ZLVGraphManagerListenerWrapper>(delegate);
    advertiser.addListener(wrapper, nullptr);
    const auto site = benchSite();
    const int64_t allocationsBefore = threadAllocationCount();
    for (auto _ : state) {
        advertiser.advertiseToAllListenersDirectly(
            [&site](const std::shared_ptr<__ZLVGraphManagerListener>& listener) {
                listener->onGraphManagerChangedGraphForSite(site);
            });
        benchmark::ClobberMemory();
    }
    state.counters["allocations"] = static_cast<double>(threadAllocationCount() - allocationsBefore) /
                                    static_cast<double>(state.iterations());
}

void BM_Wrapper_OperationImplemented(benchmark::State& state) {
    const auto delegate = std::make_shared<BenchAnsweringDelegate>();
    benchAnnounce(state, delegate);
    benchmark::DoNotOptimize(delegate->identifierSum);
}
BENCHMARK(BM_Wrapper_OperationImplemented);

void BM_Wrapper_OperationNotImplemented(benchmark::State& state) {
    benchAnnounce(state, std::make_shared<BenchSilentDelegate>());
}
BENCHMARK(BM_Wrapper_OperationNotImplemented);

void BM_Reference_StdFunction(benchmark::State& state) {
    int64_t identifierSum = 0;
    const std::function<void(const std::shared_ptr<__ZLVSite>&)> listener =
        [&identifierSum](const std::shared_ptr<__ZLVSite>& site) {
            identifierSum += site->getInternalIdentifier();
        };
    const auto site = benchSite();
    const int64_t allocationsBefore = threadAllocationCount();
    for (auto _ : state) {
        listener(std::make_shared<__ZLVSite>(*site));
        benchmark::ClobberMemory();
    }
    state.counters["allocations"] = static_cast<double>(threadAllocationCount() - allocationsBefore) /
                                    static_cast<double>(state.iterations());
    benchmark::DoNotOptimize(identifierSum);
}
BENCHMARK(BM_Reference_StdFunction);

} // namespace

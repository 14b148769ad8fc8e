// The network coordinator's package queue beside a std::priority_queue ordered the same way (highest
// priority first, newest first within a priority), doing the same work:
//   InsertAndPopAll: insert 10,000 packages spread over the four priorities, then pop every one.
// The packages are made before the timed loop and their signatures computed once, as the queue caches
// them; the queue still does its duplicate and limit checks, which the reference does not.
#include "engine/backend/__ZLVApiRequest.h"
#include "engine/backend/__ZLVNetworkPackage.h"
#include "engine/backend/__ZLVPackageQueue.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <queue>
#include <string>
#include <vector>

namespace {

constexpr int kPackageQueueBenchCount = 10000;

std::vector<std::shared_ptr<__ZLVNetworkPackage>> makePackages() {
    std::vector<std::shared_ptr<__ZLVNetworkPackage>> packages;
    packages.reserve(kPackageQueueBenchCount);
    for (int id = 0; id < kPackageQueueBenchCount; ++id) {
        auto request = std::make_shared<__ZLVApiRequest>(
            "/positions/" + std::to_string(id), __ZLVHttpMethod::Post, "{\"x\":1}", __ZLVHttpTaskType::Data);
        packages.push_back(std::make_shared<__ZLVNetworkPackage>(
            id, request, static_cast<__ZLVHttpPriority>(id % 4), false, false, nullptr, -1));
        packages.back()->signature();
    }
    return packages;
}

struct NewestOfHighestPriorityFirst {
    bool operator()(const std::shared_ptr<__ZLVNetworkPackage>& a,
                    const std::shared_ptr<__ZLVNetworkPackage>& b) const {
        if (a->getPriority() != b->getPriority()) {
            return a->getPriority() < b->getPriority();
        }
        return a->getId() < b->getId();
    }
};

void PackageQueueInsertAndPopAll(benchmark::State& state) {
    const auto packages = makePackages();
    for (auto _ : state) {
        __ZLVPackageQueue queue(kPackageQueueBenchCount);
        queue.setAuthenticationHold(false);
        for (const auto& package : packages) {
            queue.insert(package);
        }
        int popped = 0;
        while (queue.pop()) {
            ++popped;
        }
        benchmark::DoNotOptimize(popped);
    }
    state.SetItemsProcessed(state.iterations() * kPackageQueueBenchCount);
}
BENCHMARK(PackageQueueInsertAndPopAll)->Unit(benchmark::kMillisecond);

void PriorityQueueInsertAndPopAll(benchmark::State& state) {
    const auto packages = makePackages();
    for (auto _ : state) {
        std::priority_queue<std::shared_ptr<__ZLVNetworkPackage>,
                            std::vector<std::shared_ptr<__ZLVNetworkPackage>>, NewestOfHighestPriorityFirst>
            queue;
        for (const auto& package : packages) {
            queue.push(package);
        }
        int popped = 0;
        while (!queue.empty()) {
            queue.pop();
            ++popped;
        }
        benchmark::DoNotOptimize(popped);
    }
    state.SetItemsProcessed(state.iterations() * kPackageQueueBenchCount);
}
BENCHMARK(PriorityQueueInsertAndPopAll)->Unit(benchmark::kMillisecond);

} // namespace

// What one camera frame costs on its way from the AR session through the public AR controller:
//   Frame_PublicController/N: the controller turns a session frame into an engine pose; the engine AR
//                             controller calls N public delegates at once (through their wrappers) and
//                             posts the pose to a queue standing where the position manager's is, whose
//                             listener hands normally tracked poses to a sample list (the coordinator's
//                             feed).
//   Frame_Reference:          appending the same sample (floor x, floor y, yaw, time) to a vector, the
//                             least any hand-over costs.
// Rows report frames per second and the heap allocations per frame of the announcing thread. The engine
// pose keeps its matrix on the heap, so each copy of it (one per delegate, one in the posted job) is an
// allocation; the posted job and its queue entry are the others.
#include "ar/api/ZLVARCameraTransform.h"
#include "ar/api/ZLVARController.h"
#include "ar/api/ZLVARControllerDelegate.h"
#include "ar/engine/__ZLVARController.h"
#include "engine/core/__ZLVSerialDispatchQueue.h"
#include "platform/ar/ZLVReplayARSession.h"
#include "tests/support/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

class BenchARDelegate : public ZLVARControllerDelegate {
public:
    void onARControllerUpdatedCameraTransform(const ZLVARCameraTransform& transform, double, int32_t,
                                              int32_t) override {
        xSum += transform.getXPosition();
    }
    double xSum = 0;
};

// Where the position manager stands: on a queue of its own, normal poses only.
class BenchCoordinatorFeed : public __ZLVARControllerListener {
public:
    void onARControllerUpdatedCameraTransform(const __ZLVARCameraTransform& transform, double timestamp,
                                              __ZLVARTrackingState state,
                                              __ZLVARTrackingStateReason) override {
        if (state == __ZLVARTrackingState::Normal) {
            samples.push_back({transform.getFloorX(), transform.getFloorY(),
                               transform.getPitchCompensatedYaw(), timestamp});
            if (samples.size() > 4096) {
                samples.clear();
            }
            fed.fetch_add(1, std::memory_order_relaxed);
        }
    }
    std::vector<std::array<double, 4>> samples;
    std::atomic<int64_t> fed{0};
};

ZLVARSessionFrame benchFrame() {
    return ZLVReplayARSession::generateWalk({{0, 0}, {3, 4}}, 1.0, 60.0, 1'700'000'000.0)[30];
}

void reportAllocations(benchmark::State& state, int64_t before) {
    state.counters["allocations"] =
        static_cast<double>(threadAllocationCount() - before) / static_cast<double>(state.iterations());
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_Frame_PublicController(benchmark::State& state) {
    const auto engine = std::make_shared<__ZLVARController>(nullptr, nullptr, nullptr);
    const auto queue = std::make_shared<__ZLVSerialDispatchQueue>("ARBenchPositionQueue");
    const auto feed = std::make_shared<BenchCoordinatorFeed>();
    engine->addListener(feed, queue);
    const auto controller = ZLVARController::initWithCpp(engine);
    std::vector<std::shared_ptr<BenchARDelegate>> delegates;
    for (int64_t i = 0; i < state.range(0); ++i) {
        delegates.push_back(std::make_shared<BenchARDelegate>());
        controller->addListener(delegates.back());
    }
    const ZLVARSessionFrame frame = benchFrame();
    const int64_t before = threadAllocationCount();
    for (auto _ : state) {
        controller->onARSessionFrame(frame);
        benchmark::ClobberMemory();
    }
    reportAllocations(state, before);
    queue->dispatchSync([] {});
    if (delegates.front()->xSum == 0 || feed->fed.load() == 0) {
        state.SkipWithError("a delegate or the feed was never called");
    }
    queue->stop();
    engine->stopQueue();
}
BENCHMARK(BM_Frame_PublicController)->Arg(1)->Arg(8);

void BM_Frame_Reference(benchmark::State& state) {
    const ZLVARSessionFrame frame = benchFrame();
    const __ZLVARCameraTransform transform(
        frame.matrix[0], frame.matrix[1], frame.matrix[2], frame.matrix[3], frame.matrix[4], frame.matrix[5],
        frame.matrix[6], frame.matrix[7], frame.matrix[8], frame.matrix[9], frame.matrix[10],
        frame.matrix[11], frame.matrix[12], frame.matrix[13], frame.matrix[14], frame.matrix[15]);
    std::vector<std::array<double, 4>> samples;
    const int64_t before = threadAllocationCount();
    for (auto _ : state) {
        samples.push_back({transform.getFloorX(), transform.getFloorY(), transform.getPitchCompensatedYaw(),
                           frame.timestamp});
        if (samples.size() > 4096) {
            samples.clear();
        }
        benchmark::ClobberMemory();
    }
    reportAllocations(state, before);
    benchmark::DoNotOptimize(samples.data());
}
BENCHMARK(BM_Frame_Reference);

} // namespace

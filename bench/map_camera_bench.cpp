// The map camera's frame tick, which runs 30 times a second whatever the user does: the shared values
// it reads (the map's flags, the last location and heading, the pending area, the tracking switch) are
// published as immutable values swapped in atomically (Atomic, over std::atomic<std::shared_ptr<T>>).
// Beside it, the same reads with each value under a mutex, as a plain locked box would hold them:
// - one frame of a still user through the real camera (ZLVMapViewCamera::updateCamera);
// - the frame's seven box reads alone, atomic swap against mutex, without and with a thread writing
//   locations as fast as it can (the writers the tick meets in a program).
#include "ui/map/ZLVMapViewCamera.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/location/ZLVHeading.h"
#include "platform/location/ZLVLocationFix.h"
#include "platform/map/ZLVBaseMapView.h"
#include "ui/map/Atomic.h"
#include "ui/map/ZLVMapView.h"
#include "ui/map/ZLVMapViewBounds.h"
#include "ui/map/ZLVMapViewController.h"

namespace {

// The reference: one value under a lock, copied out and in under it.
template <typename T> class MutexBox {
public:
    explicit MutexBox(T initial) : _value(std::move(initial)) {}
    T get() const {
        std::lock_guard lock(_mutex);
        return _value;
    }
    void set(T value) {
        std::lock_guard lock(_mutex);
        _value = std::move(value);
    }

private:
    mutable std::mutex _mutex;
    T _value;
};

// What one frame reads, in the camera's order.
template <template <typename> class Box> struct FrameValues {
    Box<bool> boundsReady{true};
    Box<bool> regionChanging{false};
    Box<std::shared_ptr<const ZLVMapViewBounds>> pendingArea{nullptr};
    Box<bool> trackingEnabled{true};
    Box<std::optional<ZLVLocationFix>> location{ZLVLocationFix{40.4168, -3.7038, 5, 0}};
    Box<std::optional<ZLVHeading>> heading{ZLVHeading{10, 12}};
};

template <template <typename> class Box> double readFrame(const FrameValues<Box>& values) {
    if (!values.boundsReady.get() || values.regionChanging.get() || values.pendingArea.get() ||
        !values.trackingEnabled.get()) {
        return 0;
    }
    const auto location = values.location.get();
    const auto heading = values.heading.get();
    // Read again, as the tracking step does.
    if (!values.boundsReady.get() || !location) {
        return 0;
    }
    return location->latitude + (heading ? heading->trueHeading : 0);
}

template <template <typename> class Box> void BM_FrameReads(benchmark::State& state) {
    FrameValues<Box> values;
    std::atomic<bool> stop{false};
    std::thread writer;
    if (state.range(0) != 0) {
        writer = std::thread([&] {
            double latitude = 40.4168;
            while (!stop.load(std::memory_order_relaxed)) {
                values.location.set(ZLVLocationFix{latitude += 1e-9, -3.7038, 5, 0});
            }
        });
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(readFrame(values));
    }
    stop = true;
    if (writer.joinable()) {
        writer.join();
    }
}
BENCHMARK_TEMPLATE(BM_FrameReads, Atomic)->ArgName("writer")->Arg(0)->Arg(1)->UseRealTime();
BENCHMARK_TEMPLATE(BM_FrameReads, MutexBox)->ArgName("writer")->Arg(0)->Arg(1)->UseRealTime();

// A still user in location tracking with rotation: the whole frame through the camera, no move issued.
void BM_CameraFrameOfAStillUser(benchmark::State& state) {
    const auto controller = ZLVMapViewController::create(nullptr, nullptr);
    const auto& map = controller->mapView();
    map->setFrame({0, 0, 390, 844});
    map->layoutIfNeeded();
    map->mapboxView()->setCenterCoordinate({40.4168, -3.7038}, 19, 12, false);
    map->mapboxView()->reportWillStartRenderingMap();
    map->mapViewRegionDidChange(*map->mapboxView(), 0, false);
    map->updateUserLocations({{40.4168, -3.7038, 5, 0}});
    map->updateUserHeading({12, 12});
    controller->setMapTrackingMode(ZLVMapTrackingMode::locationTrackingWithRotation);
    const auto& camera = controller->camera();
    for (auto _ : state) {
        camera->updateCamera();
    }
}
BENCHMARK(BM_CameraFrameOfAStillUser);

} // namespace

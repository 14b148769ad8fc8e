// The floor scan's plane dots as a detected plane grows, update after update, from 30 cm to 10 m by
// 10 m on a grid of 30 cm cells (about 2,200 dots in the end, over 98 updates): the scanning animator,
// which looks each grid point up in a hash set of the points it has, beside the linear search through
// every dot made so far that a plain list needs. Both make the same dots; the counter gives them.
#include "ar/view/ZLVARScanningAnimator.h"
#include "platform/ui/scene/ZLVSceneCylinder.h"
#include "platform/ui/scene/ZLVSceneNode.h"

#include "ar/view/ARPathLayerDictionaries.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr double kARFloorScanBenchFirstSide = 0.3; // metres
constexpr double kARFloorScanBenchLastSide = 10.0; // metres
constexpr double kARFloorScanBenchGrowth = 0.1;    // metres per update

std::shared_ptr<const ZLVARPathLayerConfiguration> arFloorScanBenchLayer() {
    return arfixtures::makeLayer({.type = "scan", .xSpacing = 30, .zSpacing = 30, .node = "path-scan-dot"});
}

// The readings of one plane, square around the origin, growing.
std::vector<ZLVARPlaneAnchor> arFloorScanBenchReadings() {
    std::vector<ZLVARPlaneAnchor> readings;
    for (double side = kARFloorScanBenchFirstSide; side <= kARFloorScanBenchLastSide + 1e-9;
         side += kARFloorScanBenchGrowth) {
        ZLVARPlaneAnchor anchor;
        anchor.identifier = "floor";
        anchor.extent = {side, 0.0, side};
        readings.push_back(anchor);
    }
    return readings;
}

// The reference: the same points and dots, each point looked for in the list of those made.
struct ARFloorScanBenchLinearDots {
    explicit ARFloorScanBenchLinearDots(const ZLVARViewGrid& grid) : grid(grid) {}

    void addPlane(const ZLVARPlaneAnchor& anchor) {
        const auto ex = static_cast<float>(anchor.extent[0]);
        const auto ez = static_cast<float>(anchor.extent[2]);
        const auto tx = static_cast<float>(anchor.transform[3]);
        const auto tz = static_cast<float>(anchor.transform[11]);
        for (const auto& point : ZLVARScanningAnimator::gridPointsInside(
                 grid, tx - ex / 2.0F, tx + ex / 2.0F, tz - ez / 2.0F, tz + ez / 2.0F, floorY)) {
            if (std::find(points.begin(), points.end(), point) != points.end()) {
                continue;
            }
            points.push_back(point);
            auto dot = std::make_shared<ZLVSceneNode>();
            dot->setGeometry(std::make_shared<ZLVSceneCylinder>(ZLVARScanningAnimator::kDotRadius,
                                                                ZLVARScanningAnimator::kDotHeight));
            dot->setPosition(point);
            baseNode->addChildNode(dot);
        }
    }

    const ZLVARViewGrid& grid;
    float floorY = ZLVARScanningAnimator::kInitialFloorY;
    std::vector<ZLVSceneVector3> points;
    std::shared_ptr<ZLVSceneNode> baseNode = std::make_shared<ZLVSceneNode>();
};

void BM_ARFloorScanGrowingPlane(benchmark::State& state) {
    const bool linear = state.range(0) != 0;
    const auto layer = arFloorScanBenchLayer();
    const auto readings = arFloorScanBenchReadings();
    size_t dots = 0;
    for (auto _ : state) {
        ZLVARScanningAnimator animator({}, layer);
        if (linear) {
            ARFloorScanBenchLinearDots reference(animator.grid());
            for (const auto& reading : readings) {
                reference.addPlane(reading);
            }
            dots = reference.points.size();
        } else {
            for (const auto& reading : readings) {
                animator.addPlane(reading);
            }
            dots = animator.keyPoints().size();
        }
        benchmark::DoNotOptimize(dots);
    }
    state.SetLabel(linear ? "reference: linear search through the dots"
                          : "animator: hash set of grid points");
    state.counters["dots"] = static_cast<double>(dots);
    state.counters["updates"] = static_cast<double>(readings.size());
}
BENCHMARK(BM_ARFloorScanGrowingPlane)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

// Microseconds per camera pose on its way into augmented-reality positioning. The AR session delivers
// about 60 poses a second; each goes from the AR controller's announcement, as a posted job, to the
// position manager's queue, and from there into the AR coordinator (the real one, counting what it is
// fed). The poses are a replayed walk. The time per pose includes the manager queue's work: the run
// waits for the queue to drain after every 60 poses and at its end.
//
// Reference: the least any hand-off must do, the same poses' floor point and yaw appended to a vector
// under a mutex on the calling thread.
//
// Also the coordinator's periodic cycle (twice a second by default): the particle filter's motion and
// measurement updates and its average, 3,000 particles among a grid of shop blocks. Reference: the same
// arithmetic and random draws on a flat array of plain particles, resampled by index, against the same
// walls.
#include "ar/engine/__ZLVARCameraTransform.h"
#include "ar/engine/__ZLVARController.h"
#include "ar/engine/__ZLVARCoordinator.h"
#include "ar/engine/__ZLVARParticleFilter.h"
#include "engine/configuration/__ZLVConfiguration.h"
#include "engine/configuration/__ZLVConfigurationManager.h"
#include "engine/configuration/__ZLVConfigurationSection.h"
#include "engine/core/ZLVMath.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/core/__ZLVRandom.h"
#include "engine/core/__ZLVTime.h"
#include "engine/input/__ZLVGpsLocation.h"
#include "engine/model/__ZLVBspTree.h"
#include "engine/model/__ZLVBuilding.h"
#include "engine/model/__ZLVLevel.h"
#include "engine/model/__ZLVLine.h"
#include "engine/positioning/__ZLVPositionManager.h"
#include "platform/ar/ZLVReplayARSession.h"
#include "support/FakeSiteBuildingManager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <mutex>
#include <vector>

namespace {

constexpr int32_t kArBenchSiteId = 1;
constexpr int32_t kArBenchBuildingId = 10;
constexpr size_t kArBenchPosesPerSecond = 60;

// Outdoor fixes are assigned to the bench's building, so one fix gives the manager a building.
class ArBenchConfigurationManager : public __ZLVConfigurationManager {
public:
    ArBenchConfigurationManager() : __ZLVConfigurationManager(nullptr, nullptr, "") {
        _configuration = std::make_shared<__ZLVConfiguration>(true);
        _configuration->getPositionManagerConfiguration()->setInteger("outdoorBuildingInternalIdentifier",
                                                                      kArBenchBuildingId, false);
    }
    ConfigurationPointer getGlobalConfiguration() const override { return _configuration; }
    ConfigurationPointer getConfiguration(int32_t) const override { return _configuration; }

private:
    ConfigurationPointer _configuration;
};

class CountingARCoordinator : public __ZLVARCoordinator {
public:
    using __ZLVARCoordinator::__ZLVARCoordinator;
    void addARPosition(double floorX, double floorY, double yaw, double timestamp) override {
        fed.fetch_add(1);
        __ZLVARCoordinator::addARPosition(floorX, floorY, yaw, timestamp);
    }
    std::atomic<size_t> fed{0};
};

struct ArPoseBenchPose {
    __ZLVARCameraTransform transform;
    double timestamp;
};

std::vector<ArPoseBenchPose> arBenchPoses() {
    // A 40 m loop at walking pace: 1,600 poses.
    const auto frames = ZLVReplayARSession::generateWalk({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, 1.5,
                                                         static_cast<double>(kArBenchPosesPerSecond), 1.7e9);
    std::vector<ArPoseBenchPose> poses;
    for (const auto& frame : frames) {
        const auto& m = frame.matrix;
        poses.push_back({__ZLVARCameraTransform(m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8], m[9],
                                                m[10], m[11], m[12], m[13], m[14], m[15]),
                         frame.timestamp});
    }
    return poses;
}

void BM_ArPoseThroughControllerIntoCoordinator(benchmark::State& state) {
    __ZLVLogger::setMinimumLevel(__ZLVLogger::kWarning);
    const auto sites = std::make_shared<FakeSiteBuildingManager>();
    sites->addSite(kArBenchSiteId, {kArBenchBuildingId});
    const auto building = sites->getBuilding(kArBenchBuildingId);
    building->addLevel(std::make_shared<__ZLVLevel>(0, "L", "Level", building, ""));
    const auto manager = std::make_shared<__ZLVPositionManager>(
        std::weak_ptr<__ZLVLocationDataSupplier>(), std::weak_ptr<__ZLVSensorDataSupplier>(), sites,
        std::make_shared<ArBenchConfigurationManager>(), nullptr, nullptr, nullptr);
    std::shared_ptr<CountingARCoordinator> coordinator;
    manager->setArCoordinatorFactory(
        [&](int32_t, __ZLVConfiguration::Section section, __ZLVARCoordinator::BspTrees trees) {
            coordinator = std::make_shared<CountingARCoordinator>(std::move(section), std::move(trees));
            return coordinator;
        });
    const auto controller = std::make_shared<__ZLVARController>(nullptr, manager, nullptr);
    controller->addListener(manager, manager->getQueue());

    // One outdoor fix on the building, then the AR session starts.
    manager->getQueue()->dispatchSync([&] {
        manager->onLocationDataSupplierReceivedGpsLocation(
            __ZLVGpsLocation(__ZLVTime::now(), 46.05, 14.5, 5.0));
    });
    controller->advertiseARControllerState(__ZLVARControllerState::Started);
    manager->getQueue()->dispatchSync([] {});
    if (!coordinator) {
        state.SkipWithError("the position manager made no AR coordinator");
        return;
    }

    const std::vector<ArPoseBenchPose> poses = arBenchPoses();
    size_t index = 0;
    for (auto _ : state) {
        const ArPoseBenchPose& pose = poses[index++ % poses.size()];
        controller->advertiseARCameraTransform(pose.transform, pose.timestamp, __ZLVARTrackingState::Normal,
                                               __ZLVARTrackingStateReason::None);
        if (index % kArBenchPosesPerSecond == 0) {
            manager->getQueue()->dispatchSync([] {});
        }
    }
    manager->getQueue()->dispatchSync([] {});
    if (coordinator->fed.load() != index) {
        state.SkipWithError("not every pose reached the coordinator");
    }
    state.SetItemsProcessed(state.iterations());
    controller->stopQueue();
    manager->stopQueue();
}

void BM_ArPoseReferenceMutexGuardedAppend(benchmark::State& state) {
    const std::vector<ArPoseBenchPose> poses = arBenchPoses();
    std::mutex mutex;
    std::vector<double> fed;
    size_t index = 0;
    for (auto _ : state) {
        const ArPoseBenchPose& pose = poses[index++ % poses.size()];
        std::lock_guard lock(mutex);
        if (fed.size() >= 4 * kArBenchPosesPerSecond) {
            fed.clear(); // a consumer takes a second's worth at a time
        }
        fed.push_back(pose.transform.getFloorX());
        fed.push_back(pose.transform.getFloorY());
        fed.push_back(pose.transform.getPitchCompensatedYaw());
        fed.push_back(pose.timestamp);
    }
    benchmark::DoNotOptimize(fed.data());
    state.SetItemsProcessed(state.iterations());
}

// Shop blocks of 16 m x 16 m with 6 m corridors between them, 8 x 8 of them around the origin.
std::shared_ptr<__ZLVBspTree> arBenchShopBlocks() {
    __ZLVMultiPolygon blocks;
    for (int i = -4; i < 4; ++i) {
        for (int j = -4; j < 4; ++j) {
            const double x = i * 22.0 + 3.0;
            const double y = j * 22.0 + 3.0;
            blocks.push_back(__ZLVPolygon({{x, y}, {x + 16.0, y}, {x + 16.0, y + 16.0}, {x, y + 16.0}}));
        }
    }
    return std::make_shared<__ZLVBspTree>(blocks, AsGiven);
}

// The walker's camera point and the calculated location `cycle` half-seconds into a walk along the
// corridor y = 0, the location 2 m off to one side.
struct ArCycleInput {
    double cameraX, cameraY, locationX, locationY;
};
ArCycleInput arCycleInput(size_t cycle) {
    const double walked = 0.65 * static_cast<double>(cycle % 200);
    return {walked, 0.0, walked - 80.0 + 1.5, 2.0};
}

void BM_ArCoordinatorCycle(benchmark::State& state) {
    __ZLVLogger::setMinimumLevel(__ZLVLogger::kWarning);
    const auto section = std::make_shared<__ZLVConfiguration>(true)->getAugmentingRealityConfiguration();
    __ZLVARParticleFilter filter(section, {{0, arBenchShopBlocks()}}, __ZLVRandom(7), -80.0, 0.0, 0.0);
    size_t cycle = 0;
    for (auto _ : state) {
        const ArCycleInput input = arCycleInput(++cycle);
        filter.applyMotion(input.cameraX, input.cameraY, 0.5);
        filter.applyMeasurement(0, input.locationX, input.locationY);
        benchmark::DoNotOptimize(filter.getAverageParticle());
    }
    state.counters["particles"] = static_cast<double>(filter.getParticles().size());
}

struct ArPlainParticle {
    double tx, ty, rotation, scale, px, py, previousX, previousY, weight;
};

void BM_ArCoordinatorCycleReferencePlainArray(benchmark::State& state) {
    constexpr size_t kCount = 3000;
    const auto walls = arBenchShopBlocks();
    __ZLVRandom random(7);
    std::vector<ArPlainParticle> particles(kCount);
    for (auto& p : particles) {
        p = {-80.0 + random.normal() * 5.0,
             random.normal() * 5.0,
             random.normal() * 0.785,
             1.0,
             0,
             0,
             0,
             0,
             1.0};
    }
    std::vector<ArPlainParticle> resampled(kCount);
    std::vector<double> sums(kCount);
    size_t cycle = 0;
    for (auto _ : state) {
        const ArCycleInput input = arCycleInput(++cycle);
        const double sigma = 12.5;
        double total = 0.0;
        for (auto& p : particles) {
            p.tx += random.normal() * 0.5 * 0.5;
            p.ty += random.normal() * 0.5 * 0.5;
            p.rotation = ZLV::normalizeAngle(p.rotation + random.normal() * 0.5 * 0.005);
            p.scale += random.normal() * 0.5 * 0.0025;
            const double c = std::cos(p.rotation) * p.scale;
            const double s = std::sin(p.rotation) * p.scale;
            p.previousX = p.px;
            p.previousY = p.py;
            p.px = c * input.cameraX - s * input.cameraY + p.tx;
            p.py = s * input.cameraX + c * input.cameraY + p.ty;
            const double d = std::hypot(p.px - input.locationX, p.py - input.locationY);
            p.weight = std::exp(-0.5 * (d / sigma) * (d / sigma)) / (2.5066282746310002 * sigma);
            if (walls->intersects(__ZLVLine({p.previousX, p.previousY}, {p.px, p.py}))) {
                p.weight *= 0.4;
            }
            total += p.weight;
        }
        double running = 0.0;
        for (size_t i = 0; i < kCount; ++i) {
            running += particles[i].weight / total;
            sums[i] = running;
        }
        for (auto& pick : resampled) {
            const auto found = std::upper_bound(sums.begin(), sums.end(), random.uniform());
            pick = particles[std::min<size_t>(static_cast<size_t>(found - sums.begin()), kCount - 1)];
        }
        particles.swap(resampled);
        double w = 0.0, tx = 0.0, ty = 0.0, c = 0.0, s = 0.0;
        for (const auto& p : particles) {
            w += p.weight;
            tx += p.weight * p.tx;
            ty += p.weight * p.ty;
            c += p.weight * std::cos(p.rotation);
            s += p.weight * std::sin(p.rotation);
        }
        benchmark::DoNotOptimize(tx / w + ty / w + std::atan2(s, c));
    }
    state.counters["particles"] = static_cast<double>(particles.size());
}

} // namespace

BENCHMARK(BM_ArCoordinatorCycle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArCoordinatorCycleReferencePlainArray)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArPoseThroughControllerIntoCoordinator)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ArPoseReferenceMutexGuardedAppend)->Unit(benchmark::kMicrosecond);

// A route walk of the sample mall played into the running library through the plain program layer
// (ProgramClock, SampleWalk): on the virtual clock, the walk's ranging, motion and altimeter take the
// platform's road to the position facade, whose positions follow the walker across two levels, and the
// walk plays in a fraction of its own time. The entry object is one per process: this program of its
// own starts it once.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "api/ZLVDataManagerDelegate.h"
#include "api/ZLVParams.h"
#include "api/ZLVPositionManagerDelegate.h"
#include "api/Zelvor.h"
#include "api/input/ZLVSensorDataSupplier.h"
#include "api/managers/ZLVDataManager.h"
#include "api/managers/ZLVPositionManager.h"
#include "api/model/ZLVCalculatedLocation.h"
#include "api/model/ZLVSite.h"
#include "engine/core/ZLVUnset.h"
#include "engine/core/__ZLVConversionHelper.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/model/__ZLVCalculatedLocation.h"
#include "engine/model/__ZLVGeoPoint.h"
#include "engine/model/__ZLVPoint.h"
#include "platform/network/ZLVReachability.h"
#include "support/TempFolder.h"
#include "support/TestWatchdog.h"
#include "tools/dev-backend/DevelopmentBackend.h"
#include "tools/walk-simulator/ProgramClock.h"
#include "tools/walk-simulator/RouteWalks.h"
#include "tools/walk-simulator/SampleWalk.h"
#include "tools/walk-simulator/WalkSimulator.h"

namespace {

const std::string kSampleWalkMall = std::string(ZELVOR_SOURCE_DIR) + "/resources/sample-site";
constexpr const char* kSampleWalkClient = "zelvor-sample-walk-test";
constexpr const char* kSampleWalkSecret = "sample-walk-test-secret";

// One published indoor position: wall time (s since the epoch), point and level.
struct SampleWalkFix {
    double wallSeconds;
    double latitude;
    double longitude;
    int32_t level;
};

class SampleWalkPositions final : public ZLVPositionManagerDelegate {
public:
    void
    onPositionManagerCalculatedLocation(const std::shared_ptr<ZLVCalculatedLocation>& location) override {
        const auto engine = location->cppCalculatedLocation();
        if (!engine || engine->getType() != __ZLVCalculatedLocationType::Indoor) {
            return;
        }
        std::lock_guard lock(_mutex);
        _fixes.push_back(
            {location->timestamp(), engine->getLat(), engine->getLon(), engine->getLevelIndex()});
    }
    std::vector<SampleWalkFix> fixes() const {
        std::lock_guard lock(_mutex);
        return _fixes;
    }

private:
    mutable std::mutex _mutex;
    std::vector<SampleWalkFix> _fixes;
};

// Which content loads finished their online phase: the global content as ZLV::kUnset.
class SampleWalkContent final : public ZLVDataManagerDelegate {
public:
    void onDataManagerCompleteAllForSite(const std::shared_ptr<ZLVSite>& site, bool, bool dataFromOnline,
                                         const ZLVDataTypes::ErrorMap&) override {
        if (!dataFromOnline) {
            return;
        }
        std::lock_guard lock(_mutex);
        _online.insert(site ? site->internalIdentifier() : ZLV::kUnset);
        _changed.notify_all();
    }
    bool waitForOnline(int32_t site) {
        std::unique_lock lock(_mutex);
        return _changed.wait_for(lock, std::chrono::seconds(120), [&] { return _online.contains(site); });
    }

private:
    std::mutex _mutex;
    std::condition_variable _changed;
    std::set<int32_t> _online;
};

// Metres between two points of the mall.
double sampleWalkDistance(double latitudeA, double longitudeA, double latitudeB, double longitudeB) {
    const __ZLVGeoPoint a(latitudeA, longitudeA);
    return __ZLVConversionHelper::toInternalCoordinates(__ZLVGeoPoint(latitudeB, longitudeB), a)
        .distanceTo(__ZLVPoint(0.0, 0.0));
}

// The library's own route between two places, as the path facade gives it: its nodes' points and
// levels, a lift's nodes marked.
std::vector<walk_simulator::MallPoint> sampleWalkRoute(const std::string& from, const std::string& to) {
    const walk_simulator::Mall mall(kSampleWalkMall + "/content");
    walk_simulator::RouteWalks walks(mall, kSampleWalkMall + "/content");
    const auto found = walks.walk(1, from, to);
    std::vector<walk_simulator::MallPoint> route;
    if (!found.found) {
        ADD_FAILURE() << found.reason;
        return route;
    }
    for (const auto& node : found.route->getNodes()) {
        const auto location = node.getPosition().toLocation(walks.routing().centre);
        const std::string& type = node.getTypeCode();
        route.push_back(
            {location.getLat(), location.getLon(), location.getLevelIndex(),
             type.find("lift") != std::string::npos || type.find("elevator") != std::string::npos});
    }
    return route;
}

class SampleWalkTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        __ZLVLogger::setMinimumLevel(__ZLVLogger::kWarning);
        // The program's time first: the library's threads keep it from the start.
        clock = std::make_unique<walk_simulator::ProgramClock>(walk_simulator::ProgramClock::Pace::Virtual);
        folder = std::make_unique<TempFolder>();
        DevelopmentBackend::Options served;
        served.contentFolder = kSampleWalkMall + "/content";
        served.clientId = kSampleWalkClient;
        served.clientSecret = kSampleWalkSecret;
        backend = std::make_unique<DevelopmentBackend>(served);
        std::string error;
        ASSERT_TRUE(backend->start(error)) << error;
        ZLVReachability::setStatus(ZLVReachability::reachableViaWiFi);

        auto params = std::make_shared<ZLVParams>();
        params->setEnvironment(4);
        params->setInternalFilesPath(folder->file("files"));
        params->setResourcesFolder(kSampleWalkMall);
        params->setBaseUrl(backend->baseUrl());
        params->setClientIdentifier(kSampleWalkClient);
        params->setClientSecret(kSampleWalkSecret);
        params->setProxyUrl(std::nullopt);
        struct Running {
            std::mutex mutex;
            std::condition_variable changed;
            bool running = false;
        };
        const auto running = std::make_shared<Running>();
        const auto zelvor = Zelvor::shared();
        zelvor->startWithParams(params, [running](ZelvorState state) {
            std::lock_guard lock(running->mutex);
            running->running = running->running || state == ZelvorStateRunning;
            running->changed.notify_all();
        });
        {
            std::unique_lock lock(running->mutex);
            ASSERT_TRUE(
                running->changed.wait_for(lock, std::chrono::seconds(120), [&] { return running->running; }));
        }
        // The global content, then the mall's.
        const auto data = zelvor->dataManager();
        ASSERT_TRUE(data);
        const auto content = std::make_shared<SampleWalkContent>();
        data->addListener(content);
        data->loadDataForSite(ZLV::kUnset, false);
        ASSERT_TRUE(content->waitForOnline(ZLV::kUnset));
        data->loadDataForSite(1, false);
        ASSERT_TRUE(content->waitForOnline(1));
        data->removeListener(content);
        ASSERT_TRUE(data->isContentReadyForSite(1));
    }

    static void TearDownTestSuite() {
        const auto zelvor = Zelvor::shared();
        zelvor->stop();
        // After Off the engine stops motion input through its global queue; stopping twice is harmless.
        zelvor->sensorDataSupplier()->stop();
        backend.reset();
        clock.reset();
    }

    static inline std::unique_ptr<walk_simulator::ProgramClock> clock;
    static inline std::unique_ptr<TempFolder> folder;
    static inline std::unique_ptr<DevelopmentBackend> backend;
};

// Up the stairs from level 1 to level 2: about two minutes of walking.
TEST_F(SampleWalkTest, ARouteWalkOnTheVirtualClockReachesThePositionFacadeOnTheWalkedLevels) {
    TestWatchdog watchdog{std::chrono::seconds(600)};
    const auto route = sampleWalkRoute("hellokitty", "GXG");
    ASSERT_GE(route.size(), 2u);
    ASSERT_EQ(route.front().level, 1);
    ASSERT_EQ(route.back().level, 2);

    std::string reason;
    const auto walk =
        walk_simulator::SampleWalk::alongRoute(*clock, route, 4, kSampleWalkMall + "/content", reason);
    ASSERT_TRUE(walk) << reason;
    EXPECT_EQ(walk->levelChanges(), 1u);
    ASSERT_GE(walk->durationSeconds(), 60.0);

    // The true point follows the route, from its first point on level 1 to its last on level 2.
    const auto first = walk->truePointAt(0.0);
    EXPECT_LT(
        sampleWalkDistance(first.latitude, first.longitude, route.front().latitude, route.front().longitude),
        0.01);
    EXPECT_EQ(first.level, 1);
    std::vector<int32_t> trueLevels{first.level};
    double truePath = 0.0;
    walk_simulator::MallPoint previous = first;
    for (double t = 0.5; t <= walk->durationSeconds(); t += 0.5) {
        const auto point = walk->truePointAt(t);
        if (point.level != trueLevels.back()) {
            trueLevels.push_back(point.level);
        }
        truePath +=
            sampleWalkDistance(previous.latitude, previous.longitude, point.latitude, point.longitude);
        previous = point;
    }
    EXPECT_EQ(trueLevels, (std::vector<int32_t>{1, 2}));
    EXPECT_NEAR(truePath, walk->lengthMetres(), 0.02 * walk->lengthMetres());
    // The planar point is the same walk in metres, and it climbs one storey with the stairs.
    auto planar = walk->planarPointAt(0.0);
    EXPECT_EQ(planar.height, 0.0);
    double planarPath = 0.0;
    for (double t = 0.5; t <= walk->durationSeconds(); t += 0.5) {
        const auto point = walk->planarPointAt(t);
        planarPath += std::hypot(point.x - planar.x, point.y - planar.y);
        EXPECT_GE(point.height, planar.height) << "up the stairs only, at " << t << " s";
        planar = point;
    }
    EXPECT_NEAR(planarPath, truePath, 0.01 * truePath);
    EXPECT_NEAR(walk->planarPointAt(walk->durationSeconds()).height, walk_simulator::kLevelHeight, 1e-9);
    EXPECT_EQ(walk->elapsedSeconds(), 0.0);

    const auto positions = std::make_shared<SampleWalkPositions>();
    const auto facade = Zelvor::shared()->positionManager();
    ASSERT_TRUE(facade);
    facade->addListener(positions);
    const auto began = std::chrono::steady_clock::now();
    ASSERT_TRUE(walk->start());
    ASSERT_TRUE(walk->waitUntilFinished(std::chrono::seconds(480)));
    const double realSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    const auto last = walk->truePoint();
    walk->stop();
    facade->removeListener(positions);

    // The virtual clock: well under the walk's own time.
    EXPECT_LT(realSeconds, walk->durationSeconds() / 2) << "missed moves " << clock->missedMoves();
    EXPECT_DOUBLE_EQ(walk->elapsedSeconds(), walk->durationSeconds());
    EXPECT_LT(
        sampleWalkDistance(last.latitude, last.longitude, route.back().latitude, route.back().longitude),
        0.01);

    // Positions during the walk, on the levels walked, close to the true point at their own moment, and
    // on level 2 while the walker is up there.
    std::vector<double> errors;
    size_t onWalkedLevel = 0;
    size_t upstairs = 0;
    for (const auto& fix : positions->fixes()) {
        const double t = walk->secondsAt(fix.wallSeconds);
        if (t < 0.0 || t > walk->durationSeconds()) {
            continue;
        }
        const auto truth = walk->truePointAt(t);
        errors.push_back(sampleWalkDistance(fix.latitude, fix.longitude, truth.latitude, truth.longitude));
        onWalkedLevel += fix.level == truth.level ? 1 : 0;
        upstairs += fix.level == 2 ? 1 : 0;
    }
    ASSERT_GE(errors.size(), static_cast<size_t>(walk->durationSeconds() / 2));
    EXPECT_GE(static_cast<double>(onWalkedLevel), 0.8 * static_cast<double>(errors.size()));
    EXPECT_GT(upstairs, 5u);
    std::sort(errors.begin(), errors.end());
    EXPECT_LT(errors[errors.size() / 2], 8.0) << "median distance from the true point (m)";
}

} // namespace

#include "engine/routing/__ZLVPathManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "InternalGraphFixtures.h"
#include "engine/core/ZLVUnset.h"
#include "engine/core/__ZLVAdvertiser.h"
#include "engine/model/__ZLVBuilding.h"
#include "engine/model/__ZLVCalculatedLocation.h"
#include "engine/model/__ZLVGeoPolygon.h"
#include "engine/model/__ZLVSite.h"
#include "engine/positioning/__ZLVPositionManagerListener.h"
#include "engine/routing/__ZLVPath.h"
#include "engine/routing/__ZLVPathSession.h"
#include "engine/routing/__ZLVPathfinder.h"
#include "support/FakeSiteBuildingManager.h"
#include "support/LogCapture.h"
#include "support/ManualClock.h"

namespace {

using namespace InternalGraphFixtures;

// Stands in for the position manager: publishes calculated locations to its listeners, each on the
// queue it registered with, as the position manager does.
class StandInPositionPublisher : public __ZLVAdvertiser<__ZLVPositionManagerListener> {
public:
    void publish(const __ZLVCalculatedLocation& location) {
        advertiseToAllListeners([location](__ZLVPositionManagerListener* listener) {
            listener->onPositionManagerCalculatedLocation(location);
        });
    }
};

// A corridor of building kBuilding, level 0, from (-60,0) to (60,0), no obstacles; the site's centre is the
// centre of the building's outline.
std::shared_ptr<__ZLVInternalSiteGraph> pathManagerCorridor() {
    std::vector<std::shared_ptr<__ZLVInternalGraphNode>> nodes;
    for (int i = 0; i <= 6; ++i) {
        nodes.push_back(node(i + 1, -60 + 20 * i, 0));
        if (i > 0) {
            link(nodes[i - 1], nodes[i]);
        }
    }
    return graph(nodes);
}

// The path manager with the corridor's pathfinder standing in for one built from content, and approximate
// distances the test chooses (by destination x in metres) where it gives them.
class CorridorPathManager : public __ZLVPathManager {
public:
    explicit CorridorPathManager(std::shared_ptr<FakeSiteBuildingManager> sites)
        : __ZLVPathManager(nullptr, sites, nullptr, nullptr, {}), _sites(std::move(sites)) {}

    std::map<long, double> approximateByX; // destination x (rounded metres) -> distance
    __ZLVGeoPoint centre;
    int pathfindersCreated = 0;

    double getApproximateDistance(const __ZLVLocation& first, const __ZLVLocation& second) const override {
        const auto found =
            approximateByX.find(std::lround(__ZLVInternalPosition::fromLocation(second, centre).getX()));
        return found != approximateByX.end() ? found->second
                                             : __ZLVPathManager::getApproximateDistance(first, second);
    }

protected:
    std::shared_ptr<__ZLVPathfinder> createPathfinder(int32_t siteId) override {
        if (siteId != kSite) {
            return nullptr;
        }
        ++pathfindersCreated;
        return std::make_shared<__ZLVPathfinder>(
            pathManagerCorridor(), __ZLVPathfinder::ObstaclePolygons(),
            __ZLVPathfinderHelper::Configurations{{kBuilding, std::make_shared<__ZLVConfiguration>(false)}},
            __ZLVPathfindingMode::All, _sites);
    }

private:
    std::shared_ptr<FakeSiteBuildingManager> _sites;
};

// Counts a session's notifications and waits (at most a few seconds, failing) for the ones expected.
class SessionWatcher : public __ZLVPathSessionListener {
public:
    void onPathSessionCalculatedPath(std::shared_ptr<__ZLVPathSession>, std::shared_ptr<__ZLVPath>) override {
        std::lock_guard lock(_mutex);
        ++_paths;
        _changed.notify_all();
    }
    void onPathSessionUpdatedState(std::shared_ptr<__ZLVPathSession>, __ZLVPathSessionState state) override {
        std::lock_guard lock(_mutex);
        _states.push_back(static_cast<int>(state));
        _changed.notify_all();
    }
    bool awaitPaths(int count) {
        std::unique_lock lock(_mutex);
        const bool reached =
            _changed.wait_for(lock, std::chrono::seconds(5), [&] { return _paths >= count; });
        EXPECT_TRUE(reached) << "only " << _paths << " of " << count << " paths arrived";
        return reached;
    }
    bool awaitState(int state) {
        std::unique_lock lock(_mutex);
        const bool reached = _changed.wait_for(lock, std::chrono::seconds(5),
                                               [&] { return !_states.empty() && _states.back() == state; });
        EXPECT_TRUE(reached) << "state " << state << " never arrived";
        return reached;
    }

private:
    std::mutex _mutex;
    std::condition_variable _changed;
    int _paths = 0;
    std::vector<int> _states;
};

class StartedListener : public __ZLVPathManagerListener {
public:
    void onPathManagerStartedPathSession(std::shared_ptr<__ZLVPathSession> session) override {
        std::lock_guard lock(mutex);
        started.push_back(session);
    }
    std::mutex mutex;
    std::vector<std::shared_ptr<__ZLVPathSession>> started;
};

struct PathManagerFixture {
    std::shared_ptr<FakeSiteBuildingManager> sites = std::make_shared<FakeSiteBuildingManager>();
    std::shared_ptr<CorridorPathManager> manager;
    std::shared_ptr<StandInPositionPublisher> positions = std::make_shared<StandInPositionPublisher>();
    __ZLVGeoPoint centre;

    PathManagerFixture() {
        const auto site = sites->addSite(kSite, {kBuilding});
        site->getBuildings().front()->setGeometry(__ZLVGeoPolygon(
            {{52.0, 13.0}, {52.0, 13.003}, {52.0018, 13.003}, {52.0018, 13.0}, {52.0, 13.0}}));
        site->calculateBoundingBox();
        centre = site->getCenter();
        manager = std::make_shared<CorridorPathManager>(sites);
        manager->centre = centre;
        positions->addListener(manager, manager->getQueue());
    }
    ~PathManagerFixture() { manager->stop(); }

    std::shared_ptr<__ZLVLocation> at(double x, double y = 0, int32_t site = kSite) const {
        auto location = std::make_shared<__ZLVLocation>(
            __ZLVInternalPosition(x, y, 0, kSite, kBuilding).toLocation(centre));
        location->setSiteId(site);
        return location;
    }
    // Publishes the user's place and waits until the manager has taken it.
    void publish(double x) {
        positions->publish(__ZLVCalculatedLocation(
            *at(x), __ZLVCalculatedLocationType::Indoor, __ZLVCalculatedLocationState::Active,
            __ZLVCalculatedLocation::Accuracy(2.0), __ZLVCalculatedLocation::Heading(ZLV::kUnsetReal),
            __ZLVCalculatedLocation::HeadingAccuracy(ZLV::kUnsetReal), __ZLVHeadingAccuracyClass::Low));
        manager->getQueue()->dispatchSync([] {});
    }
    static double destinationX(const std::shared_ptr<__ZLVPath>& path, const __ZLVGeoPoint& centre) {
        return __ZLVInternalPosition::fromLocation(path->getDestination()->getLocation(), centre).getX();
    }
};

TEST(PathManagerTest, RefusesUntilStartedAndWithoutASource) {
    ManualClock clock;
    PathManagerFixture f;
    LogCapture log;
    EXPECT_FALSE(f.manager->calculatePath(f.at(0), {f.at(40)}));
    EXPECT_TRUE(log.contains("PathManager is not started, won't calculate path"));
    EXPECT_FALSE(f.manager->startPathSession({f.at(40)}));
    EXPECT_TRUE(log.contains("PathManager is not started, won't start path session"));

    f.manager->start();
    f.manager->start();
    EXPECT_TRUE(log.contains("PathManager already started, won't start again"));
    EXPECT_FALSE(f.manager->calculatePath({f.at(40)}));
    EXPECT_TRUE(log.contains("Pathfinding source location is not valid, cannot calculate path"));
    EXPECT_FALSE(f.manager->calculatePath(f.at(0), {}));
    EXPECT_TRUE(log.contains("Destinations is empty, returning null location"));
    EXPECT_FALSE(f.manager->calculatePath(f.at(0), {f.at(40, 0, kSite + 1)}));
    EXPECT_TRUE(log.contains("Multi-site pathfinding is not supported"));
}

TEST(PathManagerTest, APublishedLocationConfiguresTheManagerOncePerBuilding) {
    ManualClock clock;
    PathManagerFixture f;
    f.manager->start();
    f.publish(-40);
    EXPECT_EQ(f.manager->pathfindersCreated, 1); // built ahead of the first route
    f.publish(-30);
    EXPECT_EQ(f.manager->pathfindersCreated, 1);
    const auto path = f.manager->calculatePath({f.at(40)});
    ASSERT_TRUE(path);
    EXPECT_NEAR(path->getWalkingDistance(), 70.0, 1e-6);
    EXPECT_EQ(f.manager->pathfindersCreated, 1);
}

TEST(PathManagerTest, TheNearestDestinationIsTheFastestOfTheNearestFewByApproximateDistance) {
    ManualClock clock;
    PathManagerFixture f;
    f.manager->start();
    // From x = -60 the routes to x = -50, -40, -30, -20, -10 grow with x; the approximate distances rank
    // -10, -20 and -40 first, so -50 (the fastest of all) is never searched and -40 wins.
    f.manager->approximateByX = {{-10, 1.0}, {-20, 2.0}, {-40, 3.0}, {-50, 4.0}, {-30, 5.0}};
    const std::vector<std::shared_ptr<__ZLVLocationAware>> five{f.at(-50), f.at(-40), f.at(-30), f.at(-20),
                                                                f.at(-10)};
    const auto path = f.manager->calculatePath(f.at(-60), five);
    ASSERT_TRUE(path);
    EXPECT_NEAR(PathManagerFixture::destinationX(path, f.centre), -40.0, 1e-6);

    // A destination of another site among several is left out instead of failing the request.
    const auto mixed = f.manager->calculatePath(f.at(-60), {f.at(-50, 0, kSite + 1), f.at(-20)});
    ASSERT_TRUE(mixed);
    EXPECT_NEAR(PathManagerFixture::destinationX(mixed, f.centre), -20.0, 1e-6);
}

TEST(PathManagerTest, ASessionIsTickedByTheTimerAndAbortedByStop) {
    ManualClock clock;
    PathManagerFixture f;
    const auto started = std::make_shared<StartedListener>();
    f.manager->addListener(started, nullptr);
    f.manager->start();
    f.publish(-60);
    EXPECT_TRUE(f.manager->getQueue()->isTimerPaused());

    const auto session = f.manager->startPathSession({f.at(40)});
    ASSERT_TRUE(session);
    EXPECT_EQ(session->getState(), __ZLVPathSessionState::Active);
    EXPECT_FALSE(f.manager->getQueue()->isTimerPaused());
    const auto watcher = std::make_shared<SessionWatcher>();
    session->addListener(watcher, nullptr); // replays state 1 and the path
    ASSERT_TRUE(watcher->awaitPaths(1));

    // Each tick re-plans from the latest published place.
    f.publish(-50);
    clock.advanceMilliseconds(250);
    ASSERT_TRUE(watcher->awaitPaths(2));
    EXPECT_NEAR(session->getCurrentPath()->getWalkingDistance(), 90.0, 1e-6);

    f.manager->stop();
    ASSERT_TRUE(watcher->awaitState(4));
    EXPECT_EQ(session->getState(), __ZLVPathSessionState::Aborted);
    EXPECT_TRUE(f.manager->getQueue()->isTimerPaused());
    std::lock_guard lock(started->mutex);
    ASSERT_EQ(started->started.size(), 1u);
    EXPECT_EQ(started->started.front(), session);
}

TEST(PathManagerTest, AFailedRestartLeavesNoSessionAndThePausedTimer) {
    ManualClock clock;
    PathManagerFixture f;
    f.manager->start();
    f.publish(-60);
    const auto first = f.manager->startPathSession({f.at(40)});
    ASSERT_TRUE(first);
    EXPECT_FALSE(f.manager->startPathSession({f.at(40, 0, kSite + 1)}));
    EXPECT_EQ(first->getState(), __ZLVPathSessionState::Aborted);
    EXPECT_TRUE(f.manager->getQueue()->isTimerPaused());
}

TEST(PathManagerTest, AFinalStateOfAFormerSessionLeavesTheCurrentOneAlone) {
    ManualClock clock;
    PathManagerFixture f;
    f.manager->start();
    f.publish(-60);
    const auto former = f.manager->startPathSession({f.at(40)});
    const auto current = f.manager->startPathSession({f.at(20)});
    ASSERT_TRUE(former);
    ASSERT_TRUE(current);
    f.manager->getQueue()->dispatchSync(
        [&] { f.manager->onPathSessionUpdatedState(former, __ZLVPathSessionState::Aborted); });
    EXPECT_FALSE(f.manager->getQueue()->isTimerPaused());
    const auto watcher = std::make_shared<SessionWatcher>();
    current->addListener(watcher, nullptr);
    ASSERT_TRUE(watcher->awaitPaths(1));
    clock.advanceMilliseconds(250); // still ticked
    ASSERT_TRUE(watcher->awaitPaths(2));
}

TEST(PathManagerTest, ContentChangesUpdateOnlyCachedPathfinders) {
    ManualClock clock;
    PathManagerFixture f;
    f.manager->start();
    const auto site = f.sites->getSite(kSite);
    f.manager->getQueue()->dispatchSync([&] {
        f.manager->onGraphManagerChangedGraphForSite(site);
        f.manager->onObstacleManagerChangedObstaclesForSite(site);
    });
    EXPECT_EQ(f.manager->pathfindersCreated, 0);
}

} // namespace

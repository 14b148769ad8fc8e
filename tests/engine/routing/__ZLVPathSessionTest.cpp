#include "engine/routing/__ZLVPathSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "InternalGraphFixtures.h"
#include "engine/core/ZLVUnset.h"
#include "engine/core/__ZLVSerialDispatchQueue.h"
#include "engine/model/__ZLVBuilding.h"
#include "engine/model/__ZLVCalculatedLocation.h"
#include "engine/model/__ZLVFeature.h"
#include "engine/model/__ZLVGeoPolygon.h"
#include "engine/model/__ZLVSite.h"
#include "engine/routing/__ZLVInternalGraphHelper.h"
#include "engine/routing/__ZLVInternalPath.h"
#include "engine/routing/__ZLVPath.h"
#include "engine/routing/__ZLVPathfinder.h"
#include "engine/routing/__ZLVPathfinderHelper.h"
#include "support/FakeSiteBuildingManager.h"
#include "support/ManualClock.h"
#include "tools/walk-simulator/SampleMall.h"

namespace {

using namespace InternalGraphFixtures;
using State = __ZLVPathSessionState;

// Every notification as a line: "state 1", "live 0 <message>", "path".
class SessionRecorder : public __ZLVPathSessionListener {
public:
    void onPathSessionCalculatedPath(std::shared_ptr<__ZLVPathSession>,
                                     std::shared_ptr<__ZLVPath> path) override {
        std::lock_guard lock(_mutex);
        _events.push_back(path ? "path" : "path (none)");
    }
    void onPathSessionCalculatedLiveDirection(std::shared_ptr<__ZLVPathSession>,
                                              const __ZLVLiveDirection& live) override {
        std::lock_guard lock(_mutex);
        _events.push_back("live " + std::to_string(live.getType()));
        _lives.push_back(live);
    }
    void onPathSessionUpdatedState(std::shared_ptr<__ZLVPathSession>, __ZLVPathSessionState state) override {
        std::lock_guard lock(_mutex);
        _events.push_back("state " + std::to_string(static_cast<int>(state)));
    }
    // The events since the last call.
    std::vector<std::string> take() {
        std::lock_guard lock(_mutex);
        return std::exchange(_events, {});
    }
    std::vector<__ZLVLiveDirection> lives() {
        std::lock_guard lock(_mutex);
        return _lives;
    }

private:
    std::mutex _mutex;
    std::vector<std::string> _events;
    std::vector<__ZLVLiveDirection> _lives;
};

using Events = std::vector<std::string>;

// A corridor of building kBuilding, level 0, from (-40,0) to (40,0), with a branch north from (0,0) to
// (0,30); no obstacles. The site's centre is the centre of the building's 200 m square.
struct Corridor {
    std::shared_ptr<FakeSiteBuildingManager> sites = std::make_shared<FakeSiteBuildingManager>();
    __ZLVGeoPoint centre;
    std::shared_ptr<__ZLVPathfinder> pathfinder;
    __ZLVPathfinderHelper::Configurations configurations{
        {kBuilding, std::make_shared<__ZLVConfiguration>(false)}};
    std::shared_ptr<__ZLVSerialDispatchQueue> queue =
        std::make_shared<__ZLVSerialDispatchQueue>("SessionTestQueue");

    Corridor() {
        const auto site = sites->addSite(kSite, {kBuilding});
        site->getBuildings().front()->setGeometry(__ZLVGeoPolygon(
            {{52.0, 13.0}, {52.0, 13.003}, {52.0018, 13.003}, {52.0018, 13.0}, {52.0, 13.0}}));
        site->calculateBoundingBox();
        centre = site->getCenter();
        const auto a = node(1, -40, 0);
        const auto b = node(2, -20, 0);
        const auto c = node(3, 0, 0);
        const auto d = node(4, 20, 0);
        const auto e = node(5, 40, 0);
        const auto f = node(6, 0, 30);
        link(a, b);
        link(b, c);
        link(c, d);
        link(d, e);
        link(c, f);
        pathfinder =
            std::make_shared<__ZLVPathfinder>(graph({a, b, c, d, e, f}), __ZLVPathfinder::ObstaclePolygons(),
                                              configurations, __ZLVPathfindingMode::All, sites);
    }

    std::shared_ptr<__ZLVLocation> at(double x, double y, int32_t level = 0) const {
        return std::make_shared<__ZLVLocation>(
            __ZLVInternalPosition(x, y, level, kSite, kBuilding).toLocation(centre));
    }
    // A user's place heading along (dx, dy).
    std::shared_ptr<__ZLVCalculatedLocation> user(double x, double y, double dx, double dy) const {
        const double compass = M_PI / 2 - std::atan2(dy, dx);
        return std::make_shared<__ZLVCalculatedLocation>(
            *at(x, y), __ZLVCalculatedLocationType::Indoor, __ZLVCalculatedLocationState::Active,
            __ZLVCalculatedLocation::Accuracy(2.0),
            __ZLVCalculatedLocation::Heading(std::remainder(compass, 2 * M_PI)),
            __ZLVCalculatedLocation::HeadingAccuracy(0.1), __ZLVHeadingAccuracyClass::High);
    }
    // A session whose initial route was found from `source` to `destination`, as the path manager makes it.
    std::shared_ptr<__ZLVPathSession> session(const std::shared_ptr<__ZLVLocationAware>& source,
                                              const std::shared_ptr<__ZLVLocationAware>& destination) const {
        const auto internal =
            pathfinder->findPath(__ZLVInternalPosition::fromLocation(source->getLocation(), centre),
                                 __ZLVInternalPosition::fromLocation(destination->getLocation(), centre),
                                 ZLV::kUnsetReal, __ZLVTime::now());
        EXPECT_TRUE(internal);
        auto path = internal ? __ZLVInternalGraphHelper::toPath(internal, source, destination, centre, sites)
                             : std::make_shared<__ZLVPath>(nullptr);
        if (!internal) {
            path->setSource(source);
            path->setDestination(destination);
        }
        return std::make_shared<__ZLVPathSession>(pathfinder, path, configurations, sites);
    }
    std::shared_ptr<SessionRecorder> listen(const std::shared_ptr<__ZLVPathSession>& session) const {
        auto recorder = std::make_shared<SessionRecorder>();
        session->addListener(recorder, queue);
        flush();
        return recorder;
    }
    // Every notification posted so far has run.
    void flush() const {
        queue->dispatchSync([] {});
    }
};

TEST(PathSessionTest, StepsNotifyInOrderAndLateListenersReplay) {
    ManualClock clock;
    Corridor corridor;
    const auto session = corridor.session(corridor.user(-30, 0, 1, 0), corridor.at(30, 0));
    EXPECT_EQ(session->getState(), State::New);
    const auto first = corridor.listen(session);
    EXPECT_EQ(first->take(), Events{}); // a new session replays nothing

    session->recalculatePath(__ZLVTime::now());
    corridor.flush();
    EXPECT_EQ(first->take(), (Events{"state 1", "live 0", "path"}));
    EXPECT_EQ(session->getState(), State::Active);
    EXPECT_EQ(session->getLiveDirection().getMessageType(), 2); // the destination is the next direction

    const auto late = corridor.listen(session);
    EXPECT_EQ(late->take(), (Events{"state 1", "path", "live 0"}));

    // The user leaves the site's graph for another site: fading, once.
    auto elsewhere = std::make_shared<__ZLVLocation>(*corridor.at(0, 0));
    elsewhere->setSiteId(kSite + 1);
    session->setSource(elsewhere);
    clock.advance(1'000'000);
    session->recalculatePath(__ZLVTime::now());
    session->recalculatePath(__ZLVTime::now());
    corridor.flush();
    EXPECT_EQ(first->take(), Events{"state 2"});
    EXPECT_EQ(corridor.listen(session)->take(), Events{"state 2"});

    // Back on the route: active again, then live direction and path.
    session->setSource(corridor.user(-10, 0, 1, 0));
    session->recalculatePath(__ZLVTime::now());
    corridor.flush();
    EXPECT_EQ(first->take(), (Events{"state 1", "live 0", "path"}));

    session->abort();
    session->abort();
    session->recalculatePath(__ZLVTime::now());
    corridor.flush();
    EXPECT_EQ(first->take(), Events{"state 4"});
    EXPECT_EQ(session->getState(), State::Aborted);
}

TEST(PathSessionTest, PointDestinationArrivesWithinTheThreshold) {
    struct Case {
        double metres;
        bool arrives;
    };
    for (const Case c : {Case{3.9, true}, Case{4.1, false}}) {
        ManualClock clock;
        Corridor corridor;
        const auto session = corridor.session(corridor.user(10, 0, 1, 0), corridor.at(10 + c.metres, 0));
        const auto recorder = corridor.listen(session);
        session->recalculatePath(__ZLVTime::now());
        corridor.flush();
        // The short straight route has no turn: the destination is the next direction.
        const Events events = recorder->take();
        EXPECT_EQ(recorder->lives().front().getMessage(), "Follow the line towards your destination")
            << c.metres;
        if (c.arrives) {
            EXPECT_EQ(events, (Events{"state 1", "live 0", "path", "live 3", "state 3"})) << c.metres;
            EXPECT_EQ(session->getState(), State::Arrived);
            EXPECT_EQ(session->getLiveDirection().getMessageType(), 14);
            session->abort(); // final: nothing changes
            EXPECT_EQ(session->getState(), State::Arrived);
        } else {
            EXPECT_EQ(events, (Events{"state 1", "live 0", "path"})) << c.metres;
            EXPECT_EQ(session->getState(), State::Active);
        }
    }
}

TEST(PathSessionTest, WithoutARouteItFadesOnceAndFailsAtTheTolerance) {
    ManualClock clock;
    Corridor corridor;
    const auto session = corridor.session(corridor.user(-30, 0, 1, 0), corridor.at(30, 0));
    const auto recorder = corridor.listen(session);
    session->recalculatePath(__ZLVTime::now());
    corridor.flush();
    recorder->take();

    // A user on a level without any graph: no route.
    session->setSource(corridor.at(0, 0, 5));
    clock.advance(1'000'000);
    session->recalculatePath(__ZLVTime::now());
    clock.advance(598'990'000); // 599.99 s after the last route
    session->recalculatePath(__ZLVTime::now());
    corridor.flush();
    EXPECT_EQ(recorder->take(), Events{"state 2"});
    EXPECT_EQ(session->getState(), State::Fading);

    clock.advance(10'000); // exactly 600 s
    session->recalculatePath(__ZLVTime::now());
    corridor.flush();
    EXPECT_EQ(recorder->take(), (Events{"live 4", "state 5"}));
    EXPECT_EQ(session->getState(), State::Failed);
    EXPECT_EQ(session->getFailureMessage(), "no path found");
    EXPECT_EQ(session->getLiveDirection().getType(), __ZLVPathSession::kLiveFailed);
    EXPECT_EQ(session->getLiveDirection().getMessageType(), 15);
}

TEST(PathSessionTest, AWallClockStepNeitherFailsNorKeepsASessionAlive) {
    ManualClock clock;
    Corridor corridor;
    const auto session = corridor.session(corridor.user(-30, 0, 1, 0), corridor.at(30, 0));
    session->recalculatePath(__ZLVTime::now());
    session->setSource(corridor.at(0, 0, 5));
    clock.stepSystemClock(3'600'000'000); // an hour forward on the wall clock only
    session->recalculatePath(__ZLVTime::now());
    EXPECT_EQ(session->getState(), State::Fading);
}

TEST(PathSessionTest, APolygonDestinationWhoseRouteStartsInsideArrivesAtOnce) {
    ManualClock clock;
    Corridor corridor;
    // A 6 m square about (20,0) with the user inside it.
    std::vector<__ZLVGeoPoint> ring;
    for (const auto& [x, y] :
         std::vector<std::pair<double, double>>{{17, -3}, {23, -3}, {23, 3}, {17, 3}, {17, -3}}) {
        ring.push_back(corridor.at(x, y)->getGeoPoint());
    }
    const auto shop =
        std::make_shared<__ZLVFeature>(__ZLVUuid(), "shop", std::make_shared<__ZLVGeoPolygon>(ring),
                                       *corridor.at(22, 0), "", __ZLVFeature::PropertyMap());
    struct Case {
        double threshold;
        State expected;
    };
    for (const Case c : {Case{0.0, State::Arrived}, Case{-1.0, State::Active}}) {
        corridor.configurations[kBuilding] = std::make_shared<__ZLVConfiguration>(true);
        corridor.configurations[kBuilding]->getPathManagerConfiguration()->setFloat(
            "arrivalThresholdInMetres", c.threshold, false);
        const auto session = corridor.session(corridor.user(18, 0, 1, 0), shop);
        session->recalculatePath(__ZLVTime::now());
        EXPECT_EQ(session->getState(), c.expected) << c.threshold;
    }
}

// The live direction is derived from the route's first direction as the session is made.
TEST(PathSessionTest, LiveDirectionTable) {
    Corridor corridor;
    struct Case {
        const char* name;
        __ZLVPathfindingMode mode;
        bool heading;
        std::string nodeType;
        int32_t directionType;
        double metres;
        int32_t liveType;
        int32_t messageType;
        bool displayDistance;
        std::string message; // empty: not checked
    };
    const Case cases[] = {
        {"portal just ahead", __ZLVPathfindingMode::All, true, "lift-node", 8, 4.9, 2, 10, false, "Take it"},
        {"portal at the sensitivity", __ZLVPathfindingMode::All, true, "lift-node", 8, 5.0, 0, 1, true,
         "Follow the line to Elevator"},
        // A portal into another building is announced by the building, as the directions do: no name.
        {"inter-building portal further on", __ZLVPathfindingMode::All, true, "inter-building-portal", 10,
         20.0, 0, 0, true, "Follow the line"},
        {"train further on", __ZLVPathfindingMode::All, true, "train-node", 10, 20.0, 0, 0, true,
         "Follow the line"},
        {"bridge further on, accessible", __ZLVPathfindingMode::Accessible, true, "bridge-node", 10, 20.0, 0,
         16, true, "Go straight"},
        {"lift into another building further on", __ZLVPathfindingMode::All, true, "lift-node", 10, 20.0, 0,
         1, true, "Follow the line to Elevator"},
        {"turn at the turn distance", __ZLVPathfindingMode::All, true, "", 1, 3.0, 1, 3, false, "Take it"},
        {"turn within anticipation", __ZLVPathfindingMode::All, true, "", 1, 6.0, 1, 3, true, "Take it"},
        {"turn further on", __ZLVPathfindingMode::All, true, "", 1, 9.0, 0, 0, true, ""},
        {"turn without a heading", __ZLVPathfindingMode::All, false, "", 1, 3.0, 0, 0, true, ""},
        {"destination next", __ZLVPathfindingMode::All, true, "", 11, 20.0, 0, 2, true, ""},
        {"accessible without a heading", __ZLVPathfindingMode::Accessible, false, "", 11, 20.0, 0, 19, false,
         "Keep moving for the system to calibrate"},
    };
    for (const Case& c : cases) {
        corridor.pathfinder->setPathfindingMode(c.mode);
        const auto source = c.heading ? std::shared_ptr<__ZLVLocationAware>(corridor.user(0, 0, 1, 0))
                                      : std::shared_ptr<__ZLVLocationAware>(corridor.at(0, 0));
        auto path = std::make_shared<__ZLVPath>(nullptr);
        path->setSource(source);
        path->setDestination(corridor.at(30, 0));
        path->setDirections(
            {__ZLVPathDirection(*corridor.at(c.metres, 0), c.nodeType, c.directionType, "Take it",
                                c.directionType == 1 ? 3 : 10, 0.0, c.metres, c.metres)});
        const __ZLVLiveDirection live =
            __ZLVPathSession(corridor.pathfinder, path, corridor.configurations, corridor.sites)
                .getLiveDirection();
        EXPECT_EQ(live.getType(), c.liveType) << c.name;
        EXPECT_EQ(live.getMessageType(), c.messageType) << c.name;
        EXPECT_EQ(live.getShouldDisplayDistance(), c.displayDistance) << c.name;
        EXPECT_EQ(live.getTransition(), c.nodeType) << c.name;
        if (!c.message.empty()) {
            EXPECT_EQ(live.getMessage(), c.message) << c.name;
        }
    }
}

// A walker on the route, facing along it, passes one right-angle corner of the corridor at 0.5 m per
// step, a step every path manager period (0.25 s) on the manual clock. The live directions, each
// repeat folded as a user would see it, announce the corner once, on its own side, ahead of it and then
// at it: no other turn, no turn back. The four corners cover both turn sides and headings on either side
// of the compass's wrap-around (west is the engine's +-pi, south its -pi/2).
TEST(PathSessionTest, AWalkThroughACornerAnnouncesItsTurnOnce) {
    struct Case {
        const char* name;
        double fromX, fromY; // the start, 30 m from the corner at (0, 0)
        double toX, toY;     // the destination, 30 m from it on the other leg
        const char* turn;
    };
    const Case cases[] = {
        {"west, then north", 30, 0, 0, 30, "Turn Right"},
        {"east, then north", -30, 0, 0, 30, "Turn Left"},
        {"south, then west", 0, 30, -30, 0, "Turn Right"},
        {"south, then east", 0, 30, 30, 0, "Turn Left"},
    };
    for (const Case& c : cases) {
        ManualClock clock;
        Corridor corridor;
        const auto session =
            corridor.session(corridor.user(c.fromX, c.fromY, -c.fromX, -c.fromY), corridor.at(c.toX, c.toY));
        const auto recorder = corridor.listen(session);
        // 120 steps of 0.5 m reach the destination; arrival comes within its threshold before that.
        for (int step = 0; step <= 120 && session->getState() != State::Arrived; ++step) {
            const double walked = 0.5 * step;
            const bool firstLeg = walked < 30.0;
            const double share = firstLeg ? 1.0 - walked / 30.0 : (walked - 30.0) / 30.0;
            const double x = (firstLeg ? c.fromX : c.toX) * share;
            const double y = (firstLeg ? c.fromY : c.toY) * share;
            // Facing the corner on the first leg, the destination on the second.
            const double dx = firstLeg ? -c.fromX : c.toX;
            const double dy = firstLeg ? -c.fromY : c.toY;
            session->setSource(corridor.user(x, y, dx, dy));
            session->recalculatePath(__ZLVTime::now());
            clock.advanceMilliseconds(250);
        }
        corridor.flush();
        std::vector<std::string> shown;
        for (const __ZLVLiveDirection& live : recorder->lives()) {
            const std::string line = live.getMessage() + (live.getShouldDisplayDistance() ? " in" : "");
            if (shown.empty() || shown.back() != line) {
                shown.push_back(line);
            }
        }
        const std::string turn = c.turn;
        EXPECT_EQ(shown, (std::vector<std::string>{"Follow the line in", turn + " in", turn,
                                                   "Follow the line towards your destination in",
                                                   "You have arrived"}))
            << c.name;
        EXPECT_EQ(session->getState(), State::Arrived) << c.name;
    }
}

// A place that trails the walker: the heading has already turned north at the corner while the place
// reported is still 5 m short of it. From that place the route leads west, to the left of the heading,
// before its corner turns right: the session says so, the first turn at the place itself.
TEST(PathSessionTest, APlaceShortOfACornerWithTheHeadingTurnedIsToldToTurnTowardsTheCorner) {
    ManualClock clock;
    Corridor corridor;
    const auto session = corridor.session(corridor.user(30, 0, -1, 0), corridor.at(0, 30));
    session->setSource(corridor.user(5, 0, 0, 1));
    clock.advance(2'000'000); // past the directions' update interval
    session->recalculatePath(__ZLVTime::now());
    const __ZLVLiveDirection live = session->getLiveDirection();
    EXPECT_EQ(live.getType(), __ZLVPathSession::kLiveTurn);
    EXPECT_EQ(live.getMessage(), "Turn Left");
    EXPECT_DOUBLE_EQ(live.getDistance(), 0.0);
    const auto path = session->getCurrentPath();
    ASSERT_TRUE(path);
    const auto directions = path->getDirections();
    ASSERT_GE(directions.size(), 2u);
    EXPECT_EQ(directions[1].getMessage(), "Turn Right");
    EXPECT_NEAR(directions[1].getDistance(), 5.0, 1e-6);
}

// The sample mall's routing, a pathfinder over it and sessions on its routes.
struct MallRoutes {
    const sample_mall::Routing mall = sample_mall::routing();
    const std::shared_ptr<sample_mall::Buildings> sites = std::make_shared<sample_mall::Buildings>(mall.site);
    const std::shared_ptr<__ZLVPathfinder> pathfinder;

    explicit MallRoutes(__ZLVPathfindingMode mode)
        : pathfinder(std::make_shared<__ZLVPathfinder>(mall.graph, mall.obstacles, mall.configurations, mode,
                                                       sites)) {}

    std::shared_ptr<__ZLVInternalPath> route(const __ZLVLocation& from, const __ZLVLocation& to) const {
        return pathfinder->findPath(__ZLVInternalPosition::fromLocation(from, mall.centre),
                                    __ZLVInternalPosition::fromLocation(to, mall.centre), ZLV::kUnsetReal,
                                    __ZLVTime::now());
    }
    std::shared_ptr<__ZLVPathSession> session(const std::shared_ptr<__ZLVInternalPath>& internal,
                                              const std::shared_ptr<__ZLVLocationAware>& from,
                                              const std::shared_ptr<__ZLVLocationAware>& to) const {
        return std::make_shared<__ZLVPathSession>(
            pathfinder, __ZLVInternalGraphHelper::toPath(internal, from, to, mall.centre, sites),
            mall.configurations, sites);
    }

    // Walks the route's nodes in 1 m steps, facing along the route, one step a second; a portal between
    // levels takes the walker to its other end in one step. After each step's recalculation `step` is told
    // where the walker stands. Stops on arrival or at a fading session (a test failure).
    template <typename Step>
    void walk(__ZLVPathSession& session, const std::vector<__ZLVInternalPathNode>& nodes, ManualClock& clock,
              Step step) const {
        double heading = ZLV::kUnsetReal;
        const auto standAt = [&](const __ZLVInternalPosition& here) {
            session.setSource(std::make_shared<__ZLVCalculatedLocation>(
                here.toLocation(mall.centre), __ZLVCalculatedLocationType::Indoor,
                __ZLVCalculatedLocationState::Active, __ZLVCalculatedLocation::Accuracy(2.0),
                __ZLVCalculatedLocation::Heading(heading), __ZLVCalculatedLocation::HeadingAccuracy(0.1),
                __ZLVHeadingAccuracyClass::High));
            clock.advance(1'000'000);
            session.recalculatePath(__ZLVTime::now());
            ASSERT_NE(session.getState(), State::Fading) << here.toString();
            step(here);
        };
        const auto walking = [&] {
            return session.getState() != State::Arrived && !::testing::Test::HasFatalFailure();
        };
        for (size_t i = 1; i < nodes.size() && walking(); ++i) {
            const __ZLVInternalPosition& a = nodes[i - 1].getPosition();
            const __ZLVInternalPosition& b = nodes[i].getPosition();
            if (a.getLevelIndex() != b.getLevelIndex()) {
                standAt(b);
                continue;
            }
            const double length = a.distanceTo(b.getPoint());
            if (!(length > 0)) {
                continue;
            }
            const double dx = (b.getX() - a.getX()) / length;
            const double dy = (b.getY() - a.getY()) / length;
            heading = std::remainder(M_PI / 2 - std::atan2(dy, dx), 2 * M_PI);
            for (double walked = 0; walked < length && walking(); walked += 1.0) {
                standAt(__ZLVInternalPosition(a.getX() + dx * walked, a.getY() + dy * walked,
                                              a.getLevelIndex(), a.getSiteId(), a.getBuildingId()));
            }
        }
    }
};

// The sample mall, walked along a found route: the live directions follow the route's turns and the walk
// ends in arrival.
TEST(PathSessionTest, AWalkAlongARouteOfTheSampleMall) {
    ManualClock clock;
    const MallRoutes routes(__ZLVPathfindingMode::All);

    // Two shops of one level.
    const auto from = std::make_shared<__ZLVLocation>(routes.mall.locationOf("MISSSIXTY"));
    const auto to = std::make_shared<__ZLVLocation>(routes.mall.locationOf("TOMMY HILFIGER"));
    ASSERT_EQ(from->getLevelIndex(), to->getLevelIndex());
    const auto internal = routes.route(*from, *to);
    ASSERT_TRUE(internal);
    const auto session = routes.session(internal, from, to);
    const auto recorder = std::make_shared<SessionRecorder>();
    const auto queue = std::make_shared<__ZLVSerialDispatchQueue>("MallWalkQueue");
    session->addListener(recorder, queue);

    const std::vector<__ZLVInternalPathNode> nodes = internal->getNodes();
    ASSERT_GE(nodes.size(), 3u);
    routes.walk(*session, nodes, clock, [](const __ZLVInternalPosition&) {});
    queue->dispatchSync([] {});
    EXPECT_EQ(session->getState(), State::Arrived);
    const auto lives = recorder->lives();
    ASSERT_FALSE(lives.empty());
    EXPECT_EQ(lives.back().getType(), __ZLVPathSession::kLiveArrived);
    // Before arrival: keep walking, with the distance shown, straight towards the shop (the corridor's
    // centre line runs to its door without a bend); the distance to the destination shrinks as the
    // user walks.
    double lastToDestination = 1e9;
    for (size_t i = 0; i + 1 < lives.size(); ++i) {
        EXPECT_EQ(lives[i].getType(), __ZLVPathSession::kLiveKeepWalking) << i;
        EXPECT_TRUE(lives[i].getShouldDisplayDistance()) << i;
        if (lives[i].getMessageType() == 2) {
            EXPECT_LE(lives[i].getDistance(), lastToDestination + 1e-6) << i;
            lastToDestination = lives[i].getDistance();
        }
    }
    EXPECT_EQ(lives.front().getMessageType(), 2); // towards the destination from the start
    // Arrival within the default threshold (4 m), give or take the walk's 1 m step.
    EXPECT_LE(lastToDestination, 4.0 + 1.0);
    // The distance shown never exceeds what is left of the walk.
    EXPECT_LE(lives.front().getDistance(), internal->getWalkingDistance() + 1e-6);
}

// A walk to a destination on another level: the destination is where the route's lift arrives, so
// while the walker waits at the lift below, what is left of the route is within the arrival threshold;
// only the level tells that the walker is not there yet. The lift (accessible routes take lifts) keeps
// the two ends of the ride one above the other, whichever lift of the mall's graph it is.
TEST(PathSessionTest, ADestinationOnAnotherLevelArrivesOnlyOnItsLevel) {
    ManualClock clock;
    const MallRoutes routes(__ZLVPathfindingMode::Accessible);
    const auto from = std::make_shared<__ZLVLocation>(routes.mall.locationOf("MISSSIXTY"));
    const auto shop = routes.route(*from, routes.mall.locationOf("ejams"));
    ASSERT_TRUE(shop);
    const std::vector<__ZLVInternalPathNode> shopNodes = shop->getNodes();
    const auto ride =
        std::adjacent_find(shopNodes.begin(), shopNodes.end(), [](const auto& a, const auto& b) {
            return a.getPosition().getLevelIndex() != b.getPosition().getLevelIndex();
        });
    ASSERT_NE(ride, shopNodes.end()) << "the route changes level";
    const auto to =
        std::make_shared<__ZLVLocation>(std::next(ride)->getPosition().toLocation(routes.mall.centre));
    ASSERT_NE(to->getLevelIndex(), from->getLevelIndex());

    const auto internal = routes.route(*from, *to);
    ASSERT_TRUE(internal);
    const auto session = routes.session(internal, from, to);
    const double threshold = routes.mall.configurations.at(sample_mall::kBuildingId)
                                 ->getPathManagerConfiguration()
                                 ->getFloat("arrivalThresholdInMetres");
    int closeBelow = 0; // steps on the first level with at most the threshold left of the route
    int lastLevel = ZLV::kUnset;
    routes.walk(*session, internal->getNodes(), clock, [&](const __ZLVInternalPosition& here) {
        lastLevel = here.getLevelIndex();
        if (here.getLevelIndex() == to->getLevelIndex()) {
            return;
        }
        EXPECT_NE(session->getState(), State::Arrived) << "on level " << here.getLevelIndex();
        const auto path = session->getCurrentPath();
        ASSERT_TRUE(path && path->getInternalPath());
        if (__ZLVPathfinderHelper::getPathLength(path->getInternalPath()->getNodes()) <= threshold) {
            ++closeBelow;
        }
    });
    EXPECT_GT(closeBelow, 0) << "the walk never came within the arrival threshold on the other level";
    EXPECT_EQ(lastLevel, to->getLevelIndex());
    EXPECT_EQ(session->getState(), State::Arrived);
}

} // namespace

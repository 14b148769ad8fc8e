// The path manager facade and the guidance sessions it starts, over a real engine path manager routing on
// the sample mall and a real engine position manager fed through the position facade. What is asserted
// holds for any sound corridor graph (routes reach their destinations, portals join levels, guidance
// follows the pushed positions), not the lengths or counts of the mall's current content.
#include "api/managers/ZLVPathManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "api/ZLVMultiplatformPositioningHelper.h"
#include "api/ZLVPathSessionDelegate.h"
#include "api/managers/ZLVPathSession.h"
#include "api/managers/ZLVPositionManager.h"
#include "api/managers/__ZLVPathSessionListenerWrapper.h"
#include "api/model/ZLVCalculatedLocation.h"
#include "api/model/ZLVLiveDirection.h"
#include "api/model/ZLVLocation.h"
#include "api/model/ZLVPath.h"
#include "api/model/ZLVPathNode.h"
#include "api/model/ZLVPortalNode.h"
#include "engine/core/ZLVUnset.h"
#include "engine/core/__ZLVGlobalDispatchQueue.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/model/__ZLVCalculatedLocation.h"
#include "engine/model/__ZLVSiteGraph.h"
#include "engine/positioning/__ZLVPositionManager.h"
#include "engine/routing/__ZLVGraphNode.h"
#include "engine/routing/__ZLVInternalPosition.h"
#include "engine/routing/__ZLVPath.h"
#include "engine/routing/__ZLVPathManager.h"
#include "engine/routing/__ZLVPathNode.h"
#include "engine/routing/__ZLVPathSession.h"
#include "engine/routing/__ZLVPathfinder.h"
#include "support/CallJournal.h"
#include "support/LogCapture.h"
#include "support/ManualClock.h"
#include "support/RoutingContentFixtures.h"
#include "support/TestWatchdog.h"
#include "tools/walk-simulator/SampleMall.h"

namespace {

// The static is filled by the first call and returned by reference afterwards, so the mall is read
// once per process and references into it stay valid between tests. SetUpTestSuite makes that
// first call so the reading time is not charged to a test.
const sample_mall::Routing& pathFacadeMall() {
    static const sample_mall::Routing mall = sample_mall::routing();
    return mall;
}

// The mall's shops on one level, in file order.
std::vector<__ZLVLocation> pathFacadeShops(int32_t level) {
    // The locations are copied out. A level without shops gives an empty list, so the tests assert
    // a size before they index it or take its front or back.
    std::vector<__ZLVLocation> shops;
    for (const __ZLVPoi& poi : pathFacadeMall().pois) {
        if (poi.getTypeCode() == "shop" && poi.getLocation().getLevelIndex() == level) {
            shops.push_back(poi.getLocation());
        }
    }
    return shops;
}

// Each call wraps a new engine record. Two results for the same shop are therefore different
// objects, and a test that compares destinations by pointer has to keep the one it passed in.
std::shared_ptr<ZLVLocation> pathFacadePlace(const __ZLVLocation& location) {
    return ZLVLocation::initWithLocation(std::make_shared<__ZLVLocation>(location));
}

// The engine path manager with the mall's pathfinder standing in for one built from stored content.
class MallPathManager : public __ZLVPathManager {
public:
    // The base is initialised before the members, so it is given `sites` while the parameter is
    // still whole; only then does the move into `_sites` empty it. The position manager is held
    // weakly, so the fixture has to keep it alive.
    MallPathManager(std::shared_ptr<sample_mall::Buildings> sites,
                    std::weak_ptr<__ZLVPositionManager> positions)
        : __ZLVPathManager(nullptr, sites, nullptr, nullptr, std::move(positions)), _sites(std::move(sites)) {
    }

    // The pathfinder the manager built; read after a job of the manager's queue.
    std::shared_ptr<__ZLVPathfinder> pathfinder() const {
        // createPathfinder writes this pointer from wherever the manager runs it, while the test
        // reads it from its own thread, hence the lock. The result is null until a pathfinder has
        // been built.
        std::lock_guard lock(_mutex);
        return _pathfinder;
    }

protected:
    std::shared_ptr<__ZLVPathfinder> createPathfinder(int32_t siteId) override {
        // Only the mall's site has a graph here, so any other site id gives null and leaves the
        // pathfinder kept earlier untouched.
        if (siteId != sample_mall::kSiteId) {
            return nullptr;
        }
        const sample_mall::Routing& mall = pathFacadeMall();
        // Building happens before the lock is taken, so a reader never waits for it. It starts in
        // mode All, which the mode test relies on: its first case must be a real change.
        auto pathfinder = std::make_shared<__ZLVPathfinder>(mall.graph, mall.obstacles, mall.configurations,
                                                            __ZLVPathfindingMode::All, _sites);
        std::lock_guard lock(_mutex);
        // The kept pointer and the returned one are the same object, so a mode read through
        // pathfinder() is the mode the manager routes with.
        _pathfinder = pathfinder;
        return pathfinder;
    }

private:
    std::shared_ptr<sample_mall::Buildings> _sites;
    mutable std::mutex _mutex; // guards _pathfinder
    std::shared_ptr<__ZLVPathfinder> _pathfinder;
};

// Journals what a session told it ("state 1", "path", "live 0"), with the last session argument and path.
class GuidanceDelegate : public ZLVPathSessionDelegate {
public:
    explicit GuidanceDelegate(std::shared_ptr<CallJournal> journal) : _journal(std::move(journal)) {}
    void onPathSessionCalculatedPath(const std::shared_ptr<ZLVPathSession>& session,
                                     const std::shared_ptr<ZLVPath>& path) override {
        // The arguments are kept before the entry is recorded, so whoever sees the entry in the
        // journal can already read the session and path that came with it.
        keep(session, path);
        _journal->record("path");
    }
    void
    onPathSessionCalculatedLiveDirection(const std::shared_ptr<ZLVPathSession>& session,
                                         const std::shared_ptr<ZLVLiveDirection>& liveDirection) override {
        // This callback carries no path, so null is passed and the path from the last route
        // callback stays readable.
        keep(session, nullptr);
        _journal->record("live " + std::to_string(liveDirection->type()));
    }
    void onPathSessionUpdatedState(const std::shared_ptr<ZLVPathSession>& session,
                                   ZLVPathSessionState state) override {
        keep(session, nullptr);
        // The number is the value of the public state. In the expectations below 1 is active, 2
        // fading, 3 arrived, 4 aborted and 5 failed.
        _journal->record("state " + std::to_string(state));
    }
    std::shared_ptr<ZLVPathSession> lastSession() const {
        std::lock_guard lock(_mutex);
        return _session;
    }
    std::shared_ptr<ZLVPath> lastPath() const {
        std::lock_guard lock(_mutex);
        return _path;
    }

private:
    // The session is overwritten even by null, while a null path leaves the earlier one in place.
    // Callbacks arrive on another thread than the one reading, so both are written under the lock.
    void keep(const std::shared_ptr<ZLVPathSession>& session, const std::shared_ptr<ZLVPath>& path) {
        std::lock_guard lock(_mutex);
        _session = session;
        if (path) {
            _path = path;
        }
    }

    std::shared_ptr<CallJournal> _journal;
    mutable std::mutex _mutex; // guards the two below
    std::shared_ptr<ZLVPathSession> _session;
    std::shared_ptr<ZLVPath> _path;
};

// Reduces a journal to its state changes in their order, so a test can check those without knowing
// how many instructions and routes came in between.
std::vector<std::string> pathFacadeStates(const std::vector<std::string>& entries) {
    std::vector<std::string> states;
    std::copy_if(entries.begin(), entries.end(), std::back_inserter(states),
                 [](const std::string& entry) { return entry.rfind("state", 0) == 0; });
    return states;
}

class ZLVPathManagerTest : public ::testing::Test {
protected:
    // The mall is read once, before any test's bound starts.
    static void SetUpTestSuite() { pathFacadeMall(); }
    void SetUp() override {
        // Several tests assert on logged lines, so the minimum level is lowered here and put back
        // in TearDown for the tests that run afterwards.
        __ZLVLogger::setMinimumLevel(__ZLVLogger::kVerbose);
        pathManager->start();
    }
    void TearDown() override {
        // The managers are stopped before the global queue is drained. Callbacks they have already
        // posted then run while the fixture's members still exist, not during their destruction.
        pathManager->stop();
        positionManager->stop();
        positionManager->stopQueue();
        __ZLVGlobalDispatchQueue::instance().dispatchSync([] {});
        __ZLVLogger::setMinimumLevel(__ZLVLogger::kDefaultMinimumLevel);
    }

    // The user is at `location`: pushed through the position facade, taken by the path manager.
    void push(const __ZLVLocation& location) {
        // The engine location is turned into a public one first, so the position takes the same
        // way in as one supplied by an application. The heading is left unset because guidance is
        // tested on places alone.
        positions->processExternalCalculatedLocation(
            ZLVMultiplatformPositioningHelper::calculatedLocationFromMultiplatformCalculatedLocation(
                __ZLVCalculatedLocation(
                    location, __ZLVCalculatedLocationType::Indoor, __ZLVCalculatedLocationState::Active,
                    __ZLVCalculatedLocation::Accuracy(2.0), __ZLVCalculatedLocation::Heading(ZLV::kUnsetReal),
                    __ZLVCalculatedLocation::HeadingAccuracy(ZLV::kUnsetReal),
                    __ZLVHeadingAccuracyClass::Low)));
        // An empty synchronous job returns once the jobs queued before it are done. The position
        // passes from the first queue to the second, so the order counts: waiting on the path
        // manager first could return before it was handed the position.
        positionManager->getQueue()->dispatchSync([] {});
        pathManager->getQueue()->dispatchSync([] {});
    }
    // One tick of the path-finding period, as the manager's timer gives it, then what it announced.
    void tick() {
        // The tick runs on the manager's own queue, as a job among its others, so it does not race
        // with a position being taken. When settle returns, the callbacks it posted have been
        // delivered.
        pathManager->getQueue()->dispatchSync([this] { pathManager->onTimerTick(); });
        settle();
    }
    static void settle() {
        // Delegates are called from the global queue, so a journal is complete only after this
        // wait. Reading it straight after an action could miss entries still queued.
        __ZLVGlobalDispatchQueue::instance().dispatchSync([] {});
    }

    // Whole route searches on the mall, several per test, under the sanitizers on a shared machine.
    TestWatchdog watchdog{std::chrono::seconds(60)};
    // It stands ahead of the managers so that it is in place when they are built and still there
    // when they are destroyed.
    ManualClock clock; // still: the manager's timer never fires on its own
    std::shared_ptr<sample_mall::Buildings> sites =
        std::make_shared<sample_mall::Buildings>(pathFacadeMall().site);
    // The suppliers are empty weak pointers and the other collaborators null, so the only
    // positions it gets are those a test pushes.
    std::shared_ptr<__ZLVPositionManager> positionManager = std::make_shared<__ZLVPositionManager>(
        std::weak_ptr<__ZLVLocationDataSupplier>(), std::weak_ptr<__ZLVSensorDataSupplier>(), nullptr,
        nullptr, nullptr, nullptr, nullptr);
    // This initialiser uses `sites` and `positionManager`, so both must stay declared above it.
    // The path manager shares the sites but gets only a weak pointer to the position manager.
    std::shared_ptr<MallPathManager> pathManager = std::make_shared<MallPathManager>(sites, positionManager);
    std::shared_ptr<ZLVPathManager> facade = ZLVPathManager::initWithCpp(pathManager);
    std::shared_ptr<ZLVPositionManager> positions = ZLVPositionManager::initWithCpp(positionManager);
    std::shared_ptr<CallJournal> journal = std::make_shared<CallJournal>();
};

TEST_F(ZLVPathManagerTest, TheFastestOfTheNearestThreeOfFiveDestinationsIsReached) {
    const std::vector<__ZLVLocation> shops = pathFacadeShops(1);
    ASSERT_GE(shops.size(), 6u);
    ZLVPathManagerInterface::LocationList destinations;
    std::set<const __ZLVLocationAware*> records;
    for (size_t i = 1; i <= 5; ++i) {
        // Spreads five destinations over the list without ever taking the source at index 0. With
        // 11 shops the indexes are 2, 4, 6, 8 and 10; with the minimum of 6 they are 1 to 5. Fewer
        // than 6 would repeat one or pick the source.
        destinations.push_back(pathFacadePlace(shops[i * (shops.size() - 1) / 5]));
        // Raw pointers are enough for the identity check below, because `destinations` keeps the
        // records alive until the test ends.
        records.insert(destinations.back()->cppLocation().get());
    }
    LogCapture log;
    const auto path = facade->calculatePathFromLocation(pathFacadePlace(shops.front()), destinations);
    ASSERT_TRUE(path);
    // One line is logged for each alternative compared. At most three for five destinations shows
    // that the farther ones were left out before any route was searched.
    const size_t alternatives = log.count("Travel time of path alternative: ");
    EXPECT_GE(alternatives, 1u);
    EXPECT_LE(alternatives, 3u);
    // The route is the best one found, to one of the very destinations given.
    EXPECT_TRUE(
        log.contains("Travel time of best path: " + std::to_string(path->cppPath()->getTravelTime())));
    // This compares pointers, not coordinates: the path must refer to the record passed in, not to
    // a copy of it.
    EXPECT_EQ(records.count(path->cppPath()->getDestination().get()), 1u);

    const auto directions = path->directions();
    ASSERT_FALSE(directions.empty());
    EXPECT_EQ(directions.back()->type(), ZLVPathDirectionTypeDestination);
    const auto nodes = path->nodes();
    ASSERT_GE(nodes.size(), 2u);
    const __ZLVLocation end = nodes.back()->location()->cppLocation()->getLocation();
    const __ZLVLocation destination = path->cppPath()->getDestination()->getLocation();
    EXPECT_EQ(end.getLevelIndex(), 1);
    // The level has to match exactly, while the point may differ by less than one metre, so the
    // route's end is not required to repeat the destination's coordinates digit for digit.
    EXPECT_LT(end.getGeoPoint().distanceTo(destination.getGeoPoint()), 1.0);
    EXPECT_GT(path->walkingDistance(), 0.0f);
    EXPECT_GT(path->travelTime(), 0.0f);

    // With one destination nothing is compared.
    log.clear();
    EXPECT_TRUE(facade->calculatePathFromLocation(pathFacadePlace(shops.front()), {destinations.front()}));
    // The log was cleared before this call, so the lines of the first search do not count here.
    EXPECT_EQ(log.count("Travel time of path alternative: "), 0u);
}

TEST_F(ZLVPathManagerTest, ARouteToAnotherLevelTakesALiftOrStairsOfItsPortalGroup) {
    const std::vector<__ZLVLocation> here = pathFacadeShops(1);
    const std::vector<__ZLVLocation> upstairs = pathFacadeShops(3);
    ASSERT_FALSE(here.empty());
    ASSERT_FALSE(upstairs.empty());
    // The destination comes from the middle of the level 3 list, so the route has to climb from
    // level 1, and the portal direction checked at the end must be up.
    const auto path = facade->calculatePathFromLocation(pathFacadePlace(here.front()),
                                                        {pathFacadePlace(upstairs[upstairs.size() / 2])});
    ASSERT_TRUE(path);
    EXPECT_EQ(path->nodes().back()->location()->cppLocation()->getLevelIndex(), 3);

    const std::set<ZLVNodeType> liftsAndStairs{
        ZLVNodeTypeLift,   ZLVNodeTypeServiceLift,      ZLVNodeTypeSkewedLift,
        ZLVNodeTypeStairs, ZLVNodeTypeRotationalStairs, ZLVNodeTypeServiceStairs};
    std::shared_ptr<ZLVPathNode> portal;
    // The nodes are in walking order, so the loop stops at the first portal, where the route
    // leaves a level. If there is none the pointer stays null and the assertion below reports it.
    for (const auto& node : path->nodes()) {
        if (node->isPortal()) {
            portal = node;
            break;
        }
    }
    ASSERT_TRUE(portal) << "no portal on a route between levels";
    EXPECT_EQ(liftsAndStairs.count(portal->type()), 1u) << portal->typeCode();
    EXPECT_GT(portal->travelTime(), 0.0);

    // The content's node of that portal on that level, shown as a portal model, carries the group.
    const auto record = std::dynamic_pointer_cast<__ZLVPathNode>(portal->cppLocation());
    ASSERT_TRUE(record);
    const __ZLVLocation at = record->getLocation();
    std::shared_ptr<ZLVPortalNode> content;
    for (const auto& [fid, node] : RoutingContentFixtures::mallGraph().getNodes()) {
        // The group alone does not single out a node, since a lift or stairs has nodes of the same
        // group on other levels. Adding the level picks the one where the route enters the portal.
        if (node->getPortalGroupId() == record->getPortalGroupId() &&
            node->getLocation().getLevelIndex() == at.getLevelIndex()) {
            content = ZLVPortalNode::initWithGraphNode(node);
        }
    }
    ASSERT_TRUE(content);
    EXPECT_TRUE(content->isPortalType());
    EXPECT_EQ(content->cppGraphNode()->getPortalGroupId(), record->getPortalGroupId());
    EXPECT_EQ(content->type(), portal->type());
    // The portal model gives whole numbers and the path node fractions, so the fraction is cut off
    // before comparing: 12.7 would have to match 12.
    EXPECT_EQ(content->travelTime(), static_cast<int32_t>(portal->travelTime()));

    // The directions take the portal up, by its kind.
    const auto directions = path->directions();
    // It is enough that one direction goes up by the kind of portal found above. A route may
    // change levels more than once, so neither the number nor the place of such directions is
    // fixed.
    EXPECT_TRUE(std::any_of(directions.begin(), directions.end(), [&](const auto& direction) {
        return direction->type() == ZLVPathDirectionTypePortalUp && direction->nodeType() == portal->type();
    }));
}

TEST_F(ZLVPathManagerTest, GuidanceFollowsThePushedPositionsToArrival) {
    const std::vector<__ZLVLocation> shops = pathFacadeShops(1);
    ASSERT_GE(shops.size(), 2u);
    {
        LogCapture log;
        // Nothing has been pushed yet, so there is no position to start from. The result must be
        // null with a logged reason, not a route from some default place.
        EXPECT_EQ(facade->calculatePathToNearestLocationInArray({pathFacadePlace(shops.back())}), nullptr);
        EXPECT_TRUE(log.contains("Pathfinding source location is not valid, cannot calculate path"));
    }
    push(shops.front());
    // Index size / 2 is at least 1 for two or more shops, so the destination is never the shop the
    // user stands in.
    const auto destination = pathFacadePlace(shops[shops.size() / 2]);
    const auto session = facade->startPathSessionWithDestinations({destination});
    ASSERT_TRUE(session);
    EXPECT_EQ(session->state(), ZLVPathSessionStateActive);
    // The session has to keep the very record it was given, not a copy of it.
    EXPECT_EQ(session->destination()->cppLocation(), destination->cppLocation());
    EXPECT_EQ(session->failureMessage(), "");
    const auto route = session->currentPath();
    ASSERT_TRUE(route);
    // The same kind of call that returned null above now succeeds, because a position has been
    // pushed in the meantime.
    EXPECT_TRUE(facade->calculatePathToNearestLocationInArray({destination}));

    // Added to the running session: the replay first, once, then nothing until the next step.
    const auto delegate = std::make_shared<GuidanceDelegate>(journal);
    session->addListener(delegate);
    {
        LogCapture log;
        // The second add is refused with a log line. If it were accepted, the journal checked
        // below would hold the replay, and later each step, twice.
        session->addListener(delegate);
        EXPECT_EQ(log.count("Listener already added, will not attempt to add again"), 1u);
    }
    settle();
    // The first instruction depends on the route, so the expected entry is made from the session's
    // current one instead of a fixed type.
    const std::string liveNow = "live " + std::to_string(session->liveDirection()->type());
    EXPECT_EQ(journal->entries(), (std::vector<std::string>{"state 1", "path", liveNow}));

    // Walk the route's nodes, one step each, until the session arrives; then to a metre short of the
    // destination, within any arrival threshold.
    const __ZLVGeoPoint centre = pathFacadeMall().centre;
    const auto nodes = route->nodes();
    ASSERT_GE(nodes.size(), 2u);
    size_t steps = 0;
    // Node 0 is where the user already stands and the last node is left for the block below. A
    // route of 5 nodes gives steps 1, 2 and 3, and one of 2 nodes gives none. The loop ends early
    // if the session arrives on the way.
    for (size_t i = 1; i + 1 < nodes.size() && session->state() == ZLVPathSessionStateActive; ++i) {
        push(nodes[i]->location()->cppLocation()->getLocation());
        tick();
        ++steps;
    }
    // A session that has already arrived sends nothing more, so another step would break the entry
    // count checked below.
    if (session->state() == ZLVPathSessionStateActive) {
        const auto placeOf = [&](size_t index) {
            // The nodes are projected to plane coordinates around the mall's centre, so that a
            // distance of one metre can be laid off along the last leg.
            return __ZLVInternalPosition::fromLocation(nodes[index]->location()->cppLocation()->getLocation(),
                                                       centre);
        };
        const auto last = placeOf(nodes.size() - 1);
        const auto before = placeOf(nodes.size() - 2);
        const double dx = before.getX() - last.getX();
        const double dy = before.getY() - last.getY();
        const double length = std::hypot(dx, dy);
        // Scales the vector from the last node back to the one before it to a length of 1. For (3,
        // 4) the length is 5 and the share 0.2, which gives (0.6, 0.8). For a leg of a metre or
        // less the share is 0 and the user is put on the last node itself, which also avoids
        // dividing by zero.
        const double share = length > 1.0 ? 1.0 / length : 0.0;
        push(__ZLVInternalPosition(last.getX() + dx * share, last.getY() + dy * share, last.getLevelIndex(),
                                   sample_mall::kSiteId, sample_mall::kBuildingId)
                 .toLocation(centre));
        tick();
        ++steps;
    }

    // Each step: the instruction, then the route; the arrival adds a last instruction and the state.
    const auto entries = journal->entries();
    ASSERT_EQ(pathFacadeStates(entries), (std::vector<std::string>{"state 1", "state 3"}));
    // Three entries come from the replay, two from each step and two from the arrival. Four steps
    // make 3 + 8 + 2 = 13. The index arithmetic below relies on this count, so the test stops here
    // if it is off.
    ASSERT_EQ(entries.size(), 3 + 2 * steps + 2);
    for (size_t step = 0; step < steps; ++step) {
        // Step 0 is at entries 3 and 4, step 1 at 5 and 6, and so on. The arriving step has its
        // ordinary pair too, ahead of the two closing entries.
        EXPECT_EQ(entries[3 + 2 * step].rfind("live ", 0), 0u) << step; // walk or turn, as the route goes
        EXPECT_EQ(entries[3 + 2 * step + 1], "path") << step;
    }
    EXPECT_EQ(entries[entries.size() - 2], "live " + std::to_string(ZLVLiveDirectionTypeArrived));
    EXPECT_EQ(entries.back(), "state 3");
    EXPECT_EQ(session->state(), ZLVPathSessionStateArrived);
    EXPECT_EQ(session->liveDirection()->type(), ZLVLiveDirectionTypeArrived);
    EXPECT_EQ(session->liveDirection()->messageType(), 14);

    // The session in the callbacks is another facade over the same engine session.
    const auto told = delegate->lastSession();
    ASSERT_TRUE(told);
    // Callers therefore cannot recognise their session in a callback by comparing facade pointers;
    // they have to compare the engine sessions behind them.
    EXPECT_NE(told, session);
    EXPECT_EQ(told->cppPathSession(), session->cppPathSession());
    EXPECT_EQ(told->state(), ZLVPathSessionStateArrived);
    ASSERT_TRUE(delegate->lastPath());
    EXPECT_EQ(delegate->lastPath()->directions().back()->type(), ZLVPathDirectionTypeDestination);

    // Final: an abort sends nothing.
    session->abort();
    settle();
    // The queue was drained after the abort, so a callback caused by it would already be in the
    // journal.
    EXPECT_EQ(journal->entries().size(), entries.size());
}

TEST_F(ZLVPathManagerTest, GuidanceWithoutARouteFadesThenFailsWithItsReason) {
    const std::vector<__ZLVLocation> shops = pathFacadeShops(1);
    ASSERT_GE(shops.size(), 2u);
    push(shops.front());
    const auto session = facade->startPathSessionWithDestinations({pathFacadePlace(shops.back())});
    ASSERT_TRUE(session);
    const auto delegate = std::make_shared<GuidanceDelegate>(journal);
    session->addListener(delegate);
    settle();

    // The user turns up on another site: no route from there.
    push(__ZLVLocation(shops.front().getGeoPoint(), 1, sample_mall::kSiteId + 1, sample_mall::kBuildingId));
    tick();
    // The first tick without a route only fades the session, and the reason is still withheld. The
    // clock stands still, so no tolerance has been used up yet.
    EXPECT_EQ(session->state(), ZLVPathSessionStateFading);
    EXPECT_EQ(session->failureMessage(), "");
    clock.advance(600'000'000); // the default failure tolerance
    tick();
    EXPECT_EQ(session->state(), ZLVPathSessionStateFailed);
    // The message appears only once the session has failed, and it names the cause found by the
    // search, not the time that ran out.
    EXPECT_EQ(session->failureMessage(), "source/destination at different sites");
    EXPECT_EQ(session->liveDirection()->type(), ZLVLiveDirectionTypeFailed);
    EXPECT_EQ(session->liveDirection()->messageType(), 15);
    const auto entries = journal->entries();
    EXPECT_EQ(pathFacadeStates(entries), (std::vector<std::string>{"state 1", "state 2", "state 5"}));
    ASSERT_GE(entries.size(), 2u);
    // The failed instruction comes just before the final state, in the same order as on arrival.
    EXPECT_EQ(entries[entries.size() - 2], "live " + std::to_string(ZLVLiveDirectionTypeFailed));
}

TEST_F(ZLVPathManagerTest, AbortReportsTheAbortedStateExactlyOnce) {
    const std::vector<__ZLVLocation> shops = pathFacadeShops(1);
    ASSERT_GE(shops.size(), 3u);
    push(shops.front());
    const auto first = facade->startPathSessionWithDestinations({pathFacadePlace(shops[1])});
    ASSERT_TRUE(first);
    const auto firstDelegate = std::make_shared<GuidanceDelegate>(journal);
    first->addListener(firstDelegate);
    settle();

    // A new session ends the running one first.
    const auto secondJournal = std::make_shared<CallJournal>();
    // The first session is not aborted by hand. Starting another is enough to end it, and its
    // delegate hears of that through the global queue, hence the settle before the checks.
    const auto second = facade->startPathSessionWithDestinations({pathFacadePlace(shops[2])});
    ASSERT_TRUE(second);
    settle();
    EXPECT_EQ(first->state(), ZLVPathSessionStateAborted);
    EXPECT_EQ(pathFacadeStates(journal->entries()), (std::vector<std::string>{"state 1", "state 4"}));

    const auto secondDelegate = std::make_shared<GuidanceDelegate>(secondJournal);
    // The second delegate writes to its own journal, so the states of the two sessions cannot be
    // mixed up in the counts.
    second->addListener(secondDelegate);
    // Twice from two threads at once, and once more: one aborted state.
    std::thread one([&] { second->abort(); });
    std::thread two([&] { second->abort(); });
    // The threads hold `second` by reference, so both are joined before anything else happens to
    // it. The third abort then meets a session that has surely ended.
    one.join();
    two.join();
    second->abort();
    settle();
    EXPECT_EQ(second->state(), ZLVPathSessionStateAborted);
    // The replayed active state still comes first, although the aborts follow addListener without
    // a wait. Of the three aborts only one is reported.
    EXPECT_EQ(pathFacadeStates(secondJournal->entries()), (std::vector<std::string>{"state 1", "state 4"}));
    first->abort();
    settle();
    // Aborting the first session again adds nothing: its active and aborted states are still the
    // only two.
    EXPECT_EQ(pathFacadeStates(journal->entries()).size(), 2u);

    // A failed start still ends the running session.
    const auto third = facade->startPathSessionWithDestinations({pathFacadePlace(shops[1])});
    ASSERT_TRUE(third);
    LogCapture log;
    // The empty list yields no path and so no new session, yet the running one has been ended. A
    // caller cannot count on keeping the old guidance when a start returns null.
    EXPECT_EQ(facade->startPathSessionWithDestinations({}), nullptr);
    EXPECT_TRUE(log.contains("Destinations is empty, returning null location"));
    EXPECT_TRUE(log.contains("Could not find path, cannot start path session"));
    EXPECT_EQ(third->state(), ZLVPathSessionStateAborted);
}

TEST_F(ZLVPathManagerTest, TheModeSetOnTheFacadeReachesThePathfinder) {
    const std::vector<__ZLVLocation> shops = pathFacadeShops(1);
    ASSERT_GE(shops.size(), 2u);
    push(shops.front()); // builds the site's pathfinder
    // push() has waited for the manager's queue, so the pathfinder is already built when it is
    // read here.
    const auto pathfinder = pathManager->pathfinder();
    ASSERT_TRUE(pathfinder);
    LogCapture log;
    struct Case {
        ZLVPathfindingMode mode;
        __ZLVPathfindingMode engine;
    };
    // Each case maps to another engine mode than the one before it, beginning from All, so each is
    // a real change. The values 5 and -1 name no public mode and have to fall back to All.
    const Case cases[] = {
        {ZLVPathfindingModeAccessible, __ZLVPathfindingMode::Accessible},
        {ZLVPathfindingModeComfortable, __ZLVPathfindingMode::Comfortable},
        {static_cast<ZLVPathfindingMode>(5), __ZLVPathfindingMode::All},
        {ZLVPathfindingModeAccessible, __ZLVPathfindingMode::Accessible},
        {static_cast<ZLVPathfindingMode>(-1), __ZLVPathfindingMode::All},
    };
    for (const Case& c : cases) {
        facade->setCurrentMode(c.mode);
        // The change is carried out on the manager's queue, so the mode is read only after the
        // jobs queued there have run.
        pathManager->getQueue()->dispatchSync([] {});
        EXPECT_EQ(pathfinder->getPathfindingMode(), c.engine) << c.mode;
    }
    // The third and the fifth case both end in All, which gives the two lines. The mode is then
    // All already, so setting it once more below must be refused as no change.
    EXPECT_EQ(log.count("Pathfinding mode changed to 0"), 2u);
    facade->setCurrentMode(ZLVPathfindingModeAll);
    pathManager->getQueue()->dispatchSync([] {});
    EXPECT_TRUE(log.contains("Given pathfinding mode is the same as current mode, won't change"));
    // Routes are still found in every mode on the mall's level.
    EXPECT_TRUE(
        facade->calculatePathFromLocation(pathFacadePlace(shops.front()), {pathFacadePlace(shops.back())}));

    // The path manager has no delegates: adding or removing one only logs.
    log.clear();
    facade->addListener(journal);
    facade->removeListener(journal);
    EXPECT_EQ(log.count("Method needs implementation"), 2u);
}

TEST_F(ZLVPathManagerTest, ApproximateDistancesCountTheWalkOfEveryLevelChange) {
    // 30 m of meridian arc at 46 degrees north on the WGS84 ellipsoid (111,151.6 m per degree).
    const double thirtyMetres = 30.0 / 111151.6;
    // The longitude is the same for all points, so the horizontal part is a pure meridian arc that
    // can be worked out by hand.
    const auto at = [](double latitude, int32_t level, int32_t building) {
        return ZLVLocation::initWithLocation(
            std::make_shared<__ZLVLocation>(__ZLVGeoPoint(latitude, 14.5), level, 1, building));
    };
    // The 30 m walk plus two levels at 60 m each make 150 m.
    EXPECT_NEAR(facade->approximateDistanceFrom(at(46.0, 0, 10), at(46.0 + thirtyMetres, 2, 10)), 150.0f,
                0.1f);
    // In two buildings each counts its way from level 0: 0 and 120.
    EXPECT_NEAR(facade->approximateDistanceFrom(at(46.0, 0, 10), at(46.0 + thirtyMetres, 2, 11)), 150.0f,
                0.1f);
    const auto nowhere =
        ZLVLocation::initWithLocation(std::make_shared<__ZLVLocation>(__ZLVGeoPoint(91.0, 0.0)));
    LogCapture log;
    // An invalid point gives this fixed negative number, not an exception or zero, so a caller has
    // to check for it before adding or comparing distances. A null location below gives the same.
    // Latitude 91 is invalid because latitudes end at 90.
    EXPECT_EQ(facade->approximateDistanceFrom(at(46.0, 0, 10), nowhere), -999999.0f);
    EXPECT_TRUE(
        log.contains("Given location(s) do not have valid geo-coordinates, cannot calculate distance"));
    EXPECT_EQ(facade->approximateDistanceFrom(nullptr, at(46.0, 0, 10)), -999999.0f);
    EXPECT_EQ(ZLVPathManager::initWithCpp(nullptr), nullptr);
}

TEST(ZLVPathSessionWrapperTest, TheSessionDelegateIsCalledAlsoWithoutAConvertedObject) {
    const auto journal = std::make_shared<CallJournal>();
    const auto delegate = std::make_shared<GuidanceDelegate>(journal);
    __ZLVPathSessionListenerWrapper wrapper(delegate);
    // The wrapper is called directly with nulls. It must still pass the event on, with null
    // arguments, so that a delegate does not miss it.
    wrapper.onPathSessionCalculatedPath(nullptr, nullptr);
    // The cast makes a state the public side has no counterpart for, and the journal shows that it
    // arrives as 0.
    wrapper.onPathSessionUpdatedState(nullptr, static_cast<__ZLVPathSessionState>(9));
    EXPECT_EQ(journal->entries(), (std::vector<std::string>{"path", "state 0"}));
    EXPECT_EQ(delegate->lastSession(), nullptr);
    EXPECT_EQ(ZLVPathSession::initWithCpp(nullptr), nullptr);
}

} // namespace

// The path handler on the test main loop and its virtual clock, over path, graph and position managers
// whose answers the test sets: the graph present or withheld, the 30-second time-out, graph arrivals,
// release while waiting, and the popup that explains a missing route.
#include "ui/widget/ZLVPathHandler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "api/TestModeMainLoop.h"
#include "api/managers/ZLVGraphManagerInterface.h"
#include "api/managers/ZLVPathManagerInterface.h"
#include "api/managers/ZLVPathSession.h"
#include "api/managers/ZLVPositionManagerInterface.h"
#include "api/model/ZLVBuilding.h"
#include "api/model/ZLVCalculatedLocation.h"
#include "api/model/ZLVLevel.h"
#include "api/model/ZLVLocation.h"
#include "api/model/ZLVPath.h"
#include "api/model/ZLVSite.h"
#include "engine/model/__ZLVBuilding.h"
#include "engine/model/__ZLVLevel.h"
#include "engine/model/__ZLVSite.h"
#include "engine/routing/__ZLVInternalPath.h"
#include "engine/routing/__ZLVPath.h"
#include "engine/routing/__ZLVPathSession.h"
#include "platform/mainloop/ZLVMainLoop.h"
#include "platform/mainloop/ZLVRunLoopTimer.h"
#include "support/FixedPositionManager.h"
#include "support/ManualClock.h"
#include "support/TestWatchdog.h"
#include "ui/kit/ZLVPopupConfiguration.h"

namespace {

// Drives the path handler against fake graph and path managers, checking when it answers, with
// what, and on which thread. In most tests the fixture holds the fakes, a test sets their answers,
// makes a handler and sends a request, then turns the test loop or moves its clock and reads the
// recorded answers. A request whose graph is present goes on to the path manager, while one
// without waits as a graph listener beside a timer. The last test repeats both requests on a loop
// with a real main thread, where the fakes note which thread called them.
class FakeGraphManager final : public ZLVGraphManagerInterface {
public:
    void addListener(const std::shared_ptr<ZLVGraphManagerDelegate>& listener) override {
        listeners.push_back(listener);
    }
    // Drops expired entries as well as the match. While a listener is being destroyed its weak
    // pointer no longer locks, so a removal made from its destructor still empties the list.
    void removeListener(const std::shared_ptr<ZLVGraphManagerDelegate>& listener) override {
        std::erase_if(listeners, [&](const auto& held) { return held.lock() == listener || held.expired(); });
    }
    bool hasContentForSite(int32_t site) const override { return sitesWithContent.contains(site); }

    // Tells every listener still alive, as the facade does.
    void notify(const std::shared_ptr<ZLVSite>& site) {
        // Walks a copy, because a call may lead its listener to remove itself, which would
        // invalidate iterators into the real list. The locked pointer keeps each listener alive
        // until its call returns.
        for (const auto& held : std::vector(listeners)) {
            if (const auto listener = held.lock()) {
                listener->onGraphManagerChangedGraphForSite(site);
            }
        }
    }

    // Weak, so being registered does not keep a handler alive. The release tests rely on this:
    // resetting the test's own pointer must destroy a handler that is still waiting.
    std::vector<std::weak_ptr<ZLVGraphManagerDelegate>> listeners;
    std::set<int32_t> sitesWithContent;
};

class FakePathManager final : public ZLVPathManagerInterface {
public:
    std::shared_ptr<ZLVPathSession>
    startPathSessionWithDestinations(const LocationList& destinations) override {
        ++sessionStarts;
        lastDestinations = destinations;
        const auto loop = ZLVMainLoop::installed();
        // Records the calling thread at the moment of the call. With no loop installed the entry
        // is false, the same as for a call off the main thread.
        startedOnMainThread.push_back(loop && loop->isMainThread());
        return session;
    }
    void setCurrentMode(ZLVPathfindingMode) override {}
    std::shared_ptr<ZLVPath>
    calculatePathToNearestLocationInArray(const LocationList& destinations) override {
        ++routeSearches;
        lastDestinations = destinations;
        const auto loop = ZLVMainLoop::installed();
        searchedOnMainThread.push_back(loop && loop->isMainThread());
        return path;
    }
    // Gives no path and counts nothing, so a use of this call would not show in routeSearches.
    std::shared_ptr<ZLVPath> calculatePathFromLocation(const std::shared_ptr<ZLVLocationAware>&,
                                                       const LocationList&) override {
        return nullptr;
    }
    float approximateDistanceFrom(const std::shared_ptr<ZLVLocation>&,
                                  const std::shared_ptr<ZLVLocation>&) const override {
        return 0;
    }

    // Null until a test sets it, and a null path is how a test makes the route search fail.
    std::shared_ptr<ZLVPath> path;           // what a route search finds
    // Null until set, like the path; a session start is still counted when it yields nothing.
    std::shared_ptr<ZLVPathSession> session; // what a session start gives
    LocationList lastDestinations;
    std::vector<bool> searchedOnMainThread; // one entry per route search
    std::vector<bool> startedOnMainThread;  // one entry per session start
    int routeSearches = 0;
    int sessionStarts = 0;
};

// An empty path is enough, since the tests compare the pointer or check it for null and do not
// read the route.
std::shared_ptr<ZLVPath> anyPath() {
    return ZLVPath::initWithPath(std::make_shared<__ZLVPath>(std::make_shared<__ZLVInternalPath>()));
}
// Built with null collaborators, so it serves as a pointer to recognise and not as a session to
// run.
std::shared_ptr<ZLVPathSession> anySession() {
    return ZLVPathSession::initWithCpp(std::make_shared<__ZLVPathSession>(
        nullptr, std::make_shared<__ZLVPath>(std::make_shared<__ZLVInternalPath>()),
        __ZLVPathSession::Configurations{}, nullptr));
}

// The handler's two requests, for the rules they share.
enum class Request { route, session };
const char* nameOf(Request request) {
    return request == Request::route ? "route" : "session";
}

// Two sites of one level each; the destination on the first.
class PathHandlerTest : public TestModeMainLoop {
protected:
    // Holds an owner for all three objects, so none of them goes away while the Place lives,
    // however the links between them are held.
    struct Place {
        std::shared_ptr<__ZLVSite> site;
        std::shared_ptr<__ZLVBuilding> building;
        std::shared_ptr<__ZLVLevel> level;
    };

    // Links each pair both ways: the child gets its parent in the constructor and is then added to
    // it. The building id is ten times the site id, so site 7 gets building 70 and site 8 gets
    // building 80.
    static Place place(int32_t siteId) {
        Place p;
        p.site = std::make_shared<__ZLVSite>(siteId, "site", "Mall");
        p.building = std::make_shared<__ZLVBuilding>(siteId * 10, "building", "Hall", p.site);
        p.site->addBuilding(p.building);
        p.level = std::make_shared<__ZLVLevel>(0, "G", "Ground", p.building, "");
        p.building->addLevel(p.level);
        return p;
    }

    // The coordinate is the same for every place and only the level differs. When two users get
    // different popups, the site reached through the level is therefore the cause.
    std::shared_ptr<ZLVCalculatedLocation> userOn(const Place& p) const {
        return ZLVCalculatedLocation::initWithCoordinate(
            {41.0, 29.0}, ZLVLevel::initWithLevel(p.level), ZLVCalculatedLocationTypeBeacons,
            ZLVCalculatedLocationStateCurrent, 3, 0, 0, ZLVHeadingAccuracyClassNone);
    }

    std::shared_ptr<ZLVPathHandler> makeHandler() {
        return ZLVPathHandler::make(destination, positions, graph, paths);
    }

    // The route request's answers, in order.
    struct RouteAnswer {
        std::shared_ptr<ZLVPath> path;
        std::optional<std::string> popupTitle;
    };
    ZLVPathHandler::PathCompletion recordRoute() {
        return [this](std::shared_ptr<ZLVPath> path, std::shared_ptr<ZLVPopupConfiguration> popup) {
            routeAnswers.push_back({path, popup ? popup->title : std::nullopt});
        };
    }
    static std::optional<std::string> titleOf(ZLVPredefinedPopup popup) {
        return popup.configuration()->title;
    }
    // The guidance request's answers, in order.
    struct SessionAnswer {
        // Holds the predefined popup itself, since the guidance request hands back that value
        // where the route request hands back a configuration.
        std::shared_ptr<ZLVPathSession> session;
        std::optional<ZLVPredefinedPopup> popup;
    };
    ZLVPathHandler::SessionCompletion recordSession() {
        return [this](std::shared_ptr<ZLVPathSession> session, std::optional<ZLVPredefinedPopup> popup) {
            sessionAnswers.push_back({session, popup});
        };
    }
    // The graph present, the user on the destination's site, a route and a session to give.
    void answerEverything() {
        graph->sitesWithContent = {7};
        paths->path = path;
        paths->session = session;
        positions->current = userOn(mall);
    }
    // Asks `handler` for `request`; `answered` gets the kind of each answer.
    void ask(ZLVPathHandler& handler, Request request) {
        if (request == Request::route) {
            handler.calculatePath([this](auto, auto) { answered.push_back(Request::route); });
        } else {
            handler.preparePathSession([this](auto, auto) { answered.push_back(Request::session); });
        }
    }

    Place mall = place(7);
    Place elsewhere = place(8);
    // Must stay below mall: members are initialised in the order they are declared, and this
    // initialiser reads mall.level.
    std::shared_ptr<ZLVLocationAware> destination =
        ZLVLocation::initWithCoordinate({41.001, 29.001}, ZLVLevel::initWithLevel(mall.level));
    std::shared_ptr<FakeGraphManager> graph = std::make_shared<FakeGraphManager>();
    std::shared_ptr<FakePathManager> paths = std::make_shared<FakePathManager>();
    std::shared_ptr<FixedPositionManager> positions = std::make_shared<FixedPositionManager>();
    std::shared_ptr<ZLVPath> path = anyPath();
    std::shared_ptr<ZLVPathSession> session = anySession();
    std::vector<RouteAnswer> routeAnswers;
    std::vector<SessionAnswer> sessionAnswers;
    std::vector<Request> answered;
};

// Leaves out one manager at a time, then gives a destination without a level, from which no site
// can be reached. In each of these cases make returns null.
TEST_F(PathHandlerTest, ConstructionNeedsAllManagersAndTheDestinationsSite) {
    EXPECT_TRUE(makeHandler());
    EXPECT_FALSE(ZLVPathHandler::make(destination, nullptr, graph, paths));
    EXPECT_FALSE(ZLVPathHandler::make(destination, positions, nullptr, paths));
    EXPECT_FALSE(ZLVPathHandler::make(destination, positions, graph, nullptr));
    EXPECT_FALSE(
        ZLVPathHandler::make(ZLVLocation::initWithCoordinate({41.0, 29.0}), positions, graph, paths));
}

// Either request with its graph present answers once, never inside the call (both path manager calls
// block, so both run off the main thread), and leaves no timer and no listener behind.
TEST_F(PathHandlerTest, WithTheGraphPresentEitherRequestAnswersOnceOnALaterTurn) {
    answerEverything();
    for (const Request request : {Request::route, Request::session}) {
        SCOPED_TRACE(nameOf(request));
        // Cleared on each pass, so the single entry checked below must come from this request and
        // not from the one before.
        paths->lastDestinations.clear();
        const auto handler = makeHandler();
        if (request == Request::route) {
            handler->calculatePath(recordRoute());
        } else {
            handler->preparePathSession(recordSession());
        }
        // Adds up both lists, so an answer through the wrong kind of completion would be counted
        // too.
        const auto answers = [&] { return routeAnswers.size() + sessionAnswers.size(); };
        EXPECT_EQ(answers(), 0u);
        // With the graph present the handler has nothing to wait for, although its answer is still
        // on the way.
        EXPECT_FALSE(handler->isWaiting());
        loop->runUntilIdle();
        ASSERT_EQ(answers(), 1u);
        if (request == Request::route) {
            ASSERT_EQ(routeAnswers.size(), 1u);
            EXPECT_EQ(routeAnswers[0].path, path);
            EXPECT_EQ(routeAnswers[0].popupTitle, std::nullopt);
        } else {
            ASSERT_EQ(sessionAnswers.size(), 1u);
            EXPECT_EQ(sessionAnswers[0].session, session);
            EXPECT_EQ(sessionAnswers[0].popup, std::nullopt);
        }
        ASSERT_EQ(paths->lastDestinations.size(), 1u);
        EXPECT_EQ(paths->lastDestinations[0], destination);
        // Passes when no timer was made and also when one was made and then invalidated.
        EXPECT_FALSE(handler->timer() && handler->timer()->isValid());
        EXPECT_TRUE(graph->listeners.empty());
        // Sixty seconds is twice the time-out, so a timer left running would have fired and added
        // a second answer.
        loop->advance(60);
        EXPECT_EQ(answers(), 1u);
        routeAnswers.clear();
        sessionAnswers.clear();
    }
    // Each request asked its own call only.
    EXPECT_EQ(paths->routeSearches, 1);
    EXPECT_EQ(paths->sessionStarts, 1);
}

TEST_F(PathHandlerTest, ARouteFailureIsExplainedByWhereTheUserIs) {
    struct Case {
        const char* name;
        std::shared_ptr<ZLVCalculatedLocation> user;
        std::optional<std::string> title;
    };
    const Case cases[] = {
        {"on the destination's site", userOn(mall), titleOf(ZLVPredefinedPopup::noPathError)},
        {"on another site", userOn(elsewhere), titleOf(ZLVPredefinedPopup::locationOffSite)},
        {"outdoors, no site",
         ZLVCalculatedLocation::initWithCoordinate({41.0, 29.0}, nullptr, ZLVCalculatedLocationTypeSatellite,
                                                   ZLVCalculatedLocationStateCurrent, 3, 0, 0,
                                                   ZLVHeadingAccuracyClassNone),
         titleOf(ZLVPredefinedPopup::locationOffSite)},
        {"not located", nullptr, ZLVPredefinedPopup::locationProblemPopup()->title},
    };
    // The graph is present and paths->path stays null, so every search runs at once and fails. The
    // user's position is all that differs between the cases.
    graph->sitesWithContent = {7};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        routeAnswers.clear();
        positions->current = c.user;
        const auto handler = makeHandler();
        handler->calculatePath(recordRoute());
        loop->runUntilIdle();
        ASSERT_EQ(routeAnswers.size(), 1u);
        EXPECT_EQ(routeAnswers[0].path, nullptr);
        EXPECT_EQ(routeAnswers[0].popupTitle, c.title);
    }
}

// The graph is withheld here, yet the handler neither listens nor sets a timer: the check for a
// location comes before any waiting. A missing location and an invalid one are treated alike.
TEST_F(PathHandlerTest, AGuidanceRequestWithoutALocationAnswersAtOnce) {
    for (const auto& user :
         {std::shared_ptr<ZLVCalculatedLocation>(), ZLVCalculatedLocation::invalidLocation()}) {
        positions->current = user;
        const auto handler = makeHandler();
        std::vector<std::optional<ZLVPredefinedPopup>> answers;
        handler->preparePathSession([&](auto session, auto popup) {
            EXPECT_FALSE(session);
            answers.push_back(popup);
        });
        // The loop has not been turned since the request, so this answer came from inside the
        // call, unlike those that go through the path manager.
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0], ZLVPredefinedPopup::noLocationError);
        EXPECT_TRUE(graph->listeners.empty());
        EXPECT_FALSE(handler->timer());
        EXPECT_EQ(paths->sessionStarts, 0);
    }
}

// The time-out still runs the route search. Its result is null here and the user is on the
// destination's site, which gives noPathError, just as a failed search does with the graph
// present.
TEST_F(PathHandlerTest, WithTheGraphMissingTheRouteRequestGivesUpAfterThirtySeconds) {
    positions->current = userOn(mall);
    const auto handler = makeHandler();
    handler->calculatePath(recordRoute());
    EXPECT_TRUE(handler->isWaiting());
    EXPECT_EQ(graph->listeners.size(), 1u);
    loop->advance(29.9);
    EXPECT_TRUE(routeAnswers.empty());
    // 29.9 s and 0.1 s add up to the 30 s limit, so the answer must come at the limit and not
    // before it.
    loop->advance(0.1);
    ASSERT_EQ(routeAnswers.size(), 1u);
    EXPECT_EQ(routeAnswers[0].path, nullptr);
    EXPECT_EQ(routeAnswers[0].popupTitle, titleOf(ZLVPredefinedPopup::noPathError));
    EXPECT_TRUE(graph->listeners.empty());
    // The handler keeps its timer object after the time-out, so the check is on validity and not
    // on null.
    EXPECT_FALSE(handler->timer()->isValid());
}

TEST_F(PathHandlerTest, AGraphArrivalForTheDestinationsSiteCompletesTheWaitingRoute) {
    paths->path = path;
    positions->current = userOn(mall);
    const auto handler = makeHandler();
    handler->calculatePath(recordRoute());
    loop->advance(10);

    // Another site, or the right one still without content: nothing changes.
    graph->sitesWithContent = {8};
    // Content is now held for site 8 alone. The first call names a site that has content but is
    // not the destination's; the second names the destination's site 7, which has none.
    graph->notify(ZLVSite::initWithSite(elsewhere.site));
    graph->notify(ZLVSite::initWithSite(mall.site));
    loop->runUntilIdle();
    EXPECT_TRUE(routeAnswers.empty());
    EXPECT_TRUE(handler->isWaiting());
    EXPECT_EQ(paths->routeSearches, 0);

    graph->sitesWithContent = {7};
    graph->notify(ZLVSite::initWithSite(mall.site));
    EXPECT_TRUE(routeAnswers.empty()); // moved to the main thread first
    loop->runUntilIdle();
    ASSERT_EQ(routeAnswers.size(), 1u);
    EXPECT_EQ(routeAnswers[0].path, path);
    // Only the route step ran: no session was started for nobody.
    EXPECT_EQ(paths->sessionStarts, 0);
    EXPECT_TRUE(graph->listeners.empty());
    // The request was made 10 s before the graph arrived, so this moves the clock to 40 s, past
    // the 30 s limit. A timer still running would answer a second time.
    loop->advance(30);
    EXPECT_EQ(routeAnswers.size(), 1u);
}

// paths->session stays null, so the start is attempted and counted but yields nothing, and the
// handler reports that as noPathError.
TEST_F(PathHandlerTest, AWaitingGuidanceRequestAnswersNoPathWhenNoSessionStarts) {
    positions->current = userOn(mall);
    const auto handler = makeHandler();
    std::vector<std::optional<ZLVPredefinedPopup>> answers;
    handler->preparePathSession([&](auto, auto popup) { answers.push_back(popup); });
    EXPECT_TRUE(answers.empty());
    graph->sitesWithContent = {7};
    graph->notify(ZLVSite::initWithSite(mall.site));
    loop->runUntilIdle();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], ZLVPredefinedPopup::noPathError);
    EXPECT_EQ(paths->sessionStarts, 1);
    EXPECT_EQ(paths->routeSearches, 0);

    // The time-out runs the same step.
    graph->sitesWithContent.clear();
    answers.clear();
    // The content was cleared before this request is made; with site 7 still listed it would go
    // ahead at once and the time-out would not be reached.
    const auto second = makeHandler();
    second->preparePathSession([&](auto, auto popup) { answers.push_back(popup); });
    loop->advance(30);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], ZLVPredefinedPopup::noPathError);
}

TEST_F(PathHandlerTest, ReleasingAWaitingHandlerRemovesItAndCallsNothing) {
    positions->current = userOn(mall);
    auto handler = makeHandler();
    handler->calculatePath(recordRoute());
    // Held apart from the handler, so the timer can still be examined once the handler is gone.
    const auto timer = handler->timer();
    ASSERT_TRUE(timer && timer->isValid());
    // Drops the sole owner, as the graph manager holds a weak pointer. Destroying the handler has
    // to take it off the list and stop its timer, because both would otherwise outlast it.
    handler.reset();
    EXPECT_TRUE(graph->listeners.empty());
    EXPECT_FALSE(timer->isValid());
    graph->sitesWithContent = {7};
    graph->notify(ZLVSite::initWithSite(mall.site));
    // Together with the arrival above, this sets off both events that would have ended the wait:
    // the graph for site 7 and the passing of 30 s.
    loop->advance(60);
    EXPECT_TRUE(routeAnswers.empty());
    EXPECT_EQ(paths->routeSearches, 0);
}

// The blocking call is skipped once the handler is gone, and nothing answers.
TEST_F(PathHandlerTest, AHandlerReleasedBeforeItsAnswerCallsNothing) {
    answerEverything();
    for (const Request request : {Request::route, Request::session}) {
        SCOPED_TRACE(nameOf(request));
        auto handler = makeHandler();
        ask(*handler, request);
        // Released before the loop has had a turn, so the request's work is still queued when its
        // handler goes.
        handler.reset();
        loop->runUntilIdle();
        EXPECT_TRUE(answered.empty());
        EXPECT_EQ(paths->routeSearches, 0);
        EXPECT_EQ(paths->sessionStarts, 0);
    }
}

// A request asked while the answer of the one before is on its way: only the newer one answers, whichever
// the two kinds.
TEST_F(PathHandlerTest, ANewerRequestDropsTheAnswerOfTheOneBefore) {
    answerEverything();
    for (const Request first : {Request::route, Request::session}) {
        for (const Request second : {Request::route, Request::session}) {
            SCOPED_TRACE(std::string(nameOf(first)) + " then " + nameOf(second));
            answered.clear();
            const auto handler = makeHandler();
            ask(*handler, first);
            ask(*handler, second);
            loop->runUntilIdle();
            // Compares the whole list, so it fails on an extra answer as well as on a wrong kind.
            // When both requests are of one kind, what it checks is that a single answer came.
            EXPECT_EQ(answered, std::vector<Request>{second});
        }
    }
}

// The first request would time out at 30 s and the second, made at 20 s, at 50 s. At 40 s there is
// still no answer, so the first deadline is gone; at 50 s there is exactly one.
TEST_F(PathHandlerTest, ASecondRequestReplacesTheFirstRequestsTimer) {
    positions->current = userOn(mall);
    const auto handler = makeHandler();
    handler->calculatePath(recordRoute());
    const auto first = handler->timer();
    loop->advance(20);
    handler->calculatePath(recordRoute());
    EXPECT_FALSE(first->isValid());
    loop->advance(20);
    EXPECT_TRUE(routeAnswers.empty());
    loop->advance(10);
    EXPECT_EQ(routeAnswers.size(), 1u);
}

// Both requests' three steps with a real main thread: the loop in program mode on a thread of its own,
// its global queue the engine's workers, the time still the test's clock. The path manager blocks its
// caller, so no route search and no session start may run on the main thread: not the first request's,
// not the one after a graph arrival, not the one at the time-out; every completion runs on the main
// thread.
TEST(PathHandlerThreadsTest, EveryRouteSearchAndSessionStartRunsOffTheMainThread) {
    // Bounds the test in real time, since a blocked main thread or worker would otherwise hang it.
    // The manual clock cannot do this, as it moves only when told to.
    TestWatchdog watchdog(std::chrono::seconds(120));
    ManualClock clock;
    const auto loop = ZLVMainLoop::makeForProgram();
    // Installed before any request, because the fakes look up the installed loop to tell which
    // thread called them.
    ZLVMainLoop::install(loop);
    loop->start();

    const auto site = std::make_shared<__ZLVSite>(7, "site", "Mall");
    const auto building = std::make_shared<__ZLVBuilding>(70, "building", "Hall", site);
    site->addBuilding(building);
    const auto level = std::make_shared<__ZLVLevel>(0, "G", "Ground", building, "");
    building->addLevel(level);
    const auto destination =
        ZLVLocation::initWithCoordinate({41.001, 29.001}, ZLVLevel::initWithLevel(level));
    const auto graph = std::make_shared<FakeGraphManager>();
    const auto paths = std::make_shared<FakePathManager>();
    const auto positions = std::make_shared<FixedPositionManager>();
    paths->path = anyPath();
    paths->session = anySession();
    positions->current = ZLVCalculatedLocation::initWithCoordinate(
        {41.0, 29.0}, ZLVLevel::initWithLevel(level), ZLVCalculatedLocationTypeBeacons,
        ZLVCalculatedLocationStateCurrent, 3, 0, 0, ZLVHeadingAccuracyClassNone);

    // What a completion received and where it ran.
    struct Answer {
        bool result = false;
        bool onMainThread = false;
    };
    // Asks on the main thread; the future holds the answer.
    const auto ask = [&](std::shared_ptr<ZLVPathHandler>& handler, Request request) {
        // A promise cannot be copied, so a shared pointer lets the completion be copied and
        // outlive this lambda. A promise also takes one value, so a second answer would throw.
        auto answer = std::make_shared<std::promise<Answer>>();
        auto future = answer->get_future();
        // Returns once the request has been made on the main thread. After that the test may
        // change the graph or move the clock, knowing the handler has already looked at the graph
        // and begun to wait if it must.
        EXPECT_TRUE(loop->runSync([&] {
            handler = ZLVPathHandler::make(destination, positions, graph, paths);
            if (request == Request::route) {
                handler->calculatePath([answer, loop](std::shared_ptr<ZLVPath> path, auto) {
                    answer->set_value({path != nullptr, loop->isMainThread()});
                });
            } else {
                handler->preparePathSession([answer, loop](std::shared_ptr<ZLVPathSession> session, auto) {
                    answer->set_value({session != nullptr, loop->isMainThread()});
                });
            }
        }));
        return future;
    };
    // A result came, its completion on the main thread.
    const auto expectAnsweredOnMainThread = [](std::future<Answer>& future) {
        // Waits in real time, apart from the manual clock. Readiness is asserted first because
        // get() on an unanswered future would block.
        ASSERT_EQ(future.wait_for(std::chrono::seconds(30)), std::future_status::ready);
        const Answer answer = future.get();
        EXPECT_TRUE(answer.result);
        EXPECT_TRUE(answer.onMainThread);
    };

    for (const Request request : {Request::route, Request::session}) {
        SCOPED_TRACE(nameOf(request));
        // The graph present: the first request's call.
        graph->sitesWithContent = {7};
        std::shared_ptr<ZLVPathHandler> present;
        auto first = ask(present, request);
        expectAnsweredOnMainThread(first);

        // The graph arriving while the request waits.
        graph->sitesWithContent.clear();
        std::shared_ptr<ZLVPathHandler> waiting;
        auto second = ask(waiting, request);
        // Set before the notification, because an arrival for a site that still has no content
        // changes nothing.
        graph->sitesWithContent = {7};
        graph->notify(ZLVSite::initWithSite(site));
        expectAnsweredOnMainThread(second);

        // The graph never coming: the call at the time-out.
        graph->sitesWithContent.clear();
        std::shared_ptr<ZLVPathHandler> timedOut;
        auto third = ask(timedOut, request);
        // The clock counts microseconds, so 30 s becomes 30,000,000. The timer already exists, as
        // ask has returned, and this step takes it to its limit.
        clock.advance(static_cast<int64_t>(ZLVPathHandler::kTimeoutSeconds * 1e6));
        expectAnsweredOnMainThread(third);

        // The handlers were made on the main thread and are released there too, so their timers
        // and listener entries are not torn down from the test's thread.
        EXPECT_TRUE(loop->runSync([&] {
            present.reset();
            waiting.reset();
            timedOut.reset();
        }));
    }
    // One entry each for the graph present, the graph arriving and the time-out. False means the
    // call ran off the main thread, and the count of three shows that none of the steps skipped
    // its call.
    EXPECT_EQ(paths->searchedOnMainThread, (std::vector<bool>{false, false, false}));
    EXPECT_EQ(paths->startedOnMainThread, (std::vector<bool>{false, false, false}));
    loop->stop();
    // Uninstalled after the stop, so a later test does not find this loop still installed.
    ZLVMainLoop::install(nullptr);
}

} // namespace

/*
 * Turns a calculated route into a simulated walk and reports what the library makes of it.
 * sampleRouteWalk plans the route, builds the walk from its points, registers one listener object
 * with the position and geofence managers and later with the path session, then polls until the
 * walk is played and the arrival is heard or a wait runs out. The callbacks share their counters
 * and the output under one mutex and read the walk by reference, so the listener is detached
 * before the walk goes away. The summary comes last, from the counters the callbacks left behind.
 */
#include "examples/sample/SampleRouteWalk.h"

#include "api/ZLVGeofenceManagerDelegate.h"
#include "api/ZLVMutableConfiguration.h"
#include "api/ZLVPathSessionDelegate.h"
#include "api/ZLVPositionManagerDelegate.h"
#include "api/ZLVPositioningTypes.h"
#include "api/Zelvor.h"
#include "api/managers/ZLVConfigurationManager.h"
#include "api/managers/ZLVGeofenceManager.h"
#include "api/managers/ZLVPathManager.h"
#include "api/managers/ZLVPathSession.h"
#include "api/managers/ZLVPositionManager.h"
#include "api/model/ZLVCalculatedLocation.h"
#include "api/model/ZLVGeofence.h"
#include "api/model/ZLVGeofenceEvent.h"
#include "api/model/ZLVLevel.h"
#include "api/model/ZLVLiveDirection.h"
#include "api/model/ZLVLocation.h"
#include "api/model/ZLVModelText.h"
#include "api/model/ZLVPath.h"
#include "api/model/ZLVPathNode.h"
#include "api/model/ZLVPoi.h"
#include "platform/application/ZLVApplicationNotifications.h"
#include "platform/notifications/ZLVNotificationCenter.h"
#include "tools/walk-simulator/MallPoint.h"
#include "tools/walk-simulator/ProgramClock.h"
#include "tools/walk-simulator/SampleWalk.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <mutex>
#include <numbers>
#include <optional>
#include <thread>
#include <vector>

namespace {

// Metres between two nearby points: the mall spans a few hundred metres, where a flat frame about their
// latitude is off by far less than a millimetre.
double routeWalkMetres(double latitude1, double longitude1, double latitude2, double longitude2) {
    constexpr double kRouteWalkEarthRadius = 6'371'008.8; // metres, the mean radius
    constexpr double kRouteWalkRadians = std::numbers::pi / 180.0;
    const double north = (latitude2 - latitude1) * kRouteWalkRadians * kRouteWalkEarthRadius;
    // A degree of longitude shrinks with the cosine of the latitude, taken halfway between the two
    // points. A step of 0.001 degrees is about 111.2 m to the north anywhere, but only about 55.6
    // m to the east at latitude 60.
    const double east = (longitude2 - longitude1) * kRouteWalkRadians * kRouteWalkEarthRadius *
                        std::cos((latitude1 + latitude2) / 2.0 * kRouteWalkRadians);
    return std::hypot(north, east);
}

int32_t routeWalkLevel(const std::shared_ptr<ZLVLocation>& location) {
    // A missing location and a location without a level both end as ZLV::kUnset, so callers can
    // compare and print the result without a null check.
    const auto level = location ? location->level() : nullptr;
    return level ? level->index() : ZLV::kUnset;
}

bool routeWalkIsLift(ZLVNodeType type) {
    return type == ZLVNodeTypeLift || type == ZLVNodeTypeServiceLift || type == ZLVNodeTypeSkewedLift;
}

// The value at `share` (0 to 1) of the sorted values: the nearest rank.
double routeWalkPercentile(std::vector<double> values, double share) {
    // Must come before the clamp below: with no values its upper bound would be 0 and its lower
    // bound 1, which std::clamp does not allow, and there would be no element to return.
    if (values.empty()) {
        return 0.0;
    }
    // Sorts the function's own copy; the caller's list keeps its order.
    std::sort(values.begin(), values.end());
    // The rank counts from 1. For 7 values and a share of 0.9, 6.3 rounds up to rank 7, index 6,
    // the largest value. A share of 0 gives rank 0, which the clamp lifts to the first value.
    const auto rank = static_cast<size_t>(std::ceil(share * static_cast<double>(values.size())));
    return values[std::clamp<size_t>(rank, 1, values.size()) - 1];
}

double routeWalkMedian(std::vector<double> values) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    // An even count has no single middle, so its two middle values are averaged: 1, 2, 4, 9 gives
    // 3.
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

// Everything the walk hears from the library, printed as it comes and counted for the summary.
class RouteWalkEvents final : public ZLVPositionManagerDelegate,
                              public ZLVGeofenceManagerDelegate,
                              public ZLVPathSessionDelegate {
public:
    // Only the destination's title is kept as a copy. The walk has to live until detach() has
    // returned, and the output until summarise() has.
    RouteWalkEvents(const walk_simulator::SampleWalk& walk, std::string destination, SampleOutput& output)
        : _walk(walk), _destination(std::move(destination)), _output(output) {}

    // Has to agree with the position callbacks overridden below: a further override of this
    // delegate needs its operation listed here, or the object would deny that it handles it.
    bool respondsTo(ZLVPositionManagerDelegate::Operation operation) const override {
        return operation == ZLVPositionManagerDelegate::Operation::CalculatedLocation ||
               operation == ZLVPositionManagerDelegate::Operation::DetectedPositionLevelChange;
    }

    // Accepts the first beacon position of each whole second and measures it against the walker's
    // true point at the position's own timestamp, not at the moment of the call, so a late
    // delivery does not add to the error.
    void
    onPositionManagerCalculatedLocation(const std::shared_ptr<ZLVCalculatedLocation>& calculated) override {
        const auto location = calculated ? calculated->location() : nullptr;
        // Positions of another type are dropped here, before they can count as the first position
        // that starts the guidance.
        if (!location || calculated->type() != ZLVCalculatedLocationTypeBeacons) {
            return;
        }
        std::lock_guard lock(_mutex);
        if (_detached) {
            return;
        }
        const double t = _walk.secondsAt(calculated->timestamp());
        // Positions at 4.2 s and 4.9 s both floor to 4, so the second one is dropped by the test
        // below. A position that arrives late, from a second before the last accepted one, is
        // dropped in the same way, which keeps the printed times rising.
        const int second = static_cast<int>(std::floor(t));
        if (t < 0.0 || t > _walk.durationSeconds() || second <= _lastSecond) {
            return;
        }
        _lastSecond = second;
        _positioned = true;
        const walk_simulator::MallPoint truth = _walk.truePointAt(t);
        const ZLVCoordinate coordinate = location->coordinate();
        const double error =
            routeWalkMetres(coordinate.latitude, coordinate.longitude, truth.latitude, truth.longitude);
        const int32_t level = routeWalkLevel(location);
        // One error goes in for each accepted position, so the size of this list is also the
        // number of positions, the total against which _levelsRight is set in the summary.
        _errors.push_back(error);
        _levelsRight += level == truth.level ? 1 : 0;
        // The remark about the true level is a temporary string inside the call. It lives until
        // the whole statement ends, so the pointer from c_str() still holds while the line is
        // formatted.
        _output.line(SampleLineKind::Position,
                     ZLVModelText::format(
                         "  %5.1f s  level %d  %.6f, %.6f  accuracy %4.1f m  off by %4.1f m%s", t, level,
                         coordinate.latitude, coordinate.longitude, calculated->accuracy(), error,
                         level == truth.level
                             ? ""
                             : ZLVModelText::format("  (the walker is on level %d)", truth.level).c_str()));
    }

    void onPositionManagerDetectedPositionLevelChange(const std::shared_ptr<ZLVLevel>& level) override {
        std::lock_guard lock(_mutex);
        if (_detached) {
            return;
        }
        // A change reported without a level still counts, and is printed with ZLV::kUnset.
        ++_levelChanges;
        // Dated by the walk's elapsed seconds when the call arrives, unlike a position, which is
        // dated by its own timestamp.
        _output.line(SampleLineKind::LevelChange,
                     ZLVModelText::format("  %5.1f s  level change: now on level %d%s",
                                          _walk.elapsedSeconds(), level ? level->index() : ZLV::kUnset,
                                          level && !level->shortTitle().empty()
                                              ? (" (" + level->shortTitle() + ")").c_str()
                                              : ""));
    }

    void onGeofenceManagerGeofenceEvent(const std::shared_ptr<ZLVGeofenceEvent>& event) override {
        const auto geofence = event ? event->geofence() : nullptr;
        if (!geofence) {
            return;
        }
        // Any type other than Enter is counted and printed as an exit.
        const bool enter = event->type() == ZLVGeofenceEventTypeEnter;
        std::lock_guard lock(_mutex);
        if (_detached) {
            return;
        }
        // The conditional yields the counter itself, not a copy, so the increment lands in _enters
        // or _exits.
        ++(enter ? _enters : _exits);
        _output.line(SampleLineKind::Geofence,
                     ZLVModelText::format("  %5.1f s  geofence %s: %s", _walk.elapsedSeconds(),
                                          enter ? "Enter" : "Exit", geofence->title().c_str()));
    }

    void onPathSessionCalculatedPath(const std::shared_ptr<ZLVPathSession>&,
                                     const std::shared_ptr<ZLVPath>& path) override {
        // A missing path is passed over before the count, so it cannot use up the one line kept
        // for the first route.
        if (!path) {
            return;
        }
        std::lock_guard lock(_mutex);
        if (_detached) {
            return;
        }
        // The session plans again every period from the latest position: the first route is shown.
        if (_routes++ == 0) {
            // The travel time is turned from seconds into minutes: 200 s prints as about 3 min.
            _output.line(
                SampleLineKind::Route,
                ZLVModelText::format("  %5.1f s  guidance: a route of %.0f m to %s, about %.0f min",
                                     _walk.elapsedSeconds(), static_cast<double>(path->walkingDistance()),
                                     _destination.c_str(), static_cast<double>(path->travelTime()) / 60.0));
        }
    }

    void onPathSessionCalculatedLiveDirection(const std::shared_ptr<ZLVPathSession>&,
                                              const std::shared_ptr<ZLVLiveDirection>& direction) override {
        if (!direction) {
            return;
        }
        const std::string message = direction->message();
        std::lock_guard lock(_mutex);
        if (_detached) {
            return;
        }
        // The instruction is told again with every position; each new one is a line.
        if (message.empty() || message == _lastDirection) {
            return;
        }
        // Just the latest message is remembered. Left, right, left gives three lines and a count
        // of three, while the same message with a shorter distance gives nothing new.
        _lastDirection = message;
        ++_directions;
        _output.line(
            SampleLineKind::Direction,
            direction->shouldDisplayDistance()
                ? ZLVModelText::format("  %5.1f s  direction: %s in %.0f m", _walk.elapsedSeconds(),
                                       message.c_str(), direction->distance())
                : ZLVModelText::format("  %5.1f s  direction: %s", _walk.elapsedSeconds(), message.c_str()));
    }

    void onPathSessionUpdatedState(const std::shared_ptr<ZLVPathSession>& session,
                                   ZLVPathSessionState state) override {
        std::lock_guard lock(_mutex);
        if (_detached) {
            return;
        }
        if (state == ZLVPathSessionStateArrived) {
            // Not cleared again, even if a failure follows: the walk's loop polls it through
            // arrived(), and the summary reads it at the end.
            _arrived = true;
            _output.line(SampleLineKind::Arrival,
                         ZLVModelText::format("  %5.1f s  arrived at %s", _walk.elapsedSeconds(),
                                              _destination.c_str()));
        } else if (state == ZLVPathSessionStateFailed) {
            _output.line(SampleLineKind::Note,
                         ZLVModelText::format("  %5.1f s  guidance failed: %s", _walk.elapsedSeconds(),
                                              session ? session->failureMessage().c_str() : ""));
        }
    }

    // No callback reads the walk once this returns: the walk may end.
    void detach() {
        // Taking the mutex waits for a callback that is already past its own check. One that gets
        // the lock later finds _detached set and returns before it touches the walk.
        std::lock_guard lock(_mutex);
        _detached = true;
    }

    // Polled from the walk's thread while callbacks write on the library's queues, hence the lock
    // for a single flag.
    bool positioned() const {
        std::lock_guard lock(_mutex);
        return _positioned;
    }
    bool arrived() const {
        std::lock_guard lock(_mutex);
        return _arrived;
    }

    // Called after detach(), so the counters stand still and no callback prints between these
    // lines. The mutex is held while printing and is not recursive, so the output must not call
    // back into this object.
    void summarise(double routeMetres, double walkedMetres, double seconds, bool finished) const {
        std::lock_guard lock(_mutex);
        double sum = 0.0;
        for (const double error : _errors) {
            sum += error;
        }
        const size_t count = _errors.size();
        // Errors of 1, 2 and 6 m give a mean of 3.0, a median of 2.0 and a 90th percentile of 6.0
        // (2.7 rounds up to rank 3). Two right levels out of those three print as 67 %. Without
        // positions every figure is 0, as the two divisions by the count are skipped.
        _output.line(
            SampleLineKind::Summary,
            ZLVModelText::format(
                "Zelvor sample: %s in %.0f s%s; distance from the true point: mean "
                "%.1f m, median %.1f m, 90th percentile %.1f m; level right in %zu of %zu (%.0f %%)",
                sampleCounted(count, "position", "positions").c_str(), seconds,
                finished ? "" : " (walk cut short)", count ? sum / static_cast<double>(count) : 0.0,
                routeWalkMedian(_errors), routeWalkPercentile(_errors, 0.9), _levelsRight, count,
                count ? 100.0 * static_cast<double>(_levelsRight) / static_cast<double>(count) : 0.0));
        _output.line(SampleLineKind::Summary,
                     ZLVModelText::format(
                         "Zelvor sample: route %.0f m, walked %.0f m; %s, %s, %s and %s, %s", routeMetres,
                         walkedMetres, sampleCounted(_directions, "direction", "directions").c_str(),
                         sampleCounted(_levelChanges, "level change", "level changes").c_str(),
                         sampleCounted(_enters, "geofence entry", "geofence entries").c_str(),
                         sampleCounted(_exits, "exit", "exits").c_str(),
                         _arrived ? "arrived" : "did not arrive"));
        _output.line(SampleLineKind::Summary, "");
    }

private:
    // Read by the callbacks only under _mutex and while _detached is false.
    const walk_simulator::SampleWalk& _walk;
    const std::string _destination;
    SampleOutput& _output;
    mutable std::mutex _mutex; // guards the fields below; held while a line is printed, so lines keep order
    bool _detached = false;
    // The whole second of the last accepted position; -1 lets second 0 through.
    int _lastSecond = -1;
    bool _positioned = false;
    bool _arrived = false;
    std::vector<double> _errors;
    size_t _levelsRight = 0;
    size_t _levelChanges = 0;
    size_t _enters = 0;
    size_t _exits = 0;
    // Serves only to tell the first route from the later ones; the summary does not show it.
    size_t _routes = 0;
    size_t _directions = 0;
    std::string _lastDirection;
};

// How long (real time) the walk waits for the arrival once its readings are all played.
constexpr std::chrono::seconds kRouteWalkArrivalWait{3};

} // namespace

// Nodes without a location are left out, so there can be fewer points than nodes, or none at all.
// The order of the rest is the route's.
std::vector<walk_simulator::MallPoint> sampleRoutePoints(const ZLVPath& path) {
    std::vector<walk_simulator::MallPoint> points;
    for (const auto& node : path.nodes()) {
        const auto location = node ? node->location() : nullptr;
        if (location) {
            const ZLVCoordinate coordinate = location->coordinate();
            // A location without a level passes ZLV::kUnset on as the point's level.
            points.push_back({coordinate.latitude, coordinate.longitude, routeWalkLevel(location),
                              routeWalkIsLift(node->type())});
        }
    }
    return points;
}

// Both places must be non-null, as their titles are read even when there is no route. A failure
// before the listeners are added returns at once; after that each way out passes through the
// teardown at the end.
bool sampleRouteWalk(Zelvor& zelvor, walk_simulator::ProgramClock& clock, const SampleOptions& options,
                     const std::shared_ptr<ZLVPoi>& from, const std::shared_ptr<ZLVPoi>& to,
                     const std::string& contentFolder, const std::function<bool()>& shouldStop,
                     SampleOutput& output) {
    const auto pathManager = zelvor.pathManager();
    const auto positionManager = zelvor.positionManager();
    const auto geofenceManager = zelvor.geofenceManager();
    const auto path = pathManager ? pathManager->calculatePathFromLocation(from, {to}) : nullptr;
    // Without the position or geofence manager there is nothing to listen to, so this counts as
    // having no route to walk.
    if (!path || !positionManager || !geofenceManager) {
        output.line(SampleLineKind::Note, "zelvor_sample: no route from \"" + from->title() + "\" to \"" +
                                              to->title() + "\" to walk");
        return false;
    }
    const std::vector<walk_simulator::MallPoint> points = sampleRoutePoints(*path);
    std::string reason;
    const auto walk =
        walk_simulator::SampleWalk::alongRoute(clock, points, options.walkSeed, contentFolder, reason);
    if (!walk) {
        output.line(SampleLineKind::Note, "zelvor_sample: cannot walk the route: " + reason);
        return false;
    }
    const bool virtualPace = clock.pace() == walk_simulator::ProgramClock::Pace::Virtual;
    output.line(SampleLineKind::Walk,
                ZLVModelText::format(
                    "Zelvor sample: walking from %s (level %d) to %s (level %d): a route of %.0f m, %.0f s "
                    "of walking %s",
                    from->title().c_str(), points.front().level, to->title().c_str(), points.back().level,
                    static_cast<double>(path->walkingDistance()), walk->durationSeconds(),
                    virtualPace ? "on the virtual clock" : "in real time"));
    output.line(SampleLineKind::Walk,
                ZLVModelText::format(
                    "  (simulated beacon ranging at 1 Hz, motion at 50 Hz, altimeter at 1 Hz, seed %u)",
                    options.walkSeed));

    const auto events = std::make_shared<RouteWalkEvents>(*walk, to->title(), output);
    // Added before the walk starts, so that its first positions and geofence entries are heard.
    positionManager->addListener(events);
    geofenceManager->addListener(events);
    // The sample site's configuration leaves the mall's global geofence unwatched: the walk asks for it,
    // as an application that wants to hear the mall's entry does.
    if (const auto configurationManager = zelvor.configurationManager()) {
        const auto runtime = ZLVMutableConfiguration::init();
        runtime->geofenceManagerConfiguration()->setIsGlobalGeofencingEnabled(true);
        configurationManager->updateRuntimeConfiguration(runtime);
    }
    // The application is in the foreground, as the platform announces it.
    ZLVNotificationCenter::defaultCenter().post(ZLVApplicationNotifications::kDidBecomeActive);
    // Turns true only when the walk itself reports its end. A stop request or a failed start
    // leaves it false, which the summary words as a walk cut short.
    bool finished = false;
    std::shared_ptr<ZLVPathSession> session;
    if (!walk->start()) {
        output.line(SampleLineKind::Note,
                    "zelvor_sample: the walk did not start: the library's ranging did not");
    } else {
        // Empty while the readings play. Once set, the loop only waits for the arrival, and
        // measures that wait on the steady clock, since the program's clock may be virtual.
        std::optional<std::chrono::steady_clock::time_point> playedAt;
        while (!shouldStop()) {
            // Guidance starts from the first position, as an application starts it once it knows where the
            // user is.
            if (!session && events->positioned()) {
                // If no session comes back, the next pass of the loop tries again.
                session = pathManager->startPathSessionWithDestinations({to});
                if (session) {
                    session->addListener(events);
                }
            }
            // This wait of up to 50 ms also sets the pace of the loop: between two waits the stop
            // request and the first position are looked at again. It is not called any more once
            // the walk has ended.
            if (!playedAt && walk->waitUntilFinished(std::chrono::milliseconds(50))) {
                finished = true;
                playedAt = std::chrono::steady_clock::now();
            }
            // An arrival heard while readings are still playing does not end the loop, as playedAt
            // is empty then. The rest of the walk is played first, and the loop leaves in the same
            // pass that sees its end.
            if (playedAt && (events->arrived() ||
                             std::chrono::steady_clock::now() - *playedAt >= kRouteWalkArrivalWait)) {
                break;
            }
            if (playedAt) {
                // The wait above is skipped from now on, so without this sleep the loop would spin
                // until the arrival or the time limit.
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        }
    }
    // Where the walker got to: a walk cut short has not walked the whole route.
    const double seconds = walk->elapsedSeconds();
    const double walkedMetres = walk->metresWalkedAt(seconds);
    // Comes after the two figures above, so they describe the moment the loop ended.
    walk->stop();
    // There is no session when the walk ended before its first position. The listener comes off
    // before the abort, so that what the abort sets off is not taken for an event of the walk.
    if (session) {
        session->removeListener(events);
        session->abort();
    }
    positionManager->removeListener(events);
    geofenceManager->removeListener(events);
    // Covers a callback still under way on one of the library's queues after the removals. It has
    // to come before the return, which destroys the walk the callbacks refer to.
    events->detach();
    events->summarise(static_cast<double>(path->walkingDistance()), walkedMetres, seconds, finished);
    // True for a walk played to its end even if the arrival was never heard; the summary tells the
    // two apart.
    return finished;
}

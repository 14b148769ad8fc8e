#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "engine/configuration/__ZLVConfiguration.h"
#include "engine/core/__ZLVAdvertiser.h"
#include "engine/core/__ZLVTime.h"
#include "engine/model/__ZLVLiveDirection.h"
#include "engine/routing/__ZLVPathSessionListener.h"
#include "engine/routing/__ZLVPathSessionState.h"
#include "engine/routing/__ZLVPathfinderHelper.h"

class __ZLVGeoPoint;
class __ZLVInternalPath;
class __ZLVLocationAware;
class __ZLVPath;
class __ZLVPathfinder;
class __ZLVSiteBuildingManager;

// Follows one user towards one destination: re-plans the route from the user's latest place at every
// step, derives the one instruction to show now (the live direction), decides arrival, fades as soon as
// no route is found and fails when none was found for "pathCalculationFailureToleranceInSeconds".
//
// The failure tolerance is measured on the monotonic clock (__ZLVClock), so a wall-clock step neither
// fails a session early nor keeps a lost one alive. The time point given to recalculatePath only stamps
// the routes.
//
// Concurrency: recalculatePath and setSource come from the path manager's queue; the getters, abort,
// addListener and removeListener from any thread. The session mutex guards every field. A step holds it
// while it reads its inputs and while it takes the result, but not during the search itself, so getters
// answer at once from the last result while a re-plan runs; an abort that lands during the search wins
// and the result is dropped. Lock order: the session mutex, then the advertiser's listener mutex.
// Listener code never runs under either: every notification is a posted job carrying copies.
//
// Always owned by a shared pointer (every notification holds one).
class __ZLVPathSession : public __ZLVAdvertiser<__ZLVPathSessionListener>,
                         public std::enable_shared_from_this<__ZLVPathSession> {
public:
    using Configurations = __ZLVPathfinderHelper::Configurations;

    // Live direction types.
    static constexpr int32_t kLiveKeepWalking = 0;
    static constexpr int32_t kLiveTurn = 1;
    static constexpr int32_t kLivePortal = 2;
    static constexpr int32_t kLiveArrived = 3;
    static constexpr int32_t kLiveFailed = 4;

    // Takes the route's source and destination, keeps the route and its internal path, state New, and
    // calculates the live direction once. Sends nothing.
    __ZLVPathSession(std::shared_ptr<__ZLVPathfinder> pathfinder, const std::shared_ptr<__ZLVPath>& path,
                     Configurations configurations,
                     std::shared_ptr<__ZLVSiteBuildingManager> siteBuildingManager);

    // One re-planning step; `now` stamps the route (wall clock, as __ZLVTime::now gives it).
    void recalculatePath(__ZLVTime::TimePoint now);
    // Aborted unless final already; the live direction stays.
    void abort();
    // The user's new place (the path manager passes every calculated location).
    void setSource(const std::shared_ptr<__ZLVLocationAware>& source);

    // A copy of the current route (empty when there is none).
    std::shared_ptr<__ZLVPath> getCurrentPath() const;
    std::shared_ptr<__ZLVLocationAware> getSource() const;
    std::shared_ptr<__ZLVLocationAware> getDestination() const;
    __ZLVLiveDirection getLiveDirection() const;
    virtual __ZLVPathSessionState getState() const;
    // The reason of the failing step; empty unless failed.
    std::string getFailureMessage() const;

    // Registers the listener and replays the session to it alone (also when it was registered already):
    // the state unless New, and, while Active with a route, the path and then the live direction.
    Result addListener(const std::shared_ptr<__ZLVPathSessionListener>& listener,
                       const std::shared_ptr<__ZLVDispatchQueue>& queue) override;

private:
    void setState(__ZLVPathSessionState state); // and advertise it
    void checkFadingOrFailure(const std::string& reason);
    bool hasArrived(const __ZLVGeoPoint& centre) const;
    void calculateLiveDirection();
    double getUserHeading() const;
    __ZLVConfiguration::Section sectionOf(int32_t buildingId) const;

    void advertiseUpdatedState(__ZLVPathSessionState state);
    void advertiseCalculatedLiveDirection();
    void advertiseCalculatedPath();
    void advertiseEverything(const std::shared_ptr<__ZLVPathSessionListener>& listener);

    std::shared_ptr<__ZLVPathfinder> _pathfinder;
    Configurations _configurations; // by building, as given at creation
    // The section the failure tolerance is read from: defaults, then the source building's at each
    // unsuccessful step.
    __ZLVConfiguration::Section _configuration;
    std::shared_ptr<__ZLVPath> _path;
    std::shared_ptr<__ZLVInternalPath> _internalPath;
    std::shared_ptr<__ZLVLocationAware> _source;
    std::shared_ptr<__ZLVLocationAware> _destination; // never changes
    __ZLVLiveDirection _liveDirection;
    // Monotonic microseconds (__ZLVClock) of the last route, or of the first step.
    int64_t _lastSuccessfulCalculationSteadyMicroseconds = 0;
    __ZLVPathSessionState _state = __ZLVPathSessionState::New;
    std::shared_ptr<__ZLVSiteBuildingManager> _siteBuildingManager;
    std::string _failureMessage;
    mutable std::mutex _sessionMutex; // guards every field above
};

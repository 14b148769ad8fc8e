/*
 * Follows a user along a route step by step: a recalculation checks the endpoints, adapts or
 * searches the route, derives one live direction from it and tells the listeners. The work is
 * split around a mutex: inputs are copied under it, the search runs without it, and the result is
 * stored under it again. A step that yields no route fades the session, and a configured time
 * without success fails it. The private helpers take no lock themselves and count on the caller
 * holding it, except in the constructor, where nobody else can reach the object yet.
 */
#include "engine/routing/__ZLVPathSession.h"

#include "engine/core/ZLVUnset.h"
#include "engine/core/__ZLVClock.h"
#include "engine/core/__ZLVConversionHelper.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/core/__ZLVStringHelper.h"
#include "engine/model/__ZLVCalculatedLocation.h"
#include "engine/model/__ZLVFeature.h"
#include "engine/model/__ZLVGeoMultiPolygon.h"
#include "engine/model/__ZLVGeoPolygon.h"
#include "engine/model/__ZLVLocation.h"
#include "engine/model/__ZLVPolygonHelper.h"
#include "engine/model/__ZLVSite.h"
#include "engine/model/__ZLVSiteBuildingManager.h"
#include "engine/model/__ZLVTypedBspTree.h"
#include "engine/poi/__ZLVLocalization.h"
#include "engine/routing/__ZLVDirectionCalculator.h"
#include "engine/routing/__ZLVGraphNode.h"
#include "engine/routing/__ZLVInternalGraphHelper.h"
#include "engine/routing/__ZLVInternalPath.h"
#include "engine/routing/__ZLVInternalPosition.h"
#include "engine/routing/__ZLVPath.h"
#include "engine/routing/__ZLVPathfinder.h"

#include <utility>

namespace {

__ZLVLiveDirection pathSessionLiveDirection(int32_t type, int32_t messageType, bool displayDistance,
                                            const std::string& transition, double distance, double time,
                                            const __ZLVPathDirection& direction, const std::string& message) {
    return __ZLVLiveDirection(type, message, messageType, displayDistance, transition, distance, time,
                              direction);
}

__ZLVLiveDirection pathSessionLiveDirection(int32_t type, int32_t messageType, bool displayDistance,
                                            const std::string& transition, double distance, double time,
                                            const __ZLVPathDirection& direction) {
    return pathSessionLiveDirection(type, messageType, displayDistance, transition, distance, time, direction,
                                    __ZLVDirectionCalculator::getLocalizedMessage(messageType));
}

bool pathSessionHasValidLocation(const std::shared_ptr<__ZLVLocationAware>& place) {
    return place && place->getLocation().isValid();
}

std::shared_ptr<__ZLVPath> pathSessionCopy(const std::shared_ptr<__ZLVPath>& path) {
    return path ? std::make_shared<__ZLVPath>(*path) : nullptr;
}

// The destination's area as a multipolygon, or nothing when it is not a feature with a polygon.
std::shared_ptr<__ZLVGeoMultiPolygon>
pathSessionDestinationArea(const std::shared_ptr<__ZLVLocationAware>& place) {
    const auto feature = std::dynamic_pointer_cast<__ZLVFeature>(place);
    const auto geometry = feature ? feature->getGeometry() : nullptr;
    if (!geometry) {
        return nullptr;
    }
    if (const auto multi = std::dynamic_pointer_cast<__ZLVGeoMultiPolygon>(geometry)) {
        return multi;
    }
    if (const auto polygon = std::dynamic_pointer_cast<__ZLVGeoPolygon>(geometry)) {
        return std::make_shared<__ZLVGeoMultiPolygon>(*polygon);
    }
    return nullptr;
}

} // namespace

// _configuration starts with a default section so that checkFadingOrFailure has a tolerance to
// read even when the source never had a valid location. A null path leaves the endpoints and both
// path members empty.
__ZLVPathSession::__ZLVPathSession(std::shared_ptr<__ZLVPathfinder> pathfinder,
                                   const std::shared_ptr<__ZLVPath>& path, Configurations configurations,
                                   std::shared_ptr<__ZLVSiteBuildingManager> siteBuildingManager)
    : _pathfinder(std::move(pathfinder)), _configurations(std::move(configurations)),
      _configuration(std::make_shared<__ZLVConfiguration>(false)->getPathManagerConfiguration()), _path(path),
      _internalPath(path ? path->getInternalPath() : nullptr), _source(path ? path->getSource() : nullptr),
      _destination(path ? path->getDestination() : nullptr),
      _liveDirection(kLiveKeepWalking, std::string(), 0, false, std::string(), 0.0, 0.0,
                     __ZLVPathDirection()),
      _siteBuildingManager(std::move(siteBuildingManager)) {
    // Calculated but not advertised: the advertise methods call shared_from_this, which cannot
    // work before a shared pointer owns the object.
    calculateLiveDirection();
}

// `now` is handed to the pathfinder only; the failure tolerance is measured on the steady clock,
// so the caller's time does not influence when the session fails.
void __ZLVPathSession::recalculatePath(__ZLVTime::TimePoint now) {
    std::shared_ptr<__ZLVLocationAware> source;
    std::shared_ptr<__ZLVLocationAware> destination;
    std::shared_ptr<__ZLVInternalPath> internalPath;
    __ZLVGeoPoint centre;
    double heading = ZLV::kUnsetReal;
    {
        std::lock_guard lock(_sessionMutex);
        if (isFinalPathSessionState(_state)) {
            ZLV_LOG_WARNING("Session is already finished, won't recalculate path");
            return;
        }
        if (_state == __ZLVPathSessionState::New) {
            // The failure tolerance counts from the first step.
            _lastSuccessfulCalculationSteadyMicroseconds = __ZLVClock::current().steadyMicroseconds();
            setState(__ZLVPathSessionState::Active);
        }
        // The checks build on one another: the site is looked up by the identifier that both valid
        // locations share, and its centre is needed to convert both positions for the search.
        if (!pathSessionHasValidLocation(_source)) {
            checkFadingOrFailure("invalid source");
            return;
        }
        if (!pathSessionHasValidLocation(_destination)) {
            checkFadingOrFailure("invalid destination");
            return;
        }
        const int32_t siteId = _source->getLocation().getSiteId();
        if (siteId != _destination->getLocation().getSiteId()) {
            checkFadingOrFailure("source/destination at different sites");
            return;
        }
        const auto site = _siteBuildingManager ? _siteBuildingManager->getSite(siteId) : nullptr;
        if (!site) {
            checkFadingOrFailure("non-existent site");
            return;
        }
        centre = site->getCenter();
        if (!centre.isValid()) {
            checkFadingOrFailure("invalid site center point");
            return;
        }
        // The pointers are copied, so a setSource during the search replaces the member but not
        // the place this step searches from.
        source = _source;
        destination = _destination;
        internalPath = _internalPath;
        heading = getUserHeading();
    }

    // The search runs without the session mutex: getters keep answering from the last result.
    const __ZLVInternalPosition sourcePosition =
        __ZLVInternalPosition::fromLocation(source->getLocation(), centre);
    std::shared_ptr<__ZLVInternalPath> result;
    const auto fullSearch = [&] {
        return _pathfinder ? _pathfinder->findPath(
                                 sourcePosition,
                                 __ZLVInternalPosition::fromLocation(destination->getLocation(), centre),
                                 heading, now)
                           : nullptr;
    };
    if (internalPath) {
        // updatePath gets a copy to alter, so a failed attempt leaves the session's stored route
        // as it was. The full search runs only when this update fails or there is no route yet.
        auto copy = std::make_shared<__ZLVInternalPath>(*internalPath);
        if (_pathfinder && _pathfinder->updatePath(sourcePosition, copy, now, heading)) {
            ZLV_LOG_VERBOSE("Path session minor path update is successful");
            result = copy;
        } else {
            ZLV_LOG_VERBOSE("Path session minor path update failed, initiating major path update");
            result = fullSearch();
        }
    } else {
        ZLV_LOG_VERBOSE("Path session calculated initial path");
        result = fullSearch();
    }

    std::lock_guard lock(_sessionMutex);
    if (isFinalPathSessionState(_state)) {
        return; // aborted while the search ran
    }
    if (!result) {
        checkFadingOrFailure("no path found");
        return;
    }
    // Brings a faded session back. The test keeps listeners from being told Active again on every
    // successful step.
    if (_state != __ZLVPathSessionState::Active) {
        setState(__ZLVPathSessionState::Active);
    }
    _internalPath = result;
    // The route was searched from `source`; a newer place set meanwhile is the next step's.
    _path = __ZLVInternalGraphHelper::toPath(result, source, _destination, centre, _siteBuildingManager);
    calculateLiveDirection();
    advertiseCalculatedLiveDirection();
    _lastSuccessfulCalculationSteadyMicroseconds = __ZLVClock::current().steadyMicroseconds();
    advertiseCalculatedPath();

    // Arrival is tested after the route was announced, so listeners get the last route first. The
    // state is assigned directly, not with setState, because calculateLiveDirection looks at it
    // and the arrival direction has to go out before the state event.
    if (hasArrived(centre)) {
        ZLV_LOG_INFO("Path session arrived at destination");
        _state = __ZLVPathSessionState::Arrived;
        calculateLiveDirection();
        advertiseCalculatedLiveDirection();
        advertiseUpdatedState(_state);
    }
}

// Waits for the mutex only, not for a running search; that search finds the final state when it
// returns and its result is dropped. The live direction keeps its last value.
void __ZLVPathSession::abort() {
    std::lock_guard lock(_sessionMutex);
    if (!isFinalPathSessionState(_state)) {
        setState(__ZLVPathSessionState::Aborted);
    }
}

void __ZLVPathSession::setSource(const std::shared_ptr<__ZLVLocationAware>& source) {
    std::lock_guard lock(_sessionMutex);
    _source = source;
}

std::shared_ptr<__ZLVPath> __ZLVPathSession::getCurrentPath() const {
    std::lock_guard lock(_sessionMutex);
    return pathSessionCopy(_path);
}

std::shared_ptr<__ZLVLocationAware> __ZLVPathSession::getSource() const {
    std::lock_guard lock(_sessionMutex);
    return _source;
}

std::shared_ptr<__ZLVLocationAware> __ZLVPathSession::getDestination() const {
    std::lock_guard lock(_sessionMutex);
    return _destination;
}

__ZLVLiveDirection __ZLVPathSession::getLiveDirection() const {
    std::lock_guard lock(_sessionMutex);
    return _liveDirection;
}

__ZLVPathSessionState __ZLVPathSession::getState() const {
    std::lock_guard lock(_sessionMutex);
    return _state;
}

std::string __ZLVPathSession::getFailureMessage() const {
    std::lock_guard lock(_sessionMutex);
    return _failureMessage;
}

__ZLVPathSession::Result
__ZLVPathSession::addListener(const std::shared_ptr<__ZLVPathSessionListener>& listener,
                              const std::shared_ptr<__ZLVDispatchQueue>& queue) {
    // One lock covers registration and snapshot, so no change of state or path can fall between
    // what the snapshot shows and the events that follow.
    std::lock_guard lock(_sessionMutex);
    const Result result = __ZLVAdvertiser::addListener(listener, queue);
    advertiseEverything(listener);
    return result;
}

void __ZLVPathSession::setState(__ZLVPathSessionState state) {
    _state = state;
    advertiseUpdatedState(state);
}

// Called with the mutex held. With a tolerance of 10 seconds, a bad step 4 seconds after the last
// success turns Active into Fading, further ones before 10 change nothing, and the first at 10 or
// more fails the session. If the first bad step only comes after 12 seconds, listeners are told
// Fading and then Failed from the same call.
void __ZLVPathSession::checkFadingOrFailure(const std::string& reason) {
    if (_state == __ZLVPathSessionState::Active) {
        ZLV_LOG_WARNING("Fading path session, reason: %s", reason.c_str());
        setState(__ZLVPathSessionState::Fading);
    }
    // Without a valid source the section used last stays in force, so there is still a tolerance
    // to compare with.
    if (pathSessionHasValidLocation(_source)) {
        _configuration = sectionOf(_source->getLocation().getBuildingId());
    }
    const double elapsedSeconds = static_cast<double>(__ZLVClock::current().steadyMicroseconds() -
                                                      _lastSuccessfulCalculationSteadyMicroseconds) /
                                  1'000'000.0;
    if (elapsedSeconds >= _configuration->getFloat("pathCalculationFailureToleranceInSeconds")) {
        ZLV_LOG_ERROR("Could not calculate path for %.2f seconds (reason: %s), failing pathfinding",
                      elapsedSeconds, reason.c_str());
        // The state is set before the live direction is calculated, which makes it the failure
        // direction. Listeners are sent that direction ahead of the Failed event, and the message
        // is already stored by then.
        _state = __ZLVPathSessionState::Failed;
        _failureMessage = reason;
        calculateLiveDirection();
        advertiseCalculatedLiveDirection();
        advertiseUpdatedState(_state);
    }
}

bool __ZLVPathSession::hasArrived(const __ZLVGeoPoint& centre) const {
    const __ZLVLocation source = _source->getLocation();
    const __ZLVLocation destination = _destination->getLocation();
    // Level and building are compared first, so a point directly above or below the destination
    // does not count as arrival, however short the remaining route is.
    if (source.getLevelIndex() != destination.getLevelIndex() ||
        source.getBuildingId() != destination.getBuildingId()) {
        return false;
    }
    const auto section = sectionOf(destination.getBuildingId());
    const double threshold = section->getFloat("arrivalThresholdInMetres");
    const std::vector<__ZLVInternalPathNode> nodes =
        _internalPath ? _internalPath->getNodes() : std::vector<__ZLVInternalPathNode>();

    const auto area = pathSessionDestinationArea(_destination);
    // A destination without an area is reached when the remaining route, not the straight line, is
    // no longer than the threshold: at a threshold of 5 metres, 4.9 metres of route count and 5.1
    // do not.
    if (!area) {
        return __ZLVPathfinderHelper::getPathLength(nodes) <= threshold;
    }
    if (!section->getBoolean("shouldConsiderArrivalThresholdForPolygons")) {
        return area->contains(source.getGeoPoint());
    }
    // With fewer than two nodes the loop below does not run and the method ends in true, so a
    // negative threshold has to be turned away here.
    if (threshold < 0) {
        return false;
    }
    // The distance along the route to the first point inside the destination's area.
    const __ZLVTypedBspTree tree({{"destination", __ZLVPolygonHelper::toLocalMultiPolygon(*area, centre)}});
    double outside = 0.0;
    for (size_t i = 1; i < nodes.size(); ++i) {
        bool entered = false;
        const __ZLVLine segment(nodes[i - 1].getPosition().getPoint(), nodes[i].getPosition().getPoint());
        // The count relies on the pieces coming in order from the segment's start. The tree holds
        // one type, so a non-empty set means inside the destination. With a threshold of 5 metres,
        // 3 outside followed by an inside piece is an arrival; 3 on one segment and 4 on the next
        // make 7 and give false.
        for (const auto& [piece, types] : __ZLVPathfinderHelper::getObstaclePieces(tree, segment)) {
            if (!types.empty()) {
                entered = true;
                break;
            }
            outside += piece.getLength();
        }
        // Tested before `entered`, so a segment that reaches the area only after too many metres
        // outside is refused.
        if (outside > threshold) {
            return false;
        }
        if (entered) {
            return true;
        }
    }
    // The whole route stayed within the threshold without touching the area, or it has no segment
    // at all.
    return true;
}

// A source that is not a calculated location has no heading; kUnsetReal then stands for unknown,
// both for the search and for the live direction.
double __ZLVPathSession::getUserHeading() const {
    const auto calculated = std::dynamic_pointer_cast<__ZLVCalculatedLocation>(_source);
    return calculated ? __ZLVConversionHelper::toInternalHeading(calculated->getHeading()) : ZLV::kUnsetReal;
}

__ZLVConfiguration::Section __ZLVPathSession::sectionOf(int32_t buildingId) const {
    return __ZLVPathfinderHelper::getPathManagerConfiguration(_configurations, buildingId);
}

// Picks the live direction by the first case that applies: failure, arrival, missing heading in
// accessible mode, destination, portal, turn. The returns for an empty direction list or an
// invalid source leave the previous live direction in place.
void __ZLVPathSession::calculateLiveDirection() {
    const __ZLVPathDirection none;
    if (_state == __ZLVPathSessionState::Failed) {
        _liveDirection = pathSessionLiveDirection(kLiveFailed, 15, false, std::string(), 0.0, 0.0, none);
        return;
    }
    const std::vector<__ZLVPathDirection> directions =
        _path ? _path->getDirections() : std::vector<__ZLVPathDirection>();
    if (directions.empty()) {
        return;
    }
    if (_state == __ZLVPathSessionState::Arrived) {
        _liveDirection =
            pathSessionLiveDirection(kLiveArrived, 14, false, std::string(), 0.0, 0.0, directions.back());
        return;
    }
    if (!pathSessionHasValidLocation(_source)) {
        return;
    }
    const bool accessible =
        _pathfinder && _pathfinder->getPathfindingMode() == __ZLVPathfindingMode::Accessible;
    const auto section = sectionOf(_source->getLocation().getBuildingId());
    const double portalSensitivity =
        section->getFloat(accessible ? "accessiblePortalDirectionSensitivity" : "portalDirectionSensitivity");
    const double anticipation = section->getFloat(accessible ? "accessibleDirectionTurnAnticipationDistance"
                                                             : "directionTurnAnticipationDistance");
    const double turnDistance =
        section->getFloat(accessible ? "accessibleDirectionTurnDistance" : "directionTurnDistance");
    const double heading = getUserHeading();
    const bool headingUnknown = heading == ZLV::kUnsetReal;

    const __ZLVPathDirection& first = directions.front();
    // Placed before the destination and portal cases, so in accessible mode neither is announced
    // until a heading is known.
    if (accessible && headingUnknown) {
        _liveDirection =
            pathSessionLiveDirection(kLiveKeepWalking, 19, false, std::string(), 0.0, 0.0, first);
        return;
    }
    const double d = first.getDistance();
    const double t = first.getDuration();
    const int32_t followTheLine = accessible ? 16 : 0;
    if (first.getType() == __ZLVDirectionCalculator::kDestination) {
        _liveDirection =
            pathSessionLiveDirection(kLiveKeepWalking, accessible ? 18 : 2, true, std::string(), d, t, first);
        return;
    }
    const std::string nodeType = first.getNodeType();
    if (!nodeType.empty()) {
        // The comparison is strict: with a sensitivity of 5 metres, 4.9 announces the portal with
        // the direction's own message, while 5.0 still says to keep walking.
        if (d < portalSensitivity) {
            _liveDirection = pathSessionLiveDirection(kLivePortal, first.getMessageType(), false, nodeType, d,
                                                      t, first, first.getMessage());
        } else if (__ZLVGraphNode::isInterBuildingPortalType(nodeType)) {
            // The directions announce such a portal by the building it leads to, not by its name.
            _liveDirection =
                pathSessionLiveDirection(kLiveKeepWalking, followTheLine, true, nodeType, d, t, first);
        } else {
            // The localized portal name takes the place of {Transition} in the message, while
            // nodeType itself is passed on untranslated.
            const int32_t messageType = accessible ? 17 : 1;
            const std::string portalName =
                __ZLVLocalization::localize(__ZLVGraphNode::getUserFriendlyPortalString(nodeType));
            _liveDirection = pathSessionLiveDirection(
                kLiveKeepWalking, messageType, true, nodeType, d, t, first,
                __ZLVStringHelper::replaceAll(__ZLVDirectionCalculator::getLocalizedMessage(messageType),
                                              "{Transition}", portalName));
        }
        return;
    }
    if (!accessible && headingUnknown) {
        _liveDirection = pathSessionLiveDirection(kLiveKeepWalking, 0, true, std::string(), d, t, first);
    } else if (d <= turnDistance || d <= anticipation) {
        // With a turn distance of 3 metres and an anticipation of 10, a turn at 2 metres is
        // announced without its distance, one at 8 with it, and at 12 the user is told to keep
        // walking.
        _liveDirection = pathSessionLiveDirection(kLiveTurn, first.getMessageType(), d > turnDistance,
                                                  std::string(), d, t, first, first.getMessage());
    } else {
        _liveDirection =
            pathSessionLiveDirection(kLiveKeepWalking, followTheLine, true, std::string(), d, t, first);
    }
}

void __ZLVPathSession::advertiseUpdatedState(__ZLVPathSessionState state) {
    // The captured pointer keeps the session alive until the listeners have been called, even if
    // its owner lets go of it meanwhile.
    auto self = shared_from_this();
    advertiseToAllListeners([self, state](const std::shared_ptr<__ZLVPathSessionListener>& listener) {
        listener->onPathSessionUpdatedState(self, state);
    });
}

void __ZLVPathSession::advertiseCalculatedLiveDirection() {
    auto self = shared_from_this();
    advertiseToAllListeners(
        [self, liveDirection = _liveDirection](const std::shared_ptr<__ZLVPathSessionListener>& listener) {
            listener->onPathSessionCalculatedLiveDirection(self, liveDirection);
        });
}

void __ZLVPathSession::advertiseCalculatedPath() {
    auto self = shared_from_this();
    // One copy of the path is made for the event and shared by the listeners; later steps replace
    // _path without affecting it.
    advertiseToAllListeners(
        [self, path = pathSessionCopy(_path)](const std::shared_ptr<__ZLVPathSessionListener>& listener) {
            listener->onPathSessionCalculatedPath(self, path);
        });
}

void __ZLVPathSession::advertiseEverything(const std::shared_ptr<__ZLVPathSessionListener>& listener) {
    auto self = shared_from_this();
    // The values are captured now, under the caller's lock. A listener joining a New session is
    // told nothing, and the path and live direction follow the state only while it is Active.
    advertiseToListener(listener,
                        [self, state = _state, path = pathSessionCopy(_path), liveDirection = _liveDirection](
                            const std::shared_ptr<__ZLVPathSessionListener>& target) {
                            if (state != __ZLVPathSessionState::New) {
                                target->onPathSessionUpdatedState(self, state);
                            }
                            if (state == __ZLVPathSessionState::Active && path) {
                                target->onPathSessionCalculatedPath(self, path);
                                target->onPathSessionCalculatedLiveDirection(self, liveDirection);
                            }
                        });
}

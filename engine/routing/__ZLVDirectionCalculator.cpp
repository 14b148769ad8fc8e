/*
 * Turns the node list of a computed route into ordered instructions, with calculateDirections
 * driving the steps. Repeated places are dropped first, because angles are taken between
 * neighbouring nodes. The first segment is then compared with the user's heading, when known, and
 * a walk over the inner nodes classifies corners and portal rides before closing with the
 * destination. A node that yields no instruction hands its distance and time on to the next one,
 * so the route's totals are kept. Last, a nearby first portal may absorb the instructions before
 * it.
 */
#include "engine/routing/__ZLVDirectionCalculator.h"

#include <cmath>
#include <numbers>
#include <utility>

#include "engine/core/ZLVUnset.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/core/__ZLVStringHelper.h"
#include "engine/model/__ZLVBuilding.h"
#include "engine/model/__ZLVLevel.h"
#include "engine/model/__ZLVSiteBuildingManager.h"
#include "engine/poi/__ZLVLocalization.h"
#include "engine/routing/__ZLVGraphNode.h"

namespace {

// Wraps an angle (radians) into (-pi, pi].
double directionWrap(double angle) {
    // fmod keeps the sign of its dividend, so negative angles need the second branch. In degrees:
    // 350 gives 530 mod 360 = 170, then -10; -190 gives -10, then 170. Exactly 180 and -180 both
    // give a remainder of 0 and become +180, so a full reversal counts as a left turn.
    const double r = std::fmod(angle + std::numbers::pi, 2.0 * std::numbers::pi);
    return r > 0 ? r - std::numbers::pi : r + std::numbers::pi;
}

// The configured angles are in degrees, while everything computed here is in radians.
double directionRadians(double degrees) {
    return degrees / 180.0 * std::numbers::pi;
}

// An exact comparison is right because the unset value is a marker, not a measurement. A heading
// must therefore arrive unaltered: arithmetic on the marker would make it pass as known.
bool directionHeadingKnown(double heading) {
    return heading != ZLV::kUnsetReal;
}

// The type and message type of a turn of `turn` radians; kNoDirection below the thresholds.
std::pair<int32_t, int32_t> directionClassifyTurn(double turn, const __ZLVDirectionAngles& angles) {
    using Calculator = __ZLVDirectionCalculator;
    // The wider threshold is tested first, otherwise a full turn would already match the slight
    // one. With thresholds of 45 and 20 degrees, -60 is a right turn, 30 a slight left, and
    // exactly 45 still only slight because the comparison is strict.
    if (std::abs(turn) > angles.turnAngle) {
        return turn > 0 ? std::pair{Calculator::kTurnLeft, Calculator::kMessageTurnLeft}
                        : std::pair{Calculator::kTurnRight, Calculator::kMessageTurnRight};
    }
    if (angles.isSlightTurnEnabled && std::abs(turn) > angles.slightTurnAngle) {
        return turn > 0 ? std::pair{Calculator::kTurnSlightlyLeft, Calculator::kMessageTurnSlightlyLeft}
                        : std::pair{Calculator::kTurnSlightlyRight, Calculator::kMessageTurnSlightlyRight};
    }
    return {Calculator::kNoDirection, Calculator::kMessageFollowTheLine};
}

// Metres below which two nodes of one level stand at the same place. A route joined to the graph where it
// already stands (a user on an edge or at a node, a destination at a node) repeats a place, and the angle
// of a segment without length is whatever the rounding of its coordinates makes it: it would announce a
// turn, or a turn back, that nobody has to make.
constexpr double kDirectionSamePlace = 1e-6;

// Level and building must match as well, since the two ends of a lift can share the same x and y.
bool directionSamePlace(const __ZLVInternalPathNode& a, const __ZLVInternalPathNode& b) {
    const __ZLVInternalPosition& p = a.getPosition();
    const __ZLVInternalPosition& q = b.getPosition();
    return p.getLevelIndex() == q.getLevelIndex() && p.getBuildingId() == q.getBuildingId() &&
           p.distanceTo(q.getPoint()) <= kDirectionSamePlace;
}

// The nodes without a plain node that repeats the place of the node kept before it. The first node (the
// start) and the portals stay; the last node (the destination) takes the place of a plain repeat before
// it. Distances and travel times are unchanged: a repeat adds neither.
std::vector<__ZLVInternalPathNode> directionDistinctNodes(const std::vector<__ZLVInternalPathNode>& nodes) {
    std::vector<__ZLVInternalPathNode> distinct;
    distinct.reserve(nodes.size());
    for (size_t i = 0; i < nodes.size(); ++i) {
        const __ZLVInternalPathNode& node = nodes[i];
        // The comparison is with the last node kept, not the last node seen, so tiny steps cannot
        // add up unnoticed. With nodes at 0, 0.8 and 1.6 micrometres, the second is dropped and
        // the third is kept.
        if (!distinct.empty() && directionSamePlace(distinct.back(), node)) {
            const bool last = i + 1 == nodes.size();
            if (!last && !node.isPortal()) {
                continue;
            }
            // For A, B, B' with B' the destination at B's place, B is removed and the result is A,
            // B'. The size check protects the start, so an input of two or more nodes always
            // leaves at least two.
            if (last && distinct.size() > 1 && !distinct.back().isPortal()) {
                distinct.pop_back();
            }
        }
        distinct.push_back(node);
    }
    return distinct;
}

// Copies an instruction with its distance and duration replaced, not added to; callers pass the
// complete sums.
__ZLVInternalPathDirection directionWithSums(const __ZLVInternalPathDirection& direction, double distance,
                                             double duration) {
    return __ZLVInternalPathDirection(direction.getPosition(), direction.getType(), direction.getNodeType(),
                                      direction.getMessage(), direction.getMessageType(),
                                      direction.getOrientation(), distance, duration);
}

} // namespace

// The keys must stay in step with the kMessage constants, and the placeholders must be spelled
// exactly as calculateDirectionForPortals replaces them. A changed text no longer matches its
// entry in the translation tables.
const std::unordered_map<int32_t, std::string> __ZLVDirectionCalculator::messages = {
    {0, "Follow the line"},
    {1, "Follow the line to {Transition}"},
    {2, "Follow the line towards your destination"},
    {3, "Turn Left"},
    {4, "Turn Right"},
    {5, "Turn Back"},
    {6, "Turn Slightly Left"},
    {7, "Turn Slightly Right"},
    {8, "Go through {Transition}"},
    {9, "Take {Transition} down to {Level}"},
    {10, "Take {Transition} up to {Level}"},
    {11, "Take {Transition} to {Building}"},
    {12, "Go to {Building}"},
    {13, "Destination"},
    {14, "You have arrived"},
    {15, "Failed to calculate route"},
    {16, "Go straight"},
    {17, "Go straight towards {Transition}"},
    {18, "Go straight towards your destination"},
    {19, "Keep moving for the system to calibrate"},
};

__ZLVDirectionCalculator::__ZLVDirectionCalculator(
    const Configurations& configurations, std::shared_ptr<__ZLVSiteBuildingManager> siteBuildingManager)
    : _configurations(configurations), _siteBuildingManager(std::move(siteBuildingManager)) {}

std::string __ZLVDirectionCalculator::getLocalizedMessage(int32_t messageType) {
    const auto found = messages.find(messageType);
    if (found == messages.end()) {
        return std::string();
    }
    return __ZLVLocalization::localize(found->second);
}

// Coincident points give atan2(0, 0), which is 0 and reads as due east. A point one metre east and
// one metre north of p gives pi/4.
double __ZLVDirectionCalculator::calculateAngle(const __ZLVPoint& p, const __ZLVPoint& q) {
    return std::atan2(q.getY() - p.getY(), q.getX() - p.getX());
}

__ZLVDirectionAngles __ZLVDirectionCalculator::getDirectionAngles(int32_t buildingId,
                                                                  __ZLVPathfindingMode mode) const {
    const auto section = __ZLVPathfinderHelper::getPathManagerConfiguration(_configurations, buildingId);
    const bool accessible = mode == __ZLVPathfindingMode::Accessible;
    // Kept in degrees because the same value also decides below whether slight turns are announced
    // at all.
    const double slight =
        section->getFloat(accessible ? "accessibleDirectionSlightTurnAngle" : "directionSlightTurnAngle");
    __ZLVDirectionAngles angles;
    angles.slightTurnAngle = directionRadians(slight);
    angles.turnAngle = directionRadians(
        section->getFloat(accessible ? "accessibleDirectionTurnAngle" : "directionTurnAngle"));
    angles.turnBackAngle = directionRadians(
        section->getFloat(accessible ? "accessibleDirectionTurnBackAngle" : "directionTurnBackAngle"));
    // The two distances are metres and are taken as configured, without the conversion applied to
    // the angles.
    angles.turnAnticipationDistance = section->getFloat(
        accessible ? "accessibleDirectionTurnAnticipationDistance" : "directionTurnAnticipationDistance");
    angles.turnDistance =
        section->getFloat(accessible ? "accessibleDirectionTurnDistance" : "directionTurnDistance");
    // At 0 the slight threshold would turn the smallest bend into an instruction, so 0 or less
    // switches slight turns off.
    angles.isSlightTurnEnabled = slight > 0;
    return angles;
}

std::vector<__ZLVInternalPathDirection>
__ZLVDirectionCalculator::calculateDirections(const std::vector<__ZLVInternalPathNode>& nodes,
                                              __ZLVPathfindingMode mode, double heading) const {
    std::vector<__ZLVInternalPathDirection> directions;
    if (nodes.size() < 2) {
        return directions;
    }
    // Both steps below index the first two or last two nodes without checking; they rely on this
    // list never having fewer than two.
    const std::vector<__ZLVInternalPathNode> distinct = directionDistinctNodes(nodes);
    if (directionHeadingKnown(heading)) {
        const __ZLVInternalPathDirection initial = calculateInitialDirection(distinct, mode, heading);
        if (initial.getType() != kNoDirection) {
            directions.push_back(initial);
            // Announced once: the first corner is then measured from the route, not from the heading.
            heading = ZLV::kUnsetReal;
        }
    }
    const auto along = calculateDirectionsAlongPath(distinct, mode, heading);
    directions.insert(directions.end(), along.begin(), along.end());
    // Runs last because it needs the complete list, including the start instruction, which it may
    // drop.
    promotePortalDirection(directions, mode);
    return directions;
}

// Compares the first segment with the heading. Facing east (0) with a route leading north, the
// difference is pi/2, a left turn if that exceeds the turn angle. Needs at least two nodes and a
// known heading.
__ZLVInternalPathDirection
__ZLVDirectionCalculator::calculateInitialDirection(const std::vector<__ZLVInternalPathNode>& nodes,
                                                    __ZLVPathfindingMode mode, double heading) const {
    const __ZLVInternalPosition& start = nodes[0].getPosition();
    const __ZLVDirectionAngles angles = getDirectionAngles(start.getBuildingId(), mode);
    const double difference =
        directionWrap(calculateAngle(start.getPoint(), nodes[1].getPosition().getPoint()) - heading);
    int32_t type = kNoDirection;
    int32_t messageType = kMessageFollowTheLine;
    // Tested before the ordinary classification, which knows only left and right and would report
    // a reversal as one of them.
    if (std::abs(difference) > angles.turnBackAngle) {
        type = kTurnBack;
        messageType = kMessageTurnBack;
    } else {
        std::tie(type, messageType) = directionClassifyTurn(difference, angles);
    }
    // Distance and duration are 0 because nothing has been walked yet, so this instruction leaves
    // the route's sums unchanged.
    return __ZLVInternalPathDirection(start, type, std::string(), getLocalizedMessage(messageType),
                                      messageType, difference, 0.0, 0.0);
}

std::vector<__ZLVInternalPathDirection>
__ZLVDirectionCalculator::calculateDirectionsAlongPath(const std::vector<__ZLVInternalPathNode>& nodes,
                                                       __ZLVPathfindingMode mode, double heading) const {
    std::vector<__ZLVInternalPathDirection> directions;
    double distance = 0.0;
    double duration = 0.0;
    // Visits inner nodes only; each adds the segment that leads to it. With two nodes the loop is
    // skipped and only the destination is produced.
    for (size_t i = 1; i + 1 < nodes.size(); ++i) {
        const __ZLVInternalPathNode& previous = nodes[i - 1];
        const __ZLVInternalPathNode& current = nodes[i];
        const __ZLVInternalPathNode& next = nodes[i + 1];
        // A ride is announced at its entry node. The exit node then normally goes through
        // calculateDirectionForTurn, which stays silent but returns the length of the ride, so
        // that length counts towards the following instruction.
        const bool portalRide =
            current.isPortal() && next.isPortal() && current.getPortalGroupId() == next.getPortalGroupId();
        // The heading describes the user at the start, so it can only affect the first corner;
        // later ones are measured from the route alone.
        const __ZLVInternalPathDirection direction =
            portalRide ? calculateDirectionForPortals(previous, current, next)
                       : calculateDirectionForTurn(previous, current, next, mode,
                                                   i == 1 ? heading : ZLV::kUnsetReal);
        // Added before the type is checked, so silent nodes still count. Segments of 5 m to a
        // straight node and 3 m to a corner give the corner instruction 8 m.
        distance += direction.getDistance();
        duration += direction.getDuration();
        if (direction.getType() == kNoDirection) {
            continue;
        }
        directions.push_back(directionWithSums(direction, distance, duration));
        distance = 0.0;
        duration = 0.0;
    }
    const __ZLVInternalPathNode& beforeLast = nodes[nodes.size() - 2];
    const __ZLVInternalPathNode& last = nodes.back();
    // The loop never adds the segment into the last node, so it is added here along with whatever
    // silent nodes left over.
    distance += __ZLVPathfinderHelper::getDistance(beforeLast, last);
    duration += __ZLVPathfinderHelper::getTravelTime(beforeLast, last, _configurations);
    directions.emplace_back(last.getPosition(), kDestination, std::string(),
                            getLocalizedMessage(kMessageDestination), kMessageDestination, 0.0, distance,
                            duration);
    return directions;
}

// Always returns the distance and time of the segment into `current`, even without a turn, because
// the caller sums them. It never reports a turn back: a hairpin on the route comes out as left or
// right.
__ZLVInternalPathDirection __ZLVDirectionCalculator::calculateDirectionForTurn(
    const __ZLVInternalPathNode& previous, const __ZLVInternalPathNode& current,
    const __ZLVInternalPathNode& next, __ZLVPathfindingMode mode, double heading) const {
    const double distance = __ZLVPathfinderHelper::getDistance(previous, current);
    const double duration = __ZLVPathfinderHelper::getTravelTime(previous, current, _configurations);
    if (current.isPortal()) {
        // Where a portal is left no turn is announced.
        return __ZLVInternalPathDirection(current.getPosition(), kNoDirection, std::string(), std::string(),
                                          kMessageFollowTheLine, 0.0, distance, duration);
    }
    const __ZLVDirectionAngles angles = getDirectionAngles(current.getPosition().getBuildingId(), mode);
    const double incoming =
        calculateAngle(previous.getPosition().getPoint(), current.getPosition().getPoint());
    const double outgoing = calculateAngle(current.getPosition().getPoint(), next.getPosition().getPoint());
    double turn = directionWrap(outgoing - incoming);
    // Either limit is enough, so the heading counts when the corner is nearer than the larger of
    // the two. With heading 0.2, incoming 0 and outgoing 1.57, the turn becomes -0.2 + 1.57 =
    // 1.37, which is outgoing minus heading.
    if (directionHeadingKnown(heading) &&
        (angles.turnAnticipationDistance > distance || distance < angles.turnDistance)) {
        // Close to the corner the user's heading, not the incoming segment, says how far to turn.
        turn = directionWrap(directionWrap(incoming - heading) + turn);
    }
    const auto [type, messageType] = directionClassifyTurn(turn, angles);
    // Only announced turns get a marker beside the corner.
    const __ZLVInternalPosition position =
        type == kNoDirection ? current.getPosition() : calculateOffsetPosition(previous, current, next);
    return __ZLVInternalPathDirection(position, type, std::string(),
                                      type == kNoDirection ? std::string() : getLocalizedMessage(messageType),
                                      messageType, turn, distance, duration);
}

__ZLVInternalPosition
__ZLVDirectionCalculator::calculateOffsetPosition(const __ZLVInternalPathNode& previous,
                                                  const __ZLVInternalPathNode& current,
                                                  const __ZLVInternalPathNode& next) const {
    const __ZLVInternalPosition& c = current.getPosition();
    const __ZLVPoint p = previous.getPosition().getPoint();
    const __ZLVPoint n = next.getPosition().getPoint();
    const double incoming = p.distanceTo(c.getPoint());
    const double outgoing = c.getPoint().distanceTo(n);
    // Both segments without length would mean a division by zero below.
    if (incoming + outgoing <= 0) {
        return c;
    }
    // Where the bisector of the corner meets the segment from previous to next.
    const __ZLVPoint onChord = (p * outgoing + n * incoming) / (incoming + outgoing);
    // Weighting each end by the opposite segment's length finds the bisector. For (0,0), (3,0),
    // (3,1) the lengths are 3 and 1, the chord point is (2.25, 0.75) and the outward vector (0.75,
    // -0.75): 45 degrees, away from the inside of this left turn.
    const __ZLVPoint outwards = c.getPoint() - onChord;
    const double length = std::hypot(outwards.getX(), outwards.getY());
    // Written as a negation so that a NaN length also returns the corner itself instead of
    // spreading into the position.
    if (!(length > 0)) {
        return c;
    }
    const double offset =
        __ZLVPathfinderHelper::getPathManagerConfiguration(_configurations, c.getBuildingId())
            ->getFloat("directionOffset");
    return __ZLVInternalPosition(c.getPoint() + outwards * (offset / length), c.getLevelIndex(),
                                 c.getSiteId(), c.getBuildingId());
}

__ZLVInternalPathDirection
__ZLVDirectionCalculator::calculateDirectionForPortals(const __ZLVInternalPathNode& previous,
                                                       const __ZLVInternalPathNode& current,
                                                       const __ZLVInternalPathNode& next) const {
    const std::string& typeCode = current.getTypeCode();
    const std::string portalName =
        __ZLVLocalization::localize(__ZLVGraphNode::getUserFriendlyPortalString(typeCode));
    const __ZLVInternalPosition& from = current.getPosition();
    const __ZLVInternalPosition& to = next.getPosition();
    int32_t type = kGoThroughPortal;
    int32_t messageType = kMessageGoThrough;
    std::string message;
    // A change of building outranks a change of level: a ride that does both is announced by
    // building only.
    if (from.getBuildingId() == to.getBuildingId()) {
        if (from.getLevelIndex() == to.getLevelIndex()) {
            message = getLocalizedMessage(messageType);
        } else {
            // Level indices are compared as numbers: from 2 to 0 is down, from -1 to 0 is up.
            const bool down = to.getLevelIndex() < from.getLevelIndex();
            type = down ? kPortalDown : kPortalUp;
            messageType = down ? kMessageTakeDown : kMessageTakeUp;
            // An empty manager and an unknown level lead to the same fallback, so a missing title
            // never costs the user the instruction.
            const auto level = _siteBuildingManager
                                   ? _siteBuildingManager->getLevel(from.getBuildingId(), to.getLevelIndex())
                                   : nullptr;
            std::string title;
            if (level) {
                title = level->getShortTitle();
            } else {
                ZLV_LOG_WARNING("Cannot resolve next level title, will use level index instead");
                title = "Level " + std::to_string(to.getLevelIndex());
            }
            message = __ZLVStringHelper::replaceAll(getLocalizedMessage(messageType), "{Level}", title);
        }
    } else {
        type = kPortalToBuilding;
        // The same notion of a portal between buildings as the routing's (trains, metros, shuttles, bridges
        // and inter-building portals), on the untranslated display name.
        messageType = __ZLVGraphNode::isInterBuildingPortalType(typeCode) ? kMessageGoToBuilding
                                                                          : kMessageTakeToBuilding;
        const auto building =
            _siteBuildingManager ? _siteBuildingManager->getBuilding(to.getBuildingId()) : nullptr;
        std::string title;
        if (building) {
            title = building->getTitle();
        } else {
            ZLV_LOG_WARNING("Cannot resolve next building title, will use bid instead");
            title = "Building" + std::to_string(to.getBuildingId());
        }
        message = __ZLVStringHelper::replaceAll(getLocalizedMessage(messageType), "{Building}", title);
    }
    // Shared by all cases. The English "Go to {Building}" has no such placeholder, so there the
    // call changes nothing.
    message = __ZLVStringHelper::replaceAll(message, "{Transition}", portalName);
    // Distance and time cover the way to the portal, not the ride. The type code stored as node
    // type is what promotePortalDirection later recognises a portal instruction by.
    return __ZLVInternalPathDirection(
        from, type, typeCode, message, messageType, 0.0,
        __ZLVPathfinderHelper::getDistance(previous, current),
        __ZLVPathfinderHelper::getTravelTime(previous, current, _configurations));
}

void __ZLVDirectionCalculator::promotePortalDirection(std::vector<__ZLVInternalPathDirection>& directions,
                                                      __ZLVPathfindingMode mode) const {
    double distance = 0.0;
    double duration = 0.0;
    for (size_t i = 0; i < directions.size(); ++i) {
        distance += directions[i].getDistance();
        duration += directions[i].getDuration();
        // Turns and the destination are built with an empty node type, so they are passed over,
        // but their distance has already been added.
        if (directions[i].getNodeType().empty()) {
            continue;
        }
        const auto section = __ZLVPathfinderHelper::getPathManagerConfiguration(
            _configurations, directions[i].getPosition().getBuildingId());
        const double sensitivity = section->getFloat(mode == __ZLVPathfindingMode::Accessible
                                                         ? "accessiblePortalDirectionSensitivity"
                                                         : "portalDirectionSensitivity");
        // The portal's own distance is included. With a sensitivity of 10, a turn after 3 m and a
        // portal 4 m further give 7, so the list starts with the portal at 7 m. If the portal is
        // already first, the erased range is empty.
        if (sensitivity >= distance) {
            directions[i] = directionWithSums(directions[i], distance, duration);
            directions.erase(directions.begin(), directions.begin() + static_cast<std::ptrdiff_t>(i));
        }
        // Only the first portal is considered; whether or not it was promoted, later ones keep
        // their place.
        return;
    }
}

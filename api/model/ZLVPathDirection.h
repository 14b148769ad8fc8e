#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "api/model/ZLVModelHash.h"
#include "api/model/ZLVNodeType.h"

class ZLVLocation;

// What a turn-by-turn instruction tells, with the engine's numbers
// (ZLVPath::directionTypeFromCppDirectionType). 4 to 6 are not produced by the engine's directions but pass
// through like the others.
enum ZLVPathDirectionType : int64_t {
    ZLVPathDirectionTypeNone = -1, // any engine value outside 0 to 12
    ZLVPathDirectionTypeTurnSlightlyLeft = 0,
    ZLVPathDirectionTypeTurnLeft = 1,
    ZLVPathDirectionTypeTurnSlightlyRight = 2,
    ZLVPathDirectionTypeTurnRight = 3,
    ZLVPathDirectionTypeGoThroughPortal = 7,   // a portal that keeps the level
    ZLVPathDirectionTypePortalUp = 8,          // "Take {Transition} up to {Level}"
    ZLVPathDirectionTypePortalDown = 9,        // "Take {Transition} down to {Level}"
    ZLVPathDirectionTypePortalToBuilding = 10, // a portal to another building
    ZLVPathDirectionTypeDestination = 11,      // the last direction of every route
    ZLVPathDirectionTypeTurnBack = 12,
};

// One turn-by-turn instruction of a route, as ZLVPath::directions gives it: where it applies, the portal
// it concerns (ZLVNodeTypeDefault for a plain turn), what to do, the text in the user's language, and the
// orientation (radians, as the engine gives it), the distance (metres) and the duration (seconds) of the
// stretch from the instruction before. A plain value without an engine record: it keeps what it was
// made with. Two directions are equal only when they are the same object, as the platform's objects
// are; the hash follows.
class ZLVPathDirection {
public:
    static std::shared_ptr<ZLVPathDirection> initWithLocation(const std::shared_ptr<ZLVLocation>& location,
                                                              ZLVNodeType nodeType, ZLVPathDirectionType type,
                                                              const std::string& message, float orientation,
                                                              float distance, float duration);

    // None only when it was made with none.
    const std::shared_ptr<ZLVLocation>& location() const { return _location; }
    ZLVNodeType nodeType() const { return _nodeType; }
    ZLVPathDirectionType type() const { return _type; }
    const std::string& message() const { return _message; }
    float orientation() const { return _orientation; }
    float distance() const { return _distance; }
    float duration() const { return _duration; }

    bool isEqual(const ZLVPathDirection& other) const { return this == &other; }
    size_t hash() const;
    // "Direction at <41.01, 29.50> (with message: Turn Left)": latitude, then longitude, two decimals
    // (0.00 without a location).
    std::string description() const;

    ZLVPathDirection(const ZLVPathDirection&) = delete;
    ZLVPathDirection& operator=(const ZLVPathDirection&) = delete;

private:
    ZLVPathDirection(std::shared_ptr<ZLVLocation> location, ZLVNodeType nodeType, ZLVPathDirectionType type,
                     std::string message, float orientation, float distance, float duration);

    const std::shared_ptr<ZLVLocation> _location;
    const ZLVNodeType _nodeType;
    const ZLVPathDirectionType _type;
    const std::string _message;
    const float _orientation; // radians
    const float _distance;    // metres
    const float _duration;    // seconds
};

inline bool operator==(const ZLVPathDirection& first, const ZLVPathDirection& second) {
    return first.isEqual(second);
}
ZLV_MODEL_HASH(ZLVPathDirection);

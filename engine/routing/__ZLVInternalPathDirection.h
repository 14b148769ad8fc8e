#pragma once

#include <cstdint>
#include <string>

#include "engine/routing/__ZLVInternalPosition.h"

// One turn-by-turn instruction in engine form, as the direction calculator makes it. A plain value.
class __ZLVInternalPathDirection {
public:
    // `orientation` in radians (engine angles: counter-clockwise from east), `distance` in metres,
    // `duration` in seconds.
    __ZLVInternalPathDirection(const __ZLVInternalPosition& position, int32_t type,
                               const std::string& nodeType, const std::string& message, int32_t messageType,
                               double orientation, double distance, double duration)
        : _position(position), _type(type), _nodeType(nodeType), _message(message), _messageType(messageType),
          _orientation(orientation), _distance(distance), _duration(duration) {}

    const __ZLVInternalPosition& getPosition() const { return _position; }
    int32_t getType() const { return _type; }
    const std::string& getNodeType() const { return _nodeType; }
    const std::string& getMessage() const { return _message; }
    int32_t getMessageType() const { return _messageType; }
    double getOrientation() const { return _orientation; }
    double getDistance() const { return _distance; }
    double getDuration() const { return _duration; }

private:
    __ZLVInternalPosition _position; // where the instruction applies
    int32_t _type;                   // direction type code
    std::string _nodeType;           // portal type code, or empty
    std::string _message;            // instruction text
    int32_t _messageType;            // message type code
    double _orientation;             // radians
    double _distance;                // metres
    double _duration;                // seconds
};

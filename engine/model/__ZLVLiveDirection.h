#pragma once

#include <cstdint>
#include <string>

#include "engine/routing/__ZLVPathDirection.h"

// The turn-by-turn instruction that a path session publishes while the user follows a path: what to do
// next, how far and how long. A plain value, copied into shared references; never stored or compared.
class __ZLVLiveDirection {
public:
    // distance in metres and time in seconds, as the path direction gives them.
    __ZLVLiveDirection(int32_t type, const std::string& message, int32_t messageType,
                       bool shouldDisplayDistance, const std::string& transition, double distance,
                       double time, const __ZLVPathDirection& direction)
        : _type(type), _message(message), _messageType(messageType), _distance(distance), _time(time),
          _shouldDisplayDistance(shouldDisplayDistance), _transition(transition), _direction(direction) {}

    int32_t getType() const { return _type; }
    std::string getMessage() const { return _message; }
    int32_t getMessageType() const { return _messageType; }
    double getDistance() const { return _distance; } // metres
    double getTime() const { return _time; }         // seconds
    bool getShouldDisplayDistance() const { return _shouldDisplayDistance; }
    std::string getTransition() const { return _transition; }
    // The path direction the instruction belongs to (its location included).
    __ZLVPathDirection getDirection() const { return _direction; }

private:
    int32_t _type;        // the public layer knows 1 to 4 and maps any other value to 0
    std::string _message; // the instruction text
    int32_t _messageType; // the public layer knows 1 to 19 and maps any other value to 0
    double _distance;     // metres to the upcoming direction
    double _time;         // seconds to the upcoming direction
    bool _shouldDisplayDistance;
    std::string _transition; // node type name of the transition ahead
    __ZLVPathDirection _direction;
};

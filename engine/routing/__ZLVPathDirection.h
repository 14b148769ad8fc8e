#pragma once

#include <cstdint>
#include <string>

#include "engine/model/__ZLVLocation.h"

// One turn-by-turn instruction of a route. A plain value: copied whole into every holder.
class __ZLVPathDirection {
public:
    // An unset location, empty texts, type -1 (none) and every number 0.
    __ZLVPathDirection() = default;
    // orientation in radians, distance in metres, duration in seconds.
    __ZLVPathDirection(const __ZLVLocation& location, const std::string& nodeType, int32_t type,
                       const std::string& message, int32_t messageType, double orientation, double distance,
                       double duration);

    __ZLVLocation getLocation() const { return _location; }
    void setLocation(const __ZLVLocation& location) { _location = location; }
    std::string getNodeType() const { return _nodeType; }
    int32_t getType() const { return _type; }
    std::string getMessage() const { return _message; }
    int32_t getMessageType() const { return _messageType; }
    double getOrientation() const { return _orientation; }
    double getDistance() const { return _distance; }
    double getDuration() const { return _duration; }

    // Every field equal; the numbers compare with == (a NaN is never equal).
    bool operator==(const __ZLVPathDirection& other) const;

private:
    __ZLVLocation _location;  // where the instruction applies
    std::string _nodeType;    // type code of the portal concerned; empty for a plain turn
    int32_t _type = -1;       // direction type; -1 none
    std::string _message;     // instruction text in the user's language
    int32_t _messageType = 0; // which instruction text was chosen
    double _orientation = 0;  // radians
    double _distance = 0;     // metres from the previous instruction (or the start)
    double _duration = 0;     // seconds for the same stretch
};

/*
 * Builds a route instruction by copying the given values as they are, without range check or unit
 * conversion, and compares two instructions field by field.
 */
#include "engine/routing/__ZLVPathDirection.h"

__ZLVPathDirection::__ZLVPathDirection(const __ZLVLocation& location, const std::string& nodeType,
                                       int32_t type, const std::string& message, int32_t messageType,
                                       double orientation, double distance, double duration)
    : _location(location), _nodeType(nodeType), _type(type), _message(message), _messageType(messageType),
      _orientation(orientation), _distance(distance), _duration(duration) {}

// Doubles are compared exactly: distances of 5.0 and 5.0000001 metres make two otherwise equal
// instructions different.
bool __ZLVPathDirection::operator==(const __ZLVPathDirection& other) const {
    return _location == other._location && _nodeType == other._nodeType && _type == other._type &&
           _message == other._message && _messageType == other._messageType &&
           _orientation == other._orientation && _distance == other._distance && _duration == other._duration;
}

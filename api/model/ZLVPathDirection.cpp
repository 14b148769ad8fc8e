/*
 * Turns the values handed to the factory into a fixed instruction and renders it as text on
 * request. The constructor is private and the members are const, so a direction cannot change
 * after creation and its getters can hand out references.
 */
#include "api/model/ZLVPathDirection.h"

#include <functional>
#include <utility>

#include "api/model/ZLVLocation.h"
#include "api/model/ZLVModelText.h"

ZLVPathDirection::ZLVPathDirection(std::shared_ptr<ZLVLocation> location, ZLVNodeType nodeType,
                                   ZLVPathDirectionType type, std::string message, float orientation,
                                   float distance, float duration)
    : _location(std::move(location)), _nodeType(nodeType), _type(type), _message(std::move(message)),
      _orientation(orientation), _distance(distance), _duration(duration) {}

std::shared_ptr<ZLVPathDirection>
ZLVPathDirection::initWithLocation(const std::shared_ptr<ZLVLocation>& location, ZLVNodeType nodeType,
                                   ZLVPathDirectionType type, const std::string& message, float orientation,
                                   float distance, float duration) {
    // Plain new is needed because make_shared cannot reach the private constructor.
    return std::shared_ptr<ZLVPathDirection>(
        new ZLVPathDirection(location, nodeType, type, message, orientation, distance, duration));
}

size_t ZLVPathDirection::hash() const {
    // Hashes the address to agree with isEqual: two directions built from identical values still
    // count as different.
    return std::hash<const ZLVPathDirection*>()(this);
}

std::string ZLVPathDirection::description() const {
    // A direction may lack a location, so zeros stand in; the text then matches that of a real
    // location at 0, 0.
    const ZLVCoordinate coordinate = _location ? _location->coordinate() : ZLVCoordinate{0.0, 0.0};
    return ZLVModelText::format("Direction at <%.2f, %.2f> (with message: %s)", coordinate.latitude,
                                coordinate.longitude, _message.c_str());
}

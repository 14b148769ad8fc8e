#include "engine/services/__ZLVGeofence.h"

#include <sstream>

#include "engine/core/ZLVTextFormatting.h"
#include "engine/core/__ZLVRecordSerializer.h"
#include "engine/services/__ZLVGeofenceManagerConfiguration.h"

namespace {

// The class-name text and constant of the version word are fixed: they are part of the stored form.
constexpr uint32_t kGeofenceVersionWord = ZLV::versionWord("__ZLVGeofence", 5);
} // namespace

int __ZLVGeofence::getType() const {
    const __ZLVLocation location = getLocation();
    return location.isGeoValid() && !location.isValid() ? kGlobalGeofence : kLevelGeofence;
}

std::string __ZLVGeofence::getTitle() const {
    const __ZLVValue name = getProperty("name");
    return name.isTruthy() ? name.getString() : getProperty("title").getString();
}

__ZLVGeoCircle __ZLVGeofence::getGeoCircle() const {
    const auto geometry = getGeometry();
    return geometry ? geometry->getEnclosingCircle() : __ZLVGeoCircle();
}

bool __ZLVGeofence::isLocationGoodEnough(const __ZLVLocation& location, double accuracy) const {
    if (getType() == kLevelGeofence) {
        return location.isGeoValid();
    }
    const __ZLVGeoCircle circle = getGeoCircle();
    if (isInside()) {
        return 2 * circle.getRadius() >= accuracy;
    }
    const double distance = location.distanceTo(__ZLVLocation(circle.getCenter()));
    return circle.getRadius() + accuracy > distance;
}

std::vector<__ZLVGeofenceEvent>
__ZLVGeofence::evaluateLocation(const __ZLVLocation& location, int64_t time,
                                const __ZLVConfigurationSection& configuration) {
    const auto geometry = getGeometry();
    bool inside = false;
    if (getType() == kGlobalGeofence) {
        const double tolerance =
            configuration.getFloat(std::string(isInside() ? "globalGeofenceDistanceToleranceForExit"
                                                          : "globalGeofenceDistanceToleranceForEnter"));
        inside = geometry && geometry->containsWithTolerance(location.getGeoPoint(), tolerance);
    } else {
        const double tolerance = configuration.getFloat(std::string(
            isInside() ? "levelGeofenceDistanceToleranceForExit" : "levelGeofenceDistanceToleranceForEnter"));
        const __ZLVLocation own = getLocation();
        inside = location.getLevelIndex() == own.getLevelIndex() && location.getSiteId() == own.getSiteId() &&
                 location.getBuildingId() == own.getBuildingId() && geometry &&
                 geometry->containsWithTolerance(location.getGeoPoint(), tolerance);
    }
    return applyInsideState(inside, time, configuration);
}

std::vector<__ZLVGeofenceEvent>
__ZLVGeofence::evaluateServiceEvent(const __ZLVGeofenceServiceEvent& event, int64_t time,
                                    const __ZLVConfigurationSection& configuration) {
    return applyInsideState(event.type == __ZLVGeofenceEventType::Enter, time, configuration);
}

std::vector<__ZLVGeofenceEvent>
__ZLVGeofence::applyInsideState(bool inside, int64_t time, const __ZLVConfigurationSection& configuration) {
    const double period = configuration.getFloat(
        std::string(getType() == kGlobalGeofence ? "globalGeofenceIgnorePeriodSinceLastTriggerInSeconds"
                                                 : "levelGeofenceIgnorePeriodSinceLastTriggerInSeconds"));
    const double elapsed = static_cast<double>(time - _state.getTimeTriggered());
    if (inside != _state.getWasInside()) {
        _state.setWasInside(inside);
        _state.setTimeTriggered(time);
    }
    if (period > elapsed) {
        return {};
    }
    if (_state.getTimeEntered() > 0 && !inside) {
        _state.setTimeEntered(0);
        return {__ZLVGeofenceEvent(weak_from_this().lock(), __ZLVGeofenceEventType::Exit, time)};
    }
    if (_state.getTimeEntered() <= 0 && inside) {
        _state.setTimeEntered(time);
        return {__ZLVGeofenceEvent(weak_from_this().lock(), __ZLVGeofenceEventType::Enter, time)};
    }
    return {};
}

std::string __ZLVGeofence::toString() const {
    std::ostringstream stream;
    stream << "{__ZLVGeofence:  / " << __ZLVFeature::toString();
    ZLV::printField(stream, _state, "_state", true);
    stream << "}";
    return stream.str();
}

bool __ZLVGeofence::serialization(__ZLVSerializationOperation operation, std::iostream& stream) {
    __ZLVRecordSerializer record(operation, stream, kGeofenceVersionWord);
    return record.begin() && record.base(__ZLVFeature::serialization(operation, stream)) && record.end();
}

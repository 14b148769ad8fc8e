#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "engine/model/__ZLVFeature.h"
#include "engine/model/__ZLVGeoCircle.h"
#include "engine/services/__ZLVGeofenceEvent.h"
#include "engine/services/__ZLVGeofenceServiceEvent.h"
#include "engine/services/__ZLVGeofenceStateData.h"

class __ZLVConfigurationSection;

// An area whose entry and exit the engine reports: one feature of the "geofences" content, with its
// entry state.
//
// A level geofence (type 0) belongs to one level of one building and is tested against computed
// indoor positions on that level. A global geofence (type 1) has a valid point but no complete indoor
// reference; it is tested against any computed position, or against the platform's region monitoring.
//
// Entries and exits are decided in one place, applyInsideState: a change of the observed inside flag is
// reported once the previous change lies at least the section's suppression period back. The section is
// the "Geofence" section of the configuration (as merged configurations hold it, a plain section with that
// catalogue's items); a missing item reads as ZLV::kUnsetReal, so a missing period never suppresses.
//
// Always owned through a shared pointer: the events a geofence makes hold a shared pointer to it. The
// state is runtime data (neither stored nor compared); the geofence checker calls every operation that
// reads or changes it on its own queue. Other readers read only the feature and the circle.
class __ZLVGeofence : public __ZLVFeature, public std::enable_shared_from_this<__ZLVGeofence> {
public:
    static constexpr int kLevelGeofence = 0;
    static constexpr int kGlobalGeofence = 1;

    // The empty record that is read into: a default feature, not entered.
    __ZLVGeofence() = default;
    // Reads the feature; throws __ZLVJsonDataError as the feature reader does.
    explicit __ZLVGeofence(const JsonValue& value) : __ZLVFeature(value) {}

    // kGlobalGeofence when the location's point is valid but its level, site or building is unset;
    // kLevelGeofence otherwise (an invalid point included).
    int getType() const;
    // "name" when it is truthy, else "title" (texts; empty when absent).
    std::string getTitle() const;
    // The geometry's enclosing circle; the default circle without a geometry.
    __ZLVGeoCircle getGeoCircle() const;

    __ZLVGeofenceStateData getState() const { return _state; }
    void setState(const __ZLVGeofenceStateData& state) { _state = state; }
    // Entered: the entry time is above 0.
    bool isInside() const { return _state.getTimeEntered() > 0; }

    // Whether `location`, `accuracy` metres precise, can decide this geofence: a level geofence needs a
    // valid point; a global one, while entered, an accuracy of at most twice its circle's radius, else
    // an uncertainty that reaches its circle (radius + accuracy > distance to its centre).
    bool isLocationGoodEnough(const __ZLVLocation& location, double accuracy) const;
    // Observes a computed location at `time` (seconds since the epoch): inside the geometry grown by the
    // section's enter or exit tolerance (a level geofence only on its own level, site and building).
    std::vector<__ZLVGeofenceEvent> evaluateLocation(const __ZLVLocation& location, int64_t time,
                                                     const __ZLVConfigurationSection& configuration);
    // Observes a crossing the platform reported: inside when its type is Enter.
    std::vector<__ZLVGeofenceEvent> evaluateServiceEvent(const __ZLVGeofenceServiceEvent& event, int64_t time,
                                                         const __ZLVConfigurationSection& configuration);
    // Records the observed inside flag at `time` and returns the Enter or Exit it causes, if any: none
    // while the last change of the flag lies less than the suppression period back.
    std::vector<__ZLVGeofenceEvent> applyInsideState(bool inside, int64_t time,
                                                     const __ZLVConfigurationSection& configuration);

    // Equal features; the state is not compared.
    bool operator==(const __ZLVGeofence& other) const { return __ZLVFeature::operator==(other); }

    // {__ZLVGeofence:  / <feature text>state=<state text>, }
    std::string toString() const override;
    // Version word ("__ZLVGeofence", 5), then the whole feature record; the state is not stored.
    bool serialization(__ZLVSerializationOperation operation, std::iostream& stream) override;
    __ZLVSerializedType getSerializedType() const override { return __ZLVSerializedType::Geofence; }

private:
    __ZLVGeofenceStateData _state;
};

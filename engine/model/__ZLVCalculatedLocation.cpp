/*
 * Builds, compares, prints and stores position records. Each constructor defined here stamps the
 * present time, and a field missing from its initialiser list keeps the default declared with it.
 * Equality, text and stored form call the __ZLVLocation version for the inherited part and handle
 * the added fields themselves, so a new field has to be added in all three places. The stored form
 * depends on the order of the fields and on the version word.
 */
#include "engine/model/__ZLVCalculatedLocation.h"

#include <numbers>
#include <sstream>

#include "engine/core/ZLVTextFormatting.h"
#include "engine/core/__ZLVRecordSerializer.h"
#include "engine/input/__ZLVGpsLocation.h"

namespace {

// The class-name text and constant of the version word are fixed: they are part of the stored form.
constexpr uint32_t kCalculatedLocationVersionWord = ZLV::versionWord("__ZLVCalculatedLocation", 5);

// The switch has no default, so a compiler can warn when an enumerator is added without a text. An
// enum over int32_t can also hold a number without a name, such as 7; that falls out of the switch
// and gives "N/A".
const char* typeText(__ZLVCalculatedLocationType type) {
    switch (type) {
    case __ZLVCalculatedLocationType::Unknown:
        return "Unknown";
    case __ZLVCalculatedLocationType::Outdoor:
        return "Outdoor";
    case __ZLVCalculatedLocationType::Transition:
        return "Transition";
    case __ZLVCalculatedLocationType::Indoor:
        return "Indoor";
    }
    return "N/A";
}

const char* stateText(__ZLVCalculatedLocationState state) {
    switch (state) {
    case __ZLVCalculatedLocationState::Lost:
        return "Lost";
    case __ZLVCalculatedLocationState::Faded:
        return "Faded";
    case __ZLVCalculatedLocationState::Active:
        return "Active";
    case __ZLVCalculatedLocationState::Unknown:
        return "Unknown";
    }
    return "N/A";
}

const char* headingAccuracyClassText(__ZLVHeadingAccuracyClass headingAccuracyClass) {
    switch (headingAccuracyClass) {
    case __ZLVHeadingAccuracyClass::Low:
        return "Low";
    case __ZLVHeadingAccuracyClass::High:
        return "High";
    }
    return "N/A";
}

} // namespace

__ZLVCalculatedLocation::__ZLVCalculatedLocation() : _timestamp(__ZLVTime::now()) {}

// The wrapper types are unpacked into plain doubles here, and no range is checked: a heading of
// 7.0 is kept as 7.0.
__ZLVCalculatedLocation::__ZLVCalculatedLocation(const __ZLVLocation& location,
                                                 __ZLVCalculatedLocationType type,
                                                 __ZLVCalculatedLocationState state, Accuracy accuracy,
                                                 Heading heading, HeadingAccuracy headingAccuracy,
                                                 __ZLVHeadingAccuracyClass headingAccuracyClass)
    : __ZLVLocation(location), _type(type), _state(state), _accuracy(accuracy.metres),
      _headingAccuracy(headingAccuracy.radians), _headingAccuracyClass(headingAccuracyClass),
      _heading(heading.radians), _timestamp(__ZLVTime::now()) {}

__ZLVCalculatedLocation::__ZLVCalculatedLocation(const __ZLVGeoPoint& point)
    : __ZLVLocation(point), _type(__ZLVCalculatedLocationType::Outdoor), _timestamp(__ZLVTime::now()) {}

// The heading accuracy is a fixed quarter turn (π/2, about 1.571 radians) whatever the fix
// reports, and the class stays Low through the field's default. An invalid fix still yields a
// record with its coordinates, marked Lost.
__ZLVCalculatedLocation::__ZLVCalculatedLocation(const __ZLVGpsLocation& fix, Heading heading)
    : __ZLVLocation(fix.getLat(), fix.getLon()), _type(__ZLVCalculatedLocationType::Outdoor),
      _state(fix.isValid() ? __ZLVCalculatedLocationState::Active : __ZLVCalculatedLocationState::Lost),
      _accuracy(fix.getAccuracy()), _headingAccuracy(std::numbers::pi / 2), _heading(heading.radians),
      _timestamp(__ZLVTime::now()) {}

// The timestamp takes part, so two records built from the same inputs at different moments compare
// unequal.
bool __ZLVCalculatedLocation::operator==(const __ZLVCalculatedLocation& other) const {
    return __ZLVLocation::operator==(other) && _type == other._type && _state == other._state &&
           _accuracy == other._accuracy && _headingAccuracy == other._headingAccuracy &&
           _headingAccuracyClass == other._headingAccuracyClass && _heading == other._heading &&
           _timestamp == other._timestamp;
}

std::string __ZLVCalculatedLocation::toString() const {
    std::ostringstream stream;
    stream << "{__ZLVCalculatedLocation: ";
    ZLV::printField(stream, _timestamp, "_timestamp", true);
    ZLV::printField(stream, typeText(_type), "_type", true);
    ZLV::printField(stream, stateText(_state), "_state", true);
    ZLV::printField(stream, _heading, "_heading", true);
    ZLV::printField(stream, _accuracy, "_accuracy", true);
    ZLV::printField(stream, _headingAccuracy, "_headingAccuracy", true);
    ZLV::printField(stream, headingAccuracyClassText(_headingAccuracyClass), "_headingAccuracyClass", true);
    stream << " / " << __ZLVLocation::toString() << "}";
    return stream.str();
}

// Reading and writing share this one chain, which keeps the field order the same both ways. The
// base record is an argument of `base`, so it is processed after `begin` has succeeded and before
// `_type`. The chain stops at the first failure, and a failed read may leave earlier fields
// already replaced.
bool __ZLVCalculatedLocation::serialization(__ZLVSerializationOperation operation, std::iostream& stream) {
    __ZLVRecordSerializer record(operation, stream, kCalculatedLocationVersionWord);
    return record.begin() && record.base(__ZLVLocation::serialization(operation, stream)) &&
           record.field("_type", _type) && record.field("_state", _state) &&
           record.field("_accuracy", _accuracy) && record.field("_headingAccuracy", _headingAccuracy) &&
           record.field("_headingAccuracyClass", _headingAccuracyClass) &&
           record.field("_heading", _heading) && record.field("_timestamp", _timestamp) && record.end();
}

#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "engine/core/ZLVUnset.h"
#include "engine/core/__ZLVTime.h"
#include "engine/model/__ZLVLocation.h"

class __ZLVGpsLocation;

// The kind of positioning that produced a position.
enum class __ZLVCalculatedLocationType : int32_t {
    Unknown = 0,
    Outdoor = 1,    // the platform's satellite fixes
    Transition = 2, // passing between outdoor and indoor positioning
    Indoor = 3,     // positioning inside a site
};

// How fresh a position is.
enum class __ZLVCalculatedLocationState : int32_t {
    Lost = 0,  // no fresh input for longer than the positioning engine's lost limit
    Faded = 1, // no fresh input for longer than its faded limit
    Active = 2,
    Unknown = 3,
};

// Coarse class of the heading accuracy.
enum class __ZLVHeadingAccuracyClass : int32_t {
    Low = 0,
    High = 1,
};

// The record in which every position of the device travels: a location with the kind of positioning
// that made it, its freshness, its horizontal accuracy, the compass heading with its accuracy, and the
// time it was made. Copied by value between queues and listeners; only the three setters change one,
// before it is published. Unknown numbers are ZLV::kUnsetReal.
class __ZLVCalculatedLocation : public __ZLVLocation {
public:
    // The three numbers of the full constructor each have a type of their own, so that arguments
    // given in another order do not compile: Accuracy(3.0), Heading(0.5), HeadingAccuracy(0.1).
    struct Accuracy {
        explicit constexpr Accuracy(double metres) : metres(metres) {}
        double metres; // horizontal accuracy
    };
    struct Heading {
        explicit constexpr Heading(double radians) : radians(radians) {}
        double radians; // compass heading in (-π, π]
    };
    struct HeadingAccuracy {
        explicit constexpr HeadingAccuracy(double radians) : radians(radians) {}
        double radians;
    };

    // Every constructor stamps the record with the current time (__ZLVTime::now).

    // Unset location; type Unknown, state Unknown, every number unset, class Low.
    __ZLVCalculatedLocation();
    // The location copied (its cached objects shared) with the values as given.
    __ZLVCalculatedLocation(const __ZLVLocation& location, __ZLVCalculatedLocationType type,
                            __ZLVCalculatedLocationState state, Accuracy accuracy, Heading heading,
                            HeadingAccuracy headingAccuracy, __ZLVHeadingAccuracyClass headingAccuracyClass);
    // An outdoor position at the point: type Outdoor, state Unknown, every number unset, class Low.
    explicit __ZLVCalculatedLocation(const __ZLVGeoPoint& point);
    // An outdoor position at the fix: state Active for a valid fix, else Lost; the fix's accuracy; heading
    // accuracy π/2; class Low. The fix's own time is not used.
    __ZLVCalculatedLocation(const __ZLVGpsLocation& fix, Heading heading);

    __ZLVCalculatedLocationType getType() const { return _type; }
    __ZLVCalculatedLocationState getState() const { return _state; }
    double getAccuracy() const { return _accuracy; }               // metres
    double getHeadingAccuracy() const { return _headingAccuracy; } // radians
    __ZLVHeadingAccuracyClass getHeadingAccuracyClass() const { return _headingAccuracyClass; }
    double getHeading() const { return _heading; } // radians
    __ZLVTime::TimePoint getTimestamp() const { return _timestamp; }

    void setHeadingAccuracy(double radians) { _headingAccuracy = radians; }
    void setHeading(double radians) { _heading = radians; }
    void setTimestamp(__ZLVTime::TimePoint timestamp) { _timestamp = timestamp; }

    // Equal locations and every added field equal: numbers by == (a NaN never matches), identical times.
    bool operator==(const __ZLVCalculatedLocation& other) const;

    // Version word ("__ZLVCalculatedLocation", 5), the location record, then _type, _state, _accuracy,
    // _headingAccuracy, _headingAccuracyClass, _heading and _timestamp.
    bool serialization(__ZLVSerializationOperation operation, std::iostream& stream) override;
    __ZLVSerializedType getSerializedType() const override { return __ZLVSerializedType::CalculatedLocation; }
    // {__ZLVCalculatedLocation: timestamp=..., type=Indoor, state=Active, heading=0.5, accuracy=3,
    //  headingAccuracy=0.1, headingAccuracyClass=High,  / <location text>}; a value outside its table
    // prints as "N/A".
    std::string toString() const override;

private:
    __ZLVCalculatedLocationType _type = __ZLVCalculatedLocationType::Unknown;
    __ZLVCalculatedLocationState _state = __ZLVCalculatedLocationState::Unknown;
    double _accuracy = ZLV::kUnsetReal;        // metres
    double _headingAccuracy = ZLV::kUnsetReal; // radians
    __ZLVHeadingAccuracyClass _headingAccuracyClass = __ZLVHeadingAccuracyClass::Low;
    double _heading = ZLV::kUnsetReal; // radians
    __ZLVTime::TimePoint _timestamp;
};

// The records a location observation travels in: raw and decoded beacon readings and single-source
// positions; their validity rules and the reading's text form.
#include "engine/input/__ZLVRawBeaconData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/ZLVTextFormatting.h"
#include "engine/input/__ZLVBeaconData.h"
#include "engine/input/__ZLVRawPosition.h"

namespace {

const __ZLVUuid kBeaconUuid("f7826da6-4fa2-4e98-8024-bc5b71e0893e");
const __ZLVTime::TimePoint kReadingTime(__ZLVTime::Duration(1'700'000'000'000'000));

// Source, advertisement data and time are fixed, so the cases differ just in the four values
// passed in.
__ZLVRawBeaconData reading(uint16_t major, uint16_t minor, const __ZLVUuid& uuid, int32_t rssi) {
    return __ZLVRawBeaconData(__ZLVBeaconSource::CoreLocation, major, minor, uuid, rssi, {}, kReadingTime);
}

// A reading needs a nonzero major or minor, a UUID that is not nil, and an rssi strictly between
// -127 and 0. The rows step across both ends of that range: -127 and 0 are refused, -126 and -1
// accepted.
TEST(RawBeaconDataTest, ValidityRule) {
    const struct {
        uint16_t major;
        uint16_t minor;
        __ZLVUuid uuid;
        int32_t rssi;
        bool valid;
    } cases[] = {
        {0, 0, kBeaconUuid, -70, false}, // major and minor both 0
        {0, 1, kBeaconUuid, -70, true},   {1, 0, kBeaconUuid, -70, true},
        {1, 2, __ZLVUuid(), -70, false}, // nil UUID
        {1, 2, kBeaconUuid, -127, false}, {1, 2, kBeaconUuid, -126, true},
        {1, 2, kBeaconUuid, -1, true},    {1, 2, kBeaconUuid, 0, false},
        {1, 2, kBeaconUuid, 5, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(reading(c.major, c.minor, c.uuid, c.rssi).isValid(), c.valid)
            << c.major << ":" << c.minor << " " << c.uuid.toString() << " " << c.rssi;
    }
}

TEST(RawBeaconDataTest, TextFormNamesEveryFieldAndTheSource) {
    // Here "empty" refers to the advertisement data, which must still print as a pair of braces.
    // The expected time goes through the formatter itself, so this test does not fix how times are
    // written.
    const __ZLVRawBeaconData empty = reading(1, 2, kBeaconUuid, -70);
    EXPECT_EQ(empty.toString(),
              "{__ZLVRawBeaconData: major=1, minor=2, uuid=f7826da6-4fa2-4e98-8024-bc5b71e0893e, "
              "rssi=-70, advertisementData={}, source=CoreLocation, getTimestamp()=" +
                  ZLV::timePointToString(kReadingTime) + "}");

    // The value 4 matches none of the named sources and must print as N/A. Entries print as key,
    // colon and value without quotes.
    const __ZLVRawBeaconData withData(static_cast<__ZLVBeaconSource>(4), 1, 2, kBeaconUuid, -70,
                                      {{"kZLVBatteryKey", "7"}}, kReadingTime);
    EXPECT_NE(withData.toString().find("advertisementData={kZLVBatteryKey: 7}, source=N/A"),
              std::string::npos);

    const struct {
        int32_t source;
        const char* name;
    } names[] = {{0, "CoreBluetooth"}, {1, "CoreLocation"}, {2, "Android"},
                 {3, "Simulation"},    {4, "N/A"},          {-1, "N/A"}};
    // The characters are compared, not the pointers.
    for (const auto& n : names) {
        EXPECT_STREQ(ZLV::beaconSourceName(static_cast<__ZLVBeaconSource>(n.source)), n.name);
    }
}

TEST(BeaconDataTest, ValidWhenTheReadingIsValidTheBeaconEnabledAndTheLocationComplete) {
    // The first case below is valid, and each later one spoils a single condition: the enabled
    // flag, the rssi, or the location, which fails both with coordinates alone and when default
    // constructed.
    const __ZLVLocation located(__ZLVGeoPoint(46.05, 14.5), 1, 12, 3);
    const __ZLVLocation outdoor(__ZLVGeoPoint(46.05, 14.5));
    const struct {
        __ZLVRawBeaconData raw;
        __ZLVLocation location;
        bool isEnabled;
        bool valid;
    } cases[] = {
        {reading(1, 2, kBeaconUuid, -70), located, true, true},
        {reading(1, 2, kBeaconUuid, -70), located, false, false},
        {reading(1, 2, kBeaconUuid, 0), located, true, false},
        {reading(1, 2, kBeaconUuid, -70), outdoor, true, false},
        {reading(1, 2, kBeaconUuid, -70), __ZLVLocation(), true, false},
    };
    for (const auto& c : cases) {
        const __ZLVBeaconData data(c.raw, c.location, c.isEnabled, {{"level", __ZLVValue(int32_t{1})}});
        EXPECT_EQ(data.isValid(), c.valid) << c.location.toString() << " " << c.isEnabled;
        // The reading and the values must be readable from invalid data too, so these checks run
        // for every case.
        EXPECT_EQ(data.getMinor(), c.raw.getMinor());
        EXPECT_EQ(data.getValues().at("level").getInteger(), 1);
    }
}

TEST(RawPositionTest, ValidOnlyWithBothCoordinatesAndTheLevel) {
    // This constructor leaves the coordinates, level and accuracy unset, and -999999.0 is the mark
    // for an unset number.
    __ZLVRawPosition position(__ZLVRawPosition::kBeaconType, kReadingTime);
    EXPECT_FALSE(position.isValid());
    EXPECT_EQ(position.getAccuracy(), -999999.0);
    position.setX(3);
    position.setY(4);
    EXPECT_FALSE(position.isValid()); // the level is still unset
    // The accuracy still carries the unset mark, yet the position is valid: accuracy plays no part
    // in the rule. A level of 0 is a real level.
    EXPECT_TRUE(__ZLVRawPosition(__ZLVRawPosition::kGpsType, 0, kReadingTime, 3, 4, -999999.0).isValid());
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // NaN differs from the mark, and validity asks for nothing more than that.
    EXPECT_TRUE(__ZLVRawPosition(1, 2, kReadingTime, nan, nan, 1).isValid()); // NaN counts as set
    // One coordinate at the mark is enough to make the position invalid.
    EXPECT_FALSE(__ZLVRawPosition(1, 2, kReadingTime, -999999.0, 4, 1).isValid());
}

} // namespace

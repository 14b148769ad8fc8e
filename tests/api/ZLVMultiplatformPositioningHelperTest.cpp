#include "api/ZLVMultiplatformPositioningHelper.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "api/ZLVPositioningTypeConverter.h"
#include "api/model/ZLVBeaconData.h"
#include "api/model/ZLVCalculatedLocation.h"
#include "api/model/ZLVDisplayBeacon.h"
#include "api/model/ZLVLocation.h"
#include "engine/core/__ZLVValue.h"
#include "engine/input/__ZLVBeaconData.h"
#include "engine/model/__ZLVCalculatedLocation.h"
#include "engine/model/__ZLVLocation.h"
#include "engine/positioning/__ZLVInternalBeaconData.h"

namespace {

using Helper = ZLVMultiplatformPositioningHelper;

const char* kUuid = "f7826da6-4fa2-4e98-8024-bc5b71e0893e";

__ZLVRawBeaconData rawBeacon(int32_t source, uint16_t major = 7, uint16_t minor = 9,
                             __ZLVRawBeaconData::AdvertisementData advertisement = {}) {
    return __ZLVRawBeaconData(static_cast<__ZLVBeaconSource>(source), major, minor, __ZLVUuid(kUuid), -71,
                              std::move(advertisement), __ZLVTime::TimePoint(__ZLVTime::Duration(5)));
}

TEST(MultiplatformPositioningHelperTest, RangeConversionsKeepWhatBothSidesDefineAndTurnTheRestIntoZero) {
    struct Row {
        int64_t in;
        int64_t out;
    };
    const Row serviceStates[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3},  {4, 4},
                                 {5, 5}, {6, 6}, {7, 0}, {-1, 0}, {std::numeric_limits<int32_t>::max(), 0}};
    for (const Row& row : serviceStates) {
        const auto engine = static_cast<__ZLVPositioningServiceState>(static_cast<int32_t>(row.in));
        EXPECT_EQ(static_cast<int64_t>(
                      Helper::positioningServiceStateFromMultiplatformPositioningServiceState(engine)),
                  row.out)
            << row.in;
        if (row.in >= 0) {
            const auto mine = static_cast<ZLVPositioningServiceState>(row.in);
            EXPECT_EQ(static_cast<int64_t>(
                          Helper::multiplatformPositioningServiceStateFromPositioningServiceState(mine)),
                      row.out)
                << row.in;
        }
    }
    // A public number beyond the engine's 32 bits is no state, not the state its low bits spell.
    EXPECT_EQ(Helper::multiplatformPositioningServiceStateFromPositioningServiceState(
                  static_cast<ZLVPositioningServiceState>((uint64_t{1} << 32) + 2)),
              __ZLVPositioningServiceState::Unknown);
    EXPECT_EQ(Helper::multiplatformPositioningServiceStateFromPositioningServiceState(
                  static_cast<ZLVPositioningServiceState>(~uint64_t{0})),
              __ZLVPositioningServiceState::Unknown);

    const Row gpsModes[] = {{0, 0}, {1, 1}, {7, 7}, {8, 0}, {-3, 0}};
    for (const Row& row : gpsModes) {
        const auto in = static_cast<int32_t>(row.in);
        EXPECT_EQ(ZLVPositioningTypeConverter::gpsAccuracyModeFromMultiplatformGpsAccuracyMode(in), row.out);
        EXPECT_EQ(ZLVPositioningTypeConverter::multiplatformGpsAccuracyModeFromGpsAccuracyMode(in), row.out);
    }
    const Row activities[] = {{0, 0}, {1, 1}, {5, 5}, {6, 0}, {-1, 0}};
    for (const Row& row : activities) {
        const auto in = static_cast<int32_t>(row.in);
        EXPECT_EQ(ZLVPositioningTypeConverter::activityTypeFromMultiplatformActivityType(in), row.out);
        EXPECT_EQ(ZLVPositioningTypeConverter::multiplatformActivityTypeFromActivityType(in), row.out);
    }
}

TEST(MultiplatformPositioningHelperTest, CalculatedLocationsCarryTypeStateAndHeadingClassByTable) {
    struct Row {
        int32_t engine;
        uint64_t type;
        uint64_t state;
        uint64_t headingClass;
    };
    // Type and state: 1 to 3 kept, everything else 0. The heading class reads as estimated for every
    // engine class but 0: the engine has only ever told "none" from "some".
    const Row rows[] = {{0, 0, 0, 0}, {1, 1, 1, 1}, {2, 2, 2, 1}, {3, 3, 3, 1}, {4, 0, 0, 1}, {-1, 0, 0, 1}};
    for (const Row& row : rows) {
        const __ZLVCalculatedLocation record(
            __ZLVLocation(__ZLVGeoPoint(41.4, 2.1), 1, 3, 12),
            static_cast<__ZLVCalculatedLocationType>(row.engine),
            static_cast<__ZLVCalculatedLocationState>(row.engine), __ZLVCalculatedLocation::Accuracy(3),
            __ZLVCalculatedLocation::Heading(0.5), __ZLVCalculatedLocation::HeadingAccuracy(0.1),
            static_cast<__ZLVHeadingAccuracyClass>(row.engine));
        const auto location = Helper::calculatedLocationFromMultiplatformCalculatedLocation(record);
        EXPECT_EQ(static_cast<uint64_t>(location->type()), row.type) << row.engine;
        EXPECT_EQ(static_cast<uint64_t>(location->state()), row.state) << row.engine;
        EXPECT_EQ(static_cast<uint64_t>(location->headingAccuracyClass()), row.headingClass) << row.engine;
    }
}

TEST(MultiplatformPositioningHelperTest, ModelsKeepTheirOwnCopyOfTheEngineRecord) {
    __ZLVCalculatedLocation record(
        __ZLVLocation(__ZLVGeoPoint(41.4, 2.1), 1, 3, 12), __ZLVCalculatedLocationType::Indoor,
        __ZLVCalculatedLocationState::Active, __ZLVCalculatedLocation::Accuracy(3),
        __ZLVCalculatedLocation::Heading(0.5), __ZLVCalculatedLocation::HeadingAccuracy(0.1),
        __ZLVHeadingAccuracyClass::High);
    const auto calculated = Helper::calculatedLocationFromMultiplatformCalculatedLocation(record);
    __ZLVLocation plain(__ZLVGeoPoint(41.4, 2.1), 1, 3, 12);
    const auto location = Helper::locationFromMultiplatformLocation(plain);
    record.setLevelIndex(5);
    plain.setLevelIndex(5);
    EXPECT_EQ(calculated->cppLocation()->getLocation().getLevelIndex(), 1);
    EXPECT_EQ(location->cppLocation()->getLocation().getLevelIndex(), 1);
    EXPECT_EQ(calculated->accuracy(), 3.0);

    // The way back copies as well: the engine gets a record of its own.
    __ZLVCalculatedLocation back = Helper::multiplatformCalculatedLocationFromCalculatedLocation(*calculated);
    EXPECT_EQ(back.getLevelIndex(), 1);
    EXPECT_EQ(back.getAccuracy(), 3.0);
    EXPECT_EQ(back.getTimestamp(), calculated->cppCalculatedLocation()->getTimestamp());
    back.setLevelIndex(9);
    EXPECT_EQ(calculated->cppCalculatedLocation()->getLevelIndex(), 1);
}

TEST(MultiplatformPositioningHelperTest, TimestampsTruncateToMicroseconds) {
    EXPECT_EQ(Helper::chronoTimestampFromUnixTimestamp(1.5).time_since_epoch().count(), 1500000);
    EXPECT_EQ(Helper::chronoTimestampFromUnixTimestamp(1.0000004).time_since_epoch().count(), 1000000);
    EXPECT_EQ(Helper::chronoTimestampFromUnixTimestamp(-1.0000004).time_since_epoch().count(), -1000000);
    EXPECT_EQ(Helper::unixTimestampFromChronoTimestamp(__ZLVTime::TimePoint(__ZLVTime::Duration(1500000))),
              1.5);
    // Nothing a 64-bit count can hold: the unset time, not undefined behaviour.
    EXPECT_EQ(Helper::chronoTimestampFromUnixTimestamp(std::numeric_limits<double>::quiet_NaN())
                  .time_since_epoch()
                  .count(),
              0);
    EXPECT_EQ(Helper::chronoTimestampFromUnixTimestamp(1e300).time_since_epoch().count(), 0);
}

TEST(MultiplatformPositioningHelperTest, DisplayBeaconShowsTheEstimatedDistanceTwice) {
    const __ZLVInternalBeaconData beacon(rawBeacon(1), __ZLVInternalPosition(12.5, -3.25, 2, 1, 10), 2.5);
    const auto display = Helper::displayBeaconFromMultiplatformBeacon(beacon);
    EXPECT_EQ(display->level(), 2);
    EXPECT_EQ(display->x(), 12.5f);
    EXPECT_EQ(display->y(), -3.25f);
    EXPECT_EQ(display->accuracy(), 2.5f);
    EXPECT_EQ(display->distance(), 2.5f);
}

TEST(MultiplatformPositioningHelperTest, BeaconDataFromADecodedBeacon) {
    const __ZLVLocation place(__ZLVGeoPoint(46.05, 14.5), 1, 3, 12);
    const __ZLVBeaconData decoded(rawBeacon(1, 65535, 2, {{"kCBAdvDataLocalName", "Tag"}, {"tx", "-59"}}),
                                  place, true,
                                  {{"name", __ZLVValue("Entrance")},
                                   {"battery", __ZLVValue(int64_t{87})},
                                   {"flag", __ZLVValue(true)},
                                   {"id", __ZLVValue(std::string(kUuid))}});
    const auto data = Helper::beaconDataFromMultiplatformBeaconData(decoded);
    EXPECT_EQ(data->source(), 1u);
    EXPECT_EQ(data->major(), 65535);
    EXPECT_EQ(data->minor(), 2);
    ASSERT_TRUE(data->uuid());
    EXPECT_EQ(data->uuid()->toString(), kUuid);
    EXPECT_TRUE(data->isEnabled());
    EXPECT_EQ(data->rssi(), -71);
    EXPECT_TRUE(
        data->location()->isEqual(*ZLVLocation::initWithLocation(std::make_shared<__ZLVLocation>(place))));
    const ZLVBeaconData::Texts expectedFields{
        {"name", "Entrance"}, {"battery", ""}, {"flag", ""}, {"id", ""}};
    EXPECT_EQ(data->extraCodecInfo(), expectedFields);
    const ZLVBeaconData::Texts expectedAdvertisement{{"kCBAdvDataLocalName", "Tag"}, {"tx", "-59"}};
    EXPECT_EQ(data->advertisementData(), expectedAdvertisement);

    // Source: 1 kept, every other source 0. No decoded fields: an empty map.
    for (const int32_t source : {0, 2, 3, -4}) {
        const auto other = Helper::beaconDataFromMultiplatformBeaconData(
            __ZLVBeaconData(rawBeacon(source), place, false, {}));
        EXPECT_EQ(other->source(), 0u) << source;
        EXPECT_TRUE(other->extraCodecInfo().empty());
        EXPECT_FALSE(other->isEnabled());
    }
}

} // namespace

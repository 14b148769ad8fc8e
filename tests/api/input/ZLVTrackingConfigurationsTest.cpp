// The tracking configurations' merges: how the requests of several clients combine into the one the
// location-services coordinator applies, and the platform values each configuration stands for.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "api/ZLVLogger.h"
#include "api/input/ZLVBeaconTrackingConfiguration.h"
#include "api/input/ZLVGpsLocationTrackingConfiguration.h"
#include "api/input/ZLVGpsRegionTrackingConfiguration.h"
#include "platform/device/ZLVDevice.h"
#include "platform/location/ZLVLocationManager.h"
#include "support/LogCapture.h"

namespace {

using Gps = ZLVGpsLocationTrackingConfiguration;
// In a merge this value wins over a filter with a number, as the second case of the table shows.
constexpr double kNoFilter = ZLVLocationManager::kDistanceFilterNone;

// Fills in the switches that the merge table does not vary: foreground tracking on, background
// tracking off. The pause can be turned off by the caller. The four numbers go on unchanged, so
// values out of range can be passed on purpose.
std::shared_ptr<Gps> gpsWith(int32_t activity, double filter, int32_t foreground, int32_t background,
                             bool pauseAllowed = true) {
    return Gps::initWithActivityType(activity, filter, foreground, background, true, false, pauseAllowed);
}

// Two inputs and the four values expected from merging them. The rule text labels a failure
// through SCOPED_TRACE.
struct GpsMergeCase {
    const char* rule;
    std::shared_ptr<Gps> first;
    std::shared_ptr<Gps> second;
    int32_t activity;
    double filter;
    int32_t foreground;
    int32_t background;
};

// Merges two configurations at a time. While one property is tested the others are the same in
// both inputs, so a wrong result points at one rule.
TEST(TrackingConfigurationsTest, GpsMergesFollowThePriorityTables) {
    // The smaller filter wins, then the ceiling applies: of 2e6 and 3e6 the smaller is 2e6, which
    // is cut to 1e6. Accuracy modes are not a plain minimum: 7 with 4 gives 4, but 7 with 0 gives
    // 7, so 0 yields although it is the smaller number. Foreground and background are chosen
    // separately, so 1/6 with 3/5 gives 1/5, a pair that neither client asked for.
    const std::vector<GpsMergeCase> cases = {
        {"filters 5 and 20 give 5", gpsWith(3, 5, 2, 4), gpsWith(3, 20, 2, 4), 3, 5, 2, 4},
        {"5 and none give none", gpsWith(3, 5, 2, 4), gpsWith(3, kNoFilter, 2, 4), 3, kNoFilter, 2, 4},
        {"2e6 and 3e6 give the 1e6 ceiling", gpsWith(3, 2e6, 2, 4), gpsWith(3, 3e6, 2, 4), 3, 1e6, 2, 4},
        {"activities 1 and 5 give 1", gpsWith(1, 5, 2, 4), gpsWith(5, 5, 2, 4), 1, 5, 2, 4},
        {"activities 4 and 2 give 2", gpsWith(4, 5, 2, 4), gpsWith(2, 5, 2, 4), 2, 5, 2, 4},
        {"activities 0 and 0 give 0", gpsWith(0, 5, 2, 4), gpsWith(0, 5, 2, 4), 0, 5, 2, 4},
        {"an activity out of range counts as 0", gpsWith(9, 5, 2, 4), gpsWith(0, 5, 2, 4), 0, 5, 2, 4},
        {"accuracy modes 7 and 4 give 4", gpsWith(3, 5, 7, 7), gpsWith(3, 5, 4, 4), 3, 5, 4, 4},
        {"modes 7 and 0 give 7", gpsWith(3, 5, 7, 0), gpsWith(3, 5, 0, 7), 3, 5, 7, 7},
        {"each state's mode on its own", gpsWith(3, 5, 1, 6), gpsWith(3, 5, 3, 5), 3, 5, 1, 5},
    };
    for (const GpsMergeCase& c : cases) {
        SCOPED_TRACE(c.rule);
        const auto merged = Gps::mergeConfigurations({c.first, c.second});
        ASSERT_TRUE(merged);
        EXPECT_EQ(merged->activityType(), c.activity);
        // Compared exactly, since the result is one of the inputs or the ceiling and never a
        // computed mean.
        EXPECT_EQ(merged->distanceFilter(), c.filter);
        EXPECT_EQ(merged->accuracyModeInForeground(), c.foreground);
        EXPECT_EQ(merged->accuracyModeInBackground(), c.background);
    }
    // One client at mode 7 does not hold back another at mode 4: the merged mode is 4 in both
    // states, so neither state is left with significant updates only.
    const auto significant = Gps::mergeConfigurations({gpsWith(3, 5, 7, 7), gpsWith(3, 5, 4, 4)});
    EXPECT_FALSE(significant->isSignificantUpdatesOnlyInForeground());
    EXPECT_FALSE(significant->isSignificantUpdatesOnlyInBackground());
    // The merge keeps activity 0 as 0. It becomes the fitness type when the platform value is
    // asked for.
    EXPECT_EQ(Gps::mergeConfigurations({gpsWith(0, 5, 2, 4), gpsWith(0, 5, 2, 4)})->getCLActivityType(),
              ZLVLocationManager::activityTypeFitness);
}

TEST(TrackingConfigurationsTest, GpsSwitchesMergeByOrAndThePauseByAnd) {
    // The last three arguments are foreground tracking, background tracking and pause allowed.
    const auto quiet = Gps::initWithActivityType(3, 5, 2, 4, false, false, true);
    const auto background = Gps::initWithActivityType(3, 5, 2, 4, false, true, false);
    // Foreground is false or false, so off. Background is false or true, so on. The pause is true
    // and false, so not allowed: one client that must not be paused is enough to forbid it.
    const auto merged = Gps::mergeConfigurations({quiet, background});
    EXPECT_FALSE(merged->isForegroundTrackingEnabled());
    EXPECT_TRUE(merged->isBackgroundTrackingEnabled());
    EXPECT_FALSE(merged->isBackgroundTrackingPauseAllowed());
}

TEST(TrackingConfigurationsTest, OneConfigurationMergesToItselfAndNoneToNoneWithTheWarning) {
    LogCapture log;
    // Two or more configurations would have 42 turned into 0 and 5e6 cut to 1e6. A single one
    // skips those steps.
    const auto odd = gpsWith(42, 5e6, 2, 4); // neither normalised nor capped
    // Compares the pointers: the very object that went in comes back, not an equal copy.
    EXPECT_EQ(Gps::mergeConfigurations({odd}), odd);
    const auto beacons = ZLVBeaconTrackingConfiguration::initWithUuids({}, false);
    // A configuration without identifiers still counts as one, so it is returned as it is and does
    // not fall under the empty case below.
    EXPECT_EQ(ZLVBeaconTrackingConfiguration::mergeConfigurations({beacons}), beacons);
    const auto regions = ZLVGpsRegionTrackingConfiguration::initWithGpsRegions({}, true, false);
    EXPECT_EQ(ZLVGpsRegionTrackingConfiguration::mergeConfigurations({regions}), regions);

    // An empty list gives a null pointer, which callers have to check before use. Each of the
    // three classes logs its own message.
    EXPECT_FALSE(Gps::mergeConfigurations({}));
    EXPECT_FALSE(ZLVBeaconTrackingConfiguration::mergeConfigurations({}));
    EXPECT_FALSE(ZLVGpsRegionTrackingConfiguration::mergeConfigurations({}));
    EXPECT_TRUE(log.contains("Empty gps location scan configurations to be merged."));
    EXPECT_TRUE(log.contains("Empty beacon scan configurations to be merged."));
    EXPECT_TRUE(log.contains("Empty gps region scan configurations to be merged."));
}

TEST(TrackingConfigurationsTest, SharedUuidsAndRegionsMergeOnce) {
    const __ZLVUuid u1("e2c56db5-dffb-48d2-b060-d0f5a71096e0");
    const __ZLVUuid u2("F7826DA6-4FA2-4E98-8024-BC5B71E0893E"); // upper-case text, the same identifier
    const __ZLVUuid u3("b9407f30-f5f8-466e-aff9-25556b57fe6d");
    // Four identifiers go in and three come out, because u2 and its lower-case spelling are equal
    // and have the same hash. Background tracking is asked for by the second client alone, which
    // is enough.
    const auto merged = ZLVBeaconTrackingConfiguration::mergeConfigurations(
        {ZLVBeaconTrackingConfiguration::initWithUuids({u1, u2}, false),
         ZLVBeaconTrackingConfiguration::initWithUuids(
             {__ZLVUuid("f7826da6-4fa2-4e98-8024-bc5b71e0893e"), u3}, true)});
    EXPECT_EQ(merged->uuids(), (std::unordered_set<__ZLVUuid>{u1, u2, u3}));
    EXPECT_TRUE(merged->isBackgroundTrackingEnabled());

    // The first region is in both lists with radii of 50 and 80, yet it counts once: regions are
    // told apart by their identifier and not by their radius. Three entries become two.
    const auto regions = ZLVGpsRegionTrackingConfiguration::mergeConfigurations(
        {ZLVGpsRegionTrackingConfiguration::initWithGpsRegions({{"zlv-geofence-1", 46.5, 6.6, 50}}, false,
                                                               false),
         ZLVGpsRegionTrackingConfiguration::initWithGpsRegions(
             {{"zlv-geofence-1", 46.5, 6.6, 80}, {"zlv-geofence-2", 46.6, 6.6, 50}}, true, false)});
    EXPECT_EQ(regions->gpsRegions().size(), 2u);
    EXPECT_TRUE(regions->isForegroundTrackingEnabled());
    EXPECT_FALSE(regions->isBackgroundTrackingEnabled());
}

TEST(TrackingConfigurationsTest, ModesAndActivitiesBecomeThePlatformsValues) {
    LogCapture log;
    // Modes 0, 6 and 7 share the value 3000 with the fallback for unknown modes, so the value
    // alone cannot show that the fallback was taken. The log can.
    const std::vector<std::pair<int32_t, double>> accuracies = {{0, 3000}, {1, -2},   {2, -1},   {3, 10},
                                                                {4, 100},  {5, 1000}, {6, 3000}, {7, 3000}};
    for (const auto& [mode, accuracy] : accuracies) {
        EXPECT_EQ(Gps::getCLLocationAccuracy(mode), accuracy) << "mode " << mode;
    }
    // Has to come before the two calls with unknown modes, which write this very message.
    EXPECT_FALSE(log.contains("triggered default case"));
    EXPECT_EQ(Gps::getCLLocationAccuracy(-1), 3000);
    EXPECT_EQ(Gps::getCLLocationAccuracy(8), 3000);
    // One line for -1 and one for 8; the eight known modes added none.
    EXPECT_EQ(log.count("[CLCoordinator getDesiredLocationAccuracy] triggered default case."), 2u);

    // Types 0 and 6 both give 3, but 0 is a known type and 6 is the fallback, hence a single
    // warning below. Type 5 gives 5 from system version 12.0 on, so this table must run before the
    // version is changed.
    const std::vector<std::pair<int32_t, int64_t>> activities = {{0, 3}, {1, 1}, {2, 2}, {3, 3},
                                                                 {4, 4}, {5, 5}, {6, 3}};
    for (const auto& [type, platform] : activities) {
        EXPECT_EQ(gpsWith(type, 5, 2, 4)->getCLActivityType(), platform) << "type " << type;
    }
    EXPECT_EQ(log.count("[CLCoordinator getActivityType] triggered default case."), 1u);

    // Airborne only from 12.0 on.
    const std::string version = ZLVDevice::shared().systemVersion();
    // The device object is shared by the whole process. The old version is saved before this and
    // put back at the end, so that later tests do not see 11.4 or 12.0.
    ZLVDevice::shared().setSystemVersion("11.4");
    EXPECT_EQ(gpsWith(5, 5, 2, 4)->getCLActivityType(), ZLVLocationManager::activityTypeFitness);
    // 12.0 itself already counts as supported: the bound is inclusive.
    ZLVDevice::shared().setSystemVersion("12.0");
    EXPECT_EQ(gpsWith(5, 5, 2, 4)->getCLActivityType(), ZLVLocationManager::activityTypeAirborne);
    ZLVDevice::shared().setSystemVersion(version);
    // One warning, from the 11.4 call. Neither 12.0 nor type 5 in the table above caused one.
    EXPECT_EQ(log.count("Airborne Activity Type is supported after iOS 12.0. Setting to Default value."), 1u);
}

} // namespace

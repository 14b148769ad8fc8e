/*
 * Holds each configuration section to a table of its identifier, its number of items and the extra
 * names its items answer to, then checks defaults, JSON loading and setters section by section.
 * The parameterized test builds a fresh mutable section from a table row and follows its item
 * numbers both ways, from number to key and back. The other tests load small documents through
 * fromJson or build a section without one, and read items by key or by number. A numeric item with
 * neither a loaded value nor a default reads as -999999.
 */
#include "engine/configuration/__ZLVAnalyticsConfiguration.h"
#include "engine/configuration/__ZLVAppStateManagerConfiguration.h"
#include "engine/configuration/__ZLVAugmentingRealityConfiguration.h"
#include "engine/configuration/__ZLVPathManagerConfiguration.h"
#include "engine/configuration/__ZLVPoiManagerConfiguration.h"
#include "engine/configuration/__ZLVPositionManagerConfiguration.h"
#include "engine/configuration/__ZLVSdkConfiguration.h"
#include "engine/configuration/__ZLVUserInterfaceConfiguration.h"
#include "engine/content/__ZLVDataManagerConfiguration.h"
#include "engine/core/JsonReader.h"
#include "engine/services/__ZLVGeofenceManagerConfiguration.h"
#include "engine/services/__ZLVLocationSharingConfiguration.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using SectionPtr = std::shared_ptr<__ZLVConfigurationSection>;

// One row of expectations. make builds a new section on each call, so a test can open its log
// capture first and see what registration logs. itemCount is the number of items in use, not the
// highest number, because the numbering may have gaps, such as 47 in the position section. An
// alias is a further key, paired with the item number it must reach.
struct Catalogue {
    const char* identifier;
    std::function<SectionPtr()> make;
    size_t itemCount;
    std::vector<std::pair<const char*, int32_t>> aliases;
};

// Hides the concrete section type behind a common factory type, so one table can hold different
// sections. The true makes the section mutable, which the parameterized test checks.
template <typename Section> std::function<SectionPtr()> maker() {
    return [] { return std::make_shared<Section>(true); };
}

// Item counts and aliases as the catalogue tables list them.
const std::vector<Catalogue>& catalogues() {
    // A function-local static is built on the first call, so the table is ready whenever the suite
    // instantiation asks for it, whatever the order of static initialization.
    static const std::vector<Catalogue> all{
        {"PositionManager",
         maker<__ZLVPositionManagerConfiguration>(),
         96,
         {{"shouldEnablePositioningInBackground", 5},
          {"isGpsTrackingEnabled", 6},
          {"isGpsEnabled", 6},
          {"wallSearchRadiusForEdgeCorrection", 52},
          {"fusionWallWeightMultiplier", 63},
          {"barometerNoiseSigma", 93},
          {"outdoorFacilityInternalIdentifier", 21}}},
        {"PathManager",
         maker<__ZLVPathManagerConfiguration>(),
         36,
         {{"arrivalThresholdInMeters", 0},
          {"arrivalThreshold", 0},
          {"pathCalculationFailureTolerance", 1},
          {"pathfindingPeriod", 2},
          {"pathfindingTypicalWalkingSpeed", 6},
          {"wallAvoidanceOffset", 13},
          {"pathSmoothingWallAvoidanceOffsetInMeters", 13},
          {"wallAvoidanceOffsetInMeters", 13},
          {"wallAvoidanceOffsetGradualStartDistance", 14},
          {"nodeConnectionWallPenaltyMultiplier", 21},
          {"nodeConnectionWallPenetrationPenalty", 22},
          {"nodeConnectionMaximumWallDifferenceForAlternatives", 23}}},
        {"SDK", maker<__ZLVSdkConfiguration>(), 6, {}},
        {"UserInterface",
         maker<__ZLVUserInterfaceConfiguration>(),
         10,
         {{"accuracyCircleStaticColor", 6}, {"maxZoomScale", 4}, {"minZoomScale", 5}}},
        {"PoiManager", maker<__ZLVPoiManagerConfiguration>(), 2, {}},
        {"AppStateManager", maker<__ZLVAppStateManagerConfiguration>(), 3, {}},
        {"AugmentingReality",
         maker<__ZLVAugmentingRealityConfiguration>(),
         14,
         {{"isAugmentingRealityEnabled", 0},
          {"calculationPeriod", 2},
          {"initializationDelay", 3},
          {"numParticleFilterParticles", 6},
          {"wallWeightPenaltyMultiplier", 13},
          {"shouldUseLowAccuracyOrientationForInit", 5}}},
        {"AnalyticsManager", maker<__ZLVAnalyticsConfiguration>(), 1, {}},
        {"DataManager", maker<__ZLVDataManagerConfiguration>(), 9, {}},
        {"Geofence", maker<__ZLVGeofenceManagerConfiguration>(), 25, {}},
        {"LocationSharing", maker<__ZLVLocationSharingConfiguration>(), 8, {}},
    };
    return all;
}

class CatalogueStructure : public ::testing::TestWithParam<Catalogue> {};

// Every identifier and key is registered once (registration logs nothing), each key leads back to its
// own item, and every alias reaches the item the table names.
TEST_P(CatalogueStructure, IdentifiersAndKeysAreUniqueAndAliasesResolve) {
    const Catalogue& c = GetParam();
    LogCapture log;
    const SectionPtr section = c.make();
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    EXPECT_EQ(section->getIdentifier(), c.identifier);
    EXPECT_TRUE(section->isMutable());

    size_t registered = 0;
    std::set<std::string> lowerKeys;
    // The scan goes well past the largest item count in the table, 96. Numbers without a name are
    // skipped, so a gap neither fails the test nor counts as an item.
    for (int32_t identifier = 0; identifier < 200; ++identifier) {
        const std::string key = section->getName(identifier);
        if (key.empty()) {
            continue;
        }
        ++registered;
        EXPECT_EQ(section->getKey(key, false), identifier) << key;
        std::string lower = key;
        for (char& ch : lower) {
            // tolower is undefined for negative values, which a plain char can hold, hence the
            // step through unsigned char.
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        }
        // Key lookup ignores case, so two keys differing only in case would compete for one
        // lookup. Comparing lowered keys catches that as well as an exact duplicate.
        EXPECT_TRUE(lowerKeys.insert(lower).second) << key;
    }
    EXPECT_EQ(registered, c.itemCount);
    for (const auto& [alias, identifier] : c.aliases) {
        EXPECT_EQ(section->getKey(alias, false), identifier) << alias;
        EXPECT_FALSE(lowerKeys.contains(alias)) << alias;
    }
}

// The identifier becomes the last part of the test name. GoogleTest accepts only letters, digits
// and underscores there and needs the names to be unique, so a new row's identifier must keep to
// that.
INSTANTIATE_TEST_SUITE_P(All, CatalogueStructure, ::testing::ValuesIn(catalogues()),
                         [](const auto& info) { return std::string(info.param.identifier); });

// Builds an immutable section from JSON text. The document is destroyed on return, so the section
// must not depend on it afterwards. A parse failure is recorded with EXPECT because ASSERT cannot
// be used in a function that returns a value.
template <typename Section> std::shared_ptr<Section> fromJson(const std::string& text) {
    JsonDocument document(text);
    EXPECT_TRUE(document.ok()) << text;
    return std::make_shared<Section>(document.root());
}

TEST(PositionManagerCatalogue, UnsetItemsAliasesAndPublicItems) {
    __ZLVPositionManagerConfiguration section(true);
    EXPECT_DOUBLE_EQ(section.getFloat("headingOffset"), -999999.0);
    EXPECT_EQ(section.getInteger("outdoorBuildingInternalIdentifier"), -999999);
    EXPECT_EQ(section.getInteger("numberOfNearestBeaconsToUse"), -999999);

    // One spelling is an alias and the other the tracking key in capitals. Both must lead to item
    // 6, so {"isGpsEnabled": false} makes getBoolean(6) false.
    for (const char* key : {"isGpsEnabled", "ISGPSTRACKINGENABLED"}) {
        const auto loaded =
            fromJson<__ZLVPositionManagerConfiguration>(std::string("{\"") + key + "\": false}");
        EXPECT_FALSE(loaded->getBoolean(6)) << key;
        EXPECT_FALSE(loaded->isMutable());
    }
    const auto loaded = fromJson<__ZLVPositionManagerConfiguration>(
        R"({"outdoorFacilityInternalIdentifier": 12, "barometerNoiseSigma": 0.7, "sensorSamplingPeriodInSeconds": 0.05,
            "gpsDistanceFilter": 10})");
    EXPECT_EQ(loaded->getInteger(21), 12);
    EXPECT_DOUBLE_EQ(loaded->getFloat(93), 0.7);
    // Item 94 is absent from the document and keeps its default of 0.1, while its neighbour 93 was
    // set to 0.7 through an alias. An alias pointing one number too far would show here.
    EXPECT_DOUBLE_EQ(loaded->getFloat(94), 0.1);
    EXPECT_DOUBLE_EQ(loaded->getFloat(11), 0.05);
    EXPECT_DOUBLE_EQ(loaded->getFloat(19), 10.0);

    LogCapture log;
    // With true as the last argument the setter accepts public items only. These two are refused
    // here although the document above could set them, so the restriction belongs to the setter
    // and not to loading.
    EXPECT_FALSE(section.setFloat("sensorSamplingPeriodInSeconds", 0.05, true));
    EXPECT_FALSE(section.setFloat("gpsDistanceFilter", 10.0, true));
    EXPECT_TRUE(section.setFloat("fusionSmoothingCoefficient", 0.3, true));
    // 47 is a gap in the numbering. Reading it gives the unset number and a log line instead of
    // failing.
    EXPECT_EQ(section.getInteger(47), -999999);
    EXPECT_TRUE(log.contains("Config item with key 47 does not exist"));
}

TEST(PathManagerCatalogue, AliasesDefaultsAndPublicItems) {
    for (const char* key : {"arrivalThreshold", "ARRIVALTHRESHOLDINMETERS"}) {
        const auto loaded = fromJson<__ZLVPathManagerConfiguration>(std::string("{\"") + key + "\": 2.5}");
        EXPECT_DOUBLE_EQ(loaded->getFloat(0), 2.5) << key;
    }
    // Three names share item 13, so a document using any of them must end up with 0.75 there.
    for (const char* key :
         {"wallAvoidanceOffset", "wallAvoidanceOffsetInMeters", "pathSmoothingWallAvoidanceOffsetInMeters"}) {
        const auto loaded = fromJson<__ZLVPathManagerConfiguration>(std::string("{\"") + key + "\": 0.75}");
        EXPECT_DOUBLE_EQ(loaded->getFloat(13), 0.75) << key;
    }
    __ZLVPathManagerConfiguration section(true);
    // Two similar keys with different defaults: the plain angle has none and reads as unset, the
    // accessible one starts at 30.
    EXPECT_DOUBLE_EQ(section.getFloat("directionSlightTurnAngle"), -999999.0);
    EXPECT_DOUBLE_EQ(section.getFloat("accessibleDirectionSlightTurnAngle"), 30.0);
    LogCapture log;
    EXPECT_FALSE(section.setFloat("typicalWalkingSpeed", 70.0, true));
    EXPECT_TRUE(section.setFloat("arrivalThresholdInMetres", 3.0, true));
    // The same value the setter has just refused is accepted from a document, and it arrives at
    // item 6.
    EXPECT_DOUBLE_EQ(fromJson<__ZLVPathManagerConfiguration>(R"({"typicalWalkingSpeed": 70})")->getFloat(6),
                     70.0);
    EXPECT_EQ(section.getInteger(9), -999999);
}

TEST(SdkCatalogue, RequiredItemsReadEmptyAndSetterRespectsPublicFlag) {
    __ZLVSdkConfiguration section(true);
    EXPECT_EQ(section.getString("baseUrl"), "");
    EXPECT_EQ(section.getString("clientIdentifier"), "");
    // A list without a value still comes back as a present, empty list, so value() can be called
    // on it directly.
    EXPECT_TRUE(section.getStringList("uuidList").value().empty());
    EXPECT_EQ(section.getString("styleJsonUrl"), "");
    EXPECT_EQ(section.getInteger("shortDeviceIdentifierMaxAge"), 7200);
    LogCapture log;
    // baseUrl is not public, so a caller limited to public items cannot replace it, while the
    // maximum age can be changed that way.
    EXPECT_FALSE(section.setString("baseUrl", "https://example.org", true));
    EXPECT_TRUE(section.setInteger("shortDeviceIdentifierMaxAge", 60, true));
}

TEST(UserInterfaceCatalogue, AliasesAndPublicItems) {
    const auto loaded = fromJson<__ZLVUserInterfaceConfiguration>(
        R"({"maxZoomScale": 20, "accuracyCircleStaticColor": "FF0000"})");
    // The values were loaded under alias names and are read back under the items' own keys, which
    // shows that both names share one stored value.
    EXPECT_DOUBLE_EQ(loaded->getFloat("maximumZoomLevel"), 20.0);
    EXPECT_EQ(loaded->getString("accuracyCircleStaticColour"), "FF0000");
    __ZLVUserInterfaceConfiguration section(true);
    EXPECT_EQ(section.getString("pathColor"), "0080FF");
    LogCapture log;
    EXPECT_FALSE(section.setString("accuracyCircleStaticColour", "000000", true));
    EXPECT_TRUE(section.setString("pathColor", "112233", true));
}

TEST(AppStateCatalogue, PerformanceModeDefaultsAreTheModeTexts) {
    // Built with false, the section is not mutable. Its defaults must be readable all the same.
    const __ZLVAppStateManagerConfiguration section(false);
    EXPECT_EQ(section.getString(1), "HighPerformance");
    EXPECT_EQ(section.getString(2), "Unknown");
    EXPECT_DOUBLE_EQ(section.getFloat(0), 0.25);
}

TEST(AugmentingRealityCatalogue, Aliases) {
    const auto loaded = fromJson<__ZLVAugmentingRealityConfiguration>(
        R"({"isAugmentingRealityEnabled": true, "numParticleFilterParticles": 500})");
    EXPECT_TRUE(loaded->getBoolean("isEnabled"));
    EXPECT_EQ(loaded->getInteger("numParticles"), 500);
    // Item 12 is not in the document, so loading other items must leave its default in place.
    EXPECT_DOUBLE_EQ(loaded->getFloat(12), 0.7853981633974483);
}

} // namespace

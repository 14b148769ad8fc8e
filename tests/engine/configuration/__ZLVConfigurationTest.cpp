/*
 * Checks a whole configuration: eleven sections plus a site and a building identifier, read from a
 * JSON document, merged, compared and stored. A helper turns a text into a configuration, and the
 * tests then look at single items by identifier or name. Reading follows the order of members, so
 * many documents repeat a member on purpose to show which one counts. A merge returns a new
 * configuration in which items set in the layer win, while the identifiers are taken from the
 * layer as they are. The storage tests write to a string stream and read back, both complete and
 * cut short.
 */
#include "engine/configuration/__ZLVConfiguration.h"

#include "engine/content/__ZLVJsonDataError.h"
#include "engine/core/JsonReader.h"
#include "engine/core/__ZLVLogger.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using ConfigurationPtr = std::shared_ptr<__ZLVConfiguration>;

// The document is local, so the configuration must hold all it needs by the time this returns. The
// default -999999 stands for "no identifier".
ConfigurationPtr read(const std::string& text, int32_t siteId = -999999, int32_t buildingId = -999999) {
    JsonDocument document(text);
    // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(document.ok()) << text;
    return std::make_shared<__ZLVConfiguration>(document.root(), siteId, buildingId);
}

// Item identifiers used below.
constexpr int32_t kArrivalThreshold = 0;  // PathManager, float 4
constexpr int32_t kPathfindingPeriod = 2; // PathManager, float 0.25
// Identifiers are counted per section: 0 is a different item in PathManager, SDK, UserInterface
// and DataManager, so a constant is meaningful just together with its section.
constexpr int32_t kBaseUrl = 0;           // SDK, text without a value
constexpr int32_t kClientIdentifier = 1;  // SDK, text without a value
constexpr int32_t kFusionEnabled = 8;     // PositionManager, boolean true
constexpr int32_t kFusionSmoothing = 75;  // PositionManager, float 0.1
constexpr int32_t kPathWidth = 0;         // UserInterface, float 8
constexpr int32_t kDataCacheMaxAge = 0;   // DataManager, integer 900

class ConfigurationTest : public ::testing::Test {
protected:
    void SetUp() override { __ZLVLogger::setMinimumLevel(__ZLVLogger::kVerbose); }
    // Undoes the static setting made in SetUp, which would otherwise stay in force for the tests
    // that follow.
    void TearDown() override { __ZLVLogger::setMinimumLevel(__ZLVLogger::kDefaultMinimumLevel); }
    LogCapture log;
};

// The eleven sections of `a` and `b` are equal, whatever the identifiers.
void expectSameSections(const __ZLVConfiguration& a, const __ZLVConfiguration& b) {
    // The getters return pointers, and the dereference makes this a comparison of contents,
    // including flags and mutability. Without it two separately built configurations would always
    // differ. A section added to the class has to be added to this list by hand.
    EXPECT_TRUE(*a.getPositionManagerConfiguration() == *b.getPositionManagerConfiguration());
    EXPECT_TRUE(*a.getSdkConfiguration() == *b.getSdkConfiguration());
    EXPECT_TRUE(*a.getGeofenceManagerConfiguration() == *b.getGeofenceManagerConfiguration());
    EXPECT_TRUE(*a.getLocationSharingConfiguration() == *b.getLocationSharingConfiguration());
    EXPECT_TRUE(*a.getPathManagerConfiguration() == *b.getPathManagerConfiguration());
    EXPECT_TRUE(*a.getPoiManagerConfiguration() == *b.getPoiManagerConfiguration());
    EXPECT_TRUE(*a.getUserInterfaceConfiguration() == *b.getUserInterfaceConfiguration());
    EXPECT_TRUE(*a.getDataManagerConfiguration() == *b.getDataManagerConfiguration());
    EXPECT_TRUE(*a.getAppStateManagerConfiguration() == *b.getAppStateManagerConfiguration());
    EXPECT_TRUE(*a.getAugmentingRealityConfiguration() == *b.getAugmentingRealityConfiguration());
    EXPECT_TRUE(*a.getAnalyticsConfiguration() == *b.getAnalyticsConfiguration());
}

TEST_F(ConfigurationTest, DefaultsHoldEverySectionUnderItsName) {
    // The argument decides whether the sections can be changed through their setters.
    const __ZLVConfiguration configuration(true);
    EXPECT_EQ(configuration.getPositionManagerConfiguration()->getIdentifier(), "PositionManager");
    EXPECT_EQ(configuration.getSdkConfiguration()->getIdentifier(), "SDK");
    EXPECT_EQ(configuration.getGeofenceManagerConfiguration()->getIdentifier(), "Geofence");
    EXPECT_EQ(configuration.getLocationSharingConfiguration()->getIdentifier(), "LocationSharing");
    EXPECT_EQ(configuration.getPathManagerConfiguration()->getIdentifier(), "PathManager");
    EXPECT_EQ(configuration.getPoiManagerConfiguration()->getIdentifier(), "PoiManager");
    EXPECT_EQ(configuration.getUserInterfaceConfiguration()->getIdentifier(), "UserInterface");
    EXPECT_EQ(configuration.getDataManagerConfiguration()->getIdentifier(), "DataManager");
    EXPECT_EQ(configuration.getAppStateManagerConfiguration()->getIdentifier(), "AppStateManager");
    EXPECT_EQ(configuration.getAugmentingRealityConfiguration()->getIdentifier(), "AugmentingReality");
    EXPECT_EQ(configuration.getAnalyticsConfiguration()->getIdentifier(), "AnalyticsManager");
    EXPECT_TRUE(configuration.getAnalyticsConfiguration()->isMutable());
    // A configuration built without a document has no site or building, which reads as -999999.
    EXPECT_EQ(configuration.getSiteId(), -999999);
    EXPECT_EQ(configuration.getBuildingId(), -999999);

    // Copies share their sections.
    const __ZLVConfiguration copy = configuration;
    // Compares the pointers themselves: both objects hold the same section, so a value set through
    // one copy shows in the other. A merge, in contrast, gives new sections.
    EXPECT_EQ(copy.getPathManagerConfiguration(), configuration.getPathManagerConfiguration());
}

// ---- Reading configuration documents -------------------------------------------------------------

TEST_F(ConfigurationTest, EmptyObjectGivesDefaultsWithTheGivenIdentifiers) {
    const ConfigurationPtr configuration = read("{}", 3, 17);
    // An empty document must leave nothing marked as set, since equality would notice it even
    // where the values agree.
    expectSameSections(*configuration, __ZLVConfiguration(false));
    EXPECT_EQ(configuration->getSiteId(), 3);
    EXPECT_EQ(configuration->getBuildingId(), 17);
    // Sections read from a document are immutable; the tests that need setters build the
    // configuration with true instead.
    EXPECT_FALSE(configuration->getPathManagerConfiguration()->isMutable());
}

TEST_F(ConfigurationTest, SectionMemberNamesAreTrimmedAndMatchedInAnyCase) {
    // The doubled backslash leaves \t in the JSON text, which the parser turns into a tab, so
    // trimming has to happen on the decoded name. The two spellings also differ by "Manager" and
    // still reach the same section.
    for (const char* name : {" positionConfiguration\\t", "POSITIONMANAGERCONFIGURATION"}) {
        const ConfigurationPtr configuration =
            read(std::string("{\"") + name + "\": {\"isFusionEnabled\": false}}");
        // The default is true, so false can come just from the document.
        EXPECT_FALSE(configuration->getPositionManagerConfiguration()->getBoolean(kFusionEnabled)) << name;
    }
    // One item for each of nine further sections, so that a member name wired to the wrong section
    // shows up as a value that did not arrive.
    const ConfigurationPtr configuration = read(R"({
        "pathManagerConfiguration": {"arrivalThreshold": 2},
        "userInterfaceConfiguration": {"pathWidth": 4},
        "dataManagerConfiguration": {"dataCacheMaxAgeSeconds": 0},
        "geofenceManagerConfiguration": {"locationWorstAccuracyAccepted": 50},
        "locationSharingConfiguration": {"isSeeOtherPeopleOnlineEnabled": true},
        "poiManagerConfiguration": {"shouldShowPortalsAsPois": true},
        "appStateManagerConfiguration": {"performanceModeForced": "BatterySaving"},
        "augmentingRealityConfiguration": {"isEnabled": true},
        "analyticsConfiguration": {"isEnabled": true}})");
    EXPECT_DOUBLE_EQ(configuration->getPathManagerConfiguration()->getFloat(kArrivalThreshold), 2.0);
    EXPECT_DOUBLE_EQ(configuration->getUserInterfaceConfiguration()->getFloat(kPathWidth), 4.0);
    // Zero is a real value here and must replace the default of 900, not be taken for "nothing
    // given".
    EXPECT_EQ(configuration->getDataManagerConfiguration()->getInteger(kDataCacheMaxAge), 0);
    EXPECT_DOUBLE_EQ(
        configuration->getGeofenceManagerConfiguration()->getFloat("locationWorstAccuracyAccepted"), 50);
    EXPECT_TRUE(
        configuration->getLocationSharingConfiguration()->getBoolean("isSeeOtherPeopleOnlineEnabled"));
    EXPECT_TRUE(configuration->getPoiManagerConfiguration()->getBoolean("shouldShowPortalsAsPois"));
    EXPECT_EQ(configuration->getAppStateManagerConfiguration()->getString("performanceModeForced"),
              "BatterySaving");
    EXPECT_TRUE(configuration->getAugmentingRealityConfiguration()->getBoolean("isEnabled"));
    EXPECT_TRUE(configuration->getAnalyticsConfiguration()->getBoolean("isEnabled"));
}

struct WrapperCase {
    const char* name;
    const char* json;
    // The rows use 4.0, the item's default, to say that no value from the document was applied.
    double arrivalThreshold;
};

class ConfigurationWrappers : public ConfigurationTest, public ::testing::WithParamInterface<WrapperCase> {};

// The identifiers come from the caller and not from the document, so 5 and 6 must survive
// whichever wrapper is chosen.
TEST_P(ConfigurationWrappers, OnlyTheLastWrapperIsRead) {
    const WrapperCase& c = GetParam();
    const ConfigurationPtr configuration = read(c.json, 5, 6);
    EXPECT_DOUBLE_EQ(configuration->getPathManagerConfiguration()->getFloat(kArrivalThreshold),
                     c.arrivalThreshold);
    EXPECT_EQ(configuration->getSiteId(), 5);
    EXPECT_EQ(configuration->getBuildingId(), 6);
    // Unknown top-level members are normally logged by name. Once a wrapper is present the members
    // beside it are not looked at, so their name may not turn up in the log.
    EXPECT_FALSE(log.contains("pathManagerConfiguration")) << "a member beside a wrapper is not even logged";
}

// An earlier wrapper is dropped and not merged: with 1 in the global and 2 in the building wrapper
// the result is 2. In the last row the wrapper is empty, so neither 9 before it nor 8 after it
// counts and the default 4 remains. The blanks around one wrapper name show that these names are
// trimmed too.
INSTANTIATE_TEST_SUITE_P(
    Table, ConfigurationWrappers,
    ::testing::Values(
        WrapperCase{"OnlyWrapper",
                    R"({"siteConfiguration": {"pathManagerConfiguration": {"arrivalThreshold": 1}}})", 1.0},
        WrapperCase{"LastWrapperWins",
                    R"({"globalConfiguration": {"pathManagerConfiguration": {"arrivalThreshold": 1}},
                        " BuildingConfiguration ": {"pathManagerConfiguration": {"arrivalThreshold": 2}}})",
                    2.0},
        WrapperCase{"MembersBesideAWrapperAreIgnored",
                    R"({"pathManagerConfiguration": {"arrivalThreshold": 9},
                        "globalConfiguration": {},
                        "pathManagerConfiguration": {"arrivalThreshold": 8}})",
                    4.0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConfigurationTest, SdkItemsAtTheTopLevelWinOverSdkConfiguration) {
    // The top-level "baseUrl" stands between two "sdkConfiguration" members, so its win cannot be
    // explained by being first or last in the document.
    const ConfigurationPtr configuration = read(R"({
        "sdkConfiguration": {"baseUrl": "https://inner.example", "clientIdentifier": "first"},
        "baseUrl": "https://top.example",
        "sdkConfiguration": {"clientIdentifier": "second", "uuidList": ["u"]}})");
    const auto sdk = configuration->getSdkConfiguration();
    EXPECT_EQ(sdk->getString(kBaseUrl), "https://top.example");
    // Of two "sdkConfiguration" members the earlier one's items win.
    EXPECT_EQ(sdk->getString(kClientIdentifier), "first");
    // "uuidList" occurs just in the later member and is still taken. Repeated SDK members are
    // combined item by item, unlike other sections, where a repeated member starts over.
    EXPECT_EQ(sdk->getStringList("uuidList").value(), (std::map<int32_t, std::string>{{0, "u"}}));
    // The line appears although the value is used: "baseUrl" is no section name, and the walk over
    // the top-level members reports it as such.
    EXPECT_TRUE(log.contains("[Top Level configuration] Ignoring configuration key 'baseUrl'"));
    // SDK items are looked for among all top-level members, and the names that are no SDK items
    // must not be logged as missing ones.
    EXPECT_FALSE(log.contains("Ignoring non-existent config item"));
}

TEST_F(ConfigurationTest, RepeatedSectionMemberStartsAgainFromDefaults) {
    const ConfigurationPtr configuration = read(R"({
        "pathManagerConfiguration": {"arrivalThreshold": 1, "pathfindingPeriod": 2},
        "pathManagerConfiguration": {"arrivalThreshold": 3}})");
    const auto path = configuration->getPathManagerConfiguration();
    EXPECT_DOUBLE_EQ(path->getFloat(kArrivalThreshold), 3.0);
    // The first member had set this to 2. The second one does not name it, so the value is back at
    // the default 0.25 and not carried over.
    EXPECT_DOUBLE_EQ(path->getFloat(kPathfindingPeriod), 0.25);
}

TEST_F(ConfigurationTest, UnknownMembersAreSkippedWithAVerboseLine) {
    // The section member after the unknown one is empty, so the result must equal the plain
    // defaults.
    const ConfigurationPtr configuration = read(R"({"somethingElse": [1], "pathManagerConfiguration": {}})");
    EXPECT_TRUE(log.contains("[Top Level configuration] Ignoring configuration key 'somethingElse'"));
    expectSameSections(*configuration, __ZLVConfiguration(false));
}

TEST_F(ConfigurationTest, ValuesThatAreNotObjectsAreNotReadAsObjects) {
    // The first three texts are roots that are not objects, the last two are wrappers that hold
    // something else. Both kinds make the constructor throw, while a bad section member, further
    // down, is just skipped.
    for (const char* text : {"[{\"pathManagerConfiguration\": {}}]", "\"text\"", "null",
                             R"({"globalConfiguration": [1, 2]})", R"({"siteConfiguration": null})"}) {
        // Parsed here and not through read(), so that the throw comes from the constructor inside
        // the check and not from the helper.
        JsonDocument document(text);
        ASSERT_TRUE(document.ok());
        EXPECT_THROW(__ZLVConfiguration(document.root(), -999999, -999999), __ZLVJsonDataError) << text;
    }
    // A section member that is not an object is skipped; the earlier member of that section stays.
    const ConfigurationPtr configuration = read(R"({
        "pathManagerConfiguration": {"arrivalThreshold": 1},
        "pathManagerConfiguration": [{"arrivalThreshold": 2}],
        "sdkConfiguration": "baseUrl",
        "userInterfaceConfiguration": 5})");
    // The array is rejected before the section is reset, so the value 1 from the earlier member
    // survives.
    EXPECT_DOUBLE_EQ(configuration->getPathManagerConfiguration()->getFloat(kArrivalThreshold), 1.0);
    // The text "baseUrl" is the value of the member and happens to be an item name; it must not be
    // searched for items.
    EXPECT_EQ(configuration->getSdkConfiguration()->getString(kBaseUrl), "");
    EXPECT_TRUE(log.contains("'pathManagerConfiguration' does not hold a JSON object"));
}

// ---- Merging ----------------------------------------------------------------------------------------

TEST_F(ConfigurationTest, MergeWithNothingSetKeepsSectionsAndTakesTheOtherIdentifiers) {
    const ConfigurationPtr base = read(R"({"pathManagerConfiguration": {"arrivalThreshold": 1}})");
    // The layer is all defaults with nothing set, so it may not push its default 4 over the base's
    // 1.
    const auto merged = base->merge(std::make_shared<__ZLVConfiguration>(false), false);
    expectSameSections(*merged, *base);
    EXPECT_EQ(merged->getSiteId(), -999999);
    // Pointers are compared on purpose: the contents are equal, but the merge must build its own
    // section objects, so that the result does not share state with the base.
    EXPECT_NE(merged->getPathManagerConfiguration(), base->getPathManagerConfiguration());

    // The layer's identifiers are taken even though none of its items is set.
    const auto withIdentifiers = base->merge(read("{}", 4, 9), false);
    EXPECT_EQ(withIdentifiers->getSiteId(), 4);
    EXPECT_EQ(withIdentifiers->getBuildingId(), 9);
}

// Base file, stored global, site, building and run-time overrides, each laid over the result of the
// previous merges: every value any layer set survives, the latest layer winning.
TEST_F(ConfigurationTest, FiveLayersKeepTheLatestSetValue) {
    const ConfigurationPtr base = read(R"({
        "baseUrl": "https://base.example",
        "pathManagerConfiguration": {"arrivalThreshold": 1, "pathfindingPeriod": 1},
        "positionManagerConfiguration": {"fusionSmoothingCoefficient": 0.5}})");
    // From here each layer names few items, so the expected values can be traced:
    // "arrivalThreshold" goes 1, 2, stays 2 through the site layer, then 4, and ends at 5.
    const ConfigurationPtr global = read(R"({"pathManagerConfiguration": {"arrivalThreshold": 2}})");
    const ConfigurationPtr site = read(R"({"userInterfaceConfiguration": {"pathWidth": 3}})", 10);
    const ConfigurationPtr building = read(R"({
        "pathManagerConfiguration": {"arrivalThreshold": 4},
        "positionManagerConfiguration": {"isFusionEnabled": true}})",
                                           10, 20);
    // Built mutable, since its values come in through setters and not from a document.
    auto runtime = std::make_shared<__ZLVConfiguration>(true);
    ASSERT_TRUE(runtime->getPathManagerConfiguration()->setFloat("arrivalThreshold", 5.0, false));
    // Setting a value equal to the default still counts as setting it.
    ASSERT_TRUE(
        runtime->getPositionManagerConfiguration()->setFloat("fusionSmoothingCoefficient", 0.1, true));

    // Precedence lies in the order of the calls: whatever is merged later wins, so swapping two
    // layers changes the result.
    const auto merged =
        base->merge(global, false)->merge(site, false)->merge(building, false)->merge(runtime, false);
    EXPECT_DOUBLE_EQ(merged->getPathManagerConfiguration()->getFloat(kArrivalThreshold), 5.0);
    // Set in the base file alone. The four later layers hold the default 0.25 for it, but unset,
    // so 1 passes through all of them.
    EXPECT_DOUBLE_EQ(merged->getPathManagerConfiguration()->getFloat(kPathfindingPeriod), 1.0);
    EXPECT_DOUBLE_EQ(merged->getUserInterfaceConfiguration()->getFloat(kPathWidth), 3.0);
    EXPECT_TRUE(merged->getPositionManagerConfiguration()->getBoolean(kFusionEnabled));
    // The run-time layer set 0.1, which is also the default, and this still replaces the base's
    // 0.5. Comparing values with defaults to find what was set would lose it.
    EXPECT_DOUBLE_EQ(merged->getPositionManagerConfiguration()->getFloat(kFusionSmoothing), 0.1);
    EXPECT_EQ(merged->getSdkConfiguration()->getString(kBaseUrl), "https://base.example");
    // The run-time layer carries no identifiers.
    EXPECT_EQ(merged->getSiteId(), -999999);
    EXPECT_EQ(merged->getBuildingId(), -999999);
    // No input changed.
    EXPECT_DOUBLE_EQ(base->getPathManagerConfiguration()->getFloat(kArrivalThreshold), 1.0);
    // The inputs are shared pointers, and a merge that wrote into one of them would change a layer
    // that others may still hold.
    EXPECT_DOUBLE_EQ(global->getPathManagerConfiguration()->getFloat(kArrivalThreshold), 2.0);

    // Merged again over fresh defaults, the set items travel on.
    const auto again = std::make_shared<__ZLVConfiguration>(false)->merge(merged, false);
    // Holds just if the merged items kept their "set" state, because the second merge skips items
    // that are not set.
    expectSameSections(*again, *merged);
}

TEST_F(ConfigurationTest, RunTimeOverridesReachReadOnlyItemsOnlyWithoutTheCheck) {
    const auto base = std::make_shared<__ZLVConfiguration>(false);
    auto runtime = std::make_shared<__ZLVConfiguration>(true);
    // The check is off, as the item is read-only; otherwise the layer would refuse the value and
    // neither merge below would have anything to decide.
    ASSERT_TRUE(
        runtime->getPositionManagerConfiguration()->setFloat("sensorSamplingPeriodInSeconds", 0.05, false));
    // 11 is the identifier of "sensorSamplingPeriodInSeconds", whose default is 0.02. The same
    // layer gives 0.05 without the check and leaves 0.02 with it.
    EXPECT_DOUBLE_EQ(base->merge(runtime, false)->getPositionManagerConfiguration()->getFloat(11), 0.05);
    EXPECT_DOUBLE_EQ(base->merge(runtime, true)->getPositionManagerConfiguration()->getFloat(11), 0.02);
    EXPECT_TRUE(log.contains("Config item sensorSamplingPeriodInSeconds is read-only"));
}

// ---- Equality and storage --------------------------------------------------------------------------

TEST_F(ConfigurationTest, EqualityComparesContentsAndIdentifiers) {
    // Two separate objects read from the same text are equal, so the comparison looks into the
    // sections and does not stop at their pointers.
    EXPECT_TRUE(*read("{}") == *read("{}"));
    EXPECT_FALSE(*read("{}", 1) == *read("{}", 2));
    // The sites agree and the buildings differ, so each identifier is tested on its own.
    EXPECT_FALSE(*read("{}", 1, 1) == *read("{}", 1, 2));
    EXPECT_FALSE(*read(R"({"analyticsConfiguration": {"isEnabled": false}})") == *read("{}"));
    // Same items and identifiers; the difference is the mutability of the sections.
    EXPECT_FALSE(__ZLVConfiguration(true) == __ZLVConfiguration(false));
}

// Takes a configuration that is not const because the same method also reads, depending on the
// operation.
std::string write(__ZLVConfiguration& configuration) {
    std::stringstream stream;
    EXPECT_TRUE(configuration.serialization(__ZLVSerializationOperation::Serialize, stream));
    return stream.str();
}

TEST_F(ConfigurationTest, WriteAndReadBackKeepsValuesAndFlags) {
    // Sets a text, a list, a number and a switch, spread over three sections, so that several
    // kinds of value pass through storage.
    const ConfigurationPtr original = read(R"({
        "baseUrl": "https://example.org",
        "uuidList": ["a", "b"],
        "pathManagerConfiguration": {"arrivalThreshold": 4},
        "geofenceManagerConfiguration": {"isGlobalGeofencingEnabled": true}})",
                                           12, 34);
    std::stringstream stream(write(*original));
    // Built mutable on purpose: the stored sections are immutable, so the check further down shows
    // that mutability is read back and not kept from here.
    __ZLVConfiguration restored(true);
    ASSERT_TRUE(restored.serialization(__ZLVSerializationOperation::Deserialize, stream));
    // Covers the values, flags and identifiers in one go; the single checks that follow make a
    // failure easier to place.
    EXPECT_TRUE(restored == *original);
    EXPECT_EQ(restored.getSiteId(), 12);
    EXPECT_EQ(restored.getBuildingId(), 34);
    EXPECT_FALSE(restored.getSdkConfiguration()->isMutable());
    // "arrivalThreshold" was set to its default value: still set, so it overrides a later base.
    const auto over = read(R"({"pathManagerConfiguration": {"arrivalThreshold": 9}})")
                          ->merge(std::make_shared<__ZLVConfiguration>(restored), false);
    EXPECT_DOUBLE_EQ(over->getPathManagerConfiguration()->getFloat(kArrivalThreshold), 4.0);
    // Neither document named this item, so the default stays.
    EXPECT_DOUBLE_EQ(over->getPathManagerConfiguration()->getFloat(kPathfindingPeriod), 0.25);
}

TEST_F(ConfigurationTest, DamagedStorageFailsCleanly) {
    __ZLVConfiguration configuration(false);
    const std::string bytes = write(configuration);

    std::stringstream empty;
    EXPECT_FALSE(__ZLVConfiguration(false).serialization(__ZLVSerializationOperation::Deserialize, empty));
    // A store that holds nothing yet is a failed read without a log line, unlike the damaged
    // header below.
    EXPECT_TRUE(log.lines().empty());

    std::string wrong = bytes;
    // Flips one bit in the fourth byte, and the version check must still notice it.
    wrong[3] ^= 0x40;
    std::stringstream wrongStream(wrong);
    EXPECT_FALSE(
        __ZLVConfiguration(false).serialization(__ZLVSerializationOperation::Deserialize, wrongStream));
    EXPECT_TRUE(log.contains("Serialization version mismatch"));

    // Cut within the header and at a spread of lengths through the sections: every prefix fails, and
    // the configuration stays usable.
    std::vector<size_t> lengths{1, 2, 3, 4, 5, 8, 11, 12, bytes.size() - 4, bytes.size() - 1};
    for (size_t i = 1; i < 64; ++i) {
        // Multiplied before dividing, so integer division does not round the step first: with 1000
        // bytes, i = 3 gives 46, while 1000 / 64 * 3 would give 45.
        lengths.push_back(bytes.size() * i / 64);
    }
    for (const size_t length : lengths) {
        __ZLVConfiguration restored(false);
        std::stringstream cut(bytes.substr(0, length));
        EXPECT_FALSE(restored.serialization(__ZLVSerializationOperation::Deserialize, cut)) << length;
        // A failed read may have replaced some sections already. Comparing and merging go through
        // the sections, so neither may throw on what is left. The cast drops the result, since
        // just the absence of an exception matters.
        EXPECT_NO_THROW((void)(restored == configuration));
        EXPECT_NO_THROW((void)restored.merge(std::make_shared<__ZLVConfiguration>(false), false));
    }
}

} // namespace

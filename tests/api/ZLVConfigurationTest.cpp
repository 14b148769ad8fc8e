// The public configuration sections and the mutable configuration, over real engine configurations: the
// one property table against the engine's catalogues, every generated getter and setter, the conversions
// at their edges, and the beacon UUIDs of the SDK section.
#include "api/ZLVConfiguration.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "api/ZLVAnalyticsConfiguration.h"
#include "api/ZLVConfigurationProperties.h"
#include "api/ZLVMutableAnalyticsConfiguration.h"
#include "api/ZLVMutableConfiguration.h"
#include "engine/configuration/__ZLVConfiguration.h"
#include "engine/configuration/__ZLVConfigurationSection.h"
#include "engine/core/JsonReader.h"
#include "engine/core/ZLVUnset.h"
#include "support/AllocationCounter.h"
#include "support/ConfigurationPropertyRows.h"
#include "support/LogCapture.h"

namespace {

using configuration_rows::engineSection;
using configuration_rows::engineValue;
using configuration_rows::kGeneratedRows;
using configuration_rows::TextList;
using configuration_rows::Value;
using ZLVConfigurationProperties::Access;
using ZLVConfigurationProperties::Kind;

// A value of the same kind that differs from `value`.
Value changed(const Value& value) {
    return std::visit(
        [](const auto& v) -> Value {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, bool>) {
                return !v;
            } else if constexpr (std::is_same_v<T, std::string>) {
                return v + "-written";
            } else if constexpr (std::is_same_v<T, TextList>) {
                return v;
            } else if constexpr (std::is_same_v<T, float>) {
                return v + 0.5f;
            } else {
                return static_cast<T>(v + 3);
            }
        },
        value);
}

std::shared_ptr<__ZLVConfiguration> parsed(const std::string& json) {
    JsonDocument document(json);
    EXPECT_TRUE(document.ok()) << json;
    return std::make_shared<__ZLVConfiguration>(document.root(), ZLV::kUnset, ZLV::kUnset);
}

TEST(ZLVConfigurationTableTest, EveryRowNamesACatalogueItemOfItsKindAndAccess) {
    const auto catalogues = std::make_shared<__ZLVConfiguration>(true);
    std::set<std::string> seen;
    for (const auto& row : ZLVConfigurationProperties::rows()) {
        SCOPED_TRACE(std::string(row.section) + "." + row.property);
        EXPECT_TRUE(seen.insert(std::string(row.section) + "." + row.property).second) << "listed twice";
        const auto section = engineSection(*catalogues, row.section);
        // The property is the item's key or one of its aliases.
        const int32_t identifier = section->getKey(row.property, false);
        ASSERT_NE(identifier, __ZLVConfigurationSection::kNoItem) << "no such item or alias";
        EXPECT_EQ(section->getName(identifier), row.item);

        // The engine getter of the row's kind reads it without a complaint.
        LogCapture log;
        engineValue(*section, row.property, row.kind);
        EXPECT_FALSE(log.contains("has a different type")) << "another type in the catalogue";
        EXPECT_FALSE(log.contains("does not exist"));

        // The engine refuses the public setter exactly the items it registers as not public.
        bool accepted = false;
        switch (row.kind) {
        case Kind::Boolean:
            accepted = section->setBoolean(row.property, true, true);
            break;
        case Kind::Int:
        case Kind::Unsigned:
            accepted = section->setInteger(row.property, 1, true);
            break;
        case Kind::Float:
            accepted = section->setFloat(row.property, 1.0, true);
            break;
        case Kind::Text:
            accepted = section->setString(row.property, "text", true);
            break;
        case Kind::TextList:
            // No setter writes a list: the flag is checked through a text write, refused either way.
            accepted = section->setString(row.property, "text", true);
            EXPECT_TRUE(log.contains("is read-only"));
            break;
        }
        EXPECT_EQ(accepted, row.access != Access::ReadOnlyItem);
    }
    EXPECT_EQ(seen.size(), 103u);
}

TEST(ZLVConfigurationTableTest, ExactlyTheListedPropertiesHaveNoSetter) {
    // The properties the mutable classes leave read-only, listed here independently of the table.
    const std::set<std::string> readOnly{
        "PositionManager.gpsDistanceFilter",
        "PositionManager.outdoorBuildingInternalIdentifier",
        "PositionManager.outdoorFacilityInternalIdentifier",
        "PositionManager.outdoorLevelIndex",
        "PositionManager.sensorSamplingPeriodInSeconds",
        "Sdk.baseUrl",
        "Sdk.clientIdentifier",
        "Sdk.mapBaseUrl",
        "Sdk.styleJsonUrl",
        "Sdk.uuidList",
        "UserInterface.accessibilityAnnouncePeriodInSec",
        "UserInterface.accuracyCircleStaticColor",
        "UserInterface.accuracyCircleStaticColour",
    };
    const auto mutableConfiguration = ZLVMutableConfiguration::init();
    for (const auto& row : kGeneratedRows) {
        const std::string name = std::string(row.section) + "." + row.property;
        const Value current = row.readMutable(*mutableConfiguration);
        EXPECT_EQ(row.write(*mutableConfiguration, current), !readOnly.contains(name)) << name;
    }
}

TEST(ZLVConfigurationTest, EveryPropertyReadsItsCatalogueDefaultAndAliasesAgree) {
    const auto catalogues = std::make_shared<__ZLVConfiguration>(false);
    const auto configuration =
        ZLVConfiguration::initWithMultiplatformConfiguration(std::make_shared<__ZLVConfiguration>(false));
    const auto mutableConfiguration = ZLVMutableConfiguration::init();
    ASSERT_TRUE(configuration && mutableConfiguration);
    std::map<std::string, Value> byItem;
    LogCapture log;
    for (const auto& row : kGeneratedRows) {
        SCOPED_TRACE(std::string(row.section) + "." + row.property);
        // Read under the item's registered key, not the property's.
        const Value expected = engineValue(*engineSection(*catalogues, row.section), row.item, row.kind);
        EXPECT_EQ(row.read(*configuration), expected);
        EXPECT_EQ(row.readMutable(*mutableConfiguration), expected);
        const auto [it, first] = byItem.try_emplace(std::string(row.section) + "." + row.item, expected);
        EXPECT_EQ(it->second, expected) << "an alias reads another value";
    }
    EXPECT_FALSE(log.contains("Config item")) << ::testing::PrintToString(log.lines());
}

TEST(ZLVConfigurationTest, EachSetterWritesItsItemThatEveryAliasThenReads) {
    for (const auto& row : kGeneratedRows) {
        SCOPED_TRACE(std::string(row.section) + "." + row.property);
        const auto mutableConfiguration = ZLVMutableConfiguration::init();
        const Value written = changed(row.readMutable(*mutableConfiguration));
        if (!row.write(*mutableConfiguration, written)) {
            continue;
        }
        const auto section = engineSection(*mutableConfiguration->multiplatformConfiguration(), row.section);
        EXPECT_EQ(engineValue(*section, row.item, row.kind), written);
        for (const auto& other : kGeneratedRows) {
            if (std::string(other.section) == row.section && std::string(other.item) == row.item) {
                EXPECT_EQ(other.readMutable(*mutableConfiguration), written) << other.property;
            }
        }
    }
}

TEST(ZLVConfigurationTest, TheConfigurationShowsTheSectionsOfItsEngineConfiguration) {
    const auto engine = parsed(R"({"pathManagerConfiguration":{"arrivalThreshold":6.5},
        "userInterfaceConfiguration":{"pathColor":""},
        "positionManagerConfiguration":{"beaconPowerLevel":)" +
                               std::to_string(ZLV::kUnset) + "}}");
    const auto configuration = ZLVConfiguration::initWithMultiplatformConfiguration(engine);
    ASSERT_TRUE(configuration);
    EXPECT_EQ(configuration->multiplatformConfiguration(), engine);
    EXPECT_EQ(configuration->pathManagerConfiguration(), configuration->pathManagerConfiguration());
    EXPECT_EQ(configuration->pathManagerConfiguration()->arrivalThresholdInMetres(), 6.5f);
    // An empty text reads as an empty text; the unset integer keeps its value through the cut.
    EXPECT_EQ(configuration->userInterfaceConfiguration()->pathColor(), "");
    EXPECT_EQ(configuration->positionManagerConfiguration()->beaconPowerLevel(), ZLV::kUnset);
    // A section object keeps its engine section alive without the configuration object.
    const auto section = configuration->pathManagerConfiguration();
    EXPECT_EQ(section->arrivalThreshold(), 6.5f);

    EXPECT_EQ(ZLVConfiguration::initWithMultiplatformConfiguration(nullptr), nullptr);
    EXPECT_EQ(ZLVPathManagerConfiguration::initWithMultiplatformConfiguration(nullptr), nullptr);
}

TEST(ZLVConfigurationTest, ConversionsAtTheirEdges) {
    const auto mutableConfiguration = ZLVMutableConfiguration::init();
    const auto engine = mutableConfiguration->multiplatformConfiguration();
    const auto position = mutableConfiguration->positionManagerConfiguration();
    const auto userInterface = mutableConfiguration->userInterfaceConfiguration();

    // A float goes through single precision: the engine holds the double nearest the float 0.1.
    position->setBeaconSilenceTimeInSeconds(0.1f);
    EXPECT_EQ(engine->getPositionManagerConfiguration()->getFloat("beaconSilenceTimeInSeconds"),
              0x1.99999ap-4);
    EXPECT_EQ(engine->getPositionManagerConfiguration()->getFloat("beaconSilenceTimeInSeconds"),
              0.100000001490116119384765625);
    EXPECT_EQ(position->beaconSilenceTimeInSeconds(), 0.1f);

    // The distance unit keeps its low 32 bits: 2^32 + 1 writes 1.
    userInterface->setDistanceUnit(4294967297u);
    EXPECT_EQ(engine->getUserInterfaceConfiguration()->getInteger("distanceUnit"), 1);
    EXPECT_EQ(userInterface->distanceUnit(), 1u);
    // ...and the unset value reads reinterpreted, as callers compare it.
    engine->getUserInterfaceConfiguration()->setInteger("distanceUnit", ZLV::kUnset, false);
    EXPECT_EQ(userInterface->distanceUnit(), 18446744073708551617u);
    userInterface->setDistanceUnit(18446744073708551617u);
    EXPECT_EQ(engine->getUserInterfaceConfiguration()->getInteger("distanceUnit"), ZLV::kUnset);

    // A text ends at its first NUL character, as a C text would.
    userInterface->setPathColor(std::string("FF00\0AA", 7));
    EXPECT_EQ(userInterface->pathColor(), "FF00");
}

TEST(ZLVConfigurationTest, MissingItemsAndOtherTypesReadTheFallbacks) {
    const auto section = std::make_shared<__ZLVConfiguration>(false)->getUserInterfaceConfiguration();
    LogCapture log;
    EXPECT_EQ(ZLVConfigurationProperties::readInt(*section, "noSuchItem"), ZLV::kUnset);
    EXPECT_EQ(ZLVConfigurationProperties::readUnsigned(*section, "noSuchItem"), 18446744073708551617u);
    EXPECT_EQ(ZLVConfigurationProperties::readFloat(*section, "noSuchItem"),
              static_cast<float>(ZLV::kUnsetReal));
    EXPECT_EQ(ZLVConfigurationProperties::readBoolean(*section, "noSuchItem"), false);
    EXPECT_EQ(ZLVConfigurationProperties::readText(*section, "noSuchItem"), "");
    EXPECT_TRUE(ZLVConfigurationProperties::readTextList(*section, "noSuchItem").empty());
    EXPECT_EQ(log.count("Config item noSuchItem does not exist"), 6u);
    // "pathColor" is a text: read as a number, it gives the fallback.
    EXPECT_EQ(ZLVConfigurationProperties::readFloat(*section, "PATHCOLOR"),
              static_cast<float>(ZLV::kUnsetReal));
    EXPECT_EQ(log.count("Config item pathColor has a different type"), 1u);
}

TEST(ZLVConfigurationTest, ANumberReadAllocatesNothing) {
    const auto configuration =
        ZLVConfiguration::initWithMultiplatformConfiguration(std::make_shared<__ZLVConfiguration>(false));
    const auto geofence = configuration->geofenceManagerConfiguration();
    const auto path = configuration->pathManagerConfiguration();
    float sum = geofence->globalGeofenceIgnorePeriodSinceLastTriggerInSeconds(); // warm up
    const int64_t before = threadAllocationCount();
    for (int i = 0; i < 100; ++i) {
        sum += geofence->globalGeofenceIgnorePeriodSinceLastTriggerInSeconds() + path->arrivalThreshold() +
               static_cast<float>(path->closestPathCalculationLimit()) +
               (configuration->positionManagerConfiguration()->isGpsTrackingEnabled() ? 1.0f : 0.0f);
    }
    EXPECT_EQ(threadAllocationCount(), before);
    EXPECT_GT(sum, 0.0f);
}

TEST(ZLVConfigurationTest, UuidListKeepsItsTextsAndUuidsTakesEachValidUuidOnce) {
    // Ascending by index, whatever order the document gives, and untrimmed.
    const auto indexed = parsed(R"({"sdkConfiguration":{"uuidList":{"2":" b ","0":"a"}}})");
    EXPECT_EQ(ZLVConfiguration::initWithMultiplatformConfiguration(indexed)->sdkConfiguration()->uuidList(),
              (TextList{{{0, "a"}}, {{2, " b "}}}));

    const auto engine = parsed(R"({"sdkConfiguration":{"uuidList":[
        "", "xyz", " ff1059f6-d42a-5249-bfe6-6b1256474d6a\n", "FF1059F6-D42A-5249-BFE6-6B1256474D6A"]}})");
    const auto sdk = ZLVConfiguration::initWithMultiplatformConfiguration(engine)->sdkConfiguration();
    const TextList expectedList{{{0, ""}},
                                {{1, "xyz"}},
                                {{2, " ff1059f6-d42a-5249-bfe6-6b1256474d6a\n"}},
                                {{3, "FF1059F6-D42A-5249-BFE6-6B1256474D6A"}}};
    EXPECT_EQ(sdk->uuidList(), expectedList);

    {
        LogCapture log;
        const auto uuids = sdk->uuids();
        ASSERT_EQ(uuids.size(), 1u);
        EXPECT_EQ(uuids.begin()->toString(), "ff1059f6-d42a-5249-bfe6-6b1256474d6a");
        EXPECT_EQ(log.count("Provided empty UUID, will ignore"), 1u);
        EXPECT_EQ(log.count("Invalid UUID ('xyz' is not 32 hexadecimal digits grouped 8-4-4-4-12)"), 1u);
        EXPECT_EQ(log.lines().size(), 2u) << "no other line, the parser's included";
        for (const auto& line : log.lines()) {
            const bool isWarning = line.find("Provided empty UUID") != std::string::npos;
            EXPECT_NE(line.find(isWarning ? "[-[ZLVSdkConfiguration:19]" : "[-[ZLVSdkConfiguration:36]"),
                      std::string::npos)
                << line;
            EXPECT_NE(line.find(isWarning ? "WARNING" : "ERROR"), std::string::npos) << line;
        }
    }

    // No list at all gives no UUIDs and says nothing.
    LogCapture quiet;
    EXPECT_TRUE(
        ZLVConfiguration::initWithMultiplatformConfiguration(std::make_shared<__ZLVConfiguration>(false))
            ->sdkConfiguration()
            ->uuids()
            .empty());
    EXPECT_TRUE(quiet.lines().empty());
}

TEST(ZLVConfigurationTest, AFreshMutableConfigurationIsMutableAndHasNothingWritten) {
    const auto mutableConfiguration = ZLVMutableConfiguration::init();
    const auto engine = mutableConfiguration->multiplatformConfiguration();
    ASSERT_TRUE(engine);
    EXPECT_TRUE(engine->getPathManagerConfiguration()->isMutable());
    // Laid over the catalogue, nothing written changes nothing.
    const auto catalogues = std::make_shared<__ZLVConfiguration>(false);
    EXPECT_EQ(*catalogues->merge(engine, false), *catalogues);

    mutableConfiguration->pathManagerConfiguration()->setArrivalThreshold(6);
    const auto path = mutableConfiguration->pathManagerConfiguration();
    EXPECT_EQ(path->arrivalThreshold(), 6.0f);
    EXPECT_EQ(path->arrivalThresholdInMeters(), 6.0f);
    EXPECT_EQ(path->arrivalThresholdInMetres(), 6.0f);
    const auto merged = catalogues->merge(engine, false);
    EXPECT_EQ(merged->getPathManagerConfiguration()->getFloat("arrivalThresholdInMetres"), 6.0);
    EXPECT_EQ(merged->getPathManagerConfiguration()->getFloat("pathfindingPeriodInSeconds"), 0.25);
}

} // namespace

/*
 * Builds engine beacon records from GeoJSON text, wraps them in the public beacon classes and
 * checks what the getters, equality, hash and description report. One test takes its input from
 * the sample mall's content, compares it with a separately read copy, then sends the record
 * through the engine's serializer and wraps what comes back. The last test covers two plain value
 * classes that are filled from arguments instead of a record. The mapped-beacon tests share one
 * record builder, so a change to its fixed site, building, level or coordinates must be matched in
 * the expectations.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <sstream>
#include <string>

#include "api/model/ZLVBeaconData.h"
#include "api/model/ZLVDisplayBeacon.h"
#include "api/model/ZLVLocation.h"
#include "api/model/ZLVMappedBeacon.h"
#include "engine/core/JsonReader.h"
#include "engine/core/ZLVSerialization.h"
#include "engine/model/__ZLVMappedBeacon.h"
#include "tools/walk-simulator/SampleMall.h"

#include <nlohmann/json.hpp>

namespace {

// Splices the three varying values into a fixed feature: the uuid goes between quotes, major and
// minor go in as bare numbers, and the closing braces end the properties and then the feature. The
// parse check is an EXPECT because a gtest ASSERT returns without a value and can't be used in a
// function that returns one.
std::shared_ptr<__ZLVMappedBeacon> mappedRecord(const std::string& uuid, int major, int minor) {
    const std::string text =
        R"({"type": "Feature", "geometry": {"type": "Point", "coordinates": [14.5, 46.05]},
        "properties": {"fid": "0b8f1d2e-3c4a-4b5c-9d6e-7f8091a2b3c4", "typeCode": "beacon", "sid": 1, "bid": 5,
        "lvl": 2, "uuid": ")" +
        uuid + R"(", "major": )" + std::to_string(major) + R"(, "minor": )" + std::to_string(minor) + "}}";
    const JsonDocument document(text);
    EXPECT_TRUE(document.ok()) << text;
    return std::make_shared<__ZLVMappedBeacon>(document.root());
}

std::string lowered(std::string text) {
    for (char& c : text) {
        // tolower is undefined for negative values other than EOF, which a signed char can hold,
        // hence the step through unsigned char.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

const char* kUuid = "f7826da6-4fa2-4e98-8024-bc5b71e0893e";

TEST(BeaconModelsTest, MappedBeaconReadsItsRecordAndPrintsItsNumbersInOrder) {
    EXPECT_EQ(ZLVMappedBeacon::initWithCpp(nullptr), nullptr);
    const auto beacon = ZLVMappedBeacon::initWithCpp(mappedRecord(kUuid, 100, 7));
    ASSERT_TRUE(beacon);
    EXPECT_EQ(beacon->levelIndex(), 2);
    EXPECT_EQ(beacon->buildingId(), 5);
    EXPECT_EQ(beacon->siteId(), 1);
    EXPECT_EQ(beacon->major(), 100);
    EXPECT_EQ(beacon->minor(), 7);
    EXPECT_EQ(beacon->uuidString(), kUuid);
    ASSERT_TRUE(beacon->uuid());
    // Both sides are lowered so that the check is about the identifier, whatever letter case
    // either text form uses.
    EXPECT_EQ(lowered(beacon->uuid()->toString()), lowered(beacon->uuidString()));
    EXPECT_EQ(beacon->description(),
              std::string("uuid: ") + kUuid + ", major: 100, minor 7, site: 1, building: 5, level: 2");
    // The feature part stays the feature's.
    EXPECT_EQ(beacon->typeCode(), "beacon");
    // GeoJSON puts longitude first, so the latitude is the second number of the record's
    // coordinates [14.5, 46.05].
    EXPECT_DOUBLE_EQ(beacon->location()->coordinate().latitude, 46.05);
}

TEST(BeaconModelsTest, MappedBeaconsCompareByTheirBeaconValues) {
    const auto record = mappedRecord(kUuid, 100, 7);
    const auto first = ZLVMappedBeacon::initWithCpp(record);
    // The copy lives at another address, so equality here has to come from the values and not from
    // a shared record.
    const auto copy = ZLVMappedBeacon::initWithCpp(std::make_shared<__ZLVMappedBeacon>(*record));
    EXPECT_TRUE(first->isEqual(*copy));
    EXPECT_EQ(first->hash(), copy->hash());
    // Only minor differs, 8 against 7; the next check changes only the first character of the
    // uuid.
    EXPECT_FALSE(first->isEqual(*ZLVMappedBeacon::initWithCpp(mappedRecord(kUuid, 100, 8))));
    EXPECT_FALSE(first->isEqual(
        *ZLVMappedBeacon::initWithCpp(mappedRecord("a7826da6-4fa2-4e98-8024-bc5b71e0893e", 100, 7))));
    // A plain feature over the very same record is no mapped beacon.
    EXPECT_FALSE(first->isEqual(*ZLVFeature::initWithFeature(record)));
}

// The sample mall's first beacon, read by the engine's reader, shows what an independent reader of
// the file reads, and survives the engine's stored form unchanged.
TEST(BeaconModelsTest, SampleMallBeaconRoundTripsThroughTheStoredForm) {
    const nlohmann::json content = sample_mall::readContent("beacons.json");
    const std::string text = content["features"][0].dump();
    const JsonDocument document(text);
    ASSERT_TRUE(document.ok());
    const auto record = std::make_shared<__ZLVMappedBeacon>(document.root());
    const auto beacon = ZLVMappedBeacon::initWithCpp(record);
    // This pairs the file's first feature with the first entry of the other reader's list, so both
    // must keep the file's order.
    const sample_mall::Beacon expected = sample_mall::beacons().front();
    EXPECT_EQ(beacon->major(), expected.major);
    EXPECT_EQ(beacon->minor(), expected.minor);
    EXPECT_EQ(beacon->uuidString(), expected.uuid.toString());
    EXPECT_EQ(beacon->levelIndex(), expected.location.getLevelIndex());
    EXPECT_EQ(beacon->buildingId(), expected.location.getBuildingId());
    EXPECT_EQ(beacon->siteId(), expected.location.getSiteId());
    EXPECT_DOUBLE_EQ(beacon->location()->coordinate().latitude, expected.location.getLat());

    std::stringstream stream;
    // The record is stored through a pointer to its base class, so the stream has to carry the
    // concrete type as well as the fields.
    const std::shared_ptr<__ZLVFeature> stored = record;
    ASSERT_TRUE(ZLV::serialize(stream, stored));
    std::shared_ptr<__ZLVFeature> read;
    ASSERT_TRUE(ZLV::deserialize(stream, read));
    // If a plain feature came back, the cast would give null, initWithCpp would pass the null on,
    // and the assertion below would stop the test before anything is dereferenced.
    const auto back = ZLVMappedBeacon::initWithCpp(std::dynamic_pointer_cast<__ZLVMappedBeacon>(read));
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->isEqual(*beacon));
    EXPECT_EQ(back->hash(), beacon->hash());
    EXPECT_EQ(back->description(), beacon->description());
}

TEST(BeaconModelsTest, ValueClassesKeepWhatTheyWereGivenAndCompareByIdentity) {
    const auto display = ZLVDisplayBeacon::initWithLevel(-1, 3.25f, -4.5f, 2.5f, 3.0f);
    // The float values used here have exact binary forms, so plain equality works without a
    // tolerance.
    EXPECT_EQ(display->level(), -1);
    EXPECT_EQ(display->x(), 3.25f);
    EXPECT_EQ(display->y(), -4.5f);
    EXPECT_EQ(display->accuracy(), 2.5f);
    EXPECT_EQ(display->distance(), 3.0f);

    const auto location = ZLVLocation::invalidLocation();
    // Two calls pass identical arguments, and the comparison below is between the pointers: equal
    // contents still make two distinct objects.
    const auto make = [&] {
        return ZLVBeaconData::initWithSource(1, location, 65535, 2, std::nullopt, true, -70, {{"name", "A"}},
                                             {{"kCBAdvDataLocalName", "Tag"}});
    };
    const auto first = make();
    const auto second = make();
    EXPECT_NE(first, second);
    EXPECT_EQ(first->location(), location); // kept by reference
    EXPECT_EQ(first->source(), 1u);
    // 65535 is the largest unsigned 16-bit value; kept in a signed 16-bit field it would read back
    // as -1.
    EXPECT_EQ(first->major(), 65535);
    EXPECT_EQ(first->minor(), 2);
    EXPECT_FALSE(first->uuid());
    EXPECT_TRUE(first->isEnabled());
    EXPECT_EQ(first->rssi(), -70);
    EXPECT_EQ(first->extraCodecInfo().at("name"), "A");
    EXPECT_EQ(first->advertisementData().at("kCBAdvDataLocalName"), "Tag");
}

} // namespace

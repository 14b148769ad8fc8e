/*
 * Builds beacons from GeoJSON features and checks how their properties are read, which values are
 * refused and how the record is stored. Reading is lenient about the identifier, where a bad one
 * costs a warning, and strict about numbers, where one out of range throws __ZLVJsonRangeError
 * with the field's name. A stored beacon is a version word followed by its plain feature record,
 * so the beacon values have to be found again from the feature when it is read back.
 */
#include "engine/model/__ZLVMappedBeacon.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <utility>

#include "RecordBytes.h"
#include "engine/content/__ZLVJsonRangeError.h"
#include "engine/core/JsonReader.h"
#include "engine/core/ZLVSerialization.h"
#include "support/LogCapture.h"

namespace {

const char* kBeaconUuid = "f7826da6-4fa2-4e98-8024-bc5b71e0893e";

// The extra text is pasted right after the level, inside the properties object, so it must be
// empty or begin with a comma. The check on the document is an EXPECT because ASSERT macros cannot
// be used in a function that returns a value.
__ZLVMappedBeacon beacon(const std::string& extraProperties) {
    const std::string text =
        R"({"type": "Feature", "geometry": {"type": "Point", "coordinates": [14.5, 46.05]},
        "properties": {"fid": "0b8f1d2e-3c4a-4b5c-9d6e-7f8091a2b3c4", "typeCode": "beacon", "sid": 12, "bid": 3,
        "lvl": 1)" +
        extraProperties + "}}";
    const JsonDocument document(text);
    EXPECT_TRUE(document.ok()) << text;
    return __ZLVMappedBeacon(document.root());
}

TEST(MappedBeaconTest, BeaconValuesFromTheProperties) {
    struct Case {
        const char* name;
        std::string properties;
        bool enabled;
        int32_t major;
        int32_t minor;
        bool validUuid;
    };
    const std::string uuid = std::string(R"(, "uuid": ")") + kBeaconUuid + "\"";
    // A missing or null isEnabled means enabled, as do true and 1, while 2 and the text "true"
    // mean disabled. A missing major or minor reads as -999999, and a real number is cut to its
    // whole part, 12.9 to 12. The bounds 0, 65535 and -128 are still accepted.
    const Case cases[] = {
        {"complete", uuid + R"(, "major": 100, "minor": 7, "isEnabled": true)", true, 100, 7, true},
        {"no isEnabled is enabled", uuid + R"(, "major": 1, "minor": 2)", true, 1, 2, true},
        {"null isEnabled is enabled", uuid + R"(, "isEnabled": null)", true, -999999, -999999, true},
        {"isEnabled false", uuid + R"(, "isEnabled": false)", false, -999999, -999999, true},
        {"isEnabled 1", uuid + R"(, "isEnabled": 1)", true, -999999, -999999, true},
        {"isEnabled 2", uuid + R"(, "isEnabled": 2)", false, -999999, -999999, true},
        {"isEnabled text", uuid + R"(, "isEnabled": "true")", false, -999999, -999999, true},
        {"major as real", uuid + R"(, "major": 12.9, "minor": 3)", true, 12, 3, true},
        {"16-bit bounds", uuid + R"(, "major": 0, "minor": 65535, "txPower": -128)", true, 0, 65535, true},
        {"uuid not an identifier", R"(, "uuid": "beacon-7", "major": 5, "minor": 6)", true, 5, 6, false},
        {"no uuid", R"(, "major": 5, "minor": 6)", true, 5, 6, false},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case keeps one case's warning from satisfying or spoiling the
        // next.
        LogCapture log;
        const __ZLVMappedBeacon mapped = beacon(c.properties);
        EXPECT_EQ(mapped.isEnabled(), c.enabled) << c.name;
        EXPECT_EQ(mapped.getMajor(), c.major) << c.name;
        EXPECT_EQ(mapped.getMinor(), c.minor) << c.name;
        EXPECT_EQ(mapped.getUuid().isValid(), c.validUuid) << c.name;
        if (c.validUuid) {
            EXPECT_EQ(mapped.getUuid().toString(), kBeaconUuid) << c.name;
        }
        // An identifier that is not one is only a warning: the beacon is kept.
        EXPECT_EQ(log.contains("Property uuid of beacon (value= "), !c.validUuid) << c.name;
        EXPECT_EQ(log.contains("failed validation: is not valid UUID"), !c.validUuid) << c.name;
        EXPECT_EQ(mapped.getLocation().getLevelIndex(), 1) << c.name;
    }
}

// Numbers a beacon cannot send refuse the beacon, naming the field, without a log line of their own.
TEST(MappedBeaconTest, NumbersOutsideWhatABeaconSendsRefuseIt) {
    // 65536 is one past the largest 16-bit value and 200 is too large for a signed byte. 1e308 is
    // a legal JSON number that no built-in integer type can hold, so the range has to be tested on
    // the real value: converting it first would be undefined behaviour.
    const std::pair<const char*, const char*> cases[] = {
        {R"(, "major": 65536, "minor": 1)", "major"}, {R"(, "major": 1e308, "minor": 1)", "major"},
        {R"(, "major": 1, "minor": -1)", "minor"},    {R"(, "txPower": 200)", "txPower"},
        {R"(, "txPower": -1e308)", "txPower"},
    };
    for (const auto& [properties, field] : cases) {
        LogCapture log;
        // Another exception type would pass this handler and fail the test, so the type is checked
        // as well as the field.
        try {
            beacon(std::string(R"(, "uuid": ")") + kBeaconUuid + "\"" + properties);
            ADD_FAILURE() << properties << ": read";
        } catch (const __ZLVJsonRangeError& error) {
            EXPECT_EQ(error.getField(), field) << properties;
        }
        EXPECT_TRUE(log.lines().empty()) << properties;
    }
}

TEST(MappedBeaconTest, StoredFormRoundTrips) {
    const __ZLVMappedBeacon mapped =
        beacon(std::string(R"(, "uuid": ")") + kBeaconUuid + R"(", "major": 9, "minor": 10)");
    EXPECT_EQ(mapped.getSerializedType(), __ZLVSerializedType::MappedBeacon);
    const std::string bytes = record_bytes::write(mapped);

    // The beacon's own version word, then the complete feature record.
    const uint32_t word = ZLV::versionWord("__ZLVMappedBeacon", 5);
    // Compares the word's bytes as they lie in memory, so the record uses the byte order of the
    // machine.
    EXPECT_EQ(bytes.substr(0, 4), std::string(reinterpret_cast<const char*>(&word), 4));
    // Copying the beacon into a plain feature keeps just the feature part, whose record must match
    // the rest byte for byte.
    EXPECT_EQ(bytes.substr(4), record_bytes::write(__ZLVFeature(mapped)));

    __ZLVMappedBeacon back;
    ASSERT_TRUE(record_bytes::read(bytes, back));
    EXPECT_TRUE(back == mapped);
    // No major is stored apart from the feature record, so getting 9 back shows that it was
    // derived again on reading.
    EXPECT_EQ(back.getMajor(), 9);
    EXPECT_TRUE(back.isEnabled());

    // Stored as a shared pointer to the feature base, the type code brings the beacon back.
    std::stringstream stream;
    const std::shared_ptr<__ZLVFeature> pointer = std::make_shared<__ZLVMappedBeacon>(mapped);
    ASSERT_TRUE(ZLV::serialize(stream, pointer));
    std::shared_ptr<__ZLVFeature> read;
    ASSERT_TRUE(ZLV::deserialize(stream, read));
    // The cast gives null if reading had produced a plain feature.
    const auto readBeacon = std::dynamic_pointer_cast<__ZLVMappedBeacon>(read);
    ASSERT_TRUE(readBeacon);
    EXPECT_EQ(readBeacon->getMinor(), 10);

    // A plain feature record is not a beacon record.
    LogCapture log;
    __ZLVMappedBeacon wrong;
    // The feature record starts with the feature's own word, which is why the beacon stops at the
    // first check.
    EXPECT_FALSE(record_bytes::read(record_bytes::write(__ZLVFeature(mapped)), wrong));
    EXPECT_TRUE(log.contains("Serialization version mismatch"));
}

} // namespace

#include "engine/model/__ZLVFeatureType.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/content/__ZLVJsonDataError.h"
#include "engine/core/JsonReader.h"
#include "engine/core/ZLVSerialization.h"
#include "engine/core/__ZLVLogger.h"
#include "support/FeatureTypeFixtures.h"
#include "support/LogCapture.h"

namespace {

class VerboseLog {
public:
    VerboseLog() : _previous(__ZLVLogger::minimumLevel()) {
        __ZLVLogger::setMinimumLevel(__ZLVLogger::kVerbose);
    }
    ~VerboseLog() { __ZLVLogger::setMinimumLevel(_previous); }

private:
    int _previous;
};

__ZLVFeatureType fromJson(const std::string& text) {
    JsonDocument document(text);
    EXPECT_TRUE(document.ok()) << text;
    return __ZLVFeatureType(document.root());
}

std::string written(__ZLVFeatureType featureType) {
    std::stringstream stream;
    EXPECT_TRUE(featureType.serialization(__ZLVSerializationOperation::Serialize, stream));
    return stream.str();
}

TEST(FeatureTypeClass, TextsAreRecognisedIgnoringCaseButNotTrimmed) {
    const struct {
        const char* text;
        int32_t expected;
    } cases[] = {
        {"none", 0},   {"poi", 1},          {"POI", 1},           {"geofence", 2},
        {"Graph", 3},  {"beacon", 4},       {"portal", 5},        {"kiosk", 6},
        {"custom", 7}, {"sniffer", 8},      {"unknown", -999999}, {"UNKNOWN", -999999},
        {"", -999999}, {"statue", -999999}, {" poi", -999999},    {"poi ", -999999},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(featureTypeClassFromString(c.text), c.expected) << '"' << c.text << '"';
        EXPECT_EQ(
            fromJson(std::string(R"({"code":"x","properties":{"class":")") + c.text + "\"}}").getClass(),
            c.expected)
            << '"' << c.text << '"';
    }
}

TEST(FeatureType, ClassWithoutClassMemberIsUnsetWhileDefaultIsNone) {
    EXPECT_EQ(fromJson(R"({"code":"x","properties":{}})").getClass(), -999999);
    EXPECT_EQ(fromJson(R"({"code":"x"})").getClass(), -999999);
    EXPECT_EQ(__ZLVFeatureType().getClass(), 0);
}

// Each pair reads to the same feature type (or not): the reading rules shown by a spelling whose
// meaning is plain.
TEST(FeatureType, ReadingRulesShownByEquivalentSpellings) {
    const struct {
        const char* rule;
        const char* json;
        const char* same;
        bool equal;
    } cases[] = {
        {"top-level names ignore case and blanks", R"({"Title":"Shop"," CODE ":"shop"})",
         R"({"title":"Shop","code":"shop"})", true},
        {"unknown top-level member skipped", R"({"title":"Shop","code":"shop","id":17})",
         R"({"title":"Shop","code":"shop"})", true},
        {"repeated member: last wins", R"({"code":"a","code":"b"})", R"({"code":"b"})", true},
        {"number as text with six decimals", R"({"code":2})", R"({"code":"2.000000"})", true},
        {"null text is empty", R"({"code":"c","title":null})", R"({"code":"c","title":""})", true},
        {"property names ignore case and blanks", R"({"properties":{" ICONIMAGE ":"i.png","Keyword":"k"}})",
         R"({"properties":{"iconImage":"i.png","keyword":"k"}})", true},
        {"custom number", R"({"properties":{"priority":2}})", R"({"properties":{"priority":"2.000000"}})",
         true},
        {"custom null", R"({"properties":{"note":null}})", R"({"properties":{"note":""}})", true},
        {"custom repeated: last wins", R"({"properties":{"a":"1","a":"2"}})", R"({"properties":{"a":"2"}})",
         true},
        {"custom names kept as written", R"({"properties":{"Level ":"x"}})",
         R"({"properties":{"level":"x"}})", false},
        {"shape elements as text", R"({"properties":{"shape":["point",true,3,null]}})",
         R"({"properties":{"shape":["point","true","3.000000",""]}})", true},
        {"categories are not shapes", R"({"properties":{"shape":["a"]}})",
         R"({"properties":{"categories":["a"]}})", false},
        {"switch from text", R"({"properties":{"isSearchable":"Enabled","isWalkable":"TRUE"}})",
         R"({"properties":{"isSearchable":true,"isWalkable":true}})", true},
        {"switch from number", R"({"properties":{"isMapObject":1,"isTitleEnabled":0}})",
         R"({"properties":{"isMapObject":true,"isTitleEnabled":false}})", true},
        {"switch from other text is false", R"({"properties":{"isMapObject":"yes"}})",
         R"({"properties":{"isMapObject":false}})", true},
        {"switch from an array is false", R"({"properties":{"isGeoJsonEnabled":[1]}})",
         R"({"properties":{"isGeoJsonEnabled":false}})", true},
        {"a switch counts", R"({"properties":{"isMultiLocation":true}})", R"({"properties":{}})", false},
        {"display mode counts", R"({"properties":{"mobileDisplayMode":"icon"}})", R"({"properties":{}})",
         false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fromJson(c.json) == fromJson(c.same), c.equal) << c.rule;
    }
}

TEST(FeatureType, UnknownMembersAndBadSwitchesAreLogged) {
    VerboseLog verbose;
    LogCapture log;
    fromJson(R"({"code":"c","Identifier":5,"properties":{"isWalkable":{}}})");
    EXPECT_TRUE(log.contains(
        R"(Unrecognized key in Poi Json. Key is "Identifier". Error: err_unrecognized_json_key)"));
    EXPECT_TRUE(log.contains("Failed to parse boolean for isWalkable, returning false"));
}

TEST(FeatureType, MalformedObjectsAreRefused) {
    const struct {
        const char* json;
        const char* logged; // nullptr: no particular line
    } cases[] = {
        {R"(["code"])", "Not a dictionary, cannot parse feature type"},
        {R"("shop")", "Not a dictionary, cannot parse feature type"},
        {R"({"code":"c","properties":[]})", "Properties is not a dictionary, cannot parse feature type"},
        {R"({"code":"c","properties":"poi"})", "Properties is not a dictionary, cannot parse feature type"},
        {R"({"title":["Shop"]})", nullptr},
        {R"({"code":{}})", nullptr},
        {R"({"code":true})", nullptr},
        {R"({"properties":{"class":["poi"]}})", nullptr},
        {R"({"properties":{"image":false}})", nullptr},
        {R"({"properties":{"opening":{"from":9}}})", nullptr},
        {R"({"properties":{"extra":true}})", nullptr},
        {R"({"properties":{"shape":"point"}})", nullptr},
        {R"({"properties":{"categories":[["food"]]}})", nullptr},
    };
    for (const auto& c : cases) {
        LogCapture log;
        JsonDocument document(c.json);
        ASSERT_TRUE(document.ok()) << c.json;
        EXPECT_THROW(__ZLVFeatureType{document.root()}, __ZLVJsonDataError) << c.json;
        if (c.logged != nullptr) {
            EXPECT_TRUE(log.contains(c.logged)) << c.json;
        }
    }
}

TEST(FeatureType, FixtureReadsTypeCodesAndClasses) {
    const auto featureTypes = fixtureFeatureTypes();
    const struct {
        const char* code;
        int32_t featureTypeClass;
    } expected[] = {
        {"shop", 1},       {"entrance", 5},         {"ibeacon", 4}, {"kiosk", 6},
        {"restricted", 2}, {"decoration", -999999}, {"", 0},        {"shop", 1},
    };
    ASSERT_EQ(featureTypes.size(), std::size(expected));
    for (size_t i = 0; i < featureTypes.size(); ++i) {
        EXPECT_EQ(featureTypes[i]->getTypeCode(), expected[i].code) << i;
        EXPECT_EQ(featureTypes[i]->getClass(), expected[i].featureTypeClass) << i;
    }
    EXPECT_FALSE(*featureTypes[0] == *featureTypes[7]);
}

TEST(FeatureTypeSerialization, EveryFixtureTypeRoundTrips) {
    for (const auto& featureType : fixtureFeatureTypes()) {
        std::stringstream stream(written(*featureType));
        __ZLVFeatureType read;
        ASSERT_TRUE(read.serialization(__ZLVSerializationOperation::Deserialize, stream))
            << featureType->getTypeCode();
        EXPECT_TRUE(read == *featureType) << featureType->getTypeCode();
        EXPECT_EQ(stream.peek(), std::char_traits<char>::eof());
    }
}

// The stored layout, byte for byte, built here from the format's rules.
TEST(FeatureTypeSerialization, StoredLayoutFollowsTheFieldOrder) {
    std::string expected;
    const auto word = [&](uint32_t value) {
        for (int i = 0; i < 4; ++i)
            expected.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    const auto count = [&](uint64_t value) {
        for (int i = 0; i < 8; ++i)
            expected.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    const auto text = [&](const std::string& value) {
        word(ZLV::versionWord("ZLV", 3000));
        count(value.size());
        expected += value;
    };
    word(ZLV::versionWord("__ZLVFeatureType", 3));
    text("Kiosk");                                  // _title
    text("kiosk");                                  // _typeCode
    word(6);                                        // _class
    text("k.png");                                  // _iconImage
    text("");                                       // _image
    text("");                                       // _keyword
    expected += std::string("\0\0\0\0\1\0\0\0", 8); // the eight switches, isSearchable set
    text("icon");                                   // _mobileDisplayMode
    word(ZLV::versionWord("ZLV", 1000));            // _shapes
    count(1);
    text("point");
    word(ZLV::versionWord("ZLV", 1000)); // _categories
    count(0);
    word(ZLV::versionWord("ZLV", 2000)); // _customFields
    count(1);
    text("floor");
    text("2");

    const auto kiosk = fromJson(R"({"title":"Kiosk","code":"kiosk","properties":{"class":"kiosk",
        "iconImage":"k.png","isSearchable":true,"mobileDisplayMode":"icon","shape":["point"],"floor":"2"}})");
    EXPECT_EQ(written(kiosk), expected);
}

TEST(FeatureTypeSerialization, DamagedBytesFailCleanly) {
    const auto original = fixtureFeatureTypes().front();
    const std::string bytes = written(*original);

    LogCapture log;
    for (size_t length = 0; length < bytes.size(); ++length) {
        std::stringstream stream(bytes.substr(0, length));
        __ZLVFeatureType read;
        EXPECT_FALSE(read.serialization(__ZLVSerializationOperation::Deserialize, stream)) << length;
    }
    EXPECT_EQ(log.count("Serialization version mismatch"), 0u);

    std::string otherVersion = bytes;
    otherVersion[0] = static_cast<char>(otherVersion[0] ^ 1);
    std::stringstream stream(otherVersion);
    __ZLVFeatureType read;
    EXPECT_FALSE(read.serialization(__ZLVSerializationOperation::Deserialize, stream));
    EXPECT_TRUE(log.contains("Serialization version mismatch"));
}

TEST(FeatureTypeSerialization, SharedPointersCarryTypeCode56) {
    const auto original = fixtureFeatureTypes().front();
    std::stringstream stream;
    ASSERT_TRUE(ZLV::serialize(stream, original));
    const std::string bytes = stream.str();
    int32_t code = 0;
    std::memcpy(&code, bytes.data() + 4, 4);
    EXPECT_EQ(code, 56);

    std::shared_ptr<__ZLVFeatureType> read;
    ASSERT_TRUE(ZLV::deserialize(stream, read));
    ASSERT_TRUE(read);
    EXPECT_TRUE(*read == *original);
    EXPECT_TRUE(ZLV::serializedTypeIsEqual(__ZLVSerializedType::FeatureType, read.get(), original.get()));
}

} // namespace

// The property-list reader against lists written by Python's plistlib (tests/fixtures/plist, made by
// make_plists.py there, each beside the same values as JSON): they read back equal, reals to the last
// bit; elements it does not take are skipped with a warning each; malformed text gives nothing and one
// warning.
#include "platform/propertylist/ZLVPropertyListReader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "support/LogCapture.h"

namespace {

ZLVPropertyListValue fromJson(const nlohmann::json& json) {
    switch (json.type()) {
    case nlohmann::json::value_t::string:
        return ZLVPropertyListValue(json.get<std::string>());
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
        return ZLVPropertyListValue(json.get<int64_t>());
    case nlohmann::json::value_t::number_float:
        return ZLVPropertyListValue(json.get<double>());
    case nlohmann::json::value_t::boolean:
        return ZLVPropertyListValue(json.get<bool>());
    case nlohmann::json::value_t::array: {
        ZLVPropertyListValue::Array array;
        for (const auto& element : json) {
            array.push_back(fromJson(element));
        }
        return ZLVPropertyListValue(std::move(array));
    }
    case nlohmann::json::value_t::object: {
        ZLVPropertyListValue::Dictionary dictionary;
        for (const auto& [key, element] : json.items()) {
            dictionary.emplace(key, fromJson(element));
        }
        return ZLVPropertyListValue(std::move(dictionary));
    }
    default:
        ADD_FAILURE() << "no property-list form for " << json.dump();
        return ZLVPropertyListValue();
    }
}

ZLVPropertyListValue expected(const std::string& name) {
    std::ifstream file(std::string(ZELVOR_FIXTURES_DIR "/plist/") + name + ".json");
    EXPECT_TRUE(file) << name;
    return fromJson(nlohmann::json::parse(file));
}

TEST(PropertyListReaderTest, ListsWrittenByPlistlibReadBackEqual) {
    for (const std::string name : {"settings", "layers"}) {
        SCOPED_TRACE(name);
        LogCapture log;
        const auto value = ZLVPropertyListReader::readFile(ZELVOR_FIXTURES_DIR "/plist/" + name + ".plist");
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(*value, expected(name));
        // The date and the data element are the only ones left out.
        EXPECT_EQ(log.count("Property list"), name == "settings" ? 2u : 0u);
        EXPECT_EQ(log.count("<date> is not read"), name == "settings" ? 1u : 0u);
    }
    const auto settings = ZLVPropertyListReader::readFile(ZELVOR_FIXTURES_DIR "/plist/settings.plist");
    ASSERT_TRUE(settings.has_value());
    EXPECT_EQ(settings->find("point three")->asReal(), 0.3);
    EXPECT_EQ(settings->find("one third")->asReal(), 1.0 / 3.0);
    EXPECT_EQ(settings->find("tiny")->asReal(), 5e-324);
    EXPECT_EQ(settings->find("smallest")->asInteger(), INT64_MIN);
    EXPECT_EQ(*settings->find("unicode")->asString(), "Zürich → 東京 🚶");
    EXPECT_EQ(settings->find("created"), nullptr);
    // Numbers of every kind read as numbers, texts do not.
    EXPECT_EQ(settings->find("yes")->asNumber(), 1.0);
    EXPECT_EQ(settings->find("negative")->asNumber(), -42.0);
    EXPECT_EQ(settings->find("name")->asNumber(), std::nullopt);
    EXPECT_EQ(settings->find("whole real")->kind(), ZLVPropertyListValue::Kind::real);
}

TEST(PropertyListReaderTest, TextsDecodeReferencesCdataAndComments) {
    const auto value = ZLVPropertyListReader::read(
        "<plist><array><string>&#65;&#x42;&#x1F6B6;<!-- dropped --><![CDATA[<raw & kept>]]></string>"
        "<true></true><integer> +7 </integer><real>-1E3</real><string/></array></plist>");
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(*value, ZLVPropertyListValue(ZLVPropertyListValue::Array{
                          ZLVPropertyListValue("AB\xF0\x9F\x9A\xB6<raw & kept>"), ZLVPropertyListValue(true),
                          ZLVPropertyListValue(int64_t{7}), ZLVPropertyListValue(-1000.0),
                          ZLVPropertyListValue("")}));
    // A bare value is a list too.
    EXPECT_EQ(ZLVPropertyListReader::read("<integer>3</integer>"), ZLVPropertyListValue(int64_t{3}));
}

TEST(PropertyListReaderTest, MalformedTextGivesNothingAndOneWarning) {
    std::string deep;
    for (int i = 0; i < 200; ++i) {
        deep = "<array>" + deep + "</array>";
    }
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"not xml", "hello"},
        {"unclosed dict", "<plist><dict><key>a</key><string>b</string></plist>"},
        {"key without value", "<plist><dict><key>a</key></dict></plist>"},
        {"value without key", "<plist><dict><string>b</string></dict></plist>"},
        {"mismatched close", "<plist><array></dict></plist>"},
        {"integer with fraction", "<plist><integer>1.5</integer></plist>"},
        {"integer too large", "<plist><integer>9223372036854775808</integer></plist>"},
        {"empty integer", "<plist><integer></integer></plist>"},
        {"real that is a word", "<plist><real>fast</real></plist>"},
        {"real too large", "<plist><real>1e999</real></plist>"},
        {"unknown entity", "<plist><string>&nbsp;</string></plist>"},
        {"reference to no character", "<plist><string>&#0;</string></plist>"},
        {"text after the root", "<plist><true/></plist><false/>"},
        {"key in an array", "<plist><array><key>a</key></array></plist>"},
        {"only a skipped element", "<plist><date>2024-05-01T12:30:00Z</date></plist>"},
        {"unterminated comment", "<plist><!-- <true/></plist>"},
        {"nested too deep", deep},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        EXPECT_EQ(ZLVPropertyListReader::read(c.text), std::nullopt);
        EXPECT_EQ(log.count("Property list is malformed"), 1u);
        EXPECT_EQ(log.count("Property list"), 1u);
    }
    LogCapture log;
    EXPECT_EQ(ZLVPropertyListReader::readFile("/nonexistent/list.plist"), std::nullopt);
    EXPECT_EQ(log.count("cannot be opened"), 1u);
}

TEST(PropertyListReaderTest, SkippedElementsTakeTheirKeysAlong) {
    LogCapture log;
    const auto value = ZLVPropertyListReader::read("<plist><dict><key>a</key><data>AA==</data>"
                                                   "<key>b</key><unknown x='>'><inner/>text</unknown>"
                                                   "<key>c</key><array><date/><integer>1</integer></array>"
                                                   "</dict></plist>");
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(
        *value,
        ZLVPropertyListValue(ZLVPropertyListValue::Dictionary{
            {"c", ZLVPropertyListValue(ZLVPropertyListValue::Array{ZLVPropertyListValue(int64_t{1})})}}));
    EXPECT_EQ(log.count("is not read, skipped"), 3u);
}

} // namespace

// The property-list reader against lists written by Python's plistlib (tests/fixtures/plist, made by
// make_plists.py there, in the XML and the binary form, each beside the same values as JSON): they read
// back equal, reals to the last bit; elements it does not take are skipped with a warning each; malformed
// input gives nothing and one warning, naming the line where the XML reader knows it; binary lists nest
// no deeper than the bound.
#include "platform/propertylist/ZLVPropertyListReader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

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
    for (const std::string form : {".plist", ".binary.plist"}) {
        for (const std::string name : {"settings", "layers"}) {
            SCOPED_TRACE(name + form);
            LogCapture log;
            const auto value = ZLVPropertyListReader::readFile(ZELVOR_FIXTURES_DIR "/plist/" + name + form);
            ASSERT_TRUE(value.has_value());
            EXPECT_EQ(*value, expected(name));
            // The date and the data element are the only ones left out.
            EXPECT_EQ(log.count("Property list"), name == "settings" ? 2u : 0u);
            EXPECT_EQ(log.count("<date> is not read"), name == "settings" ? 1u : 0u);
        }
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
    // Empty keys and empty containers, however they are written.
    EXPECT_EQ(ZLVPropertyListReader::read("<plist><dict><key/><string/><key>b</key><dict></dict>"
                                          "<key>c</key><array/></dict></plist>"),
              ZLVPropertyListValue(ZLVPropertyListValue::Dictionary{
                  {"", ZLVPropertyListValue("")},
                  {"b", ZLVPropertyListValue(ZLVPropertyListValue::Dictionary{})},
                  {"c", ZLVPropertyListValue(ZLVPropertyListValue::Array{})}}));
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

TEST(PropertyListReaderTest, TheWarningNamesTheLineOfTheFault) {
    const struct {
        const char* text;
        const char* place;
    } cases[] = {
        {"<plist>\n<array>\n</dict>\n</plist>", "at line 3"},
        {"<plist>\n<dict>\n<key>a</key>\n<integer>1.5</integer>\n</dict>\n</plist>", "at line 4"},
        {"<plist>\n<dict>\n<key>a</key>\n</dict>\n</plist>", "at line 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        LogCapture log;
        EXPECT_EQ(ZLVPropertyListReader::read(c.text), std::nullopt);
        EXPECT_TRUE(log.contains(c.place));
    }
}

// A binary list of `depth` arrays, each holding the next (the innermost empty), with 2-byte references
// and offsets, as the binary form lays it out.
std::string nestedBinaryList(size_t depth) {
    std::string bytes = "bplist00";
    std::vector<size_t> offsets;
    for (size_t i = 0; i < depth; ++i) {
        offsets.push_back(bytes.size());
        if (i + 1 < depth) {
            bytes += {'\xA1', static_cast<char>((i + 1) >> 8), static_cast<char>(i + 1)};
        } else {
            bytes += '\xA0';
        }
    }
    const size_t table = bytes.size();
    for (const size_t offset : offsets) {
        bytes += {static_cast<char>(offset >> 8), static_cast<char>(offset)};
    }
    bytes.append(6, '\0');
    bytes += {2, 2};
    for (const uint64_t value : {uint64_t{depth}, uint64_t{0}, uint64_t{table}}) {
        for (int shift = 56; shift >= 0; shift -= 8) {
            bytes += static_cast<char>(value >> shift);
        }
    }
    return bytes;
}

TEST(PropertyListReaderTest, BinaryListsAreReadWithinTheirBounds) {
    const auto deepest = ZLVPropertyListReader::read(nestedBinaryList(ZLVPropertyListReader::kMaximumDepth));
    ASSERT_TRUE(deepest.has_value());
    EXPECT_EQ(deepest->asArray()->size(), 1u);
    const std::string whole = nestedBinaryList(3);
    const struct {
        const char* name;
        std::string bytes;
        const char* warning;
    } cases[] = {
        {"nested too deep", nestedBinaryList(ZLVPropertyListReader::kMaximumDepth + 1), "nesting deeper"},
        {"more objects than the bound", nestedBinaryList(ZLVPropertyListReader::kMaximumBinaryObjects + 1),
         "objects"},
        {"cut in its trailer", whole.substr(0, whole.size() - 4), "Property list is malformed"},
        {"only the signature", "bplist00", "Property list is malformed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        EXPECT_EQ(ZLVPropertyListReader::read(c.bytes), std::nullopt);
        EXPECT_EQ(log.count("Property list is malformed"), 1u);
        EXPECT_TRUE(log.contains(c.warning));
    }
}

TEST(PropertyListReaderTest, ABinaryKeyHoldingANulIsCutThereWithoutStoppingTheProgram) {
    // A dictionary of one entry: the key "a", NUL, "b" (an ASCII string object), the value 1.
    std::string bytes = "bplist00";
    bytes += {'\xD1', 1, 2};
    bytes += {'\x53', 'a', '\0', 'b'};
    bytes += {'\x10', 1};
    bytes += {8, 11, 15};
    bytes.append(6, '\0');
    bytes += {1, 1};
    for (const uint64_t value : {uint64_t{3}, uint64_t{0}, uint64_t{17}}) {
        for (int shift = 56; shift >= 0; shift -= 8) {
            bytes += static_cast<char>(value >> shift);
        }
    }
    EXPECT_EQ(ZLVPropertyListReader::read(bytes), ZLVPropertyListValue(ZLVPropertyListValue::Dictionary{
                                                      {"a", ZLVPropertyListValue(int64_t{1})}}));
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

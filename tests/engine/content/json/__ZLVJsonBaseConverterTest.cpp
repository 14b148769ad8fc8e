#include <gtest/gtest.h>

#include "engine/content/__ZLVJsonDataError.h"
#include "engine/content/json/__ZLVJsonBaseConverter.h"
#include "engine/core/ZLVUnset.h"
#include "support/LogCapture.h"

#include <string>
#include <vector>

namespace {

// Writes down every hook call, as "global <kind>", "site <id> <title>/<external id>", "building <site>
// <id> <title>/<external id> <kind of data>"; hooks answer as told.
class RecordingConverter : public __ZLVJsonBaseConverter {
public:
    RecordingConverter() : __ZLVJsonBaseConverter("Recording") {}

    bool parseGlobalData(const JsonValue& value) override {
        calls.push_back("global " + describe(value));
        return globalAnswer;
    }
    bool parseSiteData(const JsonValue& /*site*/, int32_t siteId) override {
        calls.push_back("site " + std::to_string(siteId) + " " + _siteTitle + "/" + _siteExternalIdentifier);
        return siteId != failingSite;
    }
    bool parseBuildingData(const JsonValue& data, int32_t siteId, int32_t buildingId) override {
        calls.push_back("building " + std::to_string(siteId) + " " + std::to_string(buildingId) + " " +
                        _buildingTitle + "/" + _buildingExternalIdentifier + " " + describe(data));
        return buildingId != failingBuilding;
    }
    bool finishParsing() override {
        calls.push_back("finish");
        return true;
    }

    // An object by its first member's name, else the kind.
    static std::string describe(const JsonValue& value) {
        switch (value.getTag()) {
        case JSON_OBJECT:
            return value.toNode() ? std::string("{") + value.toNode()->key + "}" : "{}";
        case JSON_ARRAY:
            return "[]";
        case JSON_STRING:
            return std::string("\"") + value.toString() + "\"";
        default:
            return "other";
        }
    }

    std::vector<std::string> calls;
    bool globalAnswer = true;
    int32_t failingSite = 0;
    int32_t failingBuilding = 0;
};

using Calls = std::vector<std::string>;

Calls walk(const char* text, int32_t siteId = ZLV::kUnset, bool expected = true) {
    RecordingConverter converter;
    EXPECT_EQ(converter.convertJson(text, siteId), expected) << text;
    return converter.calls;
}

} // namespace

TEST(JsonBaseConverterTest, EnvelopeMembersInAnyCaseAndSpacing) {
    struct Case {
        const char* text;
        Calls calls;
    };
    const Case cases[] = {
        {R"({"body": {"a": 1}})", {"global {a}", "finish"}},
        {R"({"Body": {"a": 1}})", {"global {a}", "finish"}},
        {R"({" result ": {"a": 1}})", {"global {a}", "finish"}},
        {R"({"RESULTS": {"a": 1}})", {"global {a}", "finish"}},
        // The first envelope member in the document counts.
        {R"({"result": {"r": 1}, "body": {"b": 1}})", {"global {r}", "finish"}},
        // No envelope: the root object is the body.
        {R"({"a": 1})", {"global {a}", "finish"}},
        // Inside the body, data members: the last one counts.
        {R"({"body": {"data": {"d": 1}, " Results ": {"r": 1}}})", {"global {r}", "finish"}},
        {R"({"x": 1, "DATA": {"d": 1}})", {"global {d}", "finish"}},
        // "sites" beside the data, in any case.
        {R"({"data": {"d": 1}, " Sites": [{"siteInternalIdentifier": 4}]})",
         {"global {d}", "site 4 /", "finish"}},
        {R"({"sites": [{"siteInternalIdentifier": 4}]})", {"global {sites}", "site 4 /", "finish"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(walk(c.text), c.calls) << c.text;
    }
}

TEST(JsonBaseConverterTest, SitesAndBuildingsAreWalkedWithTheirTitles) {
    const char* text = R"([
        {"siteInternalIdentifier": "7", " SiteTitle ": "Mall", "siteExternalIdentifier": "m-7",
         "facilities": [
            {"buildingInternalIdentifier": 70, "title": "North", "BuildingExternalIdentifier": "n",
             "data": {"levels": []}},
            {"buildingInternalIdentifier": 71, "buildingTitle": "South"}]},
        {"siteInternalIdentifier": 8, "title": "Park", "buildings": []}])";
    EXPECT_EQ(walk(text),
              (Calls{"site 7 Mall/m-7", "building 7 70 North/n {levels}",
                     "building 7 71 South/ {buildingInternalIdentifier}", "site 8 Park/", "finish"}));
}

TEST(JsonBaseConverterTest, BareArraysAreBuildingsSitesOrGlobalData) {
    // Buildings of the site given to convertJson.
    EXPECT_EQ(walk(R"([{"buildingInternalIdentifier": 3, "data": {"poi": 1}}])", 12),
              (Calls{"building 12 3 / {poi}", "finish"}));
    // The search ends at the first element that is not an object.
    EXPECT_EQ(walk(R"([1, {"siteInternalIdentifier": 3}])"), (Calls{"global []", "finish"}));
    // One element naming a site makes the whole array a site list.
    EXPECT_EQ(walk(R"([{"a": 1}, {" siteinternalidentifier ": 3}])", 5),
              (Calls{"site 5 /", "site 3 /", "finish"}));
    EXPECT_EQ(walk(R"(["lookup"])"), (Calls{"global []", "finish"}));
}

TEST(JsonBaseConverterTest, FailuresStopTheWalk) {
    LogCapture log;
    // A site without an identifier, read with none given: the sites after it are not read.
    EXPECT_EQ(walk(R"([{"siteInternalIdentifier": 1}, {"title": "x"}, {"siteInternalIdentifier": 3}])",
                   ZLV::kUnset, false),
              (Calls{"site 1 /"}));
    // ...but the identifier given to convertJson stands in for it.
    EXPECT_EQ(walk(R"([{"siteInternalIdentifier": 1}, {"title": "x"}])", 5),
              (Calls{"site 1 /", "site 5 x/", "finish"}));
    // A building without an identifier ends its building list; the site's own data still stands.
    EXPECT_EQ(
        walk(
            R"({"sites": [{"siteInternalIdentifier": 1, "buildings": [{"title": "b"}, {"buildingInternalIdentifier": 2}]}]})"),
        (Calls{"global {sites}", "site 1 /", "finish"}));

    // A site whose data fails but whose buildings succeed does not end the walk; a document whose every
    // site failed fails.
    RecordingConverter converter;
    converter.failingSite = 1;
    EXPECT_TRUE(converter.convertJson(
        R"([{"siteInternalIdentifier": 1, "buildings": [{"buildingInternalIdentifier": 2}]},
            {"siteInternalIdentifier": 3}])",
        ZLV::kUnset));
    EXPECT_EQ(converter.getEntryCount(), 2u);
    EXPECT_FALSE(converter.convertJson(
        R"([{"siteInternalIdentifier": 1, "buildings": [{"buildingInternalIdentifier": 2}]}])", ZLV::kUnset));
    EXPECT_TRUE(log.contains("Recording document: none of its 1 entries is valid, refusing the document"));
    // A failing global part skips the sites.
    RecordingConverter global;
    global.globalAnswer = false;
    EXPECT_FALSE(
        global.convertJson(R"({"data": {}, "sites": [{"siteInternalIdentifier": 1}]})", ZLV::kUnset));
    EXPECT_EQ(global.calls, (Calls{"global {}"}));
}

TEST(JsonBaseConverterTest, MalformedDocumentsAnswerFalseWithTheirLogLine) {
    struct Case {
        const char* text;
        const char* line;
    };
    const Case cases[] = {
        {"", "Empty string passed, cannot convert to JSON"},
        {R"({"body": "text"})", "Invalid JSON format, 'body' is not a JSON object"},
        {"42", "Invalid JSON format, 'body' is not a JSON object"},
        {R"({"sites": {}})", "Invalid JSON format, 'sites' is not a JSON array"},
        {R"({"sites": [3]})", "Invalid JSON format, site is not a JSON object"},
        {R"({"sites": [{"siteInternalIdentifier": 1, "buildings": {}}]})",
         "Invalid JSON format, 'buildings' is not a JSON array"},
        {R"({"sites": [{"siteInternalIdentifier": 1, "buildings": [[]]}]})",
         "Invalid JSON format, building is not a JSON object"},
        {R"({"sites": [{"siteInternalIdentifier": []}]})",
         "Cannot parse int from JsonValue, value has unexpected type (2)"},
        {R"({"sites": [{"siteInternalIdentifier": 1e12}]})", "is out of range"},
        {R"({"sites": [{"siteInternalIdentifier": 1, "siteTitle": {}}]})",
         "Invalid json format, siteTitle is not a json string"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        RecordingConverter converter;
        EXPECT_FALSE(converter.convertJson(c.text, ZLV::kUnset)) << c.text;
        EXPECT_TRUE(log.contains(c.line)) << c.text;
        if (c.text[0] != '\0') {
            EXPECT_TRUE(log.contains("An exception occurred while parsing json data: ")) << c.text;
        }
    }
}

TEST(JsonBaseConverterTest, SyntaxErrorLogsPositionAndACappedExcerpt) {
    LogCapture log;
    RecordingConverter converter;
    EXPECT_FALSE(converter.convertJson(R"({"a": tru})", ZLV::kUnset));
    EXPECT_TRUE(log.contains(
        "Given JSON is not OK! Recording document of 10 bytes, error 3 at byte 6: {\"a\": tru}"));

    log.clear();
    const std::string longText = "[" + std::string(5000, '1') + "x]";
    EXPECT_FALSE(converter.convertJson(longText, ZLV::kUnset));
    ASSERT_EQ(log.lines().size(), 1u);
    const std::string line = log.lines()[0];
    EXPECT_NE(line.find("document of 5003 bytes"), std::string::npos) << line;
    EXPECT_NE(line.find(": [" + std::string(__ZLVJsonBaseConverter::kLoggedTextLimit - 1, '1') + "..."),
              std::string::npos)
        << line;
    EXPECT_LT(line.size(), __ZLVJsonBaseConverter::kLoggedTextLimit + 200);
}

// Reading in place answers, calls the hooks and logs exactly as reading a copy, and gives the text back
// on every path, an exception that passes through included.
// The captured lines without their time stamps.
std::vector<std::string> untimedLines(const LogCapture& log) {
    std::vector<std::string> lines;
    for (const std::string& line : log.lines()) {
        const size_t tag = line.find("[Z++]");
        lines.push_back(tag == std::string::npos ? line : line.substr(tag));
    }
    return lines;
}

TEST(JsonBaseConverterTest, InPlaceReadingMatchesReadingACopyAndGivesTheTextBack) {
    const std::vector<std::string> texts = {
        R"({"body": {"sites": [{"siteInternalIdentifier": 4, "siteTitle": "Quay \"North\"",
            "buildings": [{"buildingInternalIdentifier": 7, "title": "Hall", "data": {"k": 1}}]}]}})",
        R"({"sites": [{"siteInternalIdentifier": 1, "siteTitle": "A", "buildings": 3}]})",
        R"({"sites": [{"siteInternalIdentifier": "x", "siteTitle": "B"}]})",
        R"({"a": "quoted", "b": tru})",
        "[\"" + std::string(400, 'q') + "\", x]",
        "",
    };
    for (const std::string& original : texts) {
        LogCapture log;
        RecordingConverter copying;
        const bool copyAnswer = copying.convertJson(original, 4);
        const std::vector<std::string> copyLines = untimedLines(log);
        log.clear();
        RecordingConverter inPlace;
        std::string text = original;
        EXPECT_EQ(inPlace.convertJsonInPlace(text, 4), copyAnswer) << original;
        EXPECT_EQ(text, original);
        EXPECT_EQ(inPlace.calls, copying.calls) << original;
        EXPECT_EQ(untimedLines(log), copyLines) << original;
    }

    class Throwing : public __ZLVJsonBaseConverter {
    public:
        bool parseGlobalData(const JsonValue&) override { throw std::logic_error("not ours"); }
    } throwing;
    const std::string original = R"({"a": "b", "c": ["d"]})";
    std::string text = original;
    EXPECT_THROW(throwing.convertJsonInPlace(text, ZLV::kUnset), std::logic_error);
    EXPECT_EQ(text, original);
}

TEST(JsonBaseConverterTest, TextIsNotChangedAndOtherExceptionsPass) {
    const std::string text = R"({"body": {"a": "\u0041"}})";
    const std::string copy = text;
    RecordingConverter converter;
    EXPECT_TRUE(converter.convertJson(text, ZLV::kUnset));
    EXPECT_EQ(text, copy);

    // Only the content error is turned into false.
    class Throwing : public __ZLVJsonBaseConverter {
    public:
        bool parseGlobalData(const JsonValue&) override { throw std::logic_error("not ours"); }
    } throwing;
    EXPECT_THROW(throwing.convertJson("{}", ZLV::kUnset), std::logic_error);
}

// Every valid document of the corpus must read to the tree that nlohmann-json, an independent parser,
// builds from it.
#include "engine/core/JsonReader.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Oracle = nlohmann::ordered_json;

// Numbers are computed digit by digit, not correctly rounded; they stay within this relative distance
// of the correctly rounded value across the whole double range.
constexpr double kRelativeTolerance = 1e-13;

::testing::AssertionResult sameTree(const JsonValue& ours, const Oracle& oracle, const std::string& path) {
    // Each failure names the node by its path, such as $.features[0].type, and prints the oracle's
    // value there.
    auto fail = [&](const std::string& what) {
        return ::testing::AssertionFailure() << path << ": " << what << " (oracle " << oracle.dump() << ")";
    };
    // The kind is checked before get<double>() or get<std::string>() is called, since
    // nlohmann-json throws when asked for a value of another kind.
    switch (ours.getTag()) {
    case JSON_NUMBER: {
        if (!oracle.is_number())
            return fail("number where oracle has another kind");
        const double expected = oracle.get<double>();
        // The larger magnitude sets the scale, so 1e22 may be off by about 1e9. For 5e-324 the
        // product with the tolerance underflows to 0, so such tiny numbers must match exactly. Two
        // zeros pass because the comparison below is strict.
        const double scale = std::max(std::fabs(expected), std::fabs(ours.number));
        if (std::fabs(ours.number - expected) > kRelativeTolerance * scale) {
            std::ostringstream s;
            // 17 significant digits tell any two doubles apart; the default of 6 would often print
            // both numbers alike.
            s.precision(17);
            s << "number " << ours.number << " vs " << expected;
            return fail(s.str());
        }
        return ::testing::AssertionSuccess();
    }
    case JSON_STRING:
        if (!oracle.is_string())
            return fail("string where oracle has another kind");
        // toString() gives zero-terminated text, so an oracle string with a zero byte inside can't
        // compare equal to it.
        if (oracle.get<std::string>() != ours.toString())
            return fail(std::string("string ") + ours.toString());
        return ::testing::AssertionSuccess();
    case JSON_TRUE:
        // Comparing the oracle with a bool is false for any other kind, so no separate kind check
        // is needed.
        return oracle == true ? ::testing::AssertionSuccess() : fail("true");
    case JSON_FALSE:
        return oracle == false ? ::testing::AssertionSuccess() : fail("false");
    case JSON_NULL:
        return oracle.is_null() ? ::testing::AssertionSuccess() : fail("null");
    case JSON_ARRAY: {
        if (!oracle.is_array())
            return fail("array where oracle has another kind");
        // Both sides are walked in step. Extra elements of ours are caught inside the loop before
        // oracle[i] is read, missing ones by the count after it.
        size_t i = 0;
        for (const JsonEntry* e = ours.toNode(); e != nullptr; e = e->next, ++i) {
            if (i >= oracle.size())
                return fail("more elements than the oracle");
            auto r = sameTree(e->value, oracle[i], path + "[" + std::to_string(i) + "]");
            if (!r)
                return r;
        }
        return i == oracle.size() ? ::testing::AssertionSuccess() : fail("fewer elements than the oracle");
    }
    case JSON_OBJECT: {
        if (!oracle.is_object())
            return fail("object where oracle has another kind");
        // ordered_json keeps members in document order, so this also compares order; a sorted
        // object would put Height before Width. It holds each name once while our list keeps
        // repeats, so a corpus object must not repeat a name.
        auto it = oracle.begin();
        for (const JsonEntry* e = ours.toNode(); e != nullptr; e = e->next, ++it) {
            if (it == oracle.end())
                return fail("more members than the oracle");
            if (it.key() != e->key)
                return fail(std::string("member ") + e->key + " vs " + it.key());
            auto r = sameTree(e->value, it.value(), path + "." + e->key);
            if (!r)
                return r;
        }
        return it == oracle.end() ? ::testing::AssertionSuccess() : fail("fewer members than the oracle");
    }
    }
    return fail("unknown tag");
}

void expectSameAsOracle(const std::string& text) {
    JsonDocument doc(text);
    // ASSERT_EQ leaves just this function, so a document that fails to parse is not walked, yet
    // the caller goes on to its next one. The cut to 200 characters keeps messages short for the
    // deeply nested texts.
    ASSERT_EQ(doc.code(), kJsonOk) << text.substr(0, 200);
    EXPECT_TRUE(sameTree(doc.root(), Oracle::parse(text), "$")) << text.substr(0, 200);
}

// Entries must be strict JSON, because Oracle::parse throws on anything else. Forms that only our
// reader accepts, such as 01 or [1,], belong in the table of JsonReaderTest.cpp.
const char* const kCorpus[] = {
    // The examples of RFC 8259, section 13.
    R"({
      "Image": {
          "Width":  800,
          "Height": 600,
          "Title":  "View from 15th Floor",
          "Thumbnail": {
              "Url":    "http://www.example.com/image/481989943",
              "Height": 125,
              "Width":  100
          },
          "Animated" : false,
          "IDs": [116, 943, 234, 38793]
        }
    })",
    R"([
      {
         "precision": "zip",
         "Latitude":  37.7668,
         "Longitude": -122.3959,
         "Address":   "",
         "City":      "SAN FRANCISCO",
         "State":     "CA",
         "Zip":       "94107",
         "Country":   "US"
      },
      {
         "precision": "zip",
         "Latitude":  37.371991,
         "Longitude": -122.026020,
         "Address":   "",
         "City":      "SUNNYVALE",
         "State":     "CA",
         "Zip":       "94085",
         "Country":   "US"
      }
    ])",
    R"("Hello world!")",
    "42",
    "true",
    "false",
    "null",
    "[]",
    "{}",
    " \t\r\n [ ] \n",
    // Numbers at the edges of double and of the integers.
    R"([1.7976931348623157e308, -1.7976931348623157e308, 2.2250738585072014e-308, 4.9406564584124654e-324,
        5e-324, 1e-320, 1e308, 1E+308, 1e-307, 9007199254740993, 18446744073709551615,
        -9223372036854775808, 123456789012345678901234567890, 0.1, 0.3, 1e22, 1e23, 6.02214076e23,
        -0, 0, 0.0, -0.0, 0e5, 0.000001, 1e-5, 3.141592653589793238462643383279, 2.5E-3, 1.2345678901234567e-200,
        4503599627370496.5, 0.1e1, 123.456e-78, 1.7976931348623157e+308])",
    // Escapes.
    R"(["\"", "\\", "\/", "\b\f\n\r\t", "\u0041\u00e9\u00E9\u20ac\uFFFF", "\ud83d\ude00\uD834\uDD1E",
        "\u0001\u001f\u007f", "tab\there", "a\\nb", "\/\/"])",
    // UTF-8 of every length, raw and escaped, and in member names.
    "{\"a\": \"$\", \"\xC2\xA3\": \"\xC2\xA3 \xDF\xBF\", \"\xE2\x82\xAC\": \"\xE2\x82\xAC \xEF\xBF\xBD "
    "\xE0\xA4\xB9\","
    " \"\xF0\x9F\x98\x80\": \"\xF0\x9F\x98\x80 \xF0\x90\x8D\x88 \xF4\x8F\xBF\xBF\","
    " \"mixed\": \"\xC3\xA9\\u00e9\xF0\x9F\x98\x80\\ud83d\\ude00\"}",
    // Member names: empty, duplicates kept apart by nesting, odd characters.
    R"({"": 1, " ": 2, "a b": {"": {"": []}}, "\u0000x": 3, "k:": "v,", "}": "]"})",
    // Mixed nesting.
    R"({"type":"FeatureCollection","features":[{"type":"Feature","geometry":{"type":"Polygon",
       "coordinates":[[[24.94,60.17],[24.95,60.17],[24.95,60.18],[24.94,60.17]]]},"properties":{"a":null,
       "b":[true,false,{"c":[[],[{}]]}]}}]})",
};

TEST(JsonReaderCorpus, MatchesIndependentParser) {
    for (const char* text : kCorpus) {
        // This looks for the six characters of the escape in the undecoded text, not for a zero
        // byte. A document that contains it is skipped whole.
        if (std::string(text).find("\\u0000") != std::string::npos) {
            continue; // \u0000 ends a decoded text early by design; checked below.
        }
        expectSameAsOracle(text);
    }
}

TEST(JsonReaderCorpus, EscapedNulEndsTheDecodedText) {
    JsonDocument doc(R"({"\u0000x": 3})");
    ASSERT_TRUE(doc.ok());
    // The zero byte comes first in the decoded name, so a reader of the C string sees an empty
    // name and never reaches the x.
    EXPECT_STREQ(doc.root().toNode()->key, "");
}

TEST(JsonReaderCorpus, NestingUpToTheLimit) {
    // For depth 3 the texts are [0,[1,[2,"leaf"]]], then {"k0": {"k1": {"k2": -1.5e-3}}}, and
    // {"m": [{"m": null}]}. The limit itself is included and must still parse.
    for (int depth = 1; depth <= kJsonMaxDepth; ++depth) {
        std::string arrays, objects, mixed, closeMixed;
        for (int i = 0; i < depth; ++i) {
            arrays += "[" + std::to_string(i) + ",";
            objects += "{\"k" + std::to_string(i) + "\": ";
            mixed += i % 2 ? "[" : "{\"m\": ";
            // Closers go in at the front because the container opened last must close first.
            closeMixed.insert(0, i % 2 ? "]" : "}");
        }
        arrays += "\"leaf\"" + std::string(depth, ']');
        objects += "-1.5e-3" + std::string(depth, '}');
        mixed += "null" + closeMixed;
        expectSameAsOracle(arrays);
        expectSameAsOracle(objects);
        expectSameAsOracle(mixed);
    }
}

TEST(JsonReaderCorpus, FloorPlanDocuments) {
    const std::filesystem::path root = std::filesystem::path(ZELVOR_FIXTURES_DIR) / "floorplans";
    int documents = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".json")
            continue;
        // Binary mode hands both parsers the file's exact bytes, with no newline translation on
        // any platform.
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        // Adds the file's path to any failure reported inside expectSameAsOracle, which knows only
        // the text.
        SCOPED_TRACE(entry.path().string());
        expectSameAsOracle(content.str());
        ++documents;
    }
    // Without a minimum the test would pass on a directory that holds no documents, having
    // compared nothing.
    EXPECT_GE(documents, 10);
}

} // namespace

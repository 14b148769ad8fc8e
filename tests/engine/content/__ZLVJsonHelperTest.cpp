/*
 * Exercises the conversion of parsed JSON values into C++ values through two groups of static
 * functions. Those named FromJsonValue return their result, while the parse functions write to an
 * output argument and put the given field name into their log messages. A test parses a short
 * literal into a JsonDocument, hands root() to the helper and compares the outcome. Failures are
 * checked in two places: errorOf turns the thrown error into its short code, and a LogCapture
 * created before the failing call holds the detailed message. The two groups differ in strictness,
 * so the same input can convert in one and throw in the other.
 */
#include "engine/content/__ZLVJsonHelper.h"

#include "engine/content/__ZLVJsonDataError.h"
#include "engine/core/JsonReader.h"
#include "engine/core/__ZLVLogger.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

// Runs `read` on the parsed `text`; returns the error text, or "" when nothing was thrown.
template <class Read> std::string errorOf(const char* text, Read read) {
    JsonDocument doc(text);
    // EXPECT rather than ASSERT, because the ASSERT macros return void and do not compile in a
    // function returning a string. A literal that fails to parse marks the test as failed, but
    // read still runs.
    EXPECT_TRUE(doc.ok()) << text;
    try {
        // Only __ZLVJsonDataError is turned into text. An exception of another type leaves this
        // function and fails the running test.
        read(doc.root());
    } catch (const __ZLVJsonDataError& error) {
        return error.what();
    }
    return "";
}

// Builds a number without the parser, since JSON has no literal for NaN.
JsonValue numberValue(double x) {
    JsonValue value;
    value.tag = JSON_NUMBER;
    value.number = x;
    return value;
}

TEST(JsonHelperTest, IntFromJsonValue) {
    struct Case {
        const char* text;
        int32_t expected;
    };
    // Fractions are cut toward zero, and the range applies after the cut: 2147483647.9 becomes
    // 2147483647, while 2147483648 is refused below. Strings are read from the front: leading
    // blanks are skipped, reading stops at the first character that does not fit ("42abc" gives
    // 42), and text without digits gives 0 instead of an error.
    const Case cases[] = {
        {"3.9", 3},
        {"-3.9", -3},
        {"\"42abc\"", 42},
        {"\"  -7\"", -7},
        {"\"abc\"", 0},
        {"\"\"", 0},
        {"2147483647", 2147483647},
        {"2147483647.9", 2147483647},
        {"-2147483648", -2147483648},
        {"-2147483648.9", -2147483648},
        {"\"2147483647\"", 2147483647},
    };
    for (const Case& c : cases) {
        JsonDocument doc(c.text);
        EXPECT_EQ(__ZLVJsonHelper::intFromJsonValue(doc.root()), c.expected) << c.text;
    }
    LogCapture log;
    // Beyond 32 bits: refused, never clamped or wrapped.
    for (const char* text : {"2147483648", "-2147483649", "1e10", "-1e10", "1e999", "\"99999999999\"",
                             "\"-2147483649\"", "\"99999999999999999999999\""}) {
        // Strings obey the same limits as numbers. The last one does not even fit 64 bits, so an
        // overflow while reading the digits must be noticed as well.
        EXPECT_EQ(errorOf(text, __ZLVJsonHelper::intFromJsonValue), "INVALID_JSON_TYPE") << text;
    }
    // The log keeps the messages of the whole loop; this one belongs to the "1e10" input, whose
    // value is printed in short exponent form.
    EXPECT_TRUE(log.contains("Cannot parse int from JsonValue, value 1e+10 is out of range"));
    EXPECT_EQ(errorOf("[1]", __ZLVJsonHelper::intFromJsonValue), "INVALID_JSON_TYPE");
    // The number in parentheses is the tag of the refused value: an array shows as 2 here, and the
    // tests below see 3 for an object, 15 for null and 0 for a number.
    EXPECT_TRUE(log.contains("Cannot parse int from JsonValue, value has unexpected type (2)"));
    // Comparisons with NaN are false, so a check that only asks "below the minimum or above the
    // maximum" would let it through to the integer cast, which is undefined for NaN.
    EXPECT_THROW(__ZLVJsonHelper::intFromJsonValue(numberValue(std::nan(""))), __ZLVJsonDataError);
}

TEST(JsonHelperTest, DoubleFromJsonValue) {
    // The exponent belongs to the number, so "1.25e2xyz" is read as 1.25e2 = 125 and the rest is
    // ignored.
    JsonDocument number("2.5"), text("\"1.25e2xyz\""), none("\"x\"");
    EXPECT_EQ(__ZLVJsonHelper::doubleFromJsonValue(number.root()), 2.5);
    EXPECT_EQ(__ZLVJsonHelper::doubleFromJsonValue(text.root()), 125.0);
    EXPECT_EQ(__ZLVJsonHelper::doubleFromJsonValue(none.root()), 0.0);
    LogCapture log;
    // Null is an error here and not 0, whereas stringFromJsonValue turns null into an empty
    // string.
    EXPECT_EQ(errorOf("null", __ZLVJsonHelper::doubleFromJsonValue), "INVALID_JSON_TYPE");
    EXPECT_TRUE(log.contains("Cannot parse double from JsonValue, value has unexpected type (15)"));
}

TEST(JsonHelperTest, BoolFromJsonValue) {
    struct Case {
        const char* text;
        bool expected;
    };
    // A number is true when it differs from zero; -0.5 shows that it is not cut to an integer
    // first. A string is true only if the whole of it is "true" or "enabled" in any letter case,
    // so a trailing blank or "enable" gives false without an error.
    const Case cases[] = {{"true", true},        {"false", false},     {"0", false},       {"-0.5", true},
                          {"\"Enabled\"", true}, {"\"TRUE\"", true},   {"\"yes\"", false}, {"\"\"", false},
                          {"\"true \"", false},  {"\"enable\"", false}};
    for (const Case& c : cases) {
        JsonDocument doc(c.text);
        EXPECT_EQ(__ZLVJsonHelper::boolFromJsonValue(doc.root()), c.expected) << c.text;
    }
    LogCapture log;
    EXPECT_EQ(errorOf("{}", __ZLVJsonHelper::boolFromJsonValue), "INVALID_JSON_TYPE");
    EXPECT_TRUE(log.contains("Cannot parse bool from JsonValue, value has unexpected type (3)"));
}

TEST(JsonHelperTest, StringFromJsonValue) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // Numbers are printed with six decimals, even whole ones. -0.0000004 rounds to zero but keeps
    // its sign.
    const Case cases[] = {{"2.5", "2.500000"}, {"3", "3.000000"}, {"-0.0000004", "-0.000000"},
                          {"\"a b\"", "a b"},  {"true", "true"},  {"false", "false"},
                          {"null", ""}};
    for (const Case& c : cases) {
        JsonDocument doc(c.text);
        EXPECT_EQ(__ZLVJsonHelper::stringFromJsonValue(doc.root()), c.expected) << c.text;
    }
    JsonDocument huge("1.7976931348623157e308");
    // The largest double has 309 digits before the point; the point and six decimals add 7, which
    // makes 316 characters. A small fixed buffer would cut the text short.
    EXPECT_EQ(__ZLVJsonHelper::stringFromJsonValue(huge.root()).size(), 309u + 7u);
    LogCapture log;
    EXPECT_EQ(errorOf("[]", __ZLVJsonHelper::stringFromJsonValue), "INVALID_JSON_TYPE");
    EXPECT_TRUE(log.contains("Cannot parse string from JsonValue, value has unexpected type (2)"));
}

TEST(JsonHelperTest, StringMapTrimsValuesAndKeepsTheFirstOfRepeatedNames) {
    // In the raw string \t is still two characters, which the JSON parser turns into a tab;
    // trimming then leaves "x". The later "second" is dropped.
    JsonDocument doc(R"({"b": " x\t", "a": 1, "b": "second", "c": null})");
    const auto map = __ZLVJsonHelper::stringMapFromJsonValue(doc.root());
    EXPECT_EQ(map, (std::map<std::string, std::string>{{"a", "1.000000"}, {"b", "x"}, {"c", ""}}));
    LogCapture log;
    EXPECT_EQ(errorOf("[]", __ZLVJsonHelper::stringMapFromJsonValue), "INVALID_JSON_TYPE");
    EXPECT_TRUE(log.contains("Cannot parse string map from JsonValue, value has unexpected type (2)"));
    // A value that cannot become a string fails the whole map; the entry is not skipped.
    EXPECT_EQ(errorOf(R"({"a": [1]})", __ZLVJsonHelper::stringMapFromJsonValue), "INVALID_JSON_TYPE");
}

TEST(JsonHelperTest, StringListEntries) {
    using Entries = std::map<int32_t, std::string>;
    struct Case {
        const char* text;
        Entries expected;
    };
    // An entry without a usable index goes to the number of entries stored so far. After {"index":
    // 5} one entry exists, so "s" lands at 1. Objects and plain strings differ on a collision: the
    // object with index 0 moves on to 1, but in the sixth case "b" gets the count 1 and overwrites
    // "a". A missing value is stored as an empty string.
    const Case cases[] = {
        {R"(["a", {"index": 0, "value": "b"}])", {{0, "a"}, {1, "b"}}}, // taken index falls back to the count
        {R"({"2": "x", "0": "y"})", {{0, "y"}, {2, "x"}}},
        {R"({"1x": "a", "x": "b", "1": "c"})", {{0, "b"}, {1, "c"}}}, // atoi keys; a repeated index replaces
        {R"([{"index": 5, "uuid": "u", "value": "v"}, "s"])", {{5, "v"}, {1, "s"}}},
        {R"([{"value": "a"}, {"index": 3}, "b"])", {{0, "a"}, {3, ""}, {2, "b"}}},
        {R"([{"index": 1, "value": "a"}, "b"])", {{1, "b"}}}, // a string at a present index replaces it
        {"[]", {}},
    };
    for (const Case& c : cases) {
        JsonDocument doc(c.text);
        EXPECT_EQ(__ZLVJsonHelper::stringListEntriesFromJsonValue(doc.root()), c.expected) << c.text;
    }
    LogCapture log;
    // Member names are case-sensitive: "Index" is skipped with a log message, so the entry has no
    // index and takes the count, 0.
    JsonDocument skipped(R"([{"Index": 1, "value": "a"}])");
    EXPECT_EQ(__ZLVJsonHelper::stringListEntriesFromJsonValue(skipped.root()), (Entries{{0, "a"}}));
    EXPECT_TRUE(log.contains("Skipping string list key Index"));

    const auto read = __ZLVJsonHelper::stringListEntriesFromJsonValue;
    EXPECT_EQ(errorOf("\"a\"", read), "INVALID_JSON_FORMAT");
    EXPECT_TRUE(log.contains("String List is not a JSON array or object"));
    // Numbers are not converted to text in either form of the list, unlike in parseStringList. A
    // wrong root gives the FORMAT code, a wrong element the TYPE code.
    EXPECT_EQ(errorOf(R"({"0": 1})", read), "INVALID_JSON_TYPE");
    EXPECT_TRUE(log.contains("Values to stringLists need to be strings"));
    EXPECT_EQ(errorOf("[1]", read), "INVALID_JSON_TYPE");
    EXPECT_TRUE(
        log.contains("Cannot parse stringList from JsonValue, value in array has unexpected type (0)"));
    EXPECT_EQ(errorOf(R"([{"value": 1}])", read), "INVALID_JSON_TYPE");
}

TEST(JsonHelperTest, StringListHolderIsSetWithItsEntries) {
    JsonDocument doc(R"({"2": "x", "0": "y"})");
    const __ZLVStringList list = __ZLVJsonHelper::stringListFromJsonValue(doc.root());
    EXPECT_TRUE(list.hasValue());
    EXPECT_TRUE(list.isSet());
    EXPECT_EQ(list.value(), (std::map<int32_t, std::string>{{0, "y"}, {2, "x"}}));
    EXPECT_EQ(errorOf("\"a\"", [](const JsonValue& v) { (void)__ZLVJsonHelper::stringListFromJsonValue(v); }),
              "INVALID_JSON_FORMAT");
}

TEST(JsonHelperTest, ParseString) {
    std::string out = "old";
    JsonDocument number("3"), text("\"t\""), null("null");
    __ZLVJsonHelper::parseString(number.root(), out, "n");
    EXPECT_EQ(out, "3.000000");
    __ZLVJsonHelper::parseString(text.root(), out, "n");
    EXPECT_EQ(out, "t");
    LogCapture log;
    __ZLVLogger::setMinimumLevel(__ZLVLogger::kVerbose);
    // At this point out holds "t", so the check below proves that null clears the old value. The
    // minimum level is shared by the whole process and is put back right after the call.
    __ZLVJsonHelper::parseString(null.root(), out, "title");
    __ZLVLogger::setMinimumLevel(__ZLVLogger::kDefaultMinimumLevel);
    EXPECT_EQ(out, "");
    EXPECT_TRUE(log.contains("title is null, setting as empty string"));
    // Booleans are refused here, although stringFromJsonValue turns them into "true" and "false".
    for (const char* bad : {"true", "[]", "{}"}) {
        EXPECT_EQ(errorOf(bad, [&](const JsonValue& v) { __ZLVJsonHelper::parseString(v, out, "title"); }),
                  "err_json_format");
    }
    EXPECT_TRUE(log.contains("Invalid json format, title is not a json string"));
}

TEST(JsonHelperTest, ParseStringList) {
    // The old element shows that the list is replaced, not appended to.
    std::vector<std::string> out{"old"};
    JsonDocument doc(R"(["a", 1, true, null])");
    const auto copy = __ZLVJsonHelper::parseStringList(doc.root(), out, "keywords");
    EXPECT_EQ(out, (std::vector<std::string>{"a", "1.000000", "true", ""}));
    EXPECT_EQ(copy, out);
    LogCapture log;
    EXPECT_EQ(
        errorOf("{}", [&](const JsonValue& v) { __ZLVJsonHelper::parseStringList(v, out, "keywords"); }),
        "INVALID_JSON_FORMAT");
    EXPECT_TRUE(log.contains("keywords is not a JSON array"));
    EXPECT_EQ(
        errorOf("[[]]", [&](const JsonValue& v) { __ZLVJsonHelper::parseStringList(v, out, "keywords"); }),
        "INVALID_JSON_TYPE");
}

TEST(JsonHelperTest, ParseUuid) {
    __ZLVUuid out(1, 1);
    // Upper-case digits are accepted, and toString gives them back in lower case.
    JsonDocument valid("\"919108F7-52D1-4320-9BAC-F847DB4148A8\""), null("null");
    __ZLVJsonHelper::parseUuid(valid.root(), out, "id");
    EXPECT_EQ(out.toString(), "919108f7-52d1-4320-9bac-f847db4148a8");
    // Null is no error: it replaces the UUID read before with an invalid one.
    __ZLVJsonHelper::parseUuid(null.root(), out, "id");
    EXPECT_FALSE(out.isValid());
    LogCapture log;
    const auto parse = [&](const JsonValue& v) { __ZLVJsonHelper::parseUuid(v, out, "id"); };
    EXPECT_EQ(errorOf("\"not-a-uuid\"", parse), "err_json_format");
    EXPECT_TRUE(log.contains("'not-a-uuid' (id) is not a valid UUID string"));
    EXPECT_EQ(errorOf("7", parse), "err_json_format");
    EXPECT_TRUE(log.contains("Invalid json format, id is not a json string, tag type=0"));
}

TEST(JsonHelperTest, ParseNumbers) {
    double d = -1.0;
    int32_t i = -1;
    JsonDocument number("-3.9");
    EXPECT_EQ(__ZLVJsonHelper::parseDouble(number.root(), d, "x"), -3.9);
    EXPECT_EQ(d, -3.9);
    __ZLVJsonHelper::parseInt(number.root(), i, "x");
    EXPECT_EQ(i, -3);
    LogCapture log;
    for (const char* huge : {"-1e300", "2147483648", "1e999"}) {
        // Set again before each input, so the check after the call shows that a failed parse
        // leaves the output untouched.
        i = 4;
        EXPECT_EQ(errorOf(huge, [&](const JsonValue& v) { __ZLVJsonHelper::parseInt(v, i, "lvl"); }),
                  "err_json_format")
            << huge;
        EXPECT_EQ(i, 4) << huge;
    }
    EXPECT_TRUE(log.contains("Invalid json format, lvl is out of range for an integer"));
    d = 5.0;
    // Unlike doubleFromJsonValue, parseDouble does not read numbers out of strings.
    EXPECT_EQ(errorOf("\"3\"", [&](const JsonValue& v) { __ZLVJsonHelper::parseDouble(v, d, "lat"); }),
              "err_json_format");
    EXPECT_EQ(d, 5.0);
    EXPECT_TRUE(log.contains("Invalid json format, lat is not a json number"));
    EXPECT_EQ(errorOf("null", [&](const JsonValue& v) { __ZLVJsonHelper::parseInt(v, i, "lvl"); }),
              "err_json_format");
    EXPECT_TRUE(log.contains("Invalid json format, lvl is not a json number"));
    i = 9;
    EXPECT_THROW(__ZLVJsonHelper::parseInt(numberValue(std::nan("")), i, "lvl"), __ZLVJsonDataError);
    EXPECT_EQ(i, 9);
}

TEST(JsonHelperTest, ParseBoolNeverThrows) {
    LogCapture log;
    struct Case {
        const char* text;
        bool expected;
    };
    const Case cases[] = {{"null", false},       {"true", true},    {"false", false}, {"1", true},
                          {"\"enabled\"", true}, {"\"no\"", false}, {"[]", false},    {"{}", false}};
    for (const Case& c : cases) {
        JsonDocument doc(c.text);
        // Starts as the opposite of the expected result, so a call that returned the right value
        // without writing to out would be caught.
        bool out = !c.expected;
        EXPECT_EQ(__ZLVJsonHelper::parseBool(doc.root(), out, "flag"), c.expected) << c.text;
        EXPECT_EQ(out, c.expected) << c.text;
    }
    // The loop has already parsed "[]" under the same field name; clearing the log ties the
    // message to the call below.
    log.clear();
    JsonDocument array("[]");
    bool out = true;
    __ZLVJsonHelper::parseBool(array.root(), out, "flag");
    EXPECT_TRUE(log.contains("Failed to parse boolean for flag, returning false"));
}

} // namespace

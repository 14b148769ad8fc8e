#include "engine/core/__ZLVValue.h"

#include "engine/core/JsonReader.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

__ZLVValue fromJson(const char* text) {
    JsonDocument doc(text);
    EXPECT_TRUE(doc.ok()) << text;
    return __ZLVValue(doc.root());
}

TEST(ValueTest, EachKindFromJson) {
    struct Case {
        const char* text;
        int32_t type;
        int64_t integer;
        double real;
    };
    const Case cases[] = {
        {"3", __ZLVValue::Integer, 3, 3.0},
        {"1e2", __ZLVValue::Integer, 100, 100.0},
        {"-2.5", __ZLVValue::Real, -2, -2.5},
        {"\"text\"", __ZLVValue::String, -999999, -999999.0},
        {"null", __ZLVValue::Null, -999999, -999999.0},
        {"{\"a\": 1}", __ZLVValue::Map, -999999, -999999.0},
        {"[1, 2]", __ZLVValue::Array, -999999, -999999.0},
        {"true", __ZLVValue::Boolean, 1, 1.0},
        {"false", __ZLVValue::Boolean, 0, 0.0},
        {"\"919108F7-52D1-4320-9BAC-F847DB4148A8\"", __ZLVValue::Uuid, -999999, -999999.0},
    };
    for (const Case& c : cases) {
        const __ZLVValue value = fromJson(c.text);
        EXPECT_EQ(value.getType(), c.type) << c.text;
        EXPECT_EQ(value.getInteger(), c.integer) << c.text;
        EXPECT_EQ(value.getReal(), c.real) << c.text;
    }
    EXPECT_EQ(fromJson("\"919108F7-52D1-4320-9BAC-F847DB4148A8\"").getUuid().toString(),
              "919108f7-52d1-4320-9bac-f847db4148a8");
    EXPECT_EQ(fromJson("\"919108F7-52D1-4320-9BAC-F847DB4148A8\"").getString(), "");
    EXPECT_FALSE(fromJson("\"text\"").getUuid().isValid());
}

TEST(ValueTest, JsonTreeIsCopiedWhole) {
    __ZLVValue value;
    {
        JsonDocument doc(R"({"a": [1, "x", {"b": null}], "c": "ab\u0000cd", "a": true})");
        ASSERT_TRUE(doc.ok());
        value = __ZLVValue(doc.root());
    } // buffer and arena released here
    const auto map = value.getMap();
    ASSERT_EQ(map.size(), 2u);
    EXPECT_EQ(*map.at("a"), __ZLVValue(true));             // the last of a repeated name wins
    EXPECT_EQ(map.at("c")->getType(), __ZLVValue::String); // cut at the NUL, never a blob
    EXPECT_EQ(map.at("c")->getString(), "ab");
    const __ZLVValue nested = fromJson(R"([1, "x", {"b": null}])");
    ASSERT_EQ(nested.getArray().size(), 3u);
    EXPECT_EQ(*nested.getArray()[0], __ZLVValue(int64_t{1}));
    EXPECT_EQ(nested.getArray()[2]->getMap().at("b")->getType(), __ZLVValue::Null);
}

// Copies share their children and text, and what getMap and getArray hand out keeps them: each stays
// readable after every value that held it is gone (the sanitizer build sees a read of freed memory).
TEST(ValueTest, ChildrenAndTextOutliveTheValuesThatHeldThem) {
    const char* text = R"({"neighbors": [{"fid": "919108F7-52D1-4320-9BAC-F847DB4148A8"}, {"fid": 2}],
                          "name": "a name longer than any short string"})";
    std::shared_ptr<__ZLVValue> neighbors;
    std::shared_ptr<__ZLVValue> second;
    __ZLVValue copy;
    {
        __ZLVValue value = fromJson(text);
        copy = value;
        neighbors = value.getMap().at("neighbors");
        second = neighbors->getArray().at(1);
        value = __ZLVValue(int64_t{7}); // the original lets go of its children
    }
    EXPECT_EQ(copy, fromJson(text));
    EXPECT_EQ(copy.getMap().at("name")->getString(), "a name longer than any short string");
    copy = __ZLVValue();
    ASSERT_EQ(neighbors->getArray().size(), 2u);
    EXPECT_EQ(neighbors->getArray()[0]->getMap().at("fid")->getUuid().toString(),
              "919108f7-52d1-4320-9bac-f847db4148a8");
    neighbors.reset();
    EXPECT_EQ(*second, fromJson(R"({"fid": 2})"));

    __ZLVValue moved = fromJson(R"(["x", [1]])");
    const __ZLVValue taken = std::move(moved);
    moved = taken; // a value moved from takes a new one
    EXPECT_EQ(moved, taken);
    EXPECT_EQ(moved.toString(), "[\"x\", [1, ], ]");
}

TEST(ValueTest, Constructors) {
    EXPECT_TRUE(__ZLVValue().isNull());
    EXPECT_EQ(__ZLVValue(3.0).getType(), __ZLVValue::Integer);
    EXPECT_EQ(__ZLVValue(3.0).getInteger(), 3);
    EXPECT_EQ(__ZLVValue(-2.5).getType(), __ZLVValue::Real);
    EXPECT_EQ(__ZLVValue(-2.5).getInteger(), -2);
    EXPECT_EQ(__ZLVValue(int32_t{-7}).getInteger(), -7);
    EXPECT_EQ(__ZLVValue(int32_t{-7}).getReal(), -7.0);
    EXPECT_EQ(__ZLVValue(int64_t{1} << 40).getInteger(), int64_t{1} << 40);
    const __ZLVValue upper(std::string("919108F7-52D1-4320-9BAC-F847DB4148A8"));
    EXPECT_EQ(upper.getType(), __ZLVValue::Uuid);
    EXPECT_EQ(upper.getString(), "");
    EXPECT_EQ(__ZLVValue(std::string("919108F7-52D1-4320-9BAC-F847DB4148A")).getType(), __ZLVValue::String);
    const std::string withNul("919108F7-52D1-4320-9BAC-F847DB4148A\0", 36);
    EXPECT_EQ(__ZLVValue(withNul).getType(), __ZLVValue::Blob);
    EXPECT_EQ(__ZLVValue(withNul).getString(), withNul);
    EXPECT_EQ(__ZLVValue("plain").getType(), __ZLVValue::String);
    const __ZLVValue array(std::vector<__ZLVValue>{__ZLVValue(1.5), __ZLVValue("x")});
    EXPECT_EQ(array.getType(), __ZLVValue::Array);
    EXPECT_EQ(array.getReal(), -999999.0);
    EXPECT_EQ(array.getInteger(), -999999);
    EXPECT_EQ(*array.getArray()[1], __ZLVValue("x"));
}

TEST(ValueTest, NonFiniteAndHugeNumbersClampTheIntegerPayload) {
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(__ZLVValue(inf).getType(), __ZLVValue::Integer);
    EXPECT_EQ(__ZLVValue(inf).getInteger(), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(__ZLVValue(-inf).getInteger(), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(__ZLVValue(1e300).getInteger(), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(__ZLVValue(-9223372036854775808.0).getInteger(), std::numeric_limits<int64_t>::min());
    const __ZLVValue nan(std::nan(""));
    EXPECT_EQ(nan.getType(), __ZLVValue::Real);
    EXPECT_EQ(nan.getInteger(), -999999);
    EXPECT_TRUE(nan.isTruthy());
    EXPECT_NE(nan, nan);
    EXPECT_EQ(fromJson("1e400").getInteger(), std::numeric_limits<int64_t>::max());
}

TEST(ValueTest, BooleanAndTruthiness) {
    EXPECT_TRUE(__ZLVValue(int64_t{1}).getBoolean());
    EXPECT_FALSE(__ZLVValue(int64_t{2}).getBoolean());
    EXPECT_TRUE(__ZLVValue(int64_t{2}).isTruthy());
    struct Case {
        __ZLVValue value;
        bool truthy;
    };
    const Case cases[] = {
        {__ZLVValue(int64_t{0}), false},
        {__ZLVValue(0.5), true},
        {__ZLVValue(0.0), false},
        {__ZLVValue(""), false},
        {__ZLVValue("a"), true},
        {__ZLVValue(std::string(1, '\0')), true},
        {__ZLVValue(), false},
        {fromJson("{}"), false},
        {fromJson("{\"a\": 0}"), true},
        {fromJson("[]"), false},
        {fromJson("[0]"), true},
        {__ZLVValue(true), true},
        {__ZLVValue(false), false},
        {__ZLVValue("00000000-0000-0000-0000-000000000000"), false},
        {__ZLVValue("00000000-0000-0000-0000-000000000001"), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.value.isTruthy(), c.truthy) << c.value.toString();
    }
}

TEST(ValueTest, TextForm) {
    struct Case {
        __ZLVValue value;
        const char* text;
    };
    const Case cases[] = {
        {__ZLVValue(int64_t{-12}), "-12"},
        {__ZLVValue(1.5), "1.500000"},
        {__ZLVValue("a \"b\""), "\"a \"b\"\""},
        {__ZLVValue(std::string("ab\0cd\0", 6)), "[BLOB 6bytes]"},
        {__ZLVValue(std::string("\0\0\0\0\0", 5)), "[BLOB 5bytes]"},
        {__ZLVValue(), "NULL"},
        {fromJson("{\"a\": 1}"), "{a: 1, }"},
        {fromJson("{}"), "{}"},
        {fromJson("[]"), "[]"},
        {fromJson("[1, \"x\", [true]]"), "[1, \"x\", [true, ], ]"},
        {__ZLVValue(false), "false"},
        {__ZLVValue("919108F7-52D1-4320-9BAC-F847DB4148A8"), "919108f7-52d1-4320-9bac-f847db4148a8"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.value.toString(), c.text);
    }
}

TEST(ValueTest, Equality) {
    EXPECT_EQ(fromJson(R"({"a": 1, "b": [1, "x"]})"), fromJson(R"({"b": [1, "x"], "a": 1})"));
    EXPECT_NE(fromJson(R"({"a": 1, "b": 2})"), fromJson(R"({"a": 1, "b": 3})"));
    EXPECT_NE(fromJson(R"({"a": 1, "b": 2})"), fromJson(R"({"a": 1, "c": 2})"));
    EXPECT_NE(fromJson(R"({"a": 1})"), fromJson(R"({"a": 1, "b": 2})"));
    EXPECT_NE(fromJson("[1, 2]"), fromJson("[2, 1]"));
    EXPECT_NE(fromJson("[1]"), fromJson("[1, 1]"));
    EXPECT_NE(__ZLVValue(int64_t{1}), __ZLVValue(1.5 - 0.5 + 0.0001));
    EXPECT_NE(__ZLVValue(int64_t{1}), __ZLVValue(true)); // different kinds
    EXPECT_EQ(__ZLVValue(int64_t{1}), __ZLVValue(1.0));  // 1.0 has no fraction: an integer
    EXPECT_NE(__ZLVValue(0.5), __ZLVValue(0.25));
    EXPECT_EQ(__ZLVValue(), __ZLVValue());
    EXPECT_NE(__ZLVValue("a"), __ZLVValue(std::string("a\0", 2)));
    EXPECT_EQ(__ZLVValue("00000000-0000-0000-0000-00000000000A"),
              __ZLVValue("00000000-0000-0000-0000-00000000000a"));
    // Copies share their children and compare equal.
    const __ZLVValue original = fromJson("[[1]]");
    const __ZLVValue copy = original;
    EXPECT_EQ(copy, original);
    EXPECT_EQ(copy.getArray()[0].get(), original.getArray()[0].get());
}

} // namespace

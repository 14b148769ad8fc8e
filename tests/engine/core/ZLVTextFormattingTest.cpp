/*
 * Pins the exact text that the ZLV formatting helpers produce for single fields, whole records,
 * string maps, table rows and times. toStringField, printField and appendToStringField are
 * expected to share one field form: the name, an equals sign, the value, and a comma with a space
 * when more fields follow. The time tests run in a fixture that fixes the TZ environment variable,
 * because the expected texts are local times. Nearly all checks compare whole strings, so a
 * changed separator, number precision or name trimming fails here.
 */
#include "engine/core/ZLVTextFormatting.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <map>
#include <memory>

// A record written the way engine records build their text form.
// Outside any namespace, as engine records are (the class name is cut from the signature).
struct __ZLVSample {
    int32_t _siteId = -999999;
    double _accuracy = 2.5;
    bool _isIndoor = true;
    __ZLVUuid _id{1, 2};

    virtual ~__ZLVSample() = default;
    virtual std::string toString() const {
        std::ostringstream stream;
        // __PRETTY_FUNCTION__ has to be written inside the record's own method, because it expands
        // to the signature of the enclosing function; beginToString cuts the class name out of it
        // and writes "{__ZLVSample: ".
        ZLV::beginToString(stream, __PRETTY_FUNCTION__);
        ZLV::printField(stream, _siteId, "_siteId", true);
        ZLV::printField(stream, _accuracy, "_accuracy", true);
        ZLV::printField(stream, _isIndoor, "_isIndoor", true);
        // The last field passes false, so no separator comes before the closing brace, which the
        // record writes itself.
        ZLV::printField(stream, _id, "_id", false);
        stream << "}";
        return stream.str();
    }
};

namespace {

struct Cell {
    std::string text;
    std::string toString() const { return text; }
};

struct Record {
    std::string toString() const { return "{Record: x=1}"; }
};

TEST(TextFormattingTest, RecordTextForm) {
    EXPECT_EQ(
        __ZLVSample().toString(),
        "{__ZLVSample: siteId=-999999, accuracy=2.5, isIndoor=1, id=00000000-0000-0001-0000-000000000002}");
    std::ostringstream stream;
    // A literal signature checks the cutting of the class name independently of how a compiler
    // spells __PRETTY_FUNCTION__.
    ZLV::beginToString(stream, "virtual std::string __ZLVGeoPoint::toString() const");
    EXPECT_EQ(stream.str(), "{__ZLVGeoPoint: ");
}

template <class T> std::string field(const T& value, const char* name, bool more) {
    return ZLV::toStringField(value, name, more);
}

TEST(TextFormattingTest, PrintFieldNamesAndSeparators) {
    EXPECT_EQ(field(int32_t{7}, "_siteId", false), "siteId=7");
    // Just one leading underscore is dropped, so "__x" becomes "_x"; a name without one, even an
    // empty name, is printed as it is.
    EXPECT_EQ(field(int32_t{7}, "__x", false), "_x=7");
    EXPECT_EQ(field(int32_t{7}, "getTimestamp()", false), "getTimestamp()=7");
    EXPECT_EQ(field(int32_t{7}, "", false), "=7");
    EXPECT_EQ(field(std::string(), "_a", true), "a=, ");
    EXPECT_EQ(field(std::string("v"), "_a", false), "a=v");
}

TEST(TextFormattingTest, PrintFieldValueTexts) {
    EXPECT_EQ(field(int32_t{-999999}, "n", false), "n=-999999");
    EXPECT_EQ(field(int32_t{0}, "n", false), "n=0");
    EXPECT_EQ(field(int64_t{1234567890123}, "n", false), "n=1234567890123");
    // This is the largest uint64_t; passing it through a signed type would print -1.
    EXPECT_EQ(field(uint64_t{18446744073709551615u}, "n", false), "n=18446744073709551615");
    EXPECT_EQ(field(true, "b", true), "b=1, ");
    EXPECT_EQ(field(false, "b", false), "b=0");
    EXPECT_EQ(field(2.5, "d", false), "d=2.5");
    EXPECT_EQ(field(-999999.0, "d", false), "d=-999999");
    // The sum is 0.30000000000000004 as a double, so "0.3" shows that six significant digits are
    // printed, not the shortest text that reads back to the same value.
    EXPECT_EQ(field(0.1 + 0.2, "d", false), "d=0.3");
    EXPECT_EQ(field(1e21, "d", false), "d=1e+21");
    // The helper takes a reference, so T is deduced as char[5] and the array reaches toStringField
    // without decaying to a pointer.
    EXPECT_EQ(field("text", "s", false), "s=text");
    // The first 64-bit half fills the groups 01234567-89ab-cdef and the second is padded with
    // zeros to 0000-000000000001, in lower case.
    EXPECT_EQ(field(__ZLVUuid(0x0123456789ABCDEF, 1), "_id", false),
              "id=01234567-89ab-cdef-0000-000000000001");
    EXPECT_EQ(field(Record(), "_r", false), "r={Record: x=1}");
    EXPECT_EQ(field(std::make_shared<Record>(), "_r", false), "r={Record: x=1}");
    // An empty pointer prints as null and is not dereferenced.
    EXPECT_EQ(field(std::shared_ptr<Record>(), "_r", false), "r=null");
    EXPECT_EQ(field(std::unordered_map<std::string, std::string>{{"k", "v"}}, "_m", false), "m={k: v}");
    enum Kind { First = 3 };
    EXPECT_EQ(field(First, "_kind", false), "kind=3");
}

TEST(TextFormattingTest, AppendAndStream) {
    std::string text = "{R: ";
    ZLV::appendToStringField(text, int32_t{1}, "_a", true);
    ZLV::appendToStringField(text, true, "_b", false);
    EXPECT_EQ(text + "}", "{R: a=1, b=1}");
    std::ostringstream stream;
    ZLV::printField(stream, 3.25, "_x", true);
    ZLV::printField(stream, std::string("y"), "_y", false);
    EXPECT_EQ(stream.str(), "x=3.25, y=y");
}

TEST(TextFormattingTest, StringMapText) {
    EXPECT_EQ(ZLV::toString(std::unordered_map<std::string, std::string>{}), "{}");
    // Keys and values are copied as they are: the quote is not escaped and the outer spaces are
    // not trimmed.
    EXPECT_EQ(ZLV::toString(std::unordered_map<std::string, std::string>{{" k\"", "v "}}), "{ k\": v }");
    const std::unordered_map<std::string, std::string> two{{"a", "1"}, {"b", "2"}};
    const std::string text = ZLV::toString(two);
    // An unordered_map has no fixed iteration order, so both sequences are accepted.
    EXPECT_TRUE(text == "{a: 1, b: 2}" || text == "{b: 2, a: 1}") << text;
    EXPECT_EQ(ZLV::toString(std::string("same")), "same");
}

TEST(TextFormattingTest, RowTextIsInColumnOrderWithTrailingSeparator) {
    const std::map<std::string, Cell> row{{"value", {"'x'"}}, {"key", {"1"}}};
    // std::map sorts by key, so "key" comes first although "value" was listed first, and the last
    // column keeps its separator too.
    EXPECT_EQ(ZLV::rowToString(row), "key: 1, value: 'x', ");
    EXPECT_EQ(ZLV::rowToString(std::map<std::string, Cell>{}), "");
}

// Sets the process-wide TZ variable to UTC for each test and puts the earlier state back
// afterwards, so that other tests in the process keep their own time zone.
class TimeTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        // The value is copied into a string because the pointer from getenv may become invalid at
        // the setenv call below; nullopt records that TZ was not set, which differs from set but
        // empty.
        savedTz_ = tz ? std::optional<std::string>(tz) : std::nullopt;
        setenv("TZ", "UTC", 1);
        // tzset makes the C library read the changed TZ again.
        tzset();
    }
    void TearDown() override {
        if (savedTz_)
            setenv("TZ", savedTz_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    std::optional<std::string> savedTz_;
};

TEST_F(TimeTextTest, LocalTimeOfTheWholeSecond) {
    // Day and month names depend on the LC_TIME locale, so the texts below hold only under "C".
    ASSERT_STREQ(std::setlocale(LC_TIME, nullptr), "C");
    // The ticks are microseconds: 1746107110 whole seconds plus 999999, and the fraction is
    // dropped, not rounded up to 13:45:11.
    const __ZLVTime::TimePoint t(__ZLVTime::Duration(1'746'107'110'999'999));
    EXPECT_EQ(ZLV::timePointToString(t), "Thu May  1 13:45:10 2025");
    EXPECT_EQ(ZLV::timeToString(1746107110.5), "Thu May  1 13:45:10 2025");
    // One tick before the epoch must round down to second -1; rounding toward zero would give
    // 00:00:00 in 1970.
    EXPECT_EQ(ZLV::timePointToString(__ZLVTime::TimePoint(__ZLVTime::Duration(-1))),
              "Wed Dec 31 23:59:59 1969");
    // The text is 24 characters long, so it lacks the newline that ctime would append.
    EXPECT_EQ(ZLV::timePointToString(__ZLVTime::TimePoint{}).size(), 24u);
    std::ostringstream stream;
    ZLV::printField(stream, t, "_timestamp", false);
    EXPECT_EQ(stream.str(), "timestamp=Thu May  1 13:45:10 2025");
}

} // namespace

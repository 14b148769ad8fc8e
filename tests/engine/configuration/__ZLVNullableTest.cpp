#include "engine/configuration/__ZLVBoolean.h"
#include "engine/configuration/__ZLVFloat.h"
#include "engine/configuration/__ZLVInteger.h"
#include "engine/configuration/__ZLVString.h"
#include "engine/configuration/__ZLVStringList.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

namespace {

using Op = __ZLVSerializationOperation;

// The version words below come from the checksum of the Part's texts, computed outside the engine:
// crc32Variant("long>") = 0xB24D59D1, ("__ZLVNullable<bool>") = 0x21C5D138, ("ZLV") = 0xB6370C85.
std::string bytes(std::initializer_list<unsigned> values) {
    std::string out;
    for (unsigned v : values) {
        out.push_back(static_cast<char>(v));
    }
    return out;
}

template <typename Holder> std::string write(Holder holder) {
    std::stringstream stream;
    EXPECT_TRUE(holder.serialization(Op::Serialize, stream));
    return stream.str();
}

template <typename Holder> Holder readBack(const std::string& data, bool expectSuccess = true) {
    std::stringstream stream(data);
    Holder holder;
    EXPECT_EQ(holder.serialization(Op::Deserialize, stream), expectSuccess);
    return holder;
}

TEST(NullableTest, DefaultsAreTheUnsetSentinels) {
    EXPECT_EQ(__ZLVInteger().value(), -999999);
    EXPECT_EQ(__ZLVFloat().value(), -999999.0);
    EXPECT_FALSE(__ZLVBoolean().value());
    EXPECT_EQ(__ZLVString().value(), "");
    EXPECT_TRUE(__ZLVStringList().value().empty());
    EXPECT_FALSE(__ZLVInteger().hasValue());
    EXPECT_FALSE(__ZLVInteger().isSet());
}

TEST(NullableTest, ValueFallsBackToTheDefaultUntilAssigned) {
    __ZLVInteger holder(7, false);
    EXPECT_EQ(holder.value(), 7);
    holder = 9;
    EXPECT_EQ(holder.value(), 9);
    EXPECT_EQ(holder.defaultValue(), 7);
    EXPECT_TRUE(holder.hasValue());
    EXPECT_TRUE(holder.isSet());
}

TEST(NullableTest, EqualityComparesAllFourFields) {
    __ZLVInteger registered(5, true);
    __ZLVInteger assigned(5, true);
    assigned = 5;
    EXPECT_FALSE(registered == assigned); // only the set flag differs
    EXPECT_TRUE(__ZLVInteger(5, true) == registered);
    EXPECT_FALSE(__ZLVInteger(5, false) == registered);
    EXPECT_FALSE(__ZLVFloat(std::nan(""), true) == __ZLVFloat(std::nan(""), true));
    EXPECT_TRUE(__ZLVStringList({{1, "a"}}, true) == __ZLVStringList({{1, "a"}}, true));
    EXPECT_FALSE(__ZLVStringList({{1, "a"}}, true) == __ZLVStringList({{2, "a"}}, true));
}

TEST(NullableTest, AssigningAWholeHolderKeepsItsHasValueFlagAndMarksSet) {
    __ZLVStringList item;
    item.assign(__ZLVStringList({{0, "x"}}, false));
    EXPECT_FALSE(item.hasValue());
    EXPECT_TRUE(item.isSet());
    EXPECT_EQ(item.value(), (std::map<int32_t, std::string>{{0, "x"}}));
}

TEST(NullableTest, StoredBytesOfAnIntegerAndABoolean) {
    __ZLVInteger integer(-2, true);
    integer = 0x0102030405060708;
    EXPECT_EQ(write(integer), bytes({0xD5, 0x59, 0x4D, 0xB2,                         // "long>" + 4
                                     0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01, // value
                                     0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, // default -2
                                     0x01, 0x01}));
    EXPECT_EQ(write(__ZLVBoolean(true, false)), bytes({0x3C, 0xD1, 0xC5, 0x21, 0x01, 0x01, 0x00, 0x00}));
}

TEST(NullableTest, StringListEntriesAreStoredInAscendingKeyOrder) {
    const std::string data = write(__ZLVStringList({{3, "c"}, {1, "a"}, {2, "b"}}, true));
    // Version word, then the map: its version word ("ZLV" + 2000), the count, and entries 1, 2, 3.
    const std::string mapWord = bytes({0x55, 0x14, 0x37, 0xB6});
    const size_t map = data.find(mapWord);
    ASSERT_NE(map, std::string::npos);
    EXPECT_EQ(data.substr(map + 4, 8), bytes({3, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(data.substr(map + 12, 4), bytes({1, 0, 0, 0}));
    EXPECT_LT(data.find('a'), data.find('b'));
    EXPECT_LT(data.find('b'), data.find('c'));
}

TEST(NullableTest, EveryHolderRoundTrips) {
    __ZLVInteger integer(4, true);
    integer = -123456789012LL;
    EXPECT_EQ(readBack<__ZLVInteger>(write(integer)), integer);
    __ZLVFloat real(0.25, false);
    EXPECT_EQ(readBack<__ZLVFloat>(write(real)), real);
    __ZLVBoolean flag(false, true);
    flag = true;
    EXPECT_EQ(readBack<__ZLVBoolean>(write(flag)), flag);
    __ZLVString text("default", true);
    text = std::string("v\0lue", 5);
    EXPECT_EQ(readBack<__ZLVString>(write(text)), text);
    __ZLVStringList list({{-1, "minus"}, {7, ""}}, false);
    list = std::map<int32_t, std::string>{{0, "zero"}};
    EXPECT_EQ(readBack<__ZLVStringList>(write(list)), list);
}

TEST(NullableTest, ReadingRefusesOtherLayoutsAndEmptyStreams) {
    LogCapture log;
    readBack<__ZLVFloat>(write(__ZLVInteger(1, true)), false);
    EXPECT_TRUE(log.contains("Serialization version mismatch"));
    log.clear();

    // Text and string-list holders share their version word; the read fails at the value.
    readBack<__ZLVStringList>(write(__ZLVString("x", true)), false);
    EXPECT_TRUE(log.contains("Failed to de-serialize _value"));
    log.clear();

    readBack<__ZLVInteger>("", false);
    EXPECT_TRUE(log.lines().empty());

    const std::string data = write(__ZLVString("abc", true));
    for (size_t length = 1; length < data.size(); ++length) {
        readBack<__ZLVString>(data.substr(0, length), false);
    }
}

} // namespace

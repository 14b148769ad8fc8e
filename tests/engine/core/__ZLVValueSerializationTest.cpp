// Stored forms of identifiers and values.
#include "engine/core/JsonReader.h"
#include "engine/core/ZLVSerialization.h"
#include "engine/core/__ZLVUuid.h"
#include "engine/core/__ZLVValue.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <sstream>

namespace {

template <class T> std::string written(T& record) {
    std::stringstream stream;
    EXPECT_TRUE(record.serialization(__ZLVSerializationOperation::Serialize, stream));
    return stream.str();
}

template <class T> bool readBack(const std::string& bytes, T& record) {
    std::stringstream stream(bytes);
    return record.serialization(__ZLVSerializationOperation::Deserialize, stream);
}

uint32_t wordAt(const std::string& bytes, size_t offset) {
    uint32_t word = 0;
    std::memcpy(&word, bytes.data() + offset, 4);
    return word;
}

TEST(UuidSerializationTest, StoredBytes) {
    __ZLVUuid uuid("01234567-89ab-cdef-0011-223344556677");
    const std::string bytes = written(uuid);
    // Version word 3667353908 (crc32Variant("__ZLVUuid") + 1), then each half little-endian.
    EXPECT_EQ(bytes, std::string("\x34\x61\x97\xDA"
                                 "\xEF\xCD\xAB\x89\x67\x45\x23\x01"
                                 "\x77\x66\x55\x44\x33\x22\x11\x00",
                                 20));
    __ZLVUuid back;
    EXPECT_TRUE(readBack(bytes, back));
    EXPECT_EQ(back, uuid);
}

TEST(UuidSerializationTest, TruncatedAndForeignRecordsFail) {
    __ZLVUuid uuid = __ZLVUuid::random();
    const std::string bytes = written(uuid);
    LogCapture log;
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        __ZLVUuid back;
        EXPECT_FALSE(readBack(bytes.substr(0, cut), back)) << cut;
    }
    EXPECT_TRUE(log.contains("Failed to de-serialize _a"));
    EXPECT_TRUE(log.contains("Failed to de-serialize _b"));
    std::string foreign = bytes;
    foreign[0] ^= 1;
    __ZLVUuid back;
    EXPECT_FALSE(readBack(foreign, back));
    EXPECT_TRUE(log.contains("Serialization version mismatch"));
}

__ZLVValue fromJson(const char* text) {
    JsonDocument doc(text);
    EXPECT_TRUE(doc.ok()) << text;
    return __ZLVValue(doc.root());
}

TEST(ValueSerializationTest, EveryKindRoundTrips) {
    const __ZLVValue values[] = {
        __ZLVValue(int64_t{-42}),
        __ZLVValue(std::numeric_limits<int64_t>::min()),
        __ZLVValue(2.75),
        __ZLVValue(std::numeric_limits<double>::infinity()),
        __ZLVValue("text with \"quotes\" and \xC3\xA9"),
        __ZLVValue(std::string("\0blob\0", 6)),
        __ZLVValue(),
        fromJson(R"({"a": 1, "b": {"c": [true, null, "x"]}, "": -0.5})"),
        fromJson("{}"),
        fromJson(R"([1, [2, [3, [4]]], {"k": "v"}, false])"),
        fromJson("[]"),
        __ZLVValue(true),
        __ZLVValue(false),
        __ZLVValue("919108f7-52d1-4320-9bac-f847db4148a8"),
    };
    for (const __ZLVValue& value : values) {
        __ZLVValue copy = value;
        const std::string bytes = written(copy);
        EXPECT_EQ(wordAt(bytes, 0), ZLV::versionWord("__ZLVValue", 2));
        __ZLVValue back;
        ASSERT_TRUE(readBack(bytes, back)) << value.toString();
        EXPECT_EQ(back, value) << value.toString();
        EXPECT_EQ(back.getType(), value.getType());
        EXPECT_EQ(back.getInteger(), value.getInteger());
        EXPECT_EQ(back.getString(), value.getString());
    }
}

TEST(ValueSerializationTest, SharedValuesAndContainersOfValues) {
    std::vector<std::shared_ptr<__ZLVValue>> list{std::make_shared<__ZLVValue>(fromJson("[1, 2]")),
                                                  std::make_shared<__ZLVValue>(__ZLVValue("x"))};
    std::stringstream stream;
    ASSERT_TRUE(ZLV::serialize(stream, list));
    std::vector<std::shared_ptr<__ZLVValue>> back;
    ASSERT_TRUE(ZLV::deserialize(stream, back));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(*back[0], *list[0]);
    EXPECT_EQ(*back[1], *list[1]);
}

TEST(ValueSerializationTest, FieldLayout) {
    __ZLVValue value(int64_t{7});
    const std::string bytes = written(value);
    size_t offset = 4;
    int32_t type = 0;
    std::memcpy(&type, bytes.data() + offset, 4);
    EXPECT_EQ(type, __ZLVValue::Integer);
    offset += 4;
    EXPECT_EQ(wordAt(bytes, offset), ZLV::kTextVersionWord); // _data: empty text
    offset += 4 + 8;
    int64_t integer = 0;
    std::memcpy(&integer, bytes.data() + offset, 8);
    EXPECT_EQ(integer, 7);
    offset += 8;
    double real = 0;
    std::memcpy(&real, bytes.data() + offset, 8);
    EXPECT_EQ(real, 7.0);
    offset += 8;
    EXPECT_EQ(wordAt(bytes, offset), ZLV::kMapVersionWord);
    offset += 4 + 8;
    EXPECT_EQ(wordAt(bytes, offset), ZLV::kVectorVersionWord);
    offset += 4 + 8;
    EXPECT_EQ(wordAt(bytes, offset), ZLV::versionWord("__ZLVUuid", 1));
    EXPECT_EQ(bytes.size(), offset + 20);
}

TEST(ValueSerializationTest, DamagedRowsFail) {
    __ZLVValue value = fromJson(R"({"a": [1, "x"]})");
    const std::string bytes = written(value);
    LogCapture log;
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        __ZLVValue back;
        EXPECT_FALSE(readBack(bytes.substr(0, cut), back)) << cut;
    }
    // Another class's version word.
    __ZLVUuid uuid;
    __ZLVValue back;
    EXPECT_FALSE(readBack(written(uuid), back));
    EXPECT_TRUE(log.contains("Serialization version mismatch"));
}

// A value whose array holds one child stored with `code`, followed by the rest of an array value.
std::string arrayWithChildCode(int32_t code) {
    __ZLVValue child(int64_t{1});
    __ZLVValue parent(std::vector<__ZLVValue>{child});
    std::string bytes = written(parent);
    // The child's shared-pointer form: word("ZLV", 7000) then its type code.
    const uint32_t word = ZLV::kSharedPointerVersionWord;
    const size_t at = bytes.find(std::string(reinterpret_cast<const char*>(&word), 4));
    EXPECT_NE(at, std::string::npos);
    std::string tail = bytes.substr(at + 8);
    std::string head = bytes.substr(0, at + 4);
    head.append(reinterpret_cast<const char*>(&code), 4);
    return code == 0 ? head + bytes.substr(bytes.size() - 20) : head + tail;
}

TEST(ValueSerializationTest, EmptyOrForeignChildrenAreRefused) {
    __ZLVValue reference;
    ASSERT_TRUE(readBack(arrayWithChildCode(41), reference));
    EXPECT_EQ(reference, __ZLVValue(std::vector<__ZLVValue>{__ZLVValue(int64_t{1})}));

    LogCapture log;
    __ZLVValue empty;
    EXPECT_FALSE(readBack(arrayWithChildCode(0), empty));
    EXPECT_TRUE(log.contains("Failed to de-serialize _array"));
    __ZLVValue foreign;
    EXPECT_FALSE(readBack(arrayWithChildCode(58), foreign)); // a geometry code, not a value
}

} // namespace

namespace {

TEST(ValueSerializationTest, DeepestJsonNestingRoundTrips) {
    for (int depth = 1; depth <= kJsonMaxDepth; ++depth) {
        std::string text;
        for (int i = 0; i < depth; ++i)
            text += (i % 2 ? "{\"k\": " : "[1, ");
        text += "\"leaf\"";
        for (int i = depth - 1; i >= 0; --i)
            text += (i % 2 ? "}" : "]");
        JsonDocument doc(text);
        ASSERT_TRUE(doc.ok()) << text;
        __ZLVValue value(doc.root());
        const std::string bytes = written(value);
        __ZLVValue back;
        ASSERT_TRUE(readBack(bytes, back)) << "depth " << depth;
        EXPECT_EQ(back, value) << "depth " << depth;
    }
}

} // namespace

// Stored forms of identifiers and values.
#include "engine/core/JsonReader.h"
#include "engine/core/ZLVSerialization.h"
#include "engine/core/__ZLVUuid.h"
#include "engine/core/__ZLVValue.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <sstream>
#include <unordered_map>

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

// A read into a value that already has children adds to them, as a read always did; its copies, which
// share those children, keep what they held.
TEST(ValueSerializationTest, ReadIntoAValueWithChildrenLeavesItsCopiesAsTheyWere) {
    struct Case {
        const char* held;
        const char* stored;
        const char* read;
    };
    const Case cases[] = {
        {"[1]", "[2]", "[1, 2]"},
        {R"(["a long text held by one element"])", "[]", R"(["a long text held by one element"])"},
        {R"({"a": [1]})", R"({"b": 2})", R"({"a": [1], "b": 2})"},
        {R"({"a": 1})", R"({"a": 2})", R"({"a": 2})"},
    };
    for (const Case& c : cases) {
        __ZLVValue value = fromJson(c.held);
        const __ZLVValue copy = value;
        __ZLVValue stored = fromJson(c.stored);
        ASSERT_TRUE(readBack(written(stored), value)) << c.held;
        EXPECT_EQ(value, fromJson(c.read)) << c.held;
        EXPECT_EQ(copy, fromJson(c.held)) << c.held;
    }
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
    // What such a read leaves holds no empty child: it prints and compares as an empty array.
    for (const __ZLVValue* left : {&empty, &foreign}) {
        EXPECT_EQ(left->toString(), "[]");
        EXPECT_EQ(*left, __ZLVValue(std::vector<__ZLVValue>{}));
    }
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

namespace {

// The values of tests/fixtures/stored-values/values.txt, each made as it was made for that file.
const std::map<std::string, std::function<__ZLVValue()>>& storedValueMakers() {
    static const std::map<std::string, std::function<__ZLVValue()>> makers = {
        {"edges",
         [] {
             return fromJson(R"([{"fid": "b85320fe-41cf-58c7-bbcb-1c5fc5e3394b"},
                                 {"fid": "32ac541a-e171-5428-bbae-06cfba692f45"}])");
         }},
        {"many",
         [] {
             return fromJson(
                 R"({"m0": 0, "m1": 1, "m2": 2, "m3": 3, "m4": 4, "m5": 5, "m6": 6, "m7": 7, "m8": 8,
                 "m9": 9, "m10": 10, "m11": 11, "m12": 12, "m13": 13, "m14": 14, "m15": 15, "m16": 16, "m17": 17,
                 "m18": 18, "m19": 19, "m3": "again", "m18": null})");
         }},
        {"nested",
         [] {
             return fromJson(
                 R"({"b": 1, "a": [1, 2, {"z": null, "y": true, "z": "last"}], "b": 2.5, "": {}, "e": []})");
         }},
        {"int64min", [] { return __ZLVValue(std::numeric_limits<int64_t>::min()); }},
        {"beyond53", [] { return __ZLVValue(int64_t{9007199254740993}); }},
        {"real", [] { return __ZLVValue(2.75); }},
        {"huge", [] { return __ZLVValue(1e300); }},
        {"infinity", [] { return __ZLVValue(std::numeric_limits<double>::infinity()); }},
        {"negzero", [] { return __ZLVValue(-0.0); }},
        {"nan", [] { return __ZLVValue(std::nan("")); }},
        {"text", [] { return __ZLVValue("door-node"); }},
        {"blob", [] { return __ZLVValue(std::string("\0x", 2)); }},
        {"uuid", [] { return __ZLVValue("919108f7-52d1-4320-9bac-f847db4148a8"); }},
        {"true", [] { return __ZLVValue(true); }},
        {"null", [] { return __ZLVValue(); }},
    };
    return makers;
}

// The lines of tests/fixtures/stored-values/values.txt by name: stored bytes decoded from hex, log texts
// as they are.
std::map<std::string, std::string> storedValueRows() {
    std::map<std::string, std::string> rows;
    std::ifstream in(std::string(ZELVOR_FIXTURES_DIR) + "/stored-values/values.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        const size_t space = line.find(' ');
        const std::string name = line.substr(0, space);
        std::string content = line.substr(space + 1);
        if (!name.ends_with(".text")) {
            std::string bytes;
            for (size_t i = 0; i + 1 < content.size(); i += 2) {
                bytes.push_back(static_cast<char>(std::stoi(content.substr(i, 2), nullptr, 16)));
            }
            content = bytes;
        }
        rows[name] = content;
    }
    return rows;
}

// Rows stored by the earlier form of values, which held every field side by side. Each value made anew
// is stored as exactly those bytes (map entries in the same order); each row reads into a value equal
// to it, with the same answers, the same log text and the same bytes stored again as that form gave
// (a map read back iterates as a hash map filled in stored order, which may differ from the order in
// which it was stored).
TEST(ValueSerializationTest, RowsStoredEarlierReadAndWriteBackAsBefore) {
    const auto rows = storedValueRows();
    ASSERT_EQ(rows.size(), 3 * storedValueMakers().size());
    for (const auto& [name, make] : storedValueMakers()) {
        ASSERT_TRUE(rows.contains(name) && rows.contains(name + ".again") && rows.contains(name + ".text"))
            << name;
        const std::string& stored = rows.at(name);
        __ZLVValue made = make();
        EXPECT_EQ(written(made), stored) << name;
        __ZLVValue back;
        ASSERT_TRUE(readBack(stored, back)) << name;
        for (const __ZLVValue& read : {back, __ZLVValue(back)}) { // copies answer alike
            EXPECT_EQ(read == made, name != "nan") << name;       // a NaN equals nothing, itself included
            EXPECT_EQ(read.getType(), made.getType()) << name;
            EXPECT_EQ(read.getInteger(), made.getInteger()) << name;
            EXPECT_EQ(std::bit_cast<uint64_t>(read.getReal()), std::bit_cast<uint64_t>(made.getReal()))
                << name;
            EXPECT_EQ(read.getString(), made.getString()) << name;
            EXPECT_EQ(read.getUuid(), made.getUuid()) << name;
            EXPECT_EQ(read.isTruthy(), made.isTruthy()) << name;
            EXPECT_EQ(read.getMap().size(), made.getMap().size()) << name;
            EXPECT_EQ(read.getArray().size(), made.getArray().size()) << name;
            EXPECT_EQ(read.toString(), rows.at(name + ".text")) << name;
            __ZLVValue again = read;
            EXPECT_EQ(written(again), rows.at(name + ".again")) << name;
        }
    }
}

// The map a value hands out is the one a hash map of the members, filled in document order, holds:
// the same members, the later of two values under one name, and the same iteration order (also past
// the size at which members are found through an index).
TEST(ValueSerializationTest, MapsAreThoseOfAHashMapFilledInDocumentOrder) {
    for (int count : {1, 2, 15, 16, 17, 40}) {
        std::string text = "{";
        std::vector<std::pair<std::string, int>> members;
        for (int i = 0; i < count; ++i) {
            // Names drawn from fewer than `count`: some come again later with another value.
            members.emplace_back("n" + std::to_string(i * 7 % ((count * 2 + 2) / 3)), i);
        }
        for (const auto& [member, number] : members) {
            text += (text.size() > 1 ? ", \"" : "\"") + member + "\": " + std::to_string(number);
        }
        text += "}";
        __ZLVValue value = fromJson(text.c_str());
        std::unordered_map<std::string, std::shared_ptr<__ZLVValue>> expected;
        for (const auto& [member, number] : members) {
            expected[member] = std::make_shared<__ZLVValue>(int64_t{number});
        }
        const auto map = value.getMap();
        ASSERT_EQ(map.size(), expected.size()) << text;
        auto it = map.begin();
        for (const auto& [member, child] : expected) {
            EXPECT_EQ(it->first, member) << text;
            EXPECT_EQ(*it->second, *child) << text;
            ++it;
        }
        __ZLVValue back;
        ASSERT_TRUE(readBack(written(value), back));
        EXPECT_EQ(back, value) << text;
    }
}

// A row whose fields are not those its kind makes (only a damaged or foreign row holds one) keeps every
// field: read, it answers what it holds; written again, it is the same row.
TEST(ValueSerializationTest, RowsWithFieldsTheirKindDoesNotUseAreKeptWhole) {
    const auto rows = storedValueRows();
    // Offsets in a row without children (see FieldLayout): kind, integer, real, then the uuid's halves.
    constexpr size_t kKind = 4, kInteger = 20, kReal = 28, kUuid = 64;
    auto patched = [](std::string bytes, size_t at, const void* field, size_t size) {
        std::memcpy(bytes.data() + at, field, size);
        return bytes;
    };
    const int64_t five = 5;
    const double half = 0.5;
    const uint64_t uuidHalf = 0x0123456789abcdefULL;
    const int32_t unknownKind = 42;
    struct Case {
        const char* name;
        std::string row;
        int32_t type;
        int64_t integer;
        double real;
        std::string text;
        bool uuidSet;
    };
    const std::string& text = rows.at("text");
    const std::string& uuid = rows.at("uuid");
    const std::string& integer = rows.at("beyond53");
    const Case cases[] = {
        {"text with an integer", patched(text, kInteger + 9, &five, 8), __ZLVValue::String, 5,
         ZLV::kUnsetReal, "door-node", false},
        {"uuid with a real", patched(uuid, kReal, &half, 8), __ZLVValue::Uuid, ZLV::kUnset, 0.5, "", true},
        {"integer with a uuid", patched(integer, kUuid, &uuidHalf, 8), __ZLVValue::Integer, 9007199254740993,
         9007199254740992.0, "", true},
        {"a kind unknown here", patched(rows.at("null"), kKind, &unknownKind, 4), 42, ZLV::kUnset,
         ZLV::kUnsetReal, "", false},
    };
    for (const Case& c : cases) {
        __ZLVValue back;
        ASSERT_TRUE(readBack(c.row, back)) << c.name;
        EXPECT_EQ(back.getType(), c.type) << c.name;
        EXPECT_EQ(back.getInteger(), c.integer) << c.name;
        EXPECT_EQ(back.getReal(), c.real) << c.name;
        EXPECT_EQ(back.getString(), c.text) << c.name;
        EXPECT_EQ(back.getUuid().isValid(), c.uuidSet) << c.name;
        EXPECT_EQ(written(back), c.row) << c.name;
        __ZLVValue copy = back;
        EXPECT_EQ(written(copy), c.row) << c.name;
    }
}

} // namespace

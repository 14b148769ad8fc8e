#include "engine/core/ZLVSerialization.h"

#include "support/LogCapture.h"
#include "support/SerializationTestRecords.h"

#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <streambuf>

namespace {

using namespace test_records;

std::string bytes(std::initializer_list<int> list) {
    std::string out;
    for (int b : list) {
        out.push_back(static_cast<char>(b));
    }
    return out;
}

template <class T> std::string recordBytes(T record) {
    std::stringstream stream;
    EXPECT_TRUE(record.serialization(__ZLVSerializationOperation::Serialize, stream));
    return stream.str();
}

template <class T> bool readRecord(const std::string& data, T& record) {
    std::stringstream stream(data);
    return record.serialization(__ZLVSerializationOperation::Deserialize, stream);
}

Sample makeSample() {
    Sample sample;
    sample._count = -7;
    sample._total = 1LL << 40;
    sample._ratio = 0.25;
    sample._flag = true;
    sample._name = "Caf\xC3\xA9";
    sample._time = __ZLVTime::TimePoint(__ZLVTime::Duration(1'700'000'000'123'456));
    sample._values = {1, -2, 3};
    sample._tags = {{"a", "1"}, {"b", ""}};
    return sample;
}

class SerializationTest : public ::testing::Test {
protected:
    void SetUp() override { registerTestRecords(); }
};

// ---- Version words and the class-name rule ----

TEST_F(SerializationTest, VersionWordsOfTheFormat) {
    EXPECT_EQ(ZLV::serializationHash("ZLV"), 3057060997u);
    EXPECT_EQ(ZLV::kTextVersionWord, 3057063997u);
    EXPECT_EQ(ZLV::kVectorVersionWord, 3057061997u);
    EXPECT_EQ(ZLV::kMapVersionWord, 3057062997u);
    EXPECT_EQ(ZLV::kTimePointVersionWord, 3057064997u);
    EXPECT_EQ(ZLV::kSetVersionWord, 3057066997u);
    EXPECT_EQ(ZLV::kSharedPointerVersionWord, 3057067997u);
    EXPECT_EQ(ZLV::kPlainPointerVersionWord, 3057068997u);
    EXPECT_EQ(ZLV::versionWord("__ZLVUuid", 1), 3667353908u);
    // The sum wraps modulo 2^32.
    EXPECT_EQ(ZLV::versionWord("abc", 0x10000000u), 0xF5D3E796u + 0x10000000u);
}

TEST_F(SerializationTest, ClassNameRule) {
    const std::pair<std::string, std::string> cases[] = {
        {"bool __ZLVUuid::serialization(__ZLVSerializationOperation, std::iostream &)", "__ZLVUuid"},
        {"virtual bool __ZLVGeoPoint::serialization(__ZLVSerializationOperation, std::iostream &)",
         "__ZLVGeoPoint"},
        {"bool ZLV::serialize(std::iostream &, const std::string &)", "ZLV"},
        {"bool ZLV::deserialize(std::iostream &, std::vector<T> &) [T = __ZLVPoi]", "ZLV"},
        {"bool __ZLVNullable<bool>::serialization(__ZLVSerializationOperation, std::iostream &)",
         "__ZLVNullable<bool>"},
        {"bool __ZLVNullable<double>::serialization(__ZLVSerializationOperation, std::iostream &)",
         "__ZLVNullable<double>"},
        {"bool __ZLVNullable<long long>::serialization(__ZLVSerializationOperation, std::iostream &)",
         "long>"},
        {"bool __ZLVNullable<std::string>::serialization(__ZLVSerializationOperation, std::iostream &)",
         "__ZLVNullable<std"},
        {"bool __ZLVNullable<std::map<int, std::string>>::serialization(__ZLVSerializationOperation, "
         "std::iostream &)",
         "__ZLVNullable<std"},
        // As g++ prints a method: no blank before "&".
        {"bool __ZLVUuid::serialization(__ZLVSerializationOperation, std::iostream&)", "__ZLVUuid"},
        {"", "::"},
        {"serialization", "::"},
        {"int main()", "::"},
        {"virtual", "::"},
    };
    for (const auto& [signature, name] : cases) {
        EXPECT_EQ(ZLV::getSerializationClassName(signature), name) << signature;
    }
}

// ---- Byte-exact forms ----

TEST_F(SerializationTest, StoredBytes) {
    const std::string text = bytes({0x3D, 0x18, 0x37, 0xB6});
    const std::string vector = bytes({0x6D, 0x10, 0x37, 0xB6});
    const std::string map = bytes({0x55, 0x14, 0x37, 0xB6});
    const std::string time = bytes({0x25, 0x1C, 0x37, 0xB6});
    const std::string set = bytes({0xF5, 0x23, 0x37, 0xB6});
    const std::string shared = bytes({0xDD, 0x27, 0x37, 0xB6});
    const std::string plain = bytes({0xC5, 0x2B, 0x37, 0xB6});

    EXPECT_EQ(written(std::string()), text + le64(0));
    EXPECT_EQ(written(std::string("ab\0c", 4)), text + le64(4) + std::string("ab\0c", 4));
    EXPECT_EQ(written(__ZLVTime::TimePoint(__ZLVTime::Duration(-2))), time + le64(uint64_t(-2)));
    EXPECT_EQ(written(std::vector<int32_t>()), vector + le64(0));
    EXPECT_EQ(written(std::vector<int32_t>{1, -1}), vector + le64(2) + le32(1) + le32(0xFFFFFFFFu));
    EXPECT_EQ(written(std::vector<bool>{true, false}), vector + le64(2) + bytes({1, 0}));
    EXPECT_EQ(written(std::vector<std::string>{"x"}), vector + le64(1) + text + le64(1) + "x");
    EXPECT_EQ(written(std::map<int32_t, std::string>{{2, "b"}, {1, "a"}}),
              map + le64(2) + le32(1) + text + le64(1) + "a" + le32(2) + text + le64(1) + "b");
    EXPECT_EQ(written(std::unordered_set<int64_t>{5}), set + le64(1) + le64(5));
    EXPECT_EQ(written(std::shared_ptr<Shape>()), shared + le32(0));
    EXPECT_EQ(written(static_cast<Shape*>(nullptr)), plain + le32(0));

    auto circle = std::make_shared<Circle>();
    circle->_name = "c";
    circle->_radius = 1.5;
    const std::string circleRecord = le32(ZLV::versionWord("Circle", 1)) +
                                     le32(ZLV::versionWord("Shape", 1)) + text + le64(1) + "c" +
                                     le64(0x3FF8000000000000ull);
    EXPECT_EQ(written(std::shared_ptr<Shape>(circle)), shared + le32(120) + circleRecord);
    Circle* raw = circle.get();
    EXPECT_EQ(written(raw), plain + le32(120) + circleRecord);
    EXPECT_EQ(written(std::make_shared<Plain>(Plain{9})),
              shared + le32(123) + le32(ZLV::versionWord("Plain", 1)) + le32(9));
}

TEST_F(SerializationTest, IdentifierRecordLayout) {
    UuidLike uuid{0x0102030405060708ull, 0x1112131415161718ull};
    EXPECT_EQ(recordBytes(uuid), bytes({0x34, 0x61, 0x97, 0xDA, 0x08, 0x07, 0x06, 0x05, 0x04, 0x03,
                                        0x02, 0x01, 0x18, 0x17, 0x16, 0x15, 0x14, 0x13, 0x12, 0x11}));
}

// ---- Round trips ----

TEST_F(SerializationTest, RecordRoundTrip) {
    const Sample sample = makeSample();
    Sample back;
    ASSERT_TRUE(readRecord(recordBytes(sample), back));
    EXPECT_EQ(back, sample);
}

TEST_F(SerializationTest, TextRoundTrips) {
    const std::string texts[] = {"", "a", std::string("\0\xFF\x80", 3), std::string(70'000, 'x'),
                                 std::string(1 << 20, '\xE9')};
    for (const auto& text : texts) {
        std::string back = "previous";
        ASSERT_TRUE(readBack(written(text), back)) << text.size();
        EXPECT_EQ(back, text);
        // Read back from the stream it was written to.
        std::stringstream stream;
        ASSERT_TRUE(ZLV::serialize(stream, text));
        ASSERT_TRUE(ZLV::serialize(stream, std::string("next")));
        ASSERT_TRUE(ZLV::deserialize(stream, back));
        EXPECT_EQ(back, text);
        ASSERT_TRUE(ZLV::deserialize(stream, back));
        EXPECT_EQ(back, "next");
    }
}

TEST_F(SerializationTest, TimePointRoundTrips) {
    const int64_t counts[] = {0, -1, 1'700'000'000'000'000, std::numeric_limits<int64_t>::min(),
                              std::numeric_limits<int64_t>::max()};
    for (int64_t count : counts) {
        __ZLVTime::TimePoint back{};
        ASSERT_TRUE(readBack(written(__ZLVTime::TimePoint(__ZLVTime::Duration(count))), back));
        EXPECT_EQ(back.time_since_epoch().count(), count);
    }
}

template <class T> void expectRoundTrip(const T& value) {
    T back{};
    ASSERT_TRUE(readBack(written(value), back));
    EXPECT_EQ(back, value);
}

TEST_F(SerializationTest, ContainerRoundTrips) {
    expectRoundTrip(std::vector<std::string>{"one", "", "three"});
    expectRoundTrip(std::vector<bool>{true, false, true});
    expectRoundTrip(std::vector<double>{0.5, -1e300});
    expectRoundTrip(std::vector<std::vector<int32_t>>{{}, {1, 2}, {3}});
    expectRoundTrip(std::vector<Sample>{makeSample(), Sample{}});
    expectRoundTrip(std::vector<__ZLVTime::TimePoint>{__ZLVTime::TimePoint(__ZLVTime::Duration(5))});
    expectRoundTrip(std::map<std::string, int64_t>{{"x", -1}, {"y", 1LL << 50}});
    expectRoundTrip(std::map<int32_t, std::vector<std::string>>{{1, {"a", "b"}}, {2, {}}});
    expectRoundTrip(std::unordered_map<int32_t, double>{{1, 1.0}, {2, 2.0}, {3, 3.0}});
    expectRoundTrip(std::unordered_map<std::string, std::map<std::string, std::string>>{{"k", {{"a", "b"}}}});
    expectRoundTrip(std::unordered_set<std::string>{"a", "b", "c"});
    expectRoundTrip(std::map<bool, bool>{{false, true}, {true, false}});
}

TEST_F(SerializationTest, PointerRoundTrips) {
    auto circle = std::make_shared<Circle>();
    circle->_name = "ring";
    circle->_radius = 2.5;
    auto square = std::make_shared<Square>();
    square->_name = "box";
    square->_side = 4;
    const std::vector<std::shared_ptr<Shape>> shapes = {circle, nullptr, square};

    std::vector<std::shared_ptr<Shape>> back;
    ASSERT_TRUE(readBack(written(shapes), back));
    ASSERT_EQ(back.size(), 3u);
    ASSERT_NE(dynamic_cast<Circle*>(back[0].get()), nullptr);
    EXPECT_EQ(*dynamic_cast<Circle*>(back[0].get()), *circle);
    EXPECT_EQ(back[1], nullptr);
    ASSERT_NE(dynamic_cast<Square*>(back[2].get()), nullptr);
    EXPECT_EQ(*dynamic_cast<Square*>(back[2].get()), *square);

    // A record read through a shared pointer can hand out shared references to itself.
    std::shared_ptr<Circle> exact;
    ASSERT_TRUE(readBack(written(std::shared_ptr<Circle>(circle)), exact));
    EXPECT_EQ(exact->shared_from_this(), exact);

    std::shared_ptr<Plain> plain;
    ASSERT_TRUE(readBack(written(std::make_shared<Plain>(Plain{3})), plain));
    EXPECT_EQ(plain->_x, 3);

    Shape* owned = nullptr;
    Shape* source = square.get();
    ASSERT_TRUE(readBack(written(source), owned));
    std::unique_ptr<Shape> release(owned);
    ASSERT_NE(dynamic_cast<Square*>(owned), nullptr);
    EXPECT_EQ(*dynamic_cast<Square*>(owned), *square);

    // An empty stored pointer empties the target.
    std::shared_ptr<Shape> target = circle;
    ASSERT_TRUE(readBack(written(std::shared_ptr<Shape>()), target));
    EXPECT_EQ(target, nullptr);

    const auto tree = makeChain(5);
    std::shared_ptr<Node> treeBack;
    ASSERT_TRUE(readBack(written(tree), treeBack));
    EXPECT_EQ(*treeBack, *tree);
}

// ---- Reading rules ----

TEST_F(SerializationTest, ContainersAreFilledInPlace) {
    std::vector<int32_t> vector = {9};
    ASSERT_TRUE(readBack(written(std::vector<int32_t>{1, 2}), vector));
    EXPECT_EQ(vector, (std::vector<int32_t>{9, 1, 2}));

    std::map<std::string, std::string> map = {{"keep", "k"}, {"a", "old"}};
    ASSERT_TRUE(readBack(written(std::map<std::string, std::string>{{"a", "new"}}), map));
    EXPECT_EQ(map, (std::map<std::string, std::string>{{"a", "new"}, {"keep", "k"}}));

    // A repeated key keeps the last value.
    const std::string text = bytes({0x3D, 0x18, 0x37, 0xB6});
    const std::string repeated = bytes({0x55, 0x14, 0x37, 0xB6}) + le64(2) + le32(1) + text + le64(1) + "a" +
                                 le32(1) + text + le64(1) + "b";
    std::map<int32_t, std::string> ordered;
    ASSERT_TRUE(readBack(repeated, ordered));
    EXPECT_EQ(ordered, (std::map<int32_t, std::string>{{1, "b"}}));
    std::unordered_map<int32_t, std::string> hashed;
    ASSERT_TRUE(readBack(repeated, hashed));
    EXPECT_EQ(hashed, (std::unordered_map<int32_t, std::string>{{1, "b"}}));
}

TEST_F(SerializationTest, EndOfStreamFailsSilently) {
    LogCapture capture;
    std::string text;
    std::vector<int32_t> vector;
    std::shared_ptr<Shape> shape;
    Sample sample;
    EXPECT_FALSE(readBack("", text));
    EXPECT_FALSE(readBack("", vector));
    EXPECT_FALSE(readBack("", shape));
    EXPECT_FALSE(readRecord("", sample));
    // A stream that ends exactly before the next value.
    std::stringstream stream(written(std::string("a")));
    EXPECT_TRUE(ZLV::deserialize(stream, text));
    EXPECT_FALSE(ZLV::deserialize(stream, text));
    EXPECT_TRUE(capture.lines().empty());
}

TEST_F(SerializationTest, VersionMismatchNamesTheReaderAndBothWords) {
    LogCapture capture;
    // A circle's bytes read as a square: another class name.
    Circle circle;
    Square square;
    EXPECT_FALSE(readRecord(recordBytes(circle), square));
    ASSERT_EQ(capture.lines().size(), 1u);
    const std::string expected =
        "Serialization version mismatch (virtual bool "
        "test_records::Square::serialization(__ZLVSerializationOperation, std::iostream&)): "
        "got " +
        std::to_string(ZLV::versionWord("Circle", 1)) + ", expected " +
        std::to_string(ZLV::versionWord("Square", 1));
    EXPECT_TRUE(capture.contains(expected)) << capture.lines()[0];
    EXPECT_TRUE(capture.contains("[\u26A0\uFE0FWARNING]"));

    // Another constant, same name.
    capture.clear();
    std::string data = recordBytes(Plain{1});
    const std::string otherConstant = le32(ZLV::versionWord("Plain", 2)) + data.substr(4);
    Plain plain;
    EXPECT_FALSE(readRecord(otherConstant, plain));
    EXPECT_TRUE(capture.contains("got " + std::to_string(ZLV::versionWord("Plain", 2))));

    // A stored vector read as a shared pointer: the words differ by 6000.
    capture.clear();
    std::shared_ptr<Shape> shape;
    EXPECT_FALSE(readBack(written(std::vector<int32_t>{}), shape));
    EXPECT_TRUE(capture.contains("got 3057061997, expected 3057067997"));
    EXPECT_TRUE(capture.contains("ZLV::deserialize"));
}

TEST_F(SerializationTest, FieldWithWrongWordIsReportedTwice) {
    LogCapture capture;
    Sample sample = makeSample();
    std::string data = recordBytes(sample);
    // _name's text word follows the version word and four scalars (4 + 8 + 8 + 1 bytes).
    const size_t nameOffset = 4 + 4 + 8 + 8 + 1;
    ASSERT_EQ(data.substr(nameOffset, 4), le32(ZLV::kTextVersionWord));
    data[nameOffset] ^= 1;
    Sample back;
    EXPECT_FALSE(readRecord(data, back));
    const auto lines = capture.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("Serialization version mismatch (bool ZLV::deserialize"), std::string::npos)
        << lines[0];
    EXPECT_NE(lines[1].find("[test_records::Sample::serialization:"), std::string::npos) << lines[1];
    EXPECT_NE(lines[1].find("[\u203C\uFE0FERROR] Failed to de-serialize _name"), std::string::npos)
        << lines[1];
    // Fields before the failure keep their new values.
    EXPECT_EQ(back._count, sample._count);
    EXPECT_TRUE(back._flag);
    EXPECT_TRUE(back._values.empty());
}

TEST_F(SerializationTest, VectorStopsAtFirstBadElement) {
    LogCapture capture;
    std::string data = written(std::vector<std::string>{"a", "b", "c"});
    data.resize(data.size() - 1); // the third text loses its last byte
    std::vector<std::string> back;
    EXPECT_FALSE(readBack(data, back));
    EXPECT_EQ(back, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(capture.count("Failed to deserialize vector item!"), 1u);

    capture.clear();
    std::string mapData = written(std::map<int32_t, int32_t>{{1, 1}, {2, 2}});
    mapData.resize(mapData.size() - 2);
    std::map<int32_t, int32_t> map;
    EXPECT_FALSE(readBack(mapData, map));
    EXPECT_EQ(map, (std::map<int32_t, int32_t>{{1, 1}}));
    EXPECT_EQ(capture.count("[\u26A0\uFE0FWARNING] Serialization failed at map element"), 1u);
}

TEST_F(SerializationTest, WritingNeverLogsAndFailsOnlyWithTheStream) {
    LogCapture capture;
    const Sample sample = makeSample();
    std::stringstream stream;
    EXPECT_TRUE(const_cast<Sample&>(sample).serialization(__ZLVSerializationOperation::Serialize, stream));
    EXPECT_TRUE(capture.lines().empty());

    std::stringstream broken;
    broken.setstate(std::ios::badbit);
    EXPECT_FALSE(ZLV::serialize(broken, std::string("x")));
    Sample copy = sample;
    EXPECT_FALSE(copy.serialization(__ZLVSerializationOperation::Serialize, broken));
    EXPECT_TRUE(broken.str().empty());
}

TEST_F(SerializationTest, OtherOperationsTouchNothing) {
    const auto other = static_cast<__ZLVSerializationOperation>(2);
    std::stringstream stream("unchanged");
    Sample sample = makeSample();
    EXPECT_TRUE(sample.serialization(other, stream));
    int32_t scalar = 5;
    EXPECT_TRUE(ZLV::serialization(other, stream, scalar));
    std::string text = "t";
    EXPECT_TRUE(ZLV::serialization(other, stream, text));
    EXPECT_EQ(stream.str(), "unchanged");
    EXPECT_EQ(stream.tellg(), 0);
    EXPECT_EQ(sample, makeSample());

    // A record on a stream that is no longer good reports it.
    stream.setstate(std::ios::failbit);
    EXPECT_FALSE(sample.serialization(other, stream));
}

// A base record that fails (here by a version mismatch, which leaves the stream good) ends the
// derived record instead of letting it read its fields from the wrong place.
TEST_F(SerializationTest, FailedBaseEndsTheRecord) {
    LogCapture capture;
    Circle circle;
    circle._radius = 3;
    std::string data = recordBytes(circle);
    data[4] ^= 1; // the base's version word
    Circle back;
    EXPECT_FALSE(readRecord(data, back));
    EXPECT_EQ(back._radius, 0);
    EXPECT_EQ(capture.count("Serialization version mismatch"), 1u);
}

// ---- Damaged input ----

// Every proper prefix of a stored record fails cleanly; the complete bytes read.
TEST_F(SerializationTest, TruncatedAtEveryByte) {
    LogCapture capture;
    auto circle = std::make_shared<Circle>();
    circle->_name = "n";
    const std::vector<std::shared_ptr<Shape>> shapes = {circle, nullptr};
    const std::string samples = written(std::vector<Sample>{makeSample()});
    const std::string pointers = written(shapes);
    for (size_t length = 0; length < samples.size(); ++length) {
        std::vector<Sample> back;
        EXPECT_FALSE(readBack(samples.substr(0, length), back)) << length;
    }
    for (size_t length = 0; length < pointers.size(); ++length) {
        std::vector<std::shared_ptr<Shape>> back;
        EXPECT_FALSE(readBack(pointers.substr(0, length), back)) << length;
    }
    std::vector<Sample> back;
    EXPECT_TRUE(readBack(samples, back));
}

TEST_F(SerializationTest, HugeCountsFailWithoutHugeAllocations) {
    LogCapture capture;
    const std::string text = le32(ZLV::kTextVersionWord);
    const std::string vector = le32(ZLV::kVectorVersionWord);
    const std::string huge = le64(1ull << 31);
    const std::string enormous = le64(std::numeric_limits<uint64_t>::max());

    std::string textBack;
    EXPECT_FALSE(readBack(text + huge + "abc", textBack));
    EXPECT_FALSE(readBack(text + enormous, textBack));

    std::vector<int64_t> numbers;
    EXPECT_FALSE(readBack(vector + huge + le64(1), numbers));
    EXPECT_EQ(numbers, std::vector<int64_t>{1});
    std::vector<Sample> records;
    EXPECT_FALSE(readBack(vector + enormous, records));
    std::vector<std::vector<std::string>> nested;
    EXPECT_FALSE(readBack(vector + le64(1) + vector + huge, nested));

    std::map<std::string, std::string> map;
    EXPECT_FALSE(readBack(le32(ZLV::kMapVersionWord) + huge, map));
    std::unordered_map<int32_t, int32_t> hashed;
    EXPECT_FALSE(readBack(le32(ZLV::kMapVersionWord) + enormous, hashed));
    std::unordered_set<std::string> set;
    EXPECT_FALSE(readBack(le32(ZLV::kSetVersionWord) + huge, set));
    EXPECT_TRUE(capture.contains("Failed to deserialize vector item!"));
    EXPECT_TRUE(capture.contains("Serialization failed at map element"));
}

// A stream that cannot seek cannot tell how many bytes are left: long texts are read in pieces.
class UnseekableBuffer : public std::streambuf {
public:
    explicit UnseekableBuffer(std::string data) : _data(std::move(data)) {
        setg(_data.data(), _data.data(), _data.data() + _data.size());
    }

private:
    std::string _data;
};

TEST_F(SerializationTest, UnseekableStreamReadsLongTextsInPieces) {
    const std::string longText(200'000, 'q');
    UnseekableBuffer good(written(longText));
    std::iostream goodStream(&good);
    std::string back;
    EXPECT_TRUE(ZLV::deserialize(goodStream, back));
    EXPECT_EQ(back, longText);

    UnseekableBuffer damaged(le32(ZLV::kTextVersionWord) + le64(1ull << 40) + "only a few bytes");
    std::iostream damagedStream(&damaged);
    EXPECT_FALSE(ZLV::deserialize(damagedStream, back));
}

TEST_F(SerializationTest, TypeCodesMustNameTheExpectedClass) {
    LogCapture capture;
    const std::string shared = le32(ZLV::kSharedPointerVersionWord);
    const std::string plain = le32(ZLV::kPlainPointerVersionWord);
    const std::string otherRecord = recordBytes(Other{});
    struct Case {
        std::string data;
        std::string log;
    };
    const Case cases[] = {
        {shared + le32(3), "Invalid type for deserialization 3"},               // unknown code
        {shared + le32(-5), "Invalid type for deserialization -5"},             // negative code
        {shared + le32(125), "Invalid type for deserialization 125"},           // abstract: never made
        {shared + le32(122) + otherRecord, "does not name the expected class"}, // unrelated class
        {shared + le32(123) + recordBytes(Plain{}), "does not name the expected class"},
    };
    for (const auto& c : cases) {
        capture.clear();
        std::shared_ptr<Shape> target = std::make_shared<Circle>();
        EXPECT_FALSE(readBack(c.data, target));
        EXPECT_EQ(target, nullptr);
        EXPECT_TRUE(capture.contains(c.log)) << c.log;
        Shape* raw = nullptr;
        std::string plainData = plain + c.data.substr(4);
        EXPECT_FALSE(readBack(plainData, raw));
        EXPECT_EQ(raw, nullptr);
    }
    // A derived class's code is fine for a pointer to the base, not the other way round.
    std::shared_ptr<Circle> circle;
    auto square = std::make_shared<Square>();
    EXPECT_FALSE(readBack(written(std::shared_ptr<Shape>(square)), circle));
    EXPECT_EQ(circle, nullptr);
}

TEST_F(SerializationTest, FailedPointerReads) {
    LogCapture capture;
    auto circle = std::make_shared<Circle>();
    circle->_name = "partly";
    circle->_radius = 7;
    std::string data = written(std::shared_ptr<Shape>(circle));
    data.resize(data.size() - 3); // the radius is cut short

    // A shared pointer keeps the partly read object; a plain pointer destroys it.
    std::shared_ptr<Shape> shared;
    EXPECT_FALSE(readBack(data, shared));
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->_name, "partly");

    data.replace(0, 4, le32(ZLV::kPlainPointerVersionWord));
    Shape* raw = nullptr;
    EXPECT_FALSE(readBack(data, raw));
    EXPECT_EQ(raw, nullptr);
    EXPECT_TRUE(capture.contains("Failed to de-serialize _radius"));
}

TEST_F(SerializationTest, NestingIsBounded) {
    LogCapture capture;
    const int limit = ZLV::serialization_detail::kMaxNestingDepth;
    // Each node nests a vector inside a shared pointer: two levels per node.
    std::shared_ptr<Node> back;
    ASSERT_TRUE(readBack(written(makeChain(limit / 2)), back));
    EXPECT_EQ(*back, *makeChain(limit / 2));
    EXPECT_TRUE(capture.lines().empty());

    back.reset();
    EXPECT_FALSE(readBack(written(makeChain(limit / 2 + 1)), back));
    EXPECT_EQ(capture.count("nests deeper than"), 1u);

    // Far deeper than any stack would take, built by hand: each level is a pointer to a node whose
    // vector holds one child.
    std::string deep;
    const std::string level = le32(ZLV::kSharedPointerVersionWord) + le32(124) +
                              le32(ZLV::versionWord("Node", 1)) + le32(ZLV::kVectorVersionWord) + le64(1);
    for (int i = 0; i < 100'000; ++i) {
        deep += level;
    }
    capture.clear();
    EXPECT_FALSE(readBack(deep, back));
    EXPECT_EQ(capture.count("nests deeper than"), 1u);
}

} // namespace

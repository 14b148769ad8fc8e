// The container forms in which the cache stores records: lists of shared pointers, lists of values,
// shared and plain pointers, and the map from content type to version number.
#include "engine/core/ZLVSerialization.h"

#include "support/LogCapture.h"
#include "support/SerializationTestRecords.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using namespace test_records;

// Stands in for the content type codes: a 32-bit enumeration, stored as its value.
enum class ContentType : int32_t { Poi = 0, Beacons = 1, Graph = 6, FeatureType = 12 };

std::shared_ptr<Shape> circle(const std::string& name, double radius) {
    auto shape = std::make_shared<Circle>();
    shape->_name = name;
    shape->_radius = radius;
    return shape;
}

class SerializedRecordContainersTest : public ::testing::Test {
protected:
    void SetUp() override { registerTestRecords(); }
};

TEST_F(SerializedRecordContainersTest, EmptyFormsAndTheirWords) {
    const uint32_t hash = ZLV::serializationHash("ZLV");
    EXPECT_EQ(written(std::vector<std::shared_ptr<Shape>>()), le32(hash + 1000) + le64(0));
    EXPECT_EQ(written(std::vector<Plain>()), le32(hash + 1000) + le64(0));
    EXPECT_EQ(written(std::shared_ptr<Shape>()), le32(hash + 7000) + le32(0));
    EXPECT_EQ(written(static_cast<Plain*>(nullptr)), le32(hash + 8000) + le32(0));
    EXPECT_EQ(written(std::unordered_map<ContentType, int32_t>()), le32(hash + 2000) + le64(0));

    std::vector<std::shared_ptr<Shape>> list;
    EXPECT_TRUE(readBack(le32(hash + 1000) + le64(0), list));
    EXPECT_TRUE(list.empty());
    std::shared_ptr<Shape> shared = circle("replaced", 1);
    EXPECT_TRUE(readBack(le32(hash + 7000) + le32(0), shared));
    EXPECT_EQ(shared, nullptr);
}

TEST_F(SerializedRecordContainersTest, ReadingNothingFailsSilently) {
    LogCapture capture;
    std::vector<std::shared_ptr<Shape>> shapes;
    std::vector<Plain> values;
    std::shared_ptr<Shape> shared;
    Plain* plain = nullptr;
    std::unordered_map<ContentType, int32_t> versions;
    EXPECT_FALSE(readBack("", shapes));
    EXPECT_FALSE(readBack("", values));
    EXPECT_FALSE(readBack("", shared));
    EXPECT_FALSE(readBack("", plain));
    EXPECT_FALSE(readBack("", versions));
    EXPECT_TRUE(capture.lines().empty());
}

TEST_F(SerializedRecordContainersTest, ListsRoundTripAndAppend) {
    const std::vector<std::shared_ptr<Shape>> shapes = {circle("a", 1), nullptr, circle("c", 3)};
    std::vector<std::shared_ptr<Shape>> back = {circle("kept", 0)};
    ASSERT_TRUE(readBack(written(shapes), back));
    ASSERT_EQ(back.size(), 4u);
    EXPECT_EQ(back[0]->_name, "kept");
    EXPECT_TRUE(ZLV::serializedTypeIsEqual(kCircleCode, back[1].get(), shapes[0].get()));
    EXPECT_EQ(back[2], nullptr);
    EXPECT_TRUE(ZLV::serializedTypeIsEqual(kCircleCode, back[3].get(), shapes[2].get()));

    // Values carry no type code: each element is the record itself.
    const std::vector<Plain> values = {Plain{1}, Plain{2}};
    EXPECT_EQ(written(values).size(), 12u + 2 * 8u);
    std::vector<Plain> valuesBack;
    ASSERT_TRUE(readBack(written(values), valuesBack));
    EXPECT_EQ(valuesBack, values);
}

TEST_F(SerializedRecordContainersTest, ThirdElementCutShort) {
    LogCapture capture;
    std::string data =
        written(std::vector<std::shared_ptr<Shape>>{circle("a", 1), circle("b", 2), circle("c", 3)});
    data.resize(data.size() - 5);
    std::vector<std::shared_ptr<Shape>> shapes;
    EXPECT_FALSE(readBack(data, shapes));
    EXPECT_EQ(shapes.size(), 2u);
    EXPECT_EQ(capture.count("[\u203C\uFE0FERROR] Failed to deserialize vector item!"), 1u);

    capture.clear();
    std::string valueData = written(std::vector<Plain>{Plain{1}, Plain{2}, Plain{3}});
    valueData.resize(valueData.size() - 1);
    std::vector<Plain> values;
    EXPECT_FALSE(readBack(valueData, values));
    EXPECT_EQ(values, (std::vector<Plain>{Plain{1}, Plain{2}}));
    EXPECT_EQ(capture.count("Failed to deserialize vector item!"), 1u);
}

TEST_F(SerializedRecordContainersTest, ListReadAsSharedPointer) {
    LogCapture capture;
    std::shared_ptr<Shape> shared;
    EXPECT_FALSE(readBack(written(std::vector<std::shared_ptr<Shape>>{circle("a", 1)}), shared));
    EXPECT_EQ(shared, nullptr);
    const uint32_t hash = ZLV::serializationHash("ZLV");
    EXPECT_TRUE(
        capture.contains("got " + std::to_string(hash + 1000) + ", expected " + std::to_string(hash + 7000)));
}

TEST_F(SerializedRecordContainersTest, PointersOfAnotherClass) {
    LogCapture capture;
    std::shared_ptr<Plain> plain = std::make_shared<Plain>(Plain{5});
    EXPECT_FALSE(readBack(written(circle("a", 1)), plain));
    EXPECT_EQ(plain, nullptr);

    Plain* raw = nullptr;
    std::string data = written(circle("a", 1));
    data.replace(0, 4, le32(ZLV::kPlainPointerVersionWord));
    EXPECT_FALSE(readBack(data, raw));
    EXPECT_EQ(raw, nullptr);
    EXPECT_EQ(capture.count("does not name the expected class"), 2u);
}

TEST_F(SerializedRecordContainersTest, PlainPointerRoundTripAndFailedRead) {
    Plain source{42};
    Plain* pointer = &source;
    Plain* back = nullptr;
    ASSERT_TRUE(readBack(written(pointer), back));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->_x, 42);
    delete back;

    // A partly read object is destroyed (the sanitizer build checks that nothing leaks).
    std::string data = written(pointer);
    data.pop_back();
    back = nullptr;
    EXPECT_FALSE(readBack(data, back));
    EXPECT_EQ(back, nullptr);
}

TEST_F(SerializedRecordContainersTest, ContentTypeVersions) {
    LogCapture capture;
    const std::map<ContentType, int32_t> versions = {{ContentType::Poi, 3}, {ContentType::FeatureType, -1}};
    const uint32_t hash = ZLV::serializationHash("ZLV");
    EXPECT_EQ(written(versions),
              le32(hash + 2000) + le64(2) + le32(0) + le32(3) + le32(12) + le32(0xFFFFFFFFu));

    std::unordered_map<ContentType, int32_t> back = {{ContentType::Beacons, 7}};
    ASSERT_TRUE(readBack(written(versions), back));
    EXPECT_EQ(back, (std::unordered_map<ContentType, int32_t>{
                        {ContentType::Beacons, 7}, {ContentType::Poi, 3}, {ContentType::FeatureType, -1}}));

    // A repeated type keeps its last number.
    std::unordered_map<ContentType, int32_t> repeated;
    ASSERT_TRUE(readBack(le32(hash + 2000) + le64(2) + le32(6) + le32(1) + le32(6) + le32(2), repeated));
    EXPECT_EQ(repeated, (std::unordered_map<ContentType, int32_t>{{ContentType::Graph, 2}}));
    EXPECT_TRUE(capture.lines().empty());

    // The stream fails inside the second entry.
    std::unordered_map<ContentType, int32_t> cut;
    EXPECT_FALSE(readBack(le32(hash + 2000) + le64(2) + le32(6) + le32(1) + le32(0), cut));
    EXPECT_EQ(cut, (std::unordered_map<ContentType, int32_t>{{ContentType::Graph, 1}}));
    EXPECT_EQ(capture.count("[\u26A0\uFE0FWARNING] Serialization failed at map element"), 1u);
}

} // namespace

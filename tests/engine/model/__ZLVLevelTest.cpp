/*
 * Checks a building level as a value: when it is valid, what equality covers and the exact bytes
 * of its stored record. The link to the building stands apart from the rest: the level does not
 * own it, equality ignores it and the record leaves it out. After reading, a level therefore has
 * no building until setBuilding is called.
 */
#include "engine/model/__ZLVLevel.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "RecordBytes.h"
#include "engine/core/ZLVSerialization.h"
#include "engine/model/__ZLVBuilding.h"
#include "support/LogCapture.h"

namespace {

const __ZLVGeoPolygon kOutline({{46.05, 14.5}, {46.05, 14.501}, {46.051, 14.501}, {46.051, 14.5}});

TEST(LevelTest, ValidityAndBuilding) {
    struct Case {
        int32_t index;
        bool valid;
    };
    // Only -999999, the unset index, makes these levels invalid. Other negative indices are
    // ordinary, such as -1 for a basement.
    for (const Case& c : {Case{-999999, false}, Case{0, true}, Case{-1, true}, Case{7, true}}) {
        EXPECT_EQ(__ZLVLevel(c.index, "S", "Long", nullptr, "").isValid(), c.valid) << c.index;
    }
    EXPECT_FALSE(__ZLVLevel().isValid());

    auto building = std::make_shared<__ZLVBuilding>(3, "B-3", "Main", nullptr);
    __ZLVLevel level(1, "1", "First floor", building, "shops");
    EXPECT_EQ(level.getBuilding(), building);
    EXPECT_EQ(level.getShortTitle(), "1");
    EXPECT_EQ(level.getLongTitle(), "First floor");
    // This drops the last owner, so the building is destroyed and the level's link reads as null.
    building.reset();
    EXPECT_EQ(level.getBuilding(), nullptr) << "the level does not keep its building alive";
    auto other = std::make_shared<__ZLVBuilding>(4, "B-4", "Annex", nullptr);
    level.setBuilding(other);
    EXPECT_EQ(level.getBuilding(), other);
}

TEST(LevelTest, Equality) {
    auto building = std::make_shared<__ZLVBuilding>(3, "B-3", "Main", nullptr);
    __ZLVLevel level(1, "1", "First floor", building, "shops");
    level.setGeometry(kOutline);
    struct Case {
        const char* name;
        __ZLVLevel other;
        // Whether the copy gets the outline; without it the geometry is the only difference.
        bool outline;
        bool equal;
    };
    const Case cases[] = {
        {"other building only", __ZLVLevel(1, "1", "First floor", nullptr, "shops"), true, true},
        {"other index", __ZLVLevel(2, "1", "First floor", building, "shops"), true, false},
        {"other short title", __ZLVLevel(1, "I", "First floor", building, "shops"), true, false},
        {"other long title", __ZLVLevel(1, "1", "Ground floor", building, "shops"), true, false},
        {"other description", __ZLVLevel(1, "1", "First floor", building, ""), true, false},
        {"no outline", __ZLVLevel(1, "1", "First floor", building, "shops"), false, false},
    };
    for (const Case& c : cases) {
        // The table is const, so the outline is set on a copy.
        __ZLVLevel other = c.other;
        if (c.outline) {
            other.setGeometry(kOutline);
        }
        EXPECT_EQ(level == other, c.equal) << c.name;
    }
}

TEST(LevelTest, StoredForm) {
    auto building = std::make_shared<__ZLVBuilding>(3, "B-3", "Main", nullptr);
    __ZLVLevel level(-1, "B1", "Basement", building, "parking");
    level.setGeometry(kOutline);
    const std::string bytes = record_bytes::write(level);

    std::stringstream expected;
    // The expected record is put together by hand in stored order: version word, index, short
    // title, long title, description, outline. Reordering the fields on both the writing and
    // reading side would still round-trip, but would fail here.
    const uint32_t word = ZLV::versionWord("__ZLVLevel", 4);
    expected.write(reinterpret_cast<const char*>(&word), 4);
    int32_t index = -1;
    ZLV::serialization(__ZLVSerializationOperation::Serialize, expected, index);
    for (const std::string text : {"B1", "Basement", "parking"}) {
        ZLV::serialize(expected, text);
    }
    // Serialization is not const, so the constant outline is copied first.
    __ZLVGeoPolygon outline = kOutline;
    outline.serialization(__ZLVSerializationOperation::Serialize, expected);
    EXPECT_EQ(bytes, expected.str());

    __ZLVLevel back;
    ASSERT_TRUE(record_bytes::read(bytes, back));
    EXPECT_TRUE(back == level);
    // Equality above does not look at the building, so its absence is checked separately.
    EXPECT_EQ(back.getBuilding(), nullptr);

    LogCapture log;
    __ZLVLevel cut;
    // The first 20 bytes cover the version word and the index but not the whole short title, so
    // reading stops there and the log names that field.
    EXPECT_FALSE(record_bytes::read(bytes.substr(0, 20), cut));
    EXPECT_TRUE(log.contains("Failed to de-serialize _shortTitle"));
}

} // namespace

// The obstacle model: its wall type read from the type code once, the type names both ways, equality,
// hash and text form.
#include "api/model/ZLVObstacle.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/content/json/ContentDocuments.h"
#include "engine/core/JsonReader.h"
#include "engine/core/ZLVUnset.h"
#include "engine/model/__ZLVObstacle.h"
#include "support/LogCapture.h"

namespace {

// Obstacle `n` (a small square) with its type code and location members (building 10).
std::shared_ptr<__ZLVObstacle> obstacleRecord(int n, const std::string& typeCode, int32_t level = 1,
                                              int32_t building = 10, int32_t site = 1) {
    // The last argument is raw JSON text that continues an object, hence the leading comma. For
    // level 2, building 31 and site 7 it reads , "sid": 7, "bid": 31, "lvl": 2, an order unlike
    // that of the parameters.
    const JsonDocument document(contentFeature(n, typeCode, kContentSquare,
                                               R"(, "sid": )" + std::to_string(site) + R"(, "bid": )" +
                                                   std::to_string(building) + R"(, "lvl": )" +
                                                   std::to_string(level)));
    // A non-fatal check, because the fatal form needs a function that returns void.
    EXPECT_TRUE(document.ok());
    return std::make_shared<__ZLVObstacle>(document.root());
}

// Case and the separators space, hyphen, underscore and slash do not count, so "PERMANENT_WALL"
// and "permanent/wall" are one type. A digit does count: "wall2" is not a wall.
TEST(ZLVObstacleTypeTest, TypeTextsNormaliseToTheirWallTypeAndOthersWarn) {
    struct Case {
        // Optional so that a missing text can be tested beside an empty one; both give type 0 and
        // the same warning.
        std::optional<std::string> text;
        int32_t type;
        std::string warning; // empty: none
    };
    const Case cases[] = {
        {"Wall", 1, ""},
        {"wall", 1, ""},
        {"Solid Wall", 1, ""},
        {"solid-wall", 1, ""},
        {"PERMANENT_WALL", 1, ""},
        {"permanent/wall", 1, ""},
        {"Transparent Wall", 2, ""},
        {"transparent_wall", 2, ""},
        {"transparentWall", 2, ""},
        {"glass", 0, "Obstacle type (glass) not recognised"},
        {"service-area", 0, "Obstacle type (service-area) not recognised"},
        {"wall2", 0, "Obstacle type (wall2) not recognised"},
        {"", 0, "Obstacle type not specified"},
        {std::nullopt, 0, "Obstacle type not specified"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.value_or("(none)"));
        // A new capture for each row, so the line counts below cover this one conversion.
        LogCapture log;
        EXPECT_EQ(ZLVObstacle::typeFromString(c.text), c.type);
        const auto lines = log.lines();
        if (c.warning.empty()) {
            EXPECT_TRUE(lines.empty());
        } else {
            // Exactly one line is wanted, and the check is fatal because the next ones read
            // lines[0].
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_NE(lines[0].find(c.warning), std::string::npos) << lines[0];
            EXPECT_NE(lines[0].find("[Z]"), std::string::npos) << lines[0];
            EXPECT_NE(lines[0].find("ZLVObstacle::typeFromString"), std::string::npos) << lines[0];
        }
    }
}

TEST(ZLVObstacleTypeTest, TypeNamesMapBackToTheirTypes) {
    EXPECT_EQ(ZLVObstacle::stringFromType(1), "wall");
    EXPECT_EQ(ZLVObstacle::stringFromType(2), "transparentWall");
    // 0 and every number outside the table share one name, so "unknown" does not tell which number
    // was given.
    for (const int32_t type : {0, 3, 7, -1, ZLV::kUnset}) {
        EXPECT_EQ(ZLVObstacle::stringFromType(type), "unknown") << type;
    }
    for (const int32_t type : {1, 2}) {
        // The names written out must also be readable: "transparentWall" has to give 2 again.
        EXPECT_EQ(ZLVObstacle::typeFromString(ZLVObstacle::stringFromType(type)), type);
    }
}

TEST(ZLVObstacleTest, TheTypeIsReadOnceWhenTheModelIsMade) {
    // Capturing starts before the models exist, because the warning is given while they are made.
    LogCapture log;
    const auto wall = ZLVObstacle::initWithObstacle(obstacleRecord(1, "Solid Wall"));
    const auto area = ZLVObstacle::initWithObstacle(obstacleRecord(2, "service-area"));
    ASSERT_TRUE(wall && area);
    EXPECT_EQ(log.count("Obstacle type (service-area) not recognised"), 1u);
    // Repeated reads return the stored type. Converting the code on each call would log the
    // warning again and raise the count checked below.
    for (int read = 0; read < 3; ++read) {
        EXPECT_EQ(wall->type(), 1);
        EXPECT_EQ(area->type(), 0);
    }
    EXPECT_EQ(log.count("Obstacle type (service-area) not recognised"), 1u);
    // The total is one as well, so the recognised "Solid Wall" logged nothing.
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(ZLVObstacle::initWithObstacle(nullptr), nullptr);
}

TEST(ZLVObstacleTest, ThePlaceAndTheFeaturesValuesComeFromTheRecord) {
    // Level, building and site get three different numbers, so a mix-up between them would show.
    const auto record = obstacleRecord(3, "wall", 2, 31, 7);
    const auto obstacle = ZLVObstacle::initWithObstacle(record);
    ASSERT_TRUE(obstacle);
    // Compares addresses: the model keeps the record it was given and not a copy.
    EXPECT_EQ(obstacle->cppObstacle(), record);
    EXPECT_EQ(obstacle->levelIndex(), 2);
    EXPECT_EQ(obstacle->buildingId(), 31);
    EXPECT_EQ(obstacle->siteId(), 7);
    EXPECT_EQ(obstacle->identifier(), contentFid(3));
    EXPECT_EQ(obstacle->typeCode(), "wall");
    EXPECT_NE(obstacle->geometry(), nullptr);
    EXPECT_EQ(obstacle->description(), "Obstacle (id " + contentFid(3) + ") on level 2 (b31)");

    // Without location members: every part unset.
    const JsonDocument bare(contentFeature(4, "wall", kContentSquare));
    const auto unplaced = ZLVObstacle::initWithObstacle(std::make_shared<__ZLVObstacle>(bare.root()));
    ASSERT_TRUE(unplaced);
    // Absent members must not read as 0, which would name a real level, building or site.
    EXPECT_EQ(unplaced->levelIndex(), ZLV::kUnset);
    EXPECT_EQ(unplaced->buildingId(), ZLV::kUnset);
    EXPECT_EQ(unplaced->siteId(), ZLV::kUnset);
}

TEST(ZLVObstacleTest, ObstaclesAreEqualByIdentifierAndPlaceAndHashAlike) {
    const auto record = obstacleRecord(5, "wall", 1);
    const auto obstacle = ZLVObstacle::initWithObstacle(record);
    // Made from a copy of the record, so the equality below cannot come from a shared address.
    const auto copy = ZLVObstacle::initWithObstacle(std::make_shared<__ZLVObstacle>(*record));
    // The same identifier and place with another type code: still the same obstacle.
    const auto retyped = ZLVObstacle::initWithObstacle(obstacleRecord(5, "transparent-wall", 1));
    EXPECT_TRUE(obstacle->isEqual(*obstacle));
    EXPECT_TRUE(obstacle->isEqual(*copy));
    EXPECT_TRUE(copy->isEqual(*obstacle));
    EXPECT_TRUE(obstacle->isEqual(*retyped));
    const std::hash<ZLVObstacle> hash;
    EXPECT_EQ(hash(*obstacle), hash(*copy));
    // The retyped obstacle is equal, so its hash has to match too; the type code must stay out of
    // the hash for as long as it stays out of equality.
    EXPECT_EQ(hash(*obstacle), hash(*retyped));

    struct Case {
        std::string name;
        std::shared_ptr<ZLVObstacle> other;
    };
    // Each row changes a single value of obstacle 5 on level 1 of building 10 in site 1, so each
    // value is shown to matter by itself.
    const Case differing[] = {
        {"another level", ZLVObstacle::initWithObstacle(obstacleRecord(5, "wall", 2))},
        {"another building", ZLVObstacle::initWithObstacle(obstacleRecord(5, "wall", 1, 11))},
        {"another site", ZLVObstacle::initWithObstacle(obstacleRecord(5, "wall", 1, 10, 2))},
        {"another identifier", ZLVObstacle::initWithObstacle(obstacleRecord(6, "wall", 1))},
    };
    for (const auto& c : differing) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(obstacle->isEqual(*c.other));
        EXPECT_FALSE(c.other->isEqual(*obstacle));
    }
    // A plain feature over the very same record is no obstacle.
    const auto feature = ZLVFeature::initWithFeature(record);
    // The identifier and the place are the same here; the class alone makes the two unequal.
    EXPECT_FALSE(obstacle->isEqual(*feature));
}

} // namespace

/*
 * Checks the building record from construction to stored bytes: its links, its validity, the box
 * worked out from its outline, its equality and the refusal of a wrong level entry. A shared
 * helper fills a building the same way on each call, so a comparison that fails can be put down to
 * the one change a test made. Stored forms are written to a string and read into a fresh building.
 * That read restores the levels but neither the site, the bounding box nor the link from a level
 * back to its building.
 */
#include "engine/model/__ZLVBuilding.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <sstream>

#include "RecordBytes.h"
#include "engine/core/ZLVSerialization.h"
#include "engine/model/__ZLVLevel.h"
#include "engine/model/__ZLVSite.h"
#include "support/LogCapture.h"

namespace {

// An L-shaped outline: its box is wider than any one edge.
const __ZLVGeoPolygon kOutline(
    {{46.05, 14.5}, {46.05, 14.502}, {46.0505, 14.502}, {46.0505, 14.501}, {46.051, 14.501}, {46.051, 14.5}});

// Levels go in as -1, 0, 1, and the tests below rely on that order. The bounding box is not worked
// out here; a caller that needs it calls calculateBoundingBox itself.
std::shared_ptr<__ZLVBuilding> filledBuilding(const std::shared_ptr<__ZLVSite>& site) {
    auto building = std::make_shared<__ZLVBuilding>(3, "B-3", "Main", site);
    for (int32_t index : {-1, 0, 1}) {
        auto level = std::make_shared<__ZLVLevel>(index, std::to_string(index),
                                                  "Level " + std::to_string(index), building, "");
        level->setGeometry(kOutline);
        building->addLevel(level);
    }
    building->setGeometry(kOutline);
    building->setExtraData({{"opening", "9-21"}, {"phone", "+386"}});
    building->setUtcTimeOffsetSeconds(3600);
    return building;
}

TEST(BuildingTest, NewBuildingAndItsLinks) {
    auto site = std::make_shared<__ZLVSite>(12, "S-12", "Mall");
    const __ZLVBuilding building(3, "B-3", "Main", site);
    EXPECT_EQ(building.getInternalIdentifier(), 3);
    EXPECT_EQ(building.getExternalIdentifier(), "B-3");
    EXPECT_EQ(building.getTitle(), "Main");
    EXPECT_TRUE(building.getLevels().empty());
    EXPECT_TRUE(building.getGeometry().getOuter().empty());
    EXPECT_FALSE(building.getBoundingBox().first.isValid());
    EXPECT_FALSE(building.getBoundingBox().second.isValid());
    EXPECT_EQ(building.getSite(), site);
    // This drops the last strong reference to the site. Had the building held one of its own, the
    // site would still be there and the next line would fail.
    site.reset();
    EXPECT_EQ(building.getSite(), nullptr) << "the building does not keep its site alive";

    struct Case {
        int32_t identifier;
        const char* title;
        bool valid;
    };
    // Zero is an ordinary identifier; only -999999, the value of a building not yet filled, makes
    // it invalid here. An empty title is enough to fail as well, while the external identifier is
    // empty in all four cases and does not count.
    for (const Case& c :
         {Case{3, "Main", true}, Case{0, "Main", true}, Case{3, "", false}, Case{-999999, "Main", false}}) {
        EXPECT_EQ(__ZLVBuilding(c.identifier, "", c.title, nullptr).isValid(), c.valid)
            << c.identifier << c.title;
    }
}

TEST(BuildingTest, BoundingBoxOfTheOutline) {
    auto building = filledBuilding(nullptr);
    building->calculateBoundingBox();
    const auto [northEast, southWest] = building->getBoundingBox();
    // The north-east corner is no vertex of the outline. Its latitude 46.051 comes from the last
    // two points and its longitude 14.502 from the second and third, so each axis needs its own
    // maximum.
    EXPECT_TRUE(northEast == __ZLVGeoPoint(46.051, 14.502));
    EXPECT_TRUE(southWest == __ZLVGeoPoint(46.05, 14.5));
}

TEST(BuildingTest, StoredFormAndEquality) {
    auto site = std::make_shared<__ZLVSite>(12, "S-12", "Mall");
    auto building = filledBuilding(site);
    building->calculateBoundingBox();
    const std::string bytes = record_bytes::write(*building);

    const std::shared_ptr<__ZLVBuilding> back =
        ZLV::deserializationFactory<__ZLVBuilding>(__ZLVSerializedType::Building);
    ASSERT_TRUE(back);
    // A building from the factory is still unset; the read below replaces this identifier with 3.
    EXPECT_EQ(back->getInternalIdentifier(), -999999);
    ASSERT_TRUE(record_bytes::read(bytes, *back));
    EXPECT_TRUE(*back == *building) << "site and bounding box are not compared";
    EXPECT_EQ(back->getSite(), nullptr);
    EXPECT_FALSE(back->getBoundingBox().first.isValid());
    ASSERT_EQ(back->getLevels().size(), 3u);
    EXPECT_EQ(back->getLevels()[0]->getIndex(), -1);
    EXPECT_EQ(back->getLevels()[0]->getBuilding(), nullptr);
    // Both are passed as plain pointers, with the type code telling the function which class to
    // compare them as.
    EXPECT_TRUE(ZLV::serializedTypeIsEqual(__ZLVSerializedType::Building, back.get(), building.get()));

    struct Case {
        const char* name;
        void (*change)(__ZLVBuilding&);
    };
    const Case cases[] = {
        {"extra data",
         [](__ZLVBuilding& b) {
             b.setExtraData({{"opening", "9-22"}, {"phone", "+386"}});
         }},
        {"offset", [](__ZLVBuilding& b) { b.setUtcTimeOffsetSeconds(7200); }},
        {"outline", [](__ZLVBuilding& b) { b.setGeometry(__ZLVGeoPolygon()); }},
        {"one level more", [](__ZLVBuilding& b) { b.addLevel(std::make_shared<__ZLVLevel>()); }},
        {"an empty level entry", [](__ZLVBuilding& b) { b.addLevel(nullptr); }},
    };
    // A new building for each case keeps the changes from adding up. It has no site, unlike the
    // one it is compared with, which does not matter because the site takes no part in equality.
    for (const Case& c : cases) {
        auto other = filledBuilding(nullptr);
        c.change(*other);
        EXPECT_FALSE(*other == *building) << c.name;
    }
    auto reordered = std::make_shared<__ZLVBuilding>(3, "B-3", "Main", nullptr);
    const auto levels = building->getLevels();
    // The same level objects go in last to first, as 1, 0, -1, and the other compared fields get
    // equal values, so only the order of the levels is left to differ.
    for (auto it = levels.rbegin(); it != levels.rend(); ++it) {
        reordered->addLevel(*it);
    }
    reordered->setGeometry(kOutline);
    reordered->setExtraData({{"phone", "+386"}, {"opening", "9-21"}});
    reordered->setUtcTimeOffsetSeconds(3600);
    EXPECT_FALSE(*reordered == *building) << "levels compare in order";

    // Empty level entries survive the stored form and compare equal to each other only.
    auto withEmpty = filledBuilding(nullptr);
    withEmpty->addLevel(nullptr);
    __ZLVBuilding emptyBack;
    ASSERT_TRUE(record_bytes::read(record_bytes::write(*withEmpty), emptyBack));
    ASSERT_EQ(emptyBack.getLevels().size(), 4u);
    EXPECT_EQ(emptyBack.getLevels()[3], nullptr);
    EXPECT_TRUE(emptyBack == *withEmpty);
}

TEST(BuildingTest, LevelEntryOfAnotherClassIsRefused) {
    auto building = std::make_shared<__ZLVBuilding>(3, "B-3", "Main", nullptr);
    building->addLevel(std::make_shared<__ZLVLevel>(0, "0", "Ground", nullptr, ""));
    std::string bytes = record_bytes::write(*building);
    // version word, identifier, two texts ("B-3", "Main"), the vector's word and count, the pointer's word.
    const size_t codeOffset = 4 + 4 + (12 + 3) + (12 + 4) + 12 + 4;
    // The offset comes to 55, where the type code of the first level starts. It is not a multiple
    // of four, hence memcpy instead of a cast. The check for 49 stops the test if the layout ever
    // shifts, before other bytes are overwritten by mistake.
    int32_t code = 0;
    std::memcpy(&code, bytes.data() + codeOffset, 4);
    ASSERT_EQ(code, 49);
    // Each pass overwrites the same four bytes, so one wrong code replaces the last. The failure
    // is logged twice, for the item and for the field that holds it, and no level is left behind.
    for (const int32_t wrong : {48, 47, 62, 99}) {
        std::memcpy(bytes.data() + codeOffset, &wrong, 4);
        LogCapture log;
        __ZLVBuilding back;
        EXPECT_FALSE(record_bytes::read(bytes, back)) << wrong;
        EXPECT_TRUE(log.contains("Failed to deserialize vector item!")) << wrong;
        EXPECT_TRUE(log.contains("Failed to de-serialize _levels")) << wrong;
        EXPECT_TRUE(back.getLevels().empty()) << wrong;
    }
}

} // namespace

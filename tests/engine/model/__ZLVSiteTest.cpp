/*
 * Checks a site's validity, identifier text, bounding box, equality and stored form. Most tests
 * start from mall(), a site with two buildings, an outline and extra data, and change one thing at
 * a time to see whether equality notices it. The bounding box and centre are worked out only when
 * calculateBoundingBox is called, and they are neither compared nor stored. The last test patches
 * a class code inside the written bytes to see that a wrong entry stops the read.
 */
#include "engine/model/__ZLVSite.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <sstream>
#include <vector>

#include "RecordBytes.h"
#include "engine/core/ZLVSerialization.h"
#include "engine/model/__ZLVBuilding.h"
#include "engine/model/__ZLVLevel.h"
#include "support/LogCapture.h"

namespace {

// Points are given as latitude, then longitude. The ring starts in the south-west corner, runs
// through south-east and north-east to north-west, and is not closed by repeating the first point.
__ZLVGeoPolygon box(double south, double west, double north, double east) {
    return __ZLVGeoPolygon({{south, west}, {south, east}, {north, east}, {north, west}});
}

std::shared_ptr<__ZLVBuilding> building(int32_t identifier, const __ZLVGeoPolygon& outline) {
    auto made =
        std::make_shared<__ZLVBuilding>(identifier, "B-" + std::to_string(identifier), "Building", nullptr);
    made->setGeometry(outline);
    // The level takes its building as an argument, so the building must be held by a shared
    // pointer before the level can be made.
    made->addLevel(std::make_shared<__ZLVLevel>(0, "0", "Ground", made, ""));
    return made;
}

// The outline is far larger than the two buildings together, so a bounding box taken from it by
// mistake would show at once. Each call makes new buildings, so two malls are equal by content and
// share no objects.
std::shared_ptr<__ZLVSite> mall() {
    auto site = std::make_shared<__ZLVSite>(12, "S-12", "Mall");
    site->addBuilding(building(1, box(46.05, 14.5, 46.051, 14.501)));
    site->addBuilding(building(2, box(46.049, 14.502, 46.0505, 14.503)));
    site->setGeometry(box(46.0, 14.4, 46.1, 14.6));
    site->setExtraData({{"city", "Ljubljana"}, {"country", "SI"}});
    return site;
}

TEST(SiteTest, ValidityAndIdentifierText) {
    struct Case {
        int32_t identifier;
        const char* title;
        bool valid;
    };
    // Identifier 0 is an ordinary site. Only an empty title or the identifier -999999 makes a site
    // invalid here.
    for (const Case& c :
         {Case{12, "Mall", true}, Case{0, "Mall", true}, Case{12, "", false}, Case{-999999, "Mall", false}}) {
        EXPECT_EQ(__ZLVSite(c.identifier, "", c.title).isValid(), c.valid) << c.identifier << c.title;
    }
    struct Text {
        int32_t identifier;
        const char* text;
    };
    // -1000000 sits right beside the special value and shows that just -999999 itself is written
    // as GLOBAL, not every large negative number.
    for (const Text& c : {Text{-999999, "GLOBAL"}, Text{0, "siteId = 0"}, Text{12, "siteId = 12"},
                          Text{-5, "siteId = -5"}, Text{-1000000, "siteId = -1000000"}}) {
        EXPECT_EQ(__ZLVSite::siteIdToString(c.identifier), c.text);
    }
}

TEST(SiteTest, BoundingBoxAndCentreFromTheBuildings) {
    const auto site = mall();
    EXPECT_FALSE(site->getBoundingBox().first.isValid());
    EXPECT_FALSE(site->getCenter().isValid());
    site->calculateBoundingBox();
    // The pair holds the north-east corner first. Each corner mixes both buildings: 46.051 and
    // 14.5 come from building 1, 14.503 and 46.049 from building 2.
    const auto [northEast, southWest] = site->getBoundingBox();
    EXPECT_TRUE(northEast == __ZLVGeoPoint(46.051, 14.503));
    EXPECT_TRUE(southWest == __ZLVGeoPoint(46.049, 14.5));
    // The centre is the middle of the box: (46.049 + 46.051) / 2 = 46.05 and (14.5 + 14.503) / 2 =
    // 14.5015. The small tolerance allows for rounding.
    EXPECT_NEAR(site->getCenter().getLat(), 46.05, 1e-12);
    EXPECT_NEAR(site->getCenter().getLon(), 14.5015, 1e-12);

    // The site's own outline plays no part.
    LogCapture log;
    __ZLVSite empty(13, "", "Park");
    empty.setGeometry(box(46.0, 14.4, 46.1, 14.6));
    empty.calculateBoundingBox();
    EXPECT_FALSE(empty.getBoundingBox().first.isValid());
    EXPECT_FALSE(empty.getBoundingBox().second.isValid());
    EXPECT_FALSE(empty.getCenter().isValid());
}

TEST(SiteTest, Equality) {
    const auto site = mall();
    const auto withBox = mall();
    withBox->calculateBoundingBox();
    EXPECT_TRUE(*site == *withBox) << "bounding box and centre are not compared";

    auto reordered = std::make_shared<__ZLVSite>(12, "S-12", "Mall");
    const auto buildings = site->getBuildings();
    // The very same building objects are added in the opposite order, so their order is the only
    // thing that can make the sites differ.
    reordered->addBuilding(buildings[1]);
    reordered->addBuilding(buildings[0]);
    reordered->setGeometry(box(46.0, 14.4, 46.1, 14.6));
    reordered->setExtraData({{"country", "SI"}, {"city", "Ljubljana"}});
    EXPECT_FALSE(*site == *reordered) << "buildings compare in order";

    std::map<std::string, std::string> extra;
    // The keys go in as country, then city, but the map sorts them, so the written bytes come out
    // the same as for mall().
    extra.emplace("country", "SI");
    extra.emplace("city", "Ljubljana");
    const auto sameExtra = mall();
    sameExtra->setExtraData(extra);
    EXPECT_TRUE(*site == *sameExtra);
    EXPECT_EQ(record_bytes::write(*site), record_bytes::write(*sameExtra))
        << "extra data stored in key order";

    const auto otherExtra = mall();
    otherExtra->setExtraData({{"city", "Maribor"}, {"country", "SI"}});
    EXPECT_FALSE(*site == *otherExtra);
    const auto otherOutline = mall();
    otherOutline->setGeometry(__ZLVGeoPolygon());
    EXPECT_FALSE(*site == *otherOutline);
    EXPECT_FALSE(*site == __ZLVSite(12, "S-13", "Mall"));
}

TEST(SiteTest, StoredForm) {
    const auto site = mall();
    // Calculated before writing on purpose: the invalid box found after the read then shows that
    // the box is not part of the record.
    site->calculateBoundingBox();
    const std::string bytes = record_bytes::write(*site);

    const std::shared_ptr<__ZLVSite> back = ZLV::deserializationFactory<__ZLVSite>(__ZLVSerializedType::Site);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->getInternalIdentifier(), -999999);
    EXPECT_EQ(back->getTitle(), "");
    ASSERT_TRUE(record_bytes::read(bytes, *back));
    EXPECT_TRUE(*back == *site);
    EXPECT_FALSE(back->getBoundingBox().first.isValid());
    EXPECT_FALSE(back->getCenter().isValid());
    ASSERT_EQ(back->getBuildings().size(), 2u);
    EXPECT_EQ(back->getBuildings()[0]->getSite(), nullptr) << "the link back is the manager's to set";
    back->calculateBoundingBox();
    // The centre comes out the same because the box is worked out again from the buildings that
    // were read.
    EXPECT_TRUE(back->getCenter() == site->getCenter());

    // Reading appends to the buildings already held.
    ASSERT_TRUE(record_bytes::read(bytes, *back));
    // Two buildings from the first read and two from the second. A site must hold no buildings
    // before a read if it is to equal the written one.
    EXPECT_EQ(back->getBuildings().size(), 4u);

    // The list of sites the cache keeps: shared pointers of code 47.
    const std::vector<std::shared_ptr<__ZLVSite>> sites = {site, std::make_shared<__ZLVSite>(13, "", "Park")};
    std::stringstream stream;
    ASSERT_TRUE(ZLV::serialize(stream, sites));
    std::vector<std::shared_ptr<__ZLVSite>> readSites;
    ASSERT_TRUE(ZLV::deserialize(stream, readSites));
    ASSERT_EQ(readSites.size(), 2u);
    EXPECT_TRUE(*readSites[0] == *site);
    EXPECT_TRUE(*readSites[1] == *sites[1]);
}

TEST(SiteTest, BuildingEntryOfAnotherClassIsRefused) {
    __ZLVSite site(12, "S", "Mall");
    site.addBuilding(std::make_shared<__ZLVBuilding>(1, "B", "Main", nullptr));
    std::string bytes = record_bytes::write(site);
    // version word, identifier, two texts ("S", "Mall"), the vector's word and count, the pointer's word.
    const size_t codeOffset = 4 + 4 + (12 + 1) + (12 + 4) + 12 + 4;
    int32_t code = 0;
    // Copied with memcpy because byte 53 is not aligned for a 32-bit integer.
    std::memcpy(&code, bytes.data() + codeOffset, 4);
    // Guards the offset: if the layout changes, the test stops here instead of patching some other
    // field.
    ASSERT_EQ(code, 48);
    // Each pass overwrites the code left by the previous one, so the bytes differ from a good
    // record in that one field only. The log and the target site are new each time, so no message
    // or building carries over.
    for (const int32_t wrong : {49, 47, 14, 62, 200}) {
        std::memcpy(bytes.data() + codeOffset, &wrong, 4);
        LogCapture log;
        __ZLVSite back;
        EXPECT_FALSE(record_bytes::read(bytes, back)) << wrong;
        EXPECT_TRUE(log.contains("Failed to deserialize vector item!")) << wrong;
        EXPECT_TRUE(log.contains("Failed to de-serialize _buildings")) << wrong;
        EXPECT_TRUE(back.getBuildings().empty()) << wrong;
    }

    // An empty entry is read as one and never followed.
    __ZLVSite withEmpty(12, "S", "Mall");
    // A site accepts an empty building pointer, unlike a site graph, whose addNode refuses an
    // empty node.
    withEmpty.addBuilding(nullptr);
    withEmpty.addBuilding(building(1, box(46.05, 14.5, 46.051, 14.501)));
    __ZLVSite emptyBack;
    ASSERT_TRUE(record_bytes::read(record_bytes::write(withEmpty), emptyBack));
    EXPECT_TRUE(emptyBack == withEmpty);
    EXPECT_FALSE(emptyBack == site);
    emptyBack.calculateBoundingBox();
    // The empty entry is passed over, and the corner is that of the one real building, 46.051 and
    // 14.501.
    EXPECT_TRUE(emptyBack.getBoundingBox().first == __ZLVGeoPoint(46.051, 14.501));
}

} // namespace

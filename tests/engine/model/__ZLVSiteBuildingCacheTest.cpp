// The lookup cache in front of a site-building manager whose index the test fills by hand and whose
// lookups it counts.
#include "engine/model/__ZLVSiteBuildingCache.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/model/__ZLVBuilding.h"
#include "engine/model/__ZLVLevel.h"
#include "engine/model/__ZLVSite.h"
#include "support/FakeSiteBuildingManager.h"
#include "support/TestWatchdog.h"

namespace {

// Marks a missing identifier. The cache also returns it from resolveSiteIdFromBuilding when it
// finds no site, and the same number as a double fills both coordinates of the unset point.
constexpr int32_t kUnset = -999999;

class SiteBuildingCacheTest : public ::testing::Test {
protected:
    // The title spells out building and index, so one look at a found level tells which pair the
    // lookup really reached. A buildingId that the site lacks adds nothing and reports nothing.
    void addLevels(const std::shared_ptr<__ZLVSite>& site, int32_t buildingId, std::vector<int32_t> indices) {
        for (const auto& building : site->getBuildings()) {
            if (building->getInternalIdentifier() == buildingId) {
                for (const int32_t index : indices) {
                    const std::string title = std::to_string(buildingId) + "/" + std::to_string(index);
                    building->addLevel(std::make_shared<__ZLVLevel>(index, title, title, building, ""));
                }
            }
        }
    }

    TestWatchdog watchdog;
    std::shared_ptr<FakeSiteBuildingManager> manager = std::make_shared<FakeSiteBuildingManager>();
    // Must stay below manager: members are initialised in the order they are declared, and this
    // one takes the pointer.
    __ZLVSiteBuildingCache cache{manager};
};

TEST_F(SiteBuildingCacheTest, AsksOncePerIdentifierFoundOrNotUntilCleared) {
    manager->addSite(1, {10});
    EXPECT_TRUE(cache.getSite(1));
    EXPECT_FALSE(cache.getSite(2));
    EXPECT_EQ(manager->getSiteCount(), 2u);

    // The manager learns site 2, but the recorded miss stands until clear.
    const auto site2 = manager->addSite(2, {20});
    EXPECT_FALSE(cache.getSite(2));
    EXPECT_TRUE(cache.getSite(1));
    EXPECT_TRUE(cache.getBuilding(10));
    EXPECT_TRUE(cache.getBuilding(10));
    // Still the two queries from the start, the hit on 1 and the miss on 2; the repeats were
    // answered from the cache.
    EXPECT_EQ(manager->getSiteCount(), 2u);
    EXPECT_EQ(manager->getBuildingCount(), 1u);

    cache.clear();
    EXPECT_EQ(cache.getSite(2), site2);
    EXPECT_EQ(manager->getSiteCount(), 3u);
}

TEST_F(SiteBuildingCacheTest, UnsetIdentifiersAreAnsweredWithoutAskingOrRemembering) {
    manager->addSite(1, {10});
    EXPECT_FALSE(cache.getSite(kUnset));
    EXPECT_FALSE(cache.getBuilding(kUnset));
    EXPECT_FALSE(cache.getLevel(kUnset, 1));
    EXPECT_FALSE(cache.getLevel(10, kUnset));
    EXPECT_EQ(cache.resolveSiteIdFromBuilding(kUnset), kUnset);
    // One unset half is enough to stop a level lookup, so neither (kUnset, 1) nor (10, kUnset) may
    // reach the manager.
    EXPECT_EQ(manager->getSiteCount() + manager->getBuildingCount() + manager->getLevelCount(), 0u);
}

TEST_F(SiteBuildingCacheTest, LevelsAreKeyedOnBuildingAndIndexTogether) {
    // The pairs mirror each other, (1, 5) and (5, 1), so a key that ignored order, such as the sum
    // 6, would mix them up.
    const auto site = manager->addSite(1, {1, 5});
    addLevels(site, 1, {5});
    addLevels(site, 5, {1});
    EXPECT_EQ(cache.getLevel(5, 1)->getShortTitle(), "5/1");
    EXPECT_EQ(cache.getLevel(1, 5)->getShortTitle(), "1/5");
    EXPECT_FALSE(cache.getLevel(1, 1));
    EXPECT_FALSE(cache.getLevel(1, 1));
    // One query each for (5, 1), (1, 5) and the first (1, 1); the second (1, 1) repeats a
    // remembered miss.
    EXPECT_EQ(manager->getLevelCount(), 3u);
}

TEST_F(SiteBuildingCacheTest, SiteOfABuildingFollowsTheBuildingsOwnLink) {
    manager->addSite(1, {10});
    EXPECT_EQ(cache.resolveSiteIdFromBuilding(10), 1);
    EXPECT_EQ(cache.resolveSiteIdFromBuilding(11), kUnset);

    // Site 1 is replaced: the cached building's site object is gone.
    manager->addSite(1, {});
    EXPECT_EQ(cache.resolveSiteIdFromBuilding(10), kUnset);
    // Buildings 10 and 11 were asked for once each. The last call used the remembered building 10
    // and found its link empty.
    EXPECT_EQ(manager->getBuildingCount(), 2u);
}

TEST_F(SiteBuildingCacheTest, SiteCentreIsACopyOrTheUnsetPoint) {
    const auto site = manager->addSite(1, {10});
    EXPECT_FALSE(cache.getSiteCenter(1).isValid()); // never computed
    site->getBuildings()[0]->setGeometry(
        __ZLVGeoPolygon({{30.0, 120.0}, {30.0, 120.002}, {30.002, 120.002}, {30.002, 120.0}, {30.0, 120.0}}));
    // Derives the centre from the building outlines, so the geometry has to be set first:
    // latitudes 30.0 to 30.002 give 30.001. The new centre shows without a clear.
    site->calculateBoundingBox();
    const __ZLVGeoPoint centre = cache.getSiteCenter(1);
    EXPECT_NEAR(centre.getLat(), 30.001, 1e-9);
    EXPECT_NEAR(centre.getLon(), 120.001, 1e-9);

    const __ZLVGeoPoint unknown = cache.getSiteCenter(3);
    EXPECT_EQ(unknown.getLat(), -999999.0);
    EXPECT_EQ(unknown.getLon(), -999999.0);
}

} // namespace

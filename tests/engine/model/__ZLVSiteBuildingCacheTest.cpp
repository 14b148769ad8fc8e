// The site-building cache over a hand-filled manager: recorded misses, the level key, the building's
// site link and clear.
#include "engine/model/__ZLVSiteBuildingCache.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/ZLVUnset.h"
#include "engine/model/__ZLVBuilding.h"
#include "engine/model/__ZLVGeoPolygon.h"
#include "engine/model/__ZLVLevel.h"
#include "engine/model/__ZLVSite.h"
#include "support/FakeSiteBuildingManager.h"

namespace {

class SiteBuildingCacheTest : public ::testing::Test {
protected:
    SiteBuildingCacheTest() {
        auto site = manager->addSite(12, {1, 5});
        for (const int32_t buildingId : {1, 5}) {
            auto building = manager->getBuilding(buildingId);
            for (const int32_t index : {1, 5}) {
                building->addLevel(std::make_shared<__ZLVLevel>(index, "", "", building, ""));
            }
        }
        manager->getBuilding(1)->setGeometry(
            __ZLVGeoPolygon({{46.0, 14.0}, {46.0, 14.2}, {46.2, 14.2}, {46.2, 14.0}, {46.0, 14.0}}));
        site->calculateBoundingBox();
    }

    std::shared_ptr<FakeSiteBuildingManager> manager = std::make_shared<FakeSiteBuildingManager>();
    __ZLVSiteBuildingCache cache{manager};
};

TEST_F(SiteBuildingCacheTest, AMissIsRecordedUntilClear) {
    EXPECT_EQ(cache.getSite(ZLV::kUnset), nullptr);
    EXPECT_EQ(cache.getSite(40), nullptr);
    manager->addSite(40, {});
    EXPECT_EQ(cache.getSite(40), nullptr) << "the recorded miss answers";
    cache.clear();
    ASSERT_NE(cache.getSite(40), nullptr);
    EXPECT_EQ(cache.getSite(40)->getInternalIdentifier(), 40);
}

TEST_F(SiteBuildingCacheTest, BuildingsAreAskedOnce) {
    const size_t before = manager->getBuildingCount();
    EXPECT_EQ(cache.getBuilding(ZLV::kUnset), nullptr);
    ASSERT_NE(cache.getBuilding(5), nullptr);
    ASSERT_NE(cache.getBuilding(5), nullptr);
    EXPECT_EQ(cache.getBuilding(77), nullptr);
    EXPECT_EQ(cache.getBuilding(77), nullptr);
    EXPECT_EQ(manager->getBuildingCount() - before, 2u);
}

TEST_F(SiteBuildingCacheTest, LevelsAreKeyedOnBuildingAndIndex) {
    const auto first = cache.getLevel(1, 5);
    const auto second = cache.getLevel(5, 1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->getBuilding()->getInternalIdentifier(), 1);
    EXPECT_EQ(first->getIndex(), 5);
    EXPECT_EQ(second->getBuilding()->getInternalIdentifier(), 5);
    EXPECT_EQ(second->getIndex(), 1);
    EXPECT_EQ(cache.getLevel(1, 2), nullptr);
    EXPECT_EQ(cache.getLevel(1, ZLV::kUnset), nullptr);
    EXPECT_EQ(cache.getLevel(ZLV::kUnset, 1), nullptr);
}

TEST_F(SiteBuildingCacheTest, SitesAndCentresFollowTheBuildingsLink) {
    EXPECT_EQ(cache.resolveSiteIdFromBuilding(5), 12);
    EXPECT_EQ(cache.resolveSiteIdFromBuilding(77), ZLV::kUnset);
    const __ZLVGeoPoint centre = cache.getSiteCenter(12);
    EXPECT_NEAR(centre.getLat(), 46.1, 1e-9);
    EXPECT_NEAR(centre.getLon(), 14.1, 1e-9);
    const __ZLVGeoPoint unknown = cache.getSiteCenter(99);
    EXPECT_EQ(unknown.getLat(), -999999.0);
    EXPECT_EQ(unknown.getLon(), -999999.0);
}

TEST(SiteBuildingCacheOrphanTest, ABuildingWhoseSiteIsGoneHasNoSite) {
    auto manager = std::make_shared<FakeSiteBuildingManager>();
    manager->addSite(3, {8});
    __ZLVSiteBuildingCache cache(manager);
    const auto building = cache.getBuilding(8);
    ASSERT_NE(building, nullptr);
    manager->addSite(3, {}); // replaces the site: the building's site object is released
    EXPECT_EQ(cache.resolveSiteIdFromBuilding(8), ZLV::kUnset);
}

} // namespace

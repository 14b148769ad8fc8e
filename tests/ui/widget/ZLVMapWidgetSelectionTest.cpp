// The widget's choice of site, building and level, on a widget shown with the library Off and moved out
// of offline: without the library's managers the steps that need them are skipped, which leaves the
// fields, the level selector and the search screen to read. The data manager, the user's location, the
// camera and the managers' callbacks are tested with the library Running (tests/ui/widget/running).
#include "ui/widget/ZLVMapWidgetViewController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MapWidgetLayoutFixture.h"
#include "api/model/ZLVBuilding.h"
#include "api/model/ZLVLevel.h"
#include "api/model/ZLVSite.h"
#include "ui/screens/ZLVSearchViewController.h"
#include "ui/widget/ZLVLevelSelectorViewController.h"

namespace {

class MapWidgetSelectionTest : public map_widget_test::MapWidgetLayoutFixture {
protected:
    std::shared_ptr<ZLVBuilding> building(int32_t identifier) const {
        for (const auto& each : annex->buildings()) {
            if (each->internalIdentifier() == identifier) {
                return each;
            }
        }
        ADD_FAILURE() << "no building " << identifier;
        return nullptr;
    }
    std::shared_ptr<ZLVLevel> level(int32_t buildingIdentifier, int32_t index) const {
        for (const auto& each : building(buildingIdentifier)->levels()) {
            if (each->index() == index) {
                return each;
            }
        }
        ADD_FAILURE() << "no level " << index << " in building " << buildingIdentifier;
        return nullptr;
    }
    // The widget's level, building and site are the level's, its building and that building's site.
    void expectShowing(const std::shared_ptr<ZLVLevel>& expected) const {
        ASSERT_TRUE(expected);
        ASSERT_TRUE(widget->level());
        EXPECT_EQ(widget->level()->index(), expected->index());
        ASSERT_TRUE(widget->building());
        EXPECT_TRUE(widget->building()->isEqual(*expected->building()));
        ASSERT_TRUE(widget->site());
        EXPECT_TRUE(widget->site()->isEqual(*expected->building()->site()));
    }
    const ZLVLevelSelectorViewController& selector() const { return *widget->levelSelectorViewController(); }

    // Building 20 lists its levels as 1, 0, 2; building 21 has no index 0; building 22 no level.
    std::shared_ptr<ZLVSite> annex = ZLVSite::initWithSite(
        hand_made_sites::makeSite(13, {{20, {41.3900, 2.1700, 41.3910, 2.1716}, {1, 0, 2}},
                                       {21, {41.3920, 2.1700, 41.3930, 2.1716}, {1, 2}},
                                       {22, {41.3940, 2.1700, 41.3950, 2.1716}, {}}}));
    std::shared_ptr<ZLVSite> mall = ZLVSite::initWithSite(siteRecord);
};

TEST_F(MapWidgetSelectionTest, OfflineTheThreeOperationsChangeNothing) {
    widget = ZLVMapWidgetViewController::init();
    ASSERT_EQ(widget->layoutState().value(), ZLVMapWidgetLayoutState::Case::offline);
    widget->loadAndSetWithLevel(level(20, 2));
    widget->loadAndSetWithBuilding(building(20));
    widget->loadAndSetWithSite(annex);
    EXPECT_FALSE(widget->level());
    EXPECT_FALSE(widget->building());
    EXPECT_FALSE(widget->site());
}

TEST_F(MapWidgetSelectionTest, ABuildingShowsItsIndexZeroLevelElseItsFirstListedOne) {
    show();
    // The first listed level of building 21, whatever order the model keeps.
    const auto firstOf21 = building(21)->levels().front();
    ASSERT_NE(firstOf21->index(), 0);
    struct Case {
        const char* name;
        std::shared_ptr<ZLVLevel> from;
        int32_t building;
        std::shared_ptr<ZLVLevel> expected;
    };
    const std::vector<Case> cases = {
        {"levels 1, 0, 2: the index-0 level", level(21, 2), 20, level(20, 0)},
        {"levels 1 and 2: the first listed", level(20, 2), 21, firstOf21},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        widget->loadAndSetWithLevel(c.from);
        widget->loadAndSetWithBuilding(building(c.building));
        expectShowing(c.expected);
    }

    // A building without levels changes nothing.
    widget->loadAndSetWithLevel(level(21, 2));
    widget->loadAndSetWithBuilding(building(22));
    expectShowing(level(21, 2));
}

TEST_F(MapWidgetSelectionTest, ALevelSetsAllThreeAndASiteAloneClearsTheOtherTwo) {
    show();
    widget->loadAndSetWithLevel(level(21, 2));
    expectShowing(level(21, 2));

    const auto selected = selector().selectedLevel();
    widget->loadAndSetWithSite(mall);
    EXPECT_FALSE(widget->level());
    EXPECT_FALSE(widget->building());
    ASSERT_TRUE(widget->site());
    EXPECT_TRUE(widget->site()->isEqual(*mall));
    EXPECT_EQ(selector().selectedLevel(), selected) << "the selector is the map events handler's";
}

// On the main thread the configuration's reaction runs at once.
TEST_F(MapWidgetSelectionTest, ANewConfigurationGivesTheSelectorAndTheSearchTheLevelOrTheSite) {
    show();
    const auto& search = *widget->searchViewController();
    widget->setLevel(level(20, 2));
    widget->setBuilding(building(20));
    widget->setSite(annex);
    widget->onConfigurationManagerChangedConfiguration();
    ASSERT_TRUE(selector().selectedLevel());
    EXPECT_TRUE(selector().selectedLevel()->isEqual(*level(20, 2)));
    ASSERT_TRUE(search.site());
    EXPECT_TRUE(search.site()->isEqual(*annex));

    // A site alone: no selected level, the search on that site.
    widget->setLevel(nullptr);
    widget->setBuilding(nullptr);
    widget->setSite(mall);
    widget->onConfigurationManagerChangedConfiguration();
    EXPECT_FALSE(selector().selectedLevel());
    ASSERT_TRUE(search.site());
    EXPECT_TRUE(search.site()->isEqual(*mall));

    // Neither: both keep what they have.
    widget->setSite(nullptr);
    widget->onConfigurationManagerChangedConfiguration();
    ASSERT_TRUE(search.site());
    EXPECT_TRUE(search.site()->isEqual(*mall));
}

} // namespace

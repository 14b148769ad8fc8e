// The map widget's search events handler on a widget of a hand-made site (the library is off): a chosen
// row presents the point of interest's details and asks for the fully open search drawer; a point of
// interest without a level presents nothing; other events and a gone widget change nothing.
#include "ui/screens/ZLVSearchEventsHandler.h"

#include <gtest/gtest.h>

#include <memory>

#include "api/model/ZLVBuilding.h"
#include "api/model/ZLVLevel.h"
#include "api/model/ZLVLocation.h"
#include "api/model/ZLVPoi.h"
#include "api/model/ZLVSite.h"
#include "support/HandMadeSites.h"
#include "support/PoiFixtures.h"
#include "support/UIToolkitFixture.h"
#include "tools/walk-simulator/SampleMall.h"
#include "ui/screens/ZLVBaseSearchViewController.h"
#include "ui/screens/ZLVSearchViewController.h"
#include "ui/widget/ZLVMapWidgetConfiguration.h"
#include "ui/widget/ZLVMapWidgetLayoutState.h"
#include "ui/widget/ZLVMapWidgetViewController.h"

namespace {

class SearchEventsHandlerTest : public UIToolkitFixture {
protected:
    void SetUp() override {
        UIToolkitFixture::SetUp();
        widget = ZLVMapWidgetViewController::initWithConfiguration(
            ZLVMapWidgetConfiguration::defaultConfiguration());
        handler = std::make_shared<ZLVSearchEventsHandler>(widget);
    }
    void TearDown() override {
        handler.reset();
        widget.reset();
        UIToolkitFixture::TearDown();
    }
    // "Cafe Uno" on level `level` of building 10, or without any level when the building is unknown.
    std::shared_ptr<ZLVPoi> poi(int building, int level) const {
        auto record = PoiFixtures::make({"Cafe Uno", "shop", 41.3805, 2.1705, building, level});
        sample_mall::Buildings buildings(siteRecord);
        record->populateLocation(buildings);
        return ZLVPoi::initWithPoi(record);
    }

    std::shared_ptr<__ZLVSite> siteRecord =
        hand_made_sites::makeSite(12, {{10, {41.3800, 2.1700, 41.3810, 2.1716}, {0, 1, 2}}});
    std::shared_ptr<ZLVMapWidgetViewController> widget;
    std::shared_ptr<ZLVSearchEventsHandler> handler;
    std::shared_ptr<ZLVBaseSearchViewController> search = std::make_shared<ZLVBaseSearchViewController>();
};

TEST_F(SearchEventsHandlerTest, AChosenRowPresentsTheDetailsAndAsksForTheOpenDrawer) {
    EXPECT_EQ(widget->preferredSearchViewControllerDrawerState(), ZLVDrawerState::collapsed);
    const auto cafe = poi(10, 1);
    handler->searchOnEvent(*search, ZLVSearchResultRowViewEvent::rowSelected, cafe);
    ASSERT_TRUE(widget->level());
    EXPECT_EQ(widget->level()->index(), 1);
    EXPECT_EQ(widget->building()->internalIdentifier(), 10);
    EXPECT_EQ(widget->site()->internalIdentifier(), 12);
    EXPECT_EQ(widget->layoutState(), ZLVMapWidgetLayoutState::poiDetails(cafe));
    EXPECT_EQ(widget->preferredSearchViewControllerDrawerState(), ZLVDrawerState::expanded);
}

TEST_F(SearchEventsHandlerTest, APoiWithoutALevelPresentsNothingButStillAsksForTheOpenDrawer) {
    const auto nowhere = poi(99, 1);
    ASSERT_FALSE(nowhere->location()->level());
    const auto before = widget->layoutState();
    handler->searchOnEvent(*search, ZLVSearchResultRowViewEvent::rowSelected, nowhere);
    EXPECT_FALSE(widget->level());
    EXPECT_EQ(widget->layoutState(), before);
    EXPECT_EQ(widget->preferredSearchViewControllerDrawerState(), ZLVDrawerState::expanded);
}

TEST_F(SearchEventsHandlerTest, OtherEventsTextChangesAndAGoneWidgetChangeNothing) {
    const auto before = widget->layoutState();
    handler->searchOnEvent(*search, ZLVSearchResultRowViewEvent::rowActionTapped, poi(10, 1));
    handler->searchInputDidChange(*search, "cafe");
    EXPECT_FALSE(widget->level());
    EXPECT_EQ(widget->layoutState(), before);
    EXPECT_EQ(widget->preferredSearchViewControllerDrawerState(), ZLVDrawerState::collapsed);

    widget.reset();
    EXPECT_FALSE(handler->mapWidget()) << "held weakly";
    handler->searchOnEvent(*search, ZLVSearchResultRowViewEvent::rowSelected, poi(10, 1));
}

// Sends row events as the search screen's table does.
class RowSendingSearchScreen : public ZLVSearchViewController {
public:
    using ZLVBaseSearchViewController::notifyListeners;
};

TEST_F(SearchEventsHandlerTest, TheWidgetKeepsItsHandlerRegisteredWithItsSearchScreen) {
    ASSERT_TRUE(widget->searchViewController()) << "the default configuration enables search";
    const auto screen = std::make_shared<RowSendingSearchScreen>();
    widget->setSearchViewController(screen);
    // A row chosen on the widget's screen reaches the widget through its handler.
    screen->notifyListeners(ZLVSearchResultRowViewEvent::rowSelected, poi(10, 2));
    settle();
    ASSERT_TRUE(widget->level());
    EXPECT_EQ(widget->level()->index(), 2);
    EXPECT_EQ(widget->preferredSearchViewControllerDrawerState(), ZLVDrawerState::expanded);
}

} // namespace

// The search controller between a platform search bar and a base search screen: the site brings a new
// default supplier, the query becomes the search text, and the bar's user typing reaches the screen.
#include "ui/screens/ZLVSearchController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "SearchTestDoubles.h"
#include "api/model/ZLVSite.h"
#include "support/HandMadeSites.h"
#include "support/UIToolkitFixture.h"
#include "ui/screens/ZLVBaseSearchViewController.h"
#include "ui/screens/ZLVSearchQueue.h"
#include "ui/screens/ZLVSearchResultsDefaultSupplier.h"

namespace {

using search_test::firstTitle;
using search_test::RecordingPoiManager;
using search_test::RecordingSupplier;

// Drives the controller from both ends, through setSite and setSearchQueryWithQuery and through
// typing in its bar, and observes the effect on the screen's site, supplier, text and results.
// Searches run on the screen's queue, so every check of recorded calls or results comes after
// finishSearches(). Recording doubles take the supplier's place, or that of the manager behind it,
// to show which searches were made and in which order.
std::shared_ptr<ZLVSite> searchSite(int32_t identifier) {
    // The building number follows from the site's: site 12 gets building 120, with the single
    // level 0. Each call makes a new object, so two sites of one number are equal but not
    // identical.
    return ZLVSite::initWithSite(
        hand_made_sites::makeSite(identifier, {{identifier * 10, {41.3800, 2.1700, 41.3810, 2.1716}, {0}}}));
}

// A subclass's controller over a results controller that is no base search screen.
class PlainResultsSearchController : public ZLVSearchController {
public:
    explicit PlainResultsSearchController(std::shared_ptr<ZLVViewController> results)
        : ZLVSearchController(std::move(results)) {}
};

class SearchControllerTest : public UIToolkitFixture {
protected:
    // Outstanding searches end first, while the screen and controller they may still report to
    // exist.
    void TearDown() override {
        finishSearches();
        controller.reset();
        screen.reset();
        UIToolkitFixture::TearDown();
    }
    // Waiting empties the queue; settle() afterwards lets follow-up work take effect. Needs a live
    // screen, so it can't follow screen.reset().
    void finishSearches() {
        screen->searchQueue()->waitUntilAllOperationsAreFinished();
        settle();
    }

    // Must stay declared above controller, whose initialiser uses it; members are initialised in
    // declaration order.
    std::shared_ptr<ZLVBaseSearchViewController> screen = std::make_shared<ZLVBaseSearchViewController>();
    std::shared_ptr<ZLVSearchController> controller =
        ZLVSearchController::initWithBaseSearchViewController(screen);
};

TEST_F(SearchControllerTest, TheScreenIsTheResultsControllerAndTheUpdater) {
    EXPECT_EQ(controller->searchViewController(), screen);
    EXPECT_EQ(controller->searchResultsController(), screen);
    EXPECT_EQ(controller->searchResultsUpdater(), screen);
    EXPECT_FALSE(controller->currentSite());

    // A controller of any other results controller records its site and hands nothing over.
    const auto plain = std::make_shared<PlainResultsSearchController>(std::make_shared<ZLVViewController>());
    EXPECT_FALSE(plain->searchViewController());
    plain->setSite(searchSite(12));
    EXPECT_EQ(plain->currentSite()->internalIdentifier(), 12);
    plain->setSearchQueryWithQuery("cafe");
    EXPECT_EQ(plain->searchBar().text(), "cafe") << "no updater: only the bar's text";
    EXPECT_FALSE(std::make_shared<ZLVSearchController>()->searchViewController());
}

TEST_F(SearchControllerTest, EachSiteBringsANewDefaultSupplierAndTheSameSiteSearchesNothing) {
    controller->setSite(searchSite(12));
    const auto first =
        std::dynamic_pointer_cast<ZLVSearchResultsDefaultSupplier>(screen->searchResultsSupplier());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->site()->internalIdentifier(), 12);
    EXPECT_EQ(screen->site()->internalIdentifier(), 12);
    EXPECT_EQ(controller->currentSite()->internalIdentifier(), 12);
    // Ends the search for the first site, so that it can't overlap with the watching supplier
    // installed next.
    finishSearches();

    // Watch the searches through a supplier of the test's; the same site again replaces it unused.
    const auto watching = std::make_shared<RecordingSupplier>(screen->site());
    screen->setSearchResultsSupplier(watching);
    // A new object with the same number: the comparison that skips the search has to go by
    // equality, not by address.
    controller->setSite(searchSite(12));
    finishSearches();
    const auto second =
        std::dynamic_pointer_cast<ZLVSearchResultsDefaultSupplier>(screen->searchResultsSupplier());
    ASSERT_TRUE(second);
    // first is still held, so a different address really means a different supplier.
    EXPECT_NE(second, first);
    EXPECT_TRUE(watching->calls().empty()) << "no search for an equal site";
    // The only owner left is this test's variable, so the screen has let go of it too.
    EXPECT_EQ(watching.use_count(), 1) << "the controller keeps no supplier";
}

TEST_F(SearchControllerTest, AnEmptyQueryGivesTheDefaultResults) {
    const auto site = searchSite(12);
    controller->setSite(site);
    finishSearches();
    const auto facade = std::make_shared<RecordingPoiManager>();
    // Has to follow setSite, which installs a default supplier of its own and would replace this
    // one.
    screen->setSearchResultsSupplier(ZLVSearchResultsDefaultSupplier::initWithSite(site, facade));

    controller->setSearchQueryWithQuery("caf");
    // Without this wait the second query could overtake or replace the first, and the recorded
    // order below would not be fixed.
    finishSearches();
    EXPECT_EQ(controller->searchBar().text(), "caf");
    EXPECT_EQ(screen->searchText(), "caf");
    controller->setSearchQueryWithQuery("");
    finishSearches();
    EXPECT_EQ(screen->searchText(), "");
    // Each query first asks whether the site has content. "caf" then leads to a search by text,
    // the empty query to the site's points of interest without a filter.
    EXPECT_EQ(facade->calls(),
              (std::vector<std::string>{"hasContentForSite in 12", "searchPoisInSite 'caf' in 12",
                                        "hasContentForSite in 12", "poisForSite (none) in 12"}));
    EXPECT_EQ(firstTitle(screen->searchResults()), "poisForSite (none) in 12");
}

TEST_F(SearchControllerTest, TextTypedIntoThePlatformBarBecomesTheSearchText) {
    const auto supplier = std::make_shared<RecordingSupplier>(searchSite(12));
    // The supplier is set directly and setSite is never called, so the 12 in the recorded call
    // comes from the supplier's site.
    screen->setSearchResultsSupplier(supplier);
    controller->searchBar().simulateTextChange("sho");
    finishSearches();
    EXPECT_EQ(screen->searchText(), "sho");
    // The exact list also proves that one text change makes one search, not two.
    EXPECT_EQ(supplier->calls(), (std::vector<std::string>{"'sho' in 12"}));
}

} // namespace

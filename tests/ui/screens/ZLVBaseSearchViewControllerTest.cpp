// The base search screen over a supplier that writes down its calls and can hold a search on the search
// queue: the last request wins (queued searches skipped, a running one's outdated result dropped), every
// text assignment is heard and searched, the site changes, and the screen's life around its searches.
#include "ui/screens/ZLVBaseSearchViewController.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SearchTestDoubles.h"
#include "api/model/ZLVBuilding.h"
#include "api/model/ZLVPoi.h"
#include "api/model/ZLVPoiContainer.h"
#include "api/model/ZLVSite.h"
#include "support/HandMadeSites.h"
#include "support/PoiFixtures.h"
#include "support/UIToolkitFixture.h"
#include "ui/screens/ZLVSearchQueue.h"
#include "ui/screens/ZLVSearchResultsDefaultSupplier.h"

namespace {

using search_test::firstTitle;
using search_test::RecordingSupplier;

// Counts its redraws and lets the test send row events.
class CountingSearchScreen : public ZLVBaseSearchViewController {
public:
    // Each redraw also notes the title of the results held at that moment, so a test comparing
    // shownOnRedraw checks both how often the screen drew and what it drew.
    void updateUi() override {
        ++redraws;
        shownOnRedraw.push_back(firstTitle(searchResults()));
    }
    // Goes straight to notifyListeners, so a test can send a row event without building a row or
    // having a result on screen.
    void sendRowEvent(ZLVSearchResultRowViewEvent event, std::shared_ptr<ZLVPoi> poi) {
        notifyListeners(event, std::move(poi));
    }

    size_t redraws = 0;
    std::vector<std::string> shownOnRedraw;
};

// Writes down what it hears, as "input <text>" and "event <raw value> <title>".
class RecordingSearchListener : public ZLVSearchEventsListener {
public:
    // No text is written as "(none)", while an empty text leaves "input " with nothing after it,
    // so the two stay apart in the record.
    void searchInputDidChange(ZLVBaseSearchViewController&, const std::optional<std::string>& text) override {
        heard.push_back("input " + text.value_or("(none)"));
    }
    void searchOnEvent(ZLVBaseSearchViewController&, ZLVSearchResultRowViewEvent event,
                       const std::shared_ptr<ZLVPoi>& poi) override {
        // The title is read from the POI without a check, so a test must send a real one. Raw
        // value 0 with "Cafe Uno" gives "event 0 Cafe Uno".
        heard.push_back("event " + std::to_string(static_cast<int64_t>(event)) + " " + poi->title());
    }
    std::vector<std::string> heard;
};

// Hears only the row events.
class RowEventsOnlyListener : public ZLVSearchEventsListener {
public:
    // Only this method is overridden. Text changes fall to the base class's own
    // searchInputDidChange and leave the counter alone.
    void searchOnEvent(ZLVBaseSearchViewController&, ZLVSearchResultRowViewEvent,
                       const std::shared_ptr<ZLVPoi>&) override {
        ++events;
    }
    size_t events = 0;
};

class BaseSearchScreenTest : public UIToolkitFixture {
protected:
    void SetUp() override {
        UIToolkitFixture::SetUp();
        // Results are drawn only once the view is loaded, so without this line the redraw counts
        // in the tests would stay at zero.
        screen->loadViewIfNeeded();
        screen->addListener(listener);
    }
    void TearDown() override {
        // The release comes first: a search still held by the supplier would never end, and the
        // wait in finishSearches would not return.
        supplier->release();
        finishSearches();
        screen.reset();
        UIToolkitFixture::TearDown();
    }

    // Every search has ended and its redraw has run.
    void finishSearches() {
        // A test may have let the screen go already, as the one about the running search does.
        // Then there is no queue to ask for, and only the main queue is run.
        if (screen) {
            screen->searchQueue()->waitUntilAllOperationsAreFinished();
        }
        // Waiting for the search queue is not enough, because the redraw is handed to the main
        // queue and happens only when that runs.
        settle();
    }
    // The screen on site 12 with the recording supplier, its first search done and forgotten.
    void startOnSite() {
        // The supplier is set before the site. A screen that gets its first site without a
        // supplier makes a default one, and the calls would not be recorded.
        screen->setSearchResultsSupplier(supplier);
        screen->setSite(site12);
        finishSearches();
        // Cleared only after the first search has ended and drawn, since a late one would
        // otherwise write into the fresh records and upset the exact comparisons.
        supplier->clearCalls();
        listener->heard.clear();
        screen->redraws = 0;
        screen->shownOnRedraw.clear();
    }

    // Each call makes a new view, so site(12) is equal to site12 but is not the same object. The
    // buildings are numbered from the site: 12 gives 120 and 121, 34 gives 340 and 341.
    static std::shared_ptr<ZLVSite> site(int32_t identifier) {
        return ZLVSite::initWithSite(hand_made_sites::makeSite(
            identifier, {{identifier * 10, {41.3800, 2.1700, 41.3810, 2.1716}, {0, 1}},
                         {identifier * 10 + 1, {41.3811, 2.1700, 41.3820, 2.1716}, {0}}}));
    }

    const std::shared_ptr<ZLVSite> site12 = site(12);
    const std::shared_ptr<ZLVSite> site34 = site(34);
    std::shared_ptr<CountingSearchScreen> screen = std::make_shared<CountingSearchScreen>();
    const std::shared_ptr<RecordingSupplier> supplier = std::make_shared<RecordingSupplier>();
    const std::shared_ptr<RecordingSearchListener> listener = std::make_shared<RecordingSearchListener>();
};

TEST_F(BaseSearchScreenTest, NewScreenHasNothingAndSearchesNothingWithoutASupplier) {
    EXPECT_FALSE(screen->site());
    EXPECT_FALSE(screen->building());
    EXPECT_FALSE(screen->searchText());
    EXPECT_FALSE(screen->searchResults());
    EXPECT_FALSE(screen->searchResultsSupplier());

    // Three separate triggers for a search follow: a text, a building and a direct request. With
    // no supplier none of them may leave an operation on the queue or cause a redraw.
    screen->setSearchText("cafe");
    screen->setBuilding(site12->buildings().front());
    screen->updateSearchResults();
    finishSearches();
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"input cafe"})) << "the text is still heard";
    EXPECT_FALSE(screen->searchResults());
    EXPECT_EQ(screen->redraws, 0u);
    EXPECT_EQ(screen->searchQueue()->operationCount(), 0u);
}

TEST_F(BaseSearchScreenTest, TheFirstPresentSiteMakesTheDefaultSupplierAndSearchesIt) {
    screen->setSite(site12);
    const auto made =
        std::dynamic_pointer_cast<ZLVSearchResultsDefaultSupplier>(screen->searchResultsSupplier());
    // The cast gives null for a supplier of another type, and the next line dereferences it, so
    // the test has to stop here on failure.
    ASSERT_TRUE(made);
    EXPECT_TRUE(made->site()->isEqual(*site12));
    finishSearches();
    // The library is off in this program: the default supplier has no facade and no result, which is
    // accepted and drawn like any other.
    EXPECT_FALSE(screen->searchResults());
    EXPECT_EQ(screen->redraws, 1u);
}

TEST_F(BaseSearchScreenTest, TextsAssignedWhileASearchRunsSkipTheQueuedOneAndDropTheRunningResult) {
    startOnSite();
    supplier->holdSearchFor("a");
    screen->setSearchText("a");
    // The test must wait until "a" is really running. If it were still queued when "ab" arrives,
    // it would be skipped and its call would be absent from the list.
    supplier->waitUntilHeld();
    screen->setSearchText("ab");
    screen->setSearchText("abc");
    supplier->release();
    finishSearches();

    EXPECT_EQ(supplier->calls(), (std::vector<std::string>{"'a' in 12", "'abc' in 12"}))
        << "the search for \"ab\" never ran";
    // The search for "a" ends after the text became "abc". Its result no longer matches the text,
    // so it is neither stored nor drawn, and "abc" is the sole title seen.
    EXPECT_EQ(firstTitle(screen->searchResults()), "abc");
    EXPECT_EQ(screen->shownOnRedraw, (std::vector<std::string>{"abc"})) << "one redraw per accepted result";
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"input a", "input ab", "input abc"}));
}

TEST_F(BaseSearchScreenTest, ABurstOfFiftyTextsWhileOneSearchRunsCostsOneMoreSearch) {
    startOnSite();
    supplier->holdSearchFor("0");
    screen->setSearchText("0");
    supplier->waitUntilHeld();
    for (int i = 1; i <= 50; ++i) {
        screen->setSearchText(std::to_string(i));
    }
    // One running search plus 50 queued ones makes 51. Cancelling does not take an operation off
    // the queue: 49 of them are already cancelled here and leave when their turn comes.
    EXPECT_EQ(screen->searchQueue()->operationCount(), 51u) << "cancelled ones wait to be skipped";
    supplier->release();
    finishSearches();

    EXPECT_EQ(supplier->calls(), (std::vector<std::string>{"'0' in 12", "'50' in 12"}));
    EXPECT_EQ(firstTitle(screen->searchResults()), "50");
    EXPECT_EQ(screen->redraws, 1u);
    EXPECT_EQ(listener->heard.size(), 51u);
}

TEST_F(BaseSearchScreenTest, EmptyTextAndNoTextAreDifferentTextsForTheComparison) {
    startOnSite();
    supplier->holdSearchFor(std::nullopt);
    screen->setSearchText("x");
    // The search for "x" must be over before the text is taken away, or it could be skipped or
    // dropped and would not appear as the first call and first redraw.
    finishSearches();
    screen->setSearchText(std::nullopt);
    supplier->waitUntilHeld();
    screen->setSearchText("");
    supplier->release();
    finishSearches();
    // A comparison that took no text and empty text as equal would accept the held result too, and
    // a third redraw would show up in the list below.
    EXPECT_EQ(supplier->calls(), (std::vector<std::string>{"'x' in 12", "(none) in 12", "'' in 12"}));
    EXPECT_EQ(firstTitle(screen->searchResults()), "") << "the result for none was dropped";
    EXPECT_EQ(screen->shownOnRedraw, (std::vector<std::string>{"x", ""}));
}

TEST_F(BaseSearchScreenTest, TheSameTextTwiceIsHeardAndSearchedTwice) {
    startOnSite();
    screen->setSearchText("cafe");
    finishSearches();
    // Assigning an equal text is a new request, not a repeat to be ignored. The first search has
    // ended by now, so neither can cancel the other and both draw.
    screen->setSearchText("cafe");
    finishSearches();
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"input cafe", "input cafe"}));
    EXPECT_EQ(supplier->calls(), (std::vector<std::string>{"'cafe' in 12", "'cafe' in 12"}));
    EXPECT_EQ(screen->redraws, 2u);
}

// Each case starts on site 12 with its first building chosen and the text "shoe" searched.
struct SiteChangeCase {
    const char* name;
    int32_t newSite;      // 0: none
    bool sameView;        // the very view the screen holds, not another view of the same site
    const char* lastCall; // none: no search at all
    // Whether the screen still has the chosen building afterwards. It survives only when the new
    // site equals the old one.
    bool buildingKept;
    // The site the supplier holds afterwards. In the case with no new site this stays 12, although
    // the screen itself then has none.
    int32_t supplierSite;
};

TEST_F(BaseSearchScreenTest, SiteChangesClearTheBuildingAndSearchUnlessTheSiteIsEqual) {
    const std::vector<SiteChangeCase> cases = {
        {"the same view", 12, true, nullptr, true, 12},
        {"another view of the same site", 12, false, nullptr, true, 12},
        {"a different site", 34, false, "'shoe' in 34", false, 34},
        {"none after a present one: the previous site again", 0, false, "'shoe' in 12", false, 12},
    };
    for (const auto& change : cases) {
        SCOPED_TRACE(change.name);
        // The screen is new for each case, but supplier and listener are shared. startOnSite
        // brings the supplier back to site 12 after the case that left it on 34, and empties both
        // records.
        screen = std::make_shared<CountingSearchScreen>();
        screen->loadViewIfNeeded();
        screen->addListener(listener);
        startOnSite();
        screen->setBuilding(site12->buildings().front());
        screen->setSearchText("shoe");
        finishSearches();
        supplier->clearCalls();

        // Three outcomes: null for 0, the held object itself for sameView, and otherwise a newly
        // made view. The second and third tell identity from equality.
        const auto next = change.newSite == 0 ? nullptr : change.sameView ? site12 : site(change.newSite);
        screen->setSite(next);
        finishSearches();
        // Clearing the building starts a search before the supplier gets the new site, and the site
        // change starts another: the first is skipped when still queued and runs when it had begun.
        const auto calls = supplier->calls();
        if (!change.lastCall) {
            EXPECT_TRUE(calls.empty());
        } else {
            ASSERT_FALSE(calls.empty());
            EXPECT_LE(calls.size(), 2u);
            // Whether the search started by clearing the building got to run depends on timing, so
            // only the last call has a fixed value.
            EXPECT_EQ(calls.back(), change.lastCall);
        }
        EXPECT_EQ(screen->building() != nullptr, change.buildingKept);
        EXPECT_EQ(supplier->site()->internalIdentifier(), change.supplierSite);
        EXPECT_EQ(screen->searchResultsSupplier(), supplier) << "the supplier is kept, its site replaced";
        // The screen reports no site as soon as it is given none, even though its supplier goes on
        // searching the previous one.
        EXPECT_EQ(screen->site() == nullptr, change.newSite == 0);
    }
}

TEST_F(BaseSearchScreenTest, EachBuildingAssignmentSearchesAndAResultForAnOldBuildingButTheSameTextIsKept) {
    startOnSite();
    const auto first = site12->buildings().at(0);
    const auto second = site12->buildings().at(1);
    screen->setSearchText("shoe");
    finishSearches();
    supplier->clearCalls();
    // The search for "shoe" that set up the test has drawn once already, so the count starts again
    // before the building changes.
    screen->redraws = 0;
    supplier->holdSearchFor("shoe");
    screen->setBuilding(first);
    supplier->waitUntilHeld();
    screen->setBuilding(second);
    supplier->release();
    finishSearches();
    // The calls name site and building, so they show that each search used the building chosen
    // when it was requested: 120 first, then 121.
    EXPECT_EQ(supplier->calls(), (std::vector<std::string>{"'shoe' in 12/120", "'shoe' in 12/121"}));
    // The result for building 120 arrives after 121 was chosen, but the text is still "shoe", so
    // it is accepted and drawn before the second one.
    EXPECT_EQ(screen->redraws, 2u) << "only the text is compared";
}

TEST_F(BaseSearchScreenTest, NoRedrawBeforeTheViewIsLoaded) {
    auto unloaded = std::make_shared<CountingSearchScreen>();
    unloaded->setSearchResultsSupplier(supplier);
    unloaded->setSearchText("a");
    // finishSearches waits on the queue of the fixture's screen, not on this one, so the wait is
    // spelled out here.
    unloaded->searchQueue()->waitUntilAllOperationsAreFinished();
    settle();
    EXPECT_EQ(firstTitle(unloaded->searchResults()), "a");
    EXPECT_EQ(unloaded->redraws, 0u);
}

TEST_F(BaseSearchScreenTest, ARunningSearchKeepsTheScreenAliveAndLetsItGoOnTheMainQueue) {
    startOnSite();
    supplier->holdSearchFor("a");
    screen->setSearchText("a");
    supplier->waitUntilHeld();
    const std::weak_ptr<CountingSearchScreen> weak = screen;
    // The queue is kept on its own because the test gives up its only pointer to the screen on the
    // next line and still has to wait for the search.
    const auto queue = screen->searchQueue();
    screen.reset();
    EXPECT_FALSE(weak.expired()) << "held by its running search";
    supplier->release();
    // Waits without running the main queue. finishSearches would do both at once and hide the
    // moment when the search is over but the screen is still held.
    queue->waitUntilAllOperationsAreFinished();
    EXPECT_FALSE(weak.expired()) << "the hold is handed to the main queue";
    settle();
    EXPECT_TRUE(weak.expired());
}

TEST_F(BaseSearchScreenTest, RowEventsReachEachListenerOnceAndOnlyTheOnesThatHearThem) {
    const auto poi = ZLVPoi::initWithPoi(PoiFixtures::make({"Cafe Uno", "shop"}));
    const auto rowsOnly = std::make_shared<RowEventsOnlyListener>();
    // SetUp has added this listener already. Adding it again must not make it hear an event twice.
    screen->addListener(listener);
    screen->addListener(rowsOnly);
    screen->sendRowEvent(ZLVSearchResultRowViewEvent::rowSelected, poi);
    // There is no supplier in this test, so the text is heard but starts no search. It must reach
    // the recording listener and leave the count of the other at two.
    screen->setSearchText("x");
    screen->sendRowEvent(ZLVSearchResultRowViewEvent::rowActionTapped, poi);
    settle();
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"event 0 Cafe Uno", "input x", "event 1 Cafe Uno"}));
    EXPECT_EQ(rowsOnly->events, 2u);

    screen->removeListener(listener);
    screen->sendRowEvent(ZLVSearchResultRowViewEvent::rowSelected, poi);
    // After removal the record keeps its three entries, while the remaining listener goes from two
    // events to three.
    EXPECT_EQ(listener->heard.size(), 3u);
    EXPECT_EQ(rowsOnly->events, 3u);
}

TEST(SearchResultRowViewEventTest, OnlyRawValuesZeroAndOneAreEvents) {
    EXPECT_EQ(ZLVSearchResultRowViewEventFromValue(0), ZLVSearchResultRowViewEvent::rowSelected);
    EXPECT_EQ(ZLVSearchResultRowViewEventFromValue(1), ZLVSearchResultRowViewEvent::rowActionTapped);
    // The values just outside the range, on both sides, give no event instead of being cast to an
    // unnamed one.
    EXPECT_FALSE(ZLVSearchResultRowViewEventFromValue(2));
    EXPECT_FALSE(ZLVSearchResultRowViewEventFromValue(-1));
}

} // namespace

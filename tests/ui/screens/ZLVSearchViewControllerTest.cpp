// The search screen of the scene in a shown window on the manual clock: typing normalised and searched
// after the quiet period, groups with their footers, the building filter, the empty state, the walking
// time of a row, row selection and content changes.
#include "ui/screens/ZLVSearchViewController.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SearchTestDoubles.h"
#include "api/model/ZLVBuilding.h"
#include "api/model/ZLVPoi.h"
#include "api/model/ZLVPoiContainer.h"
#include "api/model/ZLVPoiGroup.h"
#include "api/model/ZLVSite.h"
#include "platform/ui/controls/ZLVButton.h"
#include "platform/ui/controls/ZLVCollectionView.h"
#include "platform/ui/controls/ZLVLabel.h"
#include "platform/ui/controls/ZLVTableView.h"
#include "platform/ui/controls/ZLVTextField.h"
#include "platform/ui/views/ZLVLayoutConstraint.h"
#include "support/HandMadeSites.h"
#include "support/PoiFixtures.h"
#include "support/UIToolkitFixture.h"
#include "ui/kit/ZLVFontRegistration.h"
#include "ui/kit/ZLVViewAssets.h"
#include "ui/screens/ZLVSearchBar.h"
#include "ui/screens/ZLVSearchFilterCollectionViewCell.h"
#include "ui/screens/ZLVSearchQueue.h"
#include "ui/screens/ZLVSearchResultTableViewCell.h"
#include "ui/screens/ZLVSearchTableFooterView.h"
#include "ui/widget/ZLVDrawerViewController.h"

namespace {

using search_test::RecordingSupplier;

// The screen with the user's distance to every point of interest set by the test.
class PlacedSearchScreen : public ZLVSearchViewController {
public:
    PlacedSearchScreen() : ZLVSearchViewController(true) {}
    // Empty means that the user's position is unknown. Changing it affects cells asked for
    // afterwards, not those already made.
    std::optional<double> distance;

protected:
    std::optional<double> distanceToPoi(const ZLVPoi&) const override { return distance; }
};

// Answers every search with the container the test set (none at first), writing the texts down.
class FixedSupplier : public RecordingSupplier {
public:
    // The call is recorded by the base class before the answer is read. The lock is needed because
    // searches run on the queue's thread while the test sets the answer from its own.
    std::shared_ptr<ZLVPoiContainer> searchResults(const std::optional<std::string>& text,
                                                   const std::shared_ptr<ZLVBuilding>& building) override {
        RecordingSupplier::searchResults(text, building);
        std::lock_guard lock(_answerMutex);
        return answer;
    }
    void setAnswer(std::shared_ptr<ZLVPoiContainer> container) {
        std::lock_guard lock(_answerMutex);
        answer = std::move(container);
    }

private:
    std::mutex _answerMutex;
    std::shared_ptr<ZLVPoiContainer> answer;
};

class RowListener : public ZLVSearchEventsListener {
public:
    void searchOnEvent(ZLVBaseSearchViewController&, ZLVSearchResultRowViewEvent event,
                       const std::shared_ptr<ZLVPoi>& poi) override {
        // One line for each event, its number and then the title, so a single comparison checks
        // both the kind of event and the point of interest.
        heard.push_back(std::to_string(static_cast<int64_t>(event)) + " " + poi->title());
    }
    std::vector<std::string> heard;
};

// Hears nothing of rows.
class InputOnlyListener : public ZLVSearchEventsListener {};

std::shared_ptr<ZLVPoi> poi(const std::string& title) {
    return ZLVPoi::initWithPoi(PoiFixtures::make({title, "shop"}));
}

// Keeps the order of the titles. The screen shows the first as the group's one row while
// collapsed, so the order decides what a test sees.
std::shared_ptr<ZLVPoiGroup> group(const std::vector<std::string>& titles) {
    ZLVPoiGroup::PoiList list;
    for (const auto& title : titles) {
        list.push_back(poi(title));
    }
    return ZLVPoiGroup::initWithPoiList(list);
}

// Building identifiers derive from the site's: site 34 gets 340, 341 and so on, which is how a
// query text such as "34/341" names its building. The boxes step north by 0.002 degrees and are
// 0.001 high (41.380 to 41.381, then 41.382 to 41.383), so they never overlap.
std::shared_ptr<ZLVSite> siteWithBuildings(int32_t identifier, size_t buildings) {
    std::vector<hand_made_sites::BuildingSpec> specs;
    for (size_t i = 0; i < buildings; ++i) {
        const double south = 41.38 + 0.002 * static_cast<double>(i);
        specs.push_back(
            {identifier * 10 + static_cast<int32_t>(i), {south, 2.17, south + 0.001, 2.1716}, {0}});
    }
    return ZLVSite::initWithSite(hand_made_sites::makeSite(identifier, specs));
}

class SearchScreenTest : public UIToolkitFixture {
protected:
    // The supplier is set before the site, so the search that a new site starts already goes to
    // the recording one. That search is finished and its calls are dropped, and each test begins
    // with an empty list. The two virtual steps run after construction, so a derived fixture's
    // members exist by then.
    void SetUp() override {
        UIToolkitFixture::SetUp();
        ZLVViewAssets::setBundlePath(std::string(ZELVOR_SOURCE_DIR) + "/resources");
        ZLVFontRegistration::registerScreenFonts();
        screen->setSearchResultsSupplier(supplier);
        placeScreen();
        window->layoutIfNeeded();
        screen->setSite(site);
        finishSearches();
        supplier->clearCalls();
        afterStart();
    }
    // The screen as the window's root, its field focused.
    virtual void placeScreen() {
        window->setRootViewController(screen);
        window->makeKeyAndVisible();
    }
    virtual void afterStart() { field()->becomeFirstResponder(); }
    void TearDown() override {
        // Searches still under way end while the screen and the window exist; only then is the
        // screen taken down.
        finishSearches();
        window->setRootViewController(nullptr);
        screen.reset();
        ZLVViewAssets::setBundlePath(std::nullopt);
        UIToolkitFixture::TearDown();
    }
    // Two rounds are needed because work on the main queue can itself start a search. A content
    // change, for instance, is posted: the first settle runs it and a search is queued, the second
    // wait lets that search end, and the second settle delivers its result.
    void finishSearches() {
        screen->searchQueue()->waitUntilAllOperationsAreFinished();
        settle();
        screen->searchQueue()->waitUntilAllOperationsAreFinished();
        settle();
    }
    // Moves the clock, then lets the searches it started end.
    void wait(double seconds) {
        loop->advance(seconds);
        finishSearches();
    }
    std::shared_ptr<ZLVTextField> field() const { return screen->searchTextField(); }
    // Repeats the current search after changing the answer, so the result arrives by the normal
    // path through the queue and the text in the field stays as it is.
    void showResult(std::shared_ptr<ZLVPoiContainer> container) {
        supplier->setAnswer(std::move(container));
        screen->updateSearchResults();
        finishSearches();
    }
    // Asks the table, not the screen, so the counts are right only if the screen has told the
    // table about its change.
    std::vector<size_t> rows() const {
        std::vector<size_t> counts;
        const auto table = screen->tableView();
        for (size_t s = 0; s < table->numberOfSections(); ++s) {
            counts.push_back(table->numberOfRowsInSection(s));
        }
        return counts;
    }
    // Asks the screen for the cell as the table would, so the row need not be on display. A cell
    // of another class comes back as null.
    std::shared_ptr<ZLVSearchResultTableViewCell> cell(ZLVIndexPath path) const {
        auto table = screen->tableView();
        return std::dynamic_pointer_cast<ZLVSearchResultTableViewCell>(
            screen->tableViewCellForRowAtIndexPath(*table, path));
    }

    // One building only, so the building filter stays hidden unless a test sets another site.
    std::shared_ptr<ZLVSite> site = siteWithBuildings(12, 1);
    std::shared_ptr<PlacedSearchScreen> screen = std::make_shared<PlacedSearchScreen>();
    const std::shared_ptr<FixedSupplier> supplier = std::make_shared<FixedSupplier>();
};

TEST(SearchTextNormalization, FollowsTheTypingRules) {
    // Leading blanks go, a run of blanks inside becomes one space, and one trailing space
    // survives, as it may be the start of the next word: "  foo   bar  " gives "foo bar ". Some
    // literals are split in two because a hex escape takes in every hex digit after it, and the b
    // of "bar" or the f of "foo" would become part of it.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""},
        {" ", ""},
        {" \t ", ""},
        {"a", "a"},
        {"a ", "a "},
        {"a  ", "a "},
        {"  foo   bar  ", "foo bar "},
        {"foo\tbar", "foo bar"},
        {"foo\xC2\xA0\xE3\x80\x80"
         "bar",
         "foo bar"}, // no-break and ideographic spaces
        {"caf\xC3\xA9", "caf\xC3\xA9"},
        // Blanks of any kind before the first word go, so a pasted blank starts no search.
        {"\xC2\xA0 ", ""},
        {"\n ", ""},
        {"\r\n ", ""},
        {"\xE3\x80\x80 ", ""},
        {"\xE2\x80\xA8\t ", ""},
        {"\n a", "a"},
        {"\xC2\xA0"
         "foo ",
         "foo "},
    };
    for (const auto& [typed, expected] : cases) {
        EXPECT_EQ(ZLVSearchViewController::normalizedSearchText(typed), expected) << "'" << typed << "'";
    }
}

TEST_F(SearchScreenTest, TypingIsNormalisedAndSearchedOnceAfterTheQuietPeriod) {
    EXPECT_FALSE(field()->simulateTyping(" "));
    EXPECT_EQ(field()->text(), "");
    EXPECT_FALSE(screen->hasPendingSearch()) << "a refused blank schedules nothing";
    // An insertion at the start of the empty field, as a paste does, goes through the same rule as
    // typing.
    for (const char* pasted : {"\xC2\xA0 ", "\n ", "\t"}) {
        EXPECT_FALSE(field()->simulateReplaceCharactersInRange({0, 0}, pasted));
        EXPECT_EQ(field()->text(), "") << "pasted '" << pasted << "'";
        EXPECT_FALSE(screen->hasPendingSearch()) << "pasted '" << pasted << "'";
    }

    field()->simulateTyping("a");
    field()->simulateTyping(" ");
    field()->simulateTyping(" ");
    // The first blank after the letter stays and the second is swallowed.
    EXPECT_EQ(field()->text(), "a ");
    wait(1.0);
    EXPECT_EQ(supplier->calls(), (std::vector<std::string>{"'a ' in 12"}));
    supplier->clearCalls();

    // Pasting over everything.
    field()->simulateReplaceCharactersInRange({0, field()->text().size()}, "  foo   bar  ");
    EXPECT_EQ(field()->text(), "foo bar ");
    EXPECT_TRUE(screen->searchBar()->spinnerView()) << "the waiting indicator runs while a search waits";
    // 0.99 and then 0.02 enclose the quiet period of one second: nothing at 0.99, one search at
    // 1.01.
    wait(0.99);
    EXPECT_TRUE(supplier->calls().empty());
    wait(0.02);
    EXPECT_EQ(supplier->calls(), (std::vector<std::string>{"'foo bar ' in 12"}));
}

// The keyboard's key reads "Search", yet it only closes the keyboard: the quiet period alone searches.
TEST_F(SearchScreenTest, TheReturnKeyIsTheSearchKeyAndOnlyClosesTheKeyboard) {
    EXPECT_EQ(field()->returnKeyType(), ZLVTextField::ReturnKeyType::search);
    // A fresh field has the default key, so the value above cannot come from the control itself.
    EXPECT_EQ(ZLVTextField().returnKeyType(), ZLVTextField::ReturnKeyType::defaultKey) << "set by the screen";
    field()->simulateTyping("caf");
    ASSERT_TRUE(field()->simulateReturnKey());
    EXPECT_FALSE(field()->isEditing()) << "the keyboard closed";
    // A search started by the key itself would end and be recorded here, before the clock is
    // moved.
    finishSearches();
    EXPECT_TRUE(supplier->calls().empty()) << "no search on return";
    wait(1.0);
    EXPECT_EQ(supplier->calls(), (std::vector<std::string>{"'caf' in 12"}));
}

TEST_F(SearchScreenTest, ThreeCharactersWithinASecondStartOneSearchAfterTheLast) {
    field()->simulateTyping("c");
    wait(0.4);
    field()->simulateTyping("a");
    wait(0.4);
    field()->simulateTyping("f");
    wait(0.9);
    EXPECT_TRUE(supplier->calls().empty());
    wait(0.2);
    EXPECT_EQ(supplier->calls(), (std::vector<std::string>{"'caf' in 12"}));
    // A timer left over from one of the earlier characters would show as a second call here.
    wait(5.0);
    EXPECT_EQ(supplier->calls().size(), 1u);

    // Deleting the last character: the default results after the quiet period.
    field()->setText("c");
    // Dropped after the text is set and before the deletion, so what is recorded next belongs to
    // the deletion.
    supplier->clearCalls();
    field()->simulateReplaceCharactersInRange({0, 1}, "");
    EXPECT_EQ(field()->text(), "");
    wait(1.0);
    // Deleting down to nothing searches an empty text, written as '', and not an absent one,
    // written as (none), which the clear button gives.
    EXPECT_EQ(supplier->calls(), (std::vector<std::string>{"'' in 12"}));
    EXPECT_EQ(screen->searchText(), "");
}

TEST_F(SearchScreenTest, GroupsShowOneRowAndAFooterAndExpandOneAtATime) {
    // Groups of one, four and two: the first has nothing to expand, and the other two show that
    // expanding one collapses the other.
    showResult(ZLVPoiContainer::initWithGroups(ZLVPoiContainer::GroupList{
        group({"Solo"}), group({"Cafe 1", "Cafe 2", "Cafe 3", "Cafe 4"}), group({"Shop 1", "Shop 2"})}));
    const auto table = screen->tableView();
    EXPECT_EQ(rows(), (std::vector<size_t>{1, 1, 1}));
    // A group with a single result gets neither a footer nor room for one.
    EXPECT_FALSE(screen->tableViewViewForFooterInSection(*table, 0));
    EXPECT_EQ(screen->tableViewHeightForFooterInSection(*table, 0), 0.0);
    const auto footer = std::dynamic_pointer_cast<ZLVSearchTableFooterView>(
        screen->tableViewViewForFooterInSection(*table, 1));
    ASSERT_TRUE(footer);
    // Of the four results one is already shown as a row, so 4 - 1 = 3 are announced.
    EXPECT_EQ(footer->numberOfPois(), 3);
    EXPECT_EQ(footer->state(), ZLVSearchViewControllerFooterViewState::showMore);
    EXPECT_EQ(screen->tableViewHeightForFooterInSection(*table, 1), 36.0);
    // The reuse identifier depends on the row's place in its group: alone, first with others to
    // follow, or further down.
    EXPECT_EQ(cell({0, 0})->reuseIdentifier(), "SingleResultCell");
    EXPECT_EQ(cell({1, 0})->reuseIdentifier(), "TopResultCell");

    // Goes through the footer's delegate, so it also shows that the screen made itself the
    // delegate.
    footer->handleTapGesture();
    EXPECT_EQ(rows(), (std::vector<size_t>{1, 4, 1}));
    EXPECT_EQ(cell({1, 3})->reuseIdentifier(), "MiddleResultCell");
    EXPECT_EQ(cell({1, 3})->titleLabel()->text(), "Cafe 4");
    // The footer is asked for again because an existing one keeps the state it was made with.
    EXPECT_EQ(std::dynamic_pointer_cast<ZLVSearchTableFooterView>(
                  screen->tableViewViewForFooterInSection(*table, 1))
                  ->state(),
              ZLVSearchViewControllerFooterViewState::showLess);

    screen->didTapFooterInSection(2);
    EXPECT_EQ(rows(), (std::vector<size_t>{1, 1, 2})) << "the first group collapses";
    // A second tap on the expanded group collapses it and leaves none expanded.
    screen->didTapFooterInSection(2);
    EXPECT_EQ(rows(), (std::vector<size_t>{1, 1, 1}));

    // The group is expanded and the table scrolled first, or the two resets checked below would
    // hold without the screen doing anything.
    screen->didTapFooterInSection(1);
    table->setContentOffset({0, 120});
    showResult(ZLVPoiContainer::initWithGroups(
        ZLVPoiContainer::GroupList{group({"Cafe 1", "Cafe 2", "Cafe 3", "Cafe 4"})}));
    EXPECT_EQ(rows(), (std::vector<size_t>{1})) << "a new result collapses";
    EXPECT_FALSE(screen->expandedSection());
    // With a top inset the resting position of the content is minus that inset, not 0.
    EXPECT_EQ(table->contentOffset().y, -table->contentInset().top) << "and scrolls to the top";
}

TEST_F(SearchScreenTest, TheFilterShowsOnlyForTwoBuildingsOrMore) {
    EXPECT_EQ(screen->collectionViewContainerHeightConstraint()->constant(), 8.0);
    EXPECT_EQ(screen->collectionViewContainerView()->alpha(), 0.0);
    // The items exist even while the filter is hidden: "All" and the one building.
    EXPECT_EQ(screen->collectionView()->numberOfItemsInSection(0), 2u);

    const auto two = siteWithBuildings(34, 2);
    screen->setSite(two);
    finishSearches();
    // The height goes from 8 to 76 together with the alpha, so the hidden filter takes up almost
    // no room above the results.
    EXPECT_EQ(screen->collectionViewContainerHeightConstraint()->constant(), 76.0);
    EXPECT_EQ(screen->collectionViewContainerView()->alpha(), 1.0);
    const auto filter = screen->collectionView();
    ASSERT_EQ(filter->numberOfItemsInSection(0), 3u);
    std::vector<std::string> texts;
    for (size_t item = 0; item < 3; ++item) {
        const auto cell = std::dynamic_pointer_cast<ZLVSearchFilterCollectionViewCell>(
            screen->collectionViewCellForItemAtIndexPath(*filter, ZLVIndexPath::forItem(item, 0)));
        ASSERT_TRUE(cell);
        texts.push_back(cell->textLabel()->text().value_or(""));
    }
    // "All" comes first, so building n of the site is item n + 1.
    EXPECT_EQ(texts,
              (std::vector<std::string>{"All", two->buildings()[0]->title(), two->buildings()[1]->title()}));
    // A new site starts with "All" selected.
    EXPECT_EQ(filter->indexPathsForSelectedItems(), (std::vector<ZLVIndexPath>{{0, 0}}));

    supplier->clearCalls();
    // Item 2 is the second building, whose identifier is 34 * 10 + 1 = 341. Nothing was typed, so
    // the query has no text.
    screen->collectionViewDidSelectItemAtIndexPath(*filter, ZLVIndexPath::forItem(2, 0));
    finishSearches();
    EXPECT_EQ(supplier->calls(), (std::vector<std::string>{"(none) in 34/341"}));
}

// A null result means that there is no answer to show and differs from an answer with no groups;
// only the latter may claim that nothing was found.
TEST_F(SearchScreenTest, NoResultsLabelOnlyForAResultWithoutGroups) {
    EXPECT_TRUE(screen->noResultsLabel()->isHidden()) << "no result yet";
    EXPECT_EQ(screen->noResultsLabel()->text(), "No results found");
    showResult(ZLVPoiContainer::initWithGroups(ZLVPoiContainer::GroupList{}));
    EXPECT_FALSE(screen->noResultsLabel()->isHidden());
    EXPECT_EQ(screen->tableView()->numberOfSections(), 0u);
    showResult(nullptr);
    EXPECT_TRUE(screen->noResultsLabel()->isHidden());
}

TEST_F(SearchScreenTest, ARowShowsTheWalkingTimeAndBadgeOnlyWithAPosition) {
    showResult(ZLVPoiContainer::initWithGroups(ZLVPoiContainer::GroupList{group({"Cafe"})}));
    // Set after the result has arrived, which is enough because the distance is read when a cell
    // is made.
    screen->distance = 150.0;
    const auto placed = cell({0, 0});
    EXPECT_EQ(placed->titleLabel()->text(), "Cafe");
    EXPECT_EQ(placed->subtitleLabel1()->text(), "2 min away");
    EXPECT_FALSE(placed->nearestBackgroundView()->isHidden());

    // Without a distance the subtitle is emptied and the badge hidden, so a reused cell cannot
    // keep those of an earlier row.
    screen->distance.reset();
    const auto unplaced = cell({0, 0});
    EXPECT_EQ(unplaced->subtitleLabel1()->text(), "");
    EXPECT_TRUE(unplaced->nearestBackgroundView()->isHidden());
}

TEST_F(SearchScreenTest, SelectingARowTellsTheListenersThatHearRows) {
    const auto first = std::make_shared<RowListener>();
    const auto second = std::make_shared<RowListener>();
    screen->addListener(first);
    // Stands between the two others, so a listener that ignores rows must not stop the event from
    // reaching the next one.
    screen->addListener(std::make_shared<InputOnlyListener>());
    screen->addListener(second);
    showResult(ZLVPoiContainer::initWithGroups(
        ZLVPoiContainer::GroupList{group({"Solo"}), group({"Cafe 1", "Cafe 2"})}));
    // Collapsed, the second group has only row 0; it has to be expanded before row 1 can be
    // selected.
    screen->didTapFooterInSection(1);
    screen->tableView()->setAlpha(1.0); // as the drawer shows it when it opens
    window->layoutIfNeeded();
    EXPECT_TRUE(screen->tableView()->simulateSelectRowAtIndexPath({1, 1}));
    settle();
    const std::vector<std::string> expected{
        std::to_string(static_cast<int64_t>(ZLVSearchResultRowViewEvent::rowSelected)) + " Cafe 2"};
    // Comparing whole lists also shows that each listener heard the event once.
    EXPECT_EQ(first->heard, expected);
    EXPECT_EQ(second->heard, expected);
}

TEST_F(SearchScreenTest, APoiContentChangeRepeatsTheCurrentSearch) {
    field()->simulateTyping("caf");
    wait(1.0);
    supplier->clearCalls();
    // The change is reported from another thread, and the join makes sure that the call has
    // returned before the list is checked.
    std::thread([&] { screen->onPoiManagerChangedPoisForSite(site); }).join();
    EXPECT_TRUE(supplier->calls().empty()) << "posted to the main queue";
    // Runs the posted work on the test's thread and then the search that it starts.
    finishSearches();
    // The text typed earlier is searched again, without a new quiet period.
    EXPECT_EQ(supplier->calls(), (std::vector<std::string>{"'caf' in 12"}));
}

// The screen as the drawer's child: its answers, the fades, and the field and cancel button moving the
// drawer.
class SearchScreenInDrawerTest : public SearchScreenTest {
protected:
    // The host has to be in the window first. The screen's view is loaded before its table and
    // field are handed to the drawer, which is then added to the host without animation.
    void placeScreen() override {
        window->setRootViewController(host);
        window->makeKeyAndVisible();
        screen->loadViewIfNeeded();
        drawer->embedChild(screen, screen->tableView(), screen->searchTextField());
        drawer->addToParent(*host, false);
    }
    // The field is left alone because focusing it opens the drawer, and these tests start from the
    // collapsed state.
    void afterStart() override {}
    std::shared_ptr<ZLVViewController> host = std::make_shared<ZLVViewController>();
    std::shared_ptr<ZLVDrawerViewController> drawer = std::make_shared<ZLVDrawerViewController>();
};

TEST_F(SearchScreenInDrawerTest, AnswersTheDrawerAndFadesWithIt) {
    // Collapsed, the drawer shows the screen down to the lower edge of the search bar and no
    // further.
    EXPECT_EQ(screen->drawerContentHeight(*drawer, ZLVDrawerState::collapsed),
              screen->searchBar()->frame().maxY());
    // Expanded, the screen names no height of its own.
    EXPECT_EQ(screen->drawerContentHeight(*drawer, ZLVDrawerState::expanded), std::nullopt);
    EXPECT_EQ(screen->visibleComponentTypes(*drawer, ZLVDrawerState::collapsed),
              (std::set<int64_t>{0, 1, 2, 3, 4}));
    EXPECT_TRUE(screen->visibleComponentTypes(*drawer, ZLVDrawerState::expanded).empty());
    EXPECT_EQ(screen->drawerBackgroundColor(*drawer), (ZLVColor{248 / 255.0, 248 / 255.0, 249 / 255.0, 1.0}));
    EXPECT_EQ(screen->tableView()->alpha(), 0.0);

    // Called directly, so only the fade is tested and the drawer itself does not move: a progress
    // of 0.25 gives an alpha of 0.25.
    screen->drawerTransitionProgress(*drawer, 0.25);
    EXPECT_EQ(screen->tableView()->alpha(), 0.25);
    EXPECT_EQ(screen->collectionView()->alpha(), 0.25);

    // Focusing the field opens the drawer fully: results shown and searched, cancel button in.
    ASSERT_TRUE(screen->searchTextField()->becomeFirstResponder());
    // A second on the clock covers both the drawer's movement and any quiet period.
    wait(1.0);
    EXPECT_EQ(drawer->currentState(), ZLVDrawerState::expanded);
    EXPECT_EQ(screen->searchTextField()->accessibilityLabel(), "search-view-text-field-did-begin-editing");
    EXPECT_EQ(screen->tableView()->alpha(), 1.0);
    // The constant is negative because the bar's container ends before its parent's trailing edge,
    // leaving room for the button.
    EXPECT_EQ(screen->searchBar()->containerTrailingConstraint()->constant(),
              -ZLVSearchBar::kTrailingInsetWithCancelButton);
    // Opening the drawer searches exactly once, with no text, so the default results are there
    // when the list appears.
    EXPECT_EQ(supplier->calls(), (std::vector<std::string>{"(none) in 12"}));

    screen->searchBar()->cancelButton()->sendActionsForControlEvents(ZLVControl::Events::touchUpInside);
    wait(1.0);
    EXPECT_EQ(drawer->currentState(), ZLVDrawerState::collapsed);
    EXPECT_EQ(screen->tableView()->alpha(), 0.0);
    // Ends editing explicitly before the label is read; the label tells whether editing began or
    // ended last.
    screen->searchTextField()->resignFirstResponder();
    EXPECT_EQ(screen->searchTextField()->accessibilityLabel(), "search-view-text-field-did-end-editing");
}

TEST_F(SearchScreenInDrawerTest, ClearAndResetGiveTheDefaultResults) {
    ASSERT_TRUE(screen->searchTextField()->becomeFirstResponder());
    screen->searchTextField()->simulateTyping("caf");
    wait(1.0);
    supplier->clearCalls();
    EXPECT_TRUE(screen->searchTextField()->simulateClearButtonTap());
    // The clock is not moved here: clearing searches at once instead of waiting for the quiet
    // period.
    finishSearches();
    EXPECT_EQ(screen->searchTextField()->text(), "");
    // Clearing leaves no text at all, unlike deleting the last character, which leaves an empty
    // one.
    EXPECT_EQ(screen->searchText(), std::nullopt);
    EXPECT_EQ(supplier->calls(), (std::vector<std::string>{"(none) in 12"}));

    // Gives the reset a text to remove, since the field is empty after the clearing above.
    screen->searchTextField()->simulateTyping("x");
    wait(1.0);
    supplier->clearCalls();
    screen->resetSearch();
    finishSearches();
    EXPECT_EQ(screen->searchTextField()->text(), "");
    EXPECT_FALSE(screen->building());
    // Only the last call is checked: whatever else the reset asks, it must end with the default
    // results for the whole site.
    EXPECT_EQ(supplier->calls().back(), "(none) in 12");
    // The filter goes back to "All", in step with the building that was reset.
    EXPECT_EQ(screen->collectionView()->indexPathsForSelectedItems(), (std::vector<ZLVIndexPath>{{0, 0}}));
}

} // namespace

// Lists: a table view dequeues reusable cells by identifier, hands the cells of what it reloads out
// again, reloads a section without touching the others, stacks rows by their heights, selects rows as
// a user's tap does and scrolls to a row; a collection view does the same for its items; scroll views
// report offsets, land animated scrolls on the clock and report content-size changes to valid
// observations; stack views keep their arranged views.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/controls/ZLVCollectionView.h"
#include "platform/ui/controls/ZLVLabel.h"
#include "platform/ui/controls/ZLVStackView.h"
#include "platform/ui/controls/ZLVTableView.h"
#include "platform/ui/views/ZLVKeyValueObservation.h"
#include "platform/ui/views/ZLVLayoutConstraint.h"
#include "support/LogCapture.h"
#include "support/UIToolkitFixture.h"

namespace {

// Groups of names, one section each: the first row of a group uses "Top", the others "Middle"; a group
// of one "Single". Selections and scrolls are written down.
class GroupsSource : public ZLVTableViewDataSource, public ZLVTableViewDelegate {
public:
    size_t numberOfSectionsInTableView(ZLVTableView&) override { return groups.size(); }
    size_t tableViewNumberOfRowsInSection(ZLVTableView&, size_t section) override {
        return groups[section].size();
    }
    std::shared_ptr<ZLVTableViewCell> tableViewCellForRowAtIndexPath(ZLVTableView& table,
                                                                     ZLVIndexPath at) override {
        const auto& group = groups[at.section];
        // The size is tested before the row, so the lone row of a group is "Single" and not "Top".
        // Three names give Top, Middle, Middle.
        const std::string identifier = group.size() < 2 ? "Single" : at.row == 0 ? "Top" : "Middle";
        // The cell is used straight away, so each identifier chosen above has to be registered
        // with the table, as SetUp does.
        auto cell = table.dequeueReusableCellWithIdentifierForIndexPath(identifier, at);
        // The text is set on every call, since a cell from the queue was last filled for some
        // other row.
        cell->textLabel().setText(group[at.row]);
        return cell;
    }
    std::optional<double> tableViewHeightForRowAtIndexPath(ZLVTableView&, ZLVIndexPath at) override {
        // First rows are 64 high. For the others no value is given, which leaves the height to the
        // table, 44 in the sums below.
        return at.row == 0 ? std::optional<double>(64) : std::nullopt;
    }
    std::shared_ptr<ZLVView> tableViewViewForFooterInSection(ZLVTableView&, size_t section) override {
        // Groups of one have no footer. The width of 0 doesn't matter, because the table stretches
        // the footer to its own width.
        return groups[section].size() > 1 ? std::make_shared<ZLVView>(ZLVRect{0, 0, 0, 36}) : nullptr;
    }
    void tableViewDidSelectRowAtIndexPath(ZLVTableView&, ZLVIndexPath at) override {
        heard.push_back("select " + std::to_string(at.section) + "." + std::to_string(at.row));
    }
    void tableViewDidDeselectRowAtIndexPath(ZLVTableView&, ZLVIndexPath at) override {
        heard.push_back("deselect " + std::to_string(at.section) + "." + std::to_string(at.row));
    }
    void scrollViewDidScroll(ZLVScrollView& view) override {
        // The offset is cut to a whole number to keep the entries short, as in "scroll 16".
        heard.push_back("scroll " + std::to_string(static_cast<int>(view.contentOffset().y)));
    }

    std::vector<std::vector<std::string>> groups;
    std::vector<std::string> heard;
};

// Counts the cells made, per identifier, and marks the ones prepared for reuse.
class CountedCell : public ZLVTableViewCell {
public:
    CountedCell(Style style, std::string identifier) : ZLVTableViewCell(style, std::move(identifier)) {}
    // Runs when a cell comes back from the queue and not when it is first made, so a cell loaded
    // once and reused once counts 1.
    void prepareForReuse() override { ++reuses; }
    int reuses = 0;
};

class TableViewTest : public UIToolkitFixture {
protected:
    void SetUp() override {
        UIToolkitFixture::SetUp();
        table = std::make_shared<ZLVTableView>(ZLVRect{0, 0, 390, 300}, ZLVTableView::Style::plain);
        for (const char* identifier : {"Single", "Top", "Middle"}) {
            // The block runs when the queue has no cell of that identifier, so made counts new
            // cells and not rows filled. Making them all CountedCell is what lets a test cast a
            // cell back to read its reuses.
            table->registerClassForCellReuseIdentifier(
                [this](const std::string& reuseIdentifier) {
                    ++made;
                    return std::make_shared<CountedCell>(ZLVTableViewCell::Style::defaultStyle,
                                                         reuseIdentifier);
                },
                identifier);
        }
        // One, three and one rows. The tests' counts of cells and their row positions are worked
        // out from these groups.
        source->groups = {{"Zara"}, {"Uniqlo", "Uniqlo Kids", "Uniqlo Men"}, {"ejams"}};
        // One object answers as data source and as delegate. The member holds it for the whole
        // test, so its life doesn't depend on how the table refers to it.
        table->setDataSource(source);
        table->setDelegate(source);
    }
    // Reads the texts from the table's cells and not from the source, so it shows what was really
    // loaded. The section must be loaded already, because each cell is used without a check.
    std::vector<std::string> rowTexts(size_t section) {
        std::vector<std::string> texts;
        for (size_t row = 0; row < table->numberOfRowsInSection(section); ++row) {
            texts.push_back(table->cellForRowAtIndexPath({section, row})->textLabel().text().value_or(""));
        }
        return texts;
    }

    std::shared_ptr<ZLVTableView> table;
    std::shared_ptr<GroupsSource> source = std::make_shared<GroupsSource>();
    int made = 0;
};

TEST_F(TableViewTest, TheFirstLayoutPassLoadsEveryRowAndStacksThemByTheirHeights) {
    // Joining the window loads nothing yet. The sections stay at 0 until settle lets the layout
    // pass run.
    window->addSubview(table);
    EXPECT_EQ(table->numberOfSections(), 0u) << "loaded by the layout pass";
    settle();
    ASSERT_EQ(table->numberOfSections(), 3u);
    EXPECT_EQ(rowTexts(1), (std::vector<std::string>{"Uniqlo", "Uniqlo Kids", "Uniqlo Men"}));
    // The queue is empty on a first load, so there is one new cell per row: 1 + 3 + 1.
    EXPECT_EQ(made, 5);
    EXPECT_EQ(table->cellForRowAtIndexPath({1, 1})->reuseIdentifier(), "Middle");
    // Zara 64; Uniqlo 64 + 44 + 44, footer 36; ejams 64.
    EXPECT_EQ(table->rectForRowAtIndexPath({1, 0}), (ZLVRect{0, 64, 390, 64}));
    // The third row of the group starts at 64 + 64 + 44 = 172. Its end at 216 is where the footer
    // starts, and the footer's end at 252 is where the last section starts.
    EXPECT_EQ(table->rectForRowAtIndexPath({1, 2}), (ZLVRect{0, 172, 390, 44}));
    // The source made this footer 0 wide; the table gave it its position and its full width of
    // 390.
    EXPECT_EQ(table->footerViewForSection(1)->frame(), (ZLVRect{0, 216, 390, 36}));
    EXPECT_EQ(table->rectForRowAtIndexPath({2, 0}), (ZLVRect{0, 252, 390, 64}));
    EXPECT_EQ(table->contentSize(), (ZLVSize{390, 316}));
    EXPECT_EQ(table->footerViewForSection(0), nullptr);
    // The load done by the layout pass is recorded like any other reload, and it happened once.
    EXPECT_EQ(table->reloads().size(), 1u);
}

TEST_F(TableViewTest, ReloadingHandsTheCellsOutAgainByIdentifierAndASectionReloadTouchesOnlyItsSection) {
    // A direct call loads at once, with no window and no layout pass.
    table->reloadData();
    const auto zara = table->cellForRowAtIndexPath({0, 0});
    const auto uniqlo = table->cellForRowAtIndexPath({1, 0});
    const auto ejams = table->cellForRowAtIndexPath({2, 0});
    ASSERT_EQ(made, 5);

    // The source changes before the table is told, because the reload asks it for the new rows.
    // The group now needs one Top and three Middle cells while one Top and two Middle are given
    // back, so one is made: 5 + 1 = 6.
    source->groups[1] = {"Uniqlo", "Uniqlo Kids", "Uniqlo Men", "Uniqlo Women"};
    table->reloadSections({1}, ZLVTableView::RowAnimation::fade);
    EXPECT_EQ(rowTexts(1), (std::vector<std::string>{"Uniqlo", "Uniqlo Kids", "Uniqlo Men", "Uniqlo Women"}));
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 0}), zara) << "other sections stay";
    EXPECT_EQ(table->cellForRowAtIndexPath({2, 0}), ejams);
    EXPECT_EQ(table->cellForRowAtIndexPath({1, 0}), uniqlo) << "the Top cell comes back from the queue";
    // The cast holds because the registered blocks make nothing but CountedCell. The count is 1
    // for the one trip through the queue.
    EXPECT_EQ(std::static_pointer_cast<CountedCell>(uniqlo)->reuses, 1);
    EXPECT_EQ(made, 6) << "one Middle cell more than waited";
    // The reused cell must be back in the table's view tree and not merely in its list of rows.
    EXPECT_EQ(uniqlo->superview(), table.get());
    // The newest record is read here, before the next reload adds another.
    const auto& reload = table->reloads().back();
    EXPECT_EQ(reload.kind, ZLVTableView::Reload::Kind::sections);
    EXPECT_EQ(reload.sections, (std::vector<size_t>{1}));
    EXPECT_EQ(reload.animation, ZLVTableView::RowAnimation::fade);

    // A group that grows into the identifier of another row takes that row's cell.
    source->groups = {{"Zara", "Zara Home"}, {"Uniqlo"}, {"ejams"}};
    // Six cells are in hand: two Single, one Top and three Middle. The new groups ask for one Top,
    // one Middle and two Single, so nothing has to be made and two Middle cells are left over.
    table->reloadData();
    EXPECT_EQ(table->cellForRowAtIndexPath({1, 0})->reuseIdentifier(), "Single");
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 0})->reuseIdentifier(), "Top");
    EXPECT_EQ(made, 6) << "every cell came from the queue";
    // All four rows fit: 64 + 44, a footer of 36, then 64 and 64 end at 272 in a view 300 high.
    EXPECT_EQ(table->visibleCells().size(), 4u);
    size_t subviewCells = 0;
    for (const auto& subview : table->subviews()) {
        // The cast picks the cells out from any other subviews, such as footers. Finding 4 and not
        // 6 shows that the two spare Middle cells were taken out of the table.
        subviewCells += dynamic_cast<ZLVTableViewCell*>(subview.get()) != nullptr ? 1 : 0;
    }
    EXPECT_EQ(subviewCells, 4u) << "cells let go leave the table";

    source->groups.push_back({"Muji"});
    LogCapture log;
    // The source has gone from three sections to four, but the call names section 0 alone. The
    // table logs the mismatch and still ends up with the source's four sections.
    table->reloadSections({0}, ZLVTableView::RowAnimation::fade);
    EXPECT_TRUE(log.contains("number of the table's sections changed"));
    EXPECT_EQ(table->numberOfSections(), 4u);
    // An identifier that was never registered gives no cell and a log line instead of a failure.
    // The variant without an index path is asked after the log has been read, so its null is
    // checked and its logging is not.
    EXPECT_EQ(table->dequeueReusableCellWithIdentifierForIndexPath("Unknown", {0, 0}), nullptr);
    EXPECT_TRUE(log.contains("No cell is registered for the reuse identifier Unknown"));
    EXPECT_EQ(table->dequeueReusableCellWithIdentifier("Unknown"), nullptr);
}

TEST_F(TableViewTest, ATapSelectsARowAndScrollingToARowMovesTheOffsetWithinTheContent) {
    window->addSubview(table);
    window->makeKeyAndVisible();
    settle();
    EXPECT_TRUE(table->simulateSelectRowAtIndexPath({1, 1}));
    EXPECT_TRUE(table->cellForRowAtIndexPath({1, 1})->isSelected());
    // One row is selected at a time. The new tap first lets go of row 1.1, which is why "deselect
    // 1.1" comes before "select 2.0" in the list below.
    EXPECT_TRUE(table->simulateSelectRowAtIndexPath({2, 0}));
    EXPECT_FALSE(table->cellForRowAtIndexPath({1, 1})->isSelected());
    EXPECT_EQ(table->indexPathForSelectedRow(), (ZLVIndexPath{2, 0}));
    // There is no section 5. The tap is refused and adds nothing to the list.
    EXPECT_FALSE(table->simulateSelectRowAtIndexPath({5, 0}));

    // With no adjustment of the insets, the greatest offset is simply the content's height less
    // the view's, 316 - 300 = 16.
    table->setContentInsetAdjustmentBehavior(ZLVScrollView::ContentInsetAdjustmentBehavior::never);
    // Row 2.0 starts at 252, and bringing it to the top would need that offset. The table stops at
    // 16, the end of the content.
    table->scrollToRowAtIndexPath({2, 0}, ZLVTableView::ScrollPosition::top, false);
    EXPECT_EQ(table->contentOffset(), (ZLVPoint{0, 16})) << "content 316 high in a view of 300: at most 16";
    // An animated scroll leaves the offset alone until the loop's clock has passed the animation's
    // length. It then lands in one step, so a single "scroll 0" is heard.
    table->scrollToRowAtIndexPath({0, 0}, ZLVTableView::ScrollPosition::top, true);
    EXPECT_EQ(table->contentOffset().y, 16);
    loop->advance(ZLVScrollView::kScrollAnimationSeconds);
    EXPECT_EQ(table->contentOffset().y, 0);
    // No target view means the window's coordinates. The table sits at the window's corner, so its
    // first row is back there once the offset is 0.
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 0})->convertPointToView({0, 0}, nullptr), (ZLVPoint{0, 0}));
    EXPECT_EQ(source->heard, (std::vector<std::string>{"select 1.1", "deselect 1.1", "select 2.0",
                                                       "scroll 16", "scroll 0"}));
    table->reloadData();
    // A full reload drops the selection. The list of calls was compared before it, so what the
    // delegate hears during this reload is left open.
    EXPECT_EQ(table->indexPathForSelectedRow(), std::nullopt);
}

// Serves the cells of the collection view and writes down its selections. The titles give nothing
// but the number of items, since no cell shows them.
class FilterSource : public ZLVCollectionViewDataSource, public ZLVCollectionViewDelegate {
public:
    // The section is ignored, so any section would have the same number of items.
    size_t collectionViewNumberOfItemsInSection(ZLVCollectionView&, size_t) override { return titles.size(); }
    std::shared_ptr<ZLVCollectionViewCell> collectionViewCellForItemAtIndexPath(ZLVCollectionView& view,
                                                                                ZLVIndexPath at) override {
        // The test has to register this identifier before it loads the view.
        return view.dequeueReusableCellWithReuseIdentifierForIndexPath("SearchFilterCell", at);
    }
    void collectionViewDidSelectItemAtIndexPath(ZLVCollectionView&, ZLVIndexPath at) override {
        heard.push_back("select " + std::to_string(at.item()));
    }
    void collectionViewDidDeselectItemAtIndexPath(ZLVCollectionView&, ZLVIndexPath at) override {
        heard.push_back("deselect " + std::to_string(at.item()));
    }

    std::vector<std::string> titles{"All", "Sample Mall", "Car Park"};
    std::vector<std::string> heard;
};

TEST_F(TableViewTest, ACollectionViewLinesUpItsItemsSelectsOneAtATimeAndCentresAnItem) {
    ZLVCollectionViewFlowLayout layout;
    layout.scrollDirection = ZLVCollectionViewFlowLayout::ScrollDirection::horizontal;
    layout.itemSize = {150, 40};
    layout.minimumLineSpacing = 8;
    layout.sectionInset = {0, 16, 0, 16};
    // The view is as high as one item, so the items form a single line that scrolls sideways.
    auto filter = std::make_shared<ZLVCollectionView>(ZLVRect{0, 0, 390, 40}, layout);
    filter->registerClassForCellWithReuseIdentifier(
        [](const std::string& identifier) {
            // The cell starts with an empty frame, because the layout decides where it goes.
            return std::make_shared<ZLVCollectionViewCell>(ZLVRect{}, identifier);
        },
        "SearchFilterCell");
    auto filterSource = std::make_shared<FilterSource>();
    filter->setDataSource(filterSource);
    filter->setDelegate(filterSource);
    filter->reloadData();
    ASSERT_EQ(filter->numberOfItemsInSection(0), 3u);
    // Items start at 16, 174 and 332, each 150 wide plus 8 of spacing after the one before. The
    // content ends at 332 + 150 + 16 = 498, with the right inset included.
    EXPECT_EQ(filter->frameOfItemAtIndexPath(ZLVIndexPath::forItem(2, 0)), (ZLVRect{332, 0, 150, 40}));
    EXPECT_EQ(filter->contentSize(), (ZLVSize{498, 40}));

    // A selection made in code is not reported, so the list has no "select 0". It does count as
    // the selection, and the user's tap on item 2 then reports "deselect 0".
    filter->selectItemAtIndexPath(ZLVIndexPath::forItem(0, 0), false,
                                  ZLVCollectionView::ScrollPosition::none);
    EXPECT_TRUE(filter->simulateSelectItemAtIndexPath(ZLVIndexPath::forItem(2, 0)));
    EXPECT_FALSE(filter->cellForItemAtIndexPath(ZLVIndexPath::forItem(0, 0))->isSelected());
    EXPECT_EQ(filter->indexPathsForSelectedItems(), (std::vector<ZLVIndexPath>{ZLVIndexPath::forItem(2, 0)}));
    // Unlike the table view above, which forgets its selected row in reloadData, the collection
    // view selects the new cell of item 2 again.
    filter->reloadData();
    EXPECT_TRUE(filter->cellForItemAtIndexPath(ZLVIndexPath::forItem(2, 0))->isSelected())
        << "kept across reloads";

    filter->scrollToItemAtIndexPath(ZLVIndexPath::forItem(1, 0),
                                    ZLVCollectionView::ScrollPosition::centeredHorizontally, false);
    EXPECT_EQ(filter->contentOffset(), (ZLVPoint{54, 0})) << "item centre 249 less half of 390";
    // Centring item 2 would need 407 - 195 = 212, but the content allows no more than 498 - 390 =
    // 108.
    filter->scrollToItemAtIndexPath(ZLVIndexPath::forItem(2, 0),
                                    ZLVCollectionView::ScrollPosition::centeredHorizontally, false);
    EXPECT_EQ(filter->contentOffset(), (ZLVPoint{108, 0})) << "not past the content's end";
    EXPECT_EQ(filterSource->heard, (std::vector<std::string>{"deselect 0", "select 2"}));
}

TEST_F(TableViewTest, ContentSizeChangesReachValidObservationsWithTheirOldAndNewSizes) {
    auto scroll = std::make_shared<ZLVScrollView>(ZLVRect{0, 0, 100, 100});
    std::vector<std::string> heard;
    // Writes the height alone, as the width stays at 100. An old size that was not given would
    // read "none", so "first 0->40" also shows that the first change has an old size of zero.
    const auto describe = [](std::optional<ZLVSize> size) {
        return size ? std::to_string(static_cast<int>(size->height)) : std::string("none");
    };
    // The returned observation has to be kept, because letting go of it ends the reports, as the
    // second one shows further down.
    auto first = scroll->observeContentSize([&](std::optional<ZLVSize> now, std::optional<ZLVSize> before) {
        heard.push_back("first " + describe(before) + "->" + describe(now));
    });
    auto second = scroll->observeContentSize([&](std::optional<ZLVSize> now, std::optional<ZLVSize>) {
        heard.push_back("second " + describe(now));
    });
    scroll->setContentSize({100, 40});
    // Setting the same size again is no change, so it adds nothing to the list.
    scroll->setContentSize({100, 40});
    // The two observations end in different ways: this one is told to stop while it is still held,
    // the other is let go. The last size, 10, reaches neither.
    first->invalidate();
    scroll->setContentSize({100, 300});
    second.reset();
    scroll->setContentSize({100, 10});
    EXPECT_EQ(heard, (std::vector<std::string>{"first 0->40", "second 40", "second 300"}));

    // The content is 10 high here. Content plus bottom inset less the view gives 10 + 20 - 100 =
    // -70, which lies above the top position of -10, so -10 is the limit.
    scroll->setContentInset({10, 0, 20, 0});
    EXPECT_EQ(scroll->maximumContentOffset(), (ZLVPoint{0, -10})) << "short content stays at its top";
    scroll->setContentSize({100, 300});
    // The rectangle ends at 290 and has to clear the bottom inset of 20: 290 + 20 - 100 = 210. The
    // limit is 220 by now, so nothing is cut off.
    scroll->scrollRectToVisible({0, 250, 10, 40}, false);
    EXPECT_EQ(scroll->contentOffset(), (ZLVPoint{0, 210})) << "the rectangle's bottom above the bottom inset";
}

TEST_F(TableViewTest, AStackViewKeepsItsArrangedViewsInOrderAndLetsThemGoWithTheirSubviews) {
    auto title = std::make_shared<ZLVLabel>();
    auto message = std::make_shared<ZLVLabel>();
    auto icon = std::make_shared<ZLVView>();
    auto stack = std::make_shared<ZLVStackView>(std::vector<std::shared_ptr<ZLVView>>{title, message});
    stack->setAxis(ZLVStackView::Axis::vertical);
    stack->setSpacing(18);
    // Inserting into the arranged list also makes the icon a subview, with no separate addSubview.
    stack->insertArrangedSubviewAtIndex(icon, 0);
    EXPECT_EQ(stack->arrangedSubviews(), (std::vector<std::shared_ptr<ZLVView>>{icon, title, message}));
    EXPECT_EQ(icon->superview(), stack.get());
    // The two lists are tied in one direction. Leaving the arranged list keeps the title as a
    // subview, while leaving the superview, as the message does next, also takes a view out of the
    // arranged list.
    stack->removeArrangedSubview(title.get());
    EXPECT_EQ(title->superview(), stack.get()) << "still a subview";
    message->removeFromSuperview();
    EXPECT_EQ(stack->arrangedSubviews(), (std::vector<std::shared_ptr<ZLVView>>{icon}));
    // Two names for one value, so a vertical stack and a horizontal one can each use the word that
    // suits it.
    EXPECT_EQ(ZLVStackView::Alignment::top, ZLVStackView::Alignment::leading);
}

// Squares (width equal to height) in columns of equal shares: the row's height shares out down each
// column, each square is as wide as it is tall, and each column, and so the row, as wide as its squares.
TEST_F(TableViewTest, AStackViewHoldsArrangedViewsToTheirAspectAndSizesAColumnOfThemByItsHeight) {
    const auto square = [] {
        auto view = std::make_shared<ZLVView>();
        // Without this the view's empty frame would be turned into constraints of its own, which
        // would compete with the sizes the stack works out.
        view->setTranslatesAutoresizingMaskIntoConstraints(false);
        view->widthAnchor().constraintEqualToAnchor(view->heightAnchor())->setActive(true);
        return view;
    };
    const auto column = [](std::vector<std::shared_ptr<ZLVView>> views) {
        auto stack = std::make_shared<ZLVStackView>(std::move(views));
        stack->setAxis(ZLVStackView::Axis::vertical);
        stack->setSpacing(10);
        // Equal shares of the height after the spacing: in a column 80 high with two views, (80 -
        // 10) / 2 = 35 each.
        stack->setDistribution(ZLVStackView::Distribution::fillEqually);
        return stack;
    };
    const auto top = square();
    const auto bottom = square();
    const auto alone = square();
    const auto pair = column({top, bottom});
    const auto single = column({alone});
    // No axis is set, so the row lies horizontally by default and its two columns stand side by
    // side.
    auto row = std::make_shared<ZLVStackView>(std::vector<std::shared_ptr<ZLVView>>{pair, single});
    row->setSpacing(10);
    row->setDistribution(ZLVStackView::Distribution::equalSpacing);
    window->addSubview(row);
    row->setTranslatesAutoresizingMaskIntoConstraints(false);
    // The left edge, the top and the height are given, but no width. It has to come from the
    // squares inside.
    ZLVLayoutConstraint::activateConstraints(
        {row->leadingAnchor().constraintEqualToAnchor(window->leadingAnchor(), 20),
         row->topAnchor().constraintEqualToAnchor(window->topAnchor(), 100),
         row->heightAnchor().constraintEqualToConstant(80)});
    window->layoutIfNeeded();
    // The columns are 35 and 80 wide, and with the spacing of 10 the row comes to 125. Its
    // position is in the window's coordinates, while the frames below are each relative to their
    // own stack.
    EXPECT_EQ(row->frame(), (ZLVRect{20, 100, 125, 80}));
    EXPECT_EQ(pair->frame(), (ZLVRect{0, 0, 35, 80}));
    EXPECT_EQ(top->frame(), (ZLVRect{0, 0, 35, 35}));
    // The lower square starts after the first one and the gap: 35 + 10 = 45. The same sum places
    // the second column along the row.
    EXPECT_EQ(bottom->frame(), (ZLVRect{0, 45, 35, 35}));
    EXPECT_EQ(single->frame(), (ZLVRect{45, 0, 80, 80}));
    EXPECT_EQ(alone->frame(), (ZLVRect{0, 0, 80, 80}));
}

} // namespace

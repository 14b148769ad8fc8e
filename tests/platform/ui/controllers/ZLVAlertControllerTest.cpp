// Alerts and action sheets: presented without covering their presenter, shown as labels and buttons,
// and a tap on an action dismisses the alert and then runs its handler once; the platform's search
// controller asks its updater for results when the user changes the text, not when code does.
#include "platform/ui/controllers/ZLVAlertController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/controllers/ZLVNavigationController.h"
#include "platform/ui/controllers/ZLVPlatformSearchController.h"
#include "platform/ui/controllers/ZLVTableViewController.h"
#include "platform/ui/controls/ZLVButton.h"
#include "support/UIToolkitFixture.h"

namespace {

// The window, the loop and settle() come from the base fixture; this class adds only a presenter
// for the tests to work on.
class AlertControllerTest : public UIToolkitFixture {
protected:
    // Settles before returning, so the root has finished its own appearance and whatever a test
    // then sees comes from the presentation.
    std::shared_ptr<ZLVViewController> showRoot() {
        auto root = std::make_shared<ZLVViewController>();
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        settle();
        return root;
    }
};

TEST_F(AlertControllerTest, ATappedActionDismissesTheSheetAndThenRunsItsHandlerOnce) {
    const auto root = showRoot();
    auto sheet = std::make_shared<ZLVAlertController>(
        "Change Building", "User will be relocated to this building", ZLVAlertController::Style::actionSheet);
    // Both handlers hold this by reference, so it has to outlive each turn of the loop that can
    // still run one.
    std::vector<std::string> chosen;
    auto current =
        std::make_shared<ZLVAlertAction>("Mall (id: 1)", ZLVAlertAction::Style::defaultStyle,
                                         [&](ZLVAlertAction& action) { chosen.push_back(action.title()); });
    // Disabled before it is added: the sheet still shows its button, at y 670 below, but a tap on
    // it is refused.
    current->setEnabled(false);
    sheet->addAction(current);
    sheet->addAction(std::make_shared<ZLVAlertAction>(
        "Car Park (id: 2)", ZLVAlertAction::Style::defaultStyle, [&](ZLVAlertAction& action) {
            // The presenter's state is read when the handler runs, so the text itself tells
            // whether the sheet was already gone: "no" means the dismissal had ended first.
            chosen.push_back(action.title() +
                             " while presented: " + (root->presentedViewController() ? "yes" : "no"));
        }));
    // No handler is given here; an action can be there just to close the sheet.
    sheet->addAction(std::make_shared<ZLVAlertAction>("Cancel", ZLVAlertAction::Style::cancel));
    root->presentViewController(sheet, true);
    loop->advance(ZLVViewController::kTransitionSeconds);
    EXPECT_EQ(root->appearance(), ZLVViewController::Appearance::appeared) << "an alert covers nothing";
    // An action sheet: its texts and buttons one under the other across the screen, 8 points above the
    // safe area's bottom (844 - 34 - 8 = 802), the texts as high as a line, the buttons 44.
    EXPECT_EQ(sheet->view()->dumpTree(),
              "ZLVView frame=(0 0 390 844)\n"
              "  ZLVLabel frame=(8 630 374 20) text=\"Change Building\"\n"
              "  ZLVLabel frame=(8 650 374 20) text=\"User will be relocated to this building\"\n"
              "  ZLVButton frame=(8 670 374 44) title=\"Mall (id: 1)\"\n"
              "  ZLVButton frame=(8 714 374 44) title=\"Car Park (id: 2)\"\n"
              "  ZLVButton frame=(8 758 374 44) title=\"Cancel\"\n");

    // A disabled action and an unknown title both answer false and must leave the sheet up, since
    // the tap further down still needs it.
    EXPECT_FALSE(sheet->simulateTapOnActionTitled("Mall (id: 1)")) << "disabled";
    EXPECT_FALSE(sheet->simulateTapOnActionTitled("Nowhere"));
    // The labels are subviews 0 and 1 and the buttons follow in the order they were added, so 3 is
    // the car park. The cast is unchecked: another text or action placed before it would shift the
    // index.
    const auto button = std::static_pointer_cast<ZLVButton>(sheet->view()->subviews()[3]);
    EXPECT_TRUE(button->simulateTap());
    // The tap only starts the dismissal, so the handler has not run while the transition is still
    // under way.
    EXPECT_TRUE(chosen.empty()) << "after the dismissal";
    loop->advance(ZLVViewController::kTransitionSeconds);
    settle();
    // One entry proves two things: the enabled action ran once, and the disabled one did not run
    // at all.
    EXPECT_EQ(chosen, (std::vector<std::string>{"Car Park (id: 2) while presented: no"}));
    EXPECT_EQ(root->presentedViewController(), nullptr);

    // With no presentation there is no dismissal to wait for, so the handler runs inside the tap;
    // that is why the loop is not advanced before the check.
    auto loose = std::make_shared<ZLVAlertController>("Paths", "There are no levels",
                                                      ZLVAlertController::Style::alert);
    int cancelled = 0;
    loose->addAction(std::make_shared<ZLVAlertAction>("Cancel", ZLVAlertAction::Style::cancel,
                                                      [&](ZLVAlertAction&) { ++cancelled; }));
    EXPECT_TRUE(loose->simulateTapOnActionAtIndex(0));
    EXPECT_EQ(cancelled, 1) << "never presented: at once";
}

class Updater : public ZLVSearchResultsUpdating {
public:
    // Reads the text back from the controller's own search bar, so the record also shows that the
    // bar holds the new text by the time the updater is asked.
    void updateSearchResultsForSearchController(ZLVPlatformSearchController& controller) override {
        texts.push_back(controller.searchBar().text());
    }
    std::vector<std::string> texts;
};

TEST_F(AlertControllerTest, TheSearchControllerAsksItsUpdaterWhenTheUserChangesTheText) {
    auto results = std::make_shared<ZLVViewController>();
    auto search = std::make_shared<ZLVPlatformSearchController>(results);
    auto updater = std::make_shared<Updater>();
    search->setSearchResultsUpdater(updater);
    EXPECT_EQ(search->searchResultsController(), results);
    // Leaves no entry: the expected list below starts with "zar".
    search->searchBar().setText("set in code");
    search->searchBar().simulateTextChange("zar");
    // Clearing the field is a change like any other and is reported as an empty text.
    search->searchBar().simulateTextChange("");
    EXPECT_EQ(updater->texts, (std::vector<std::string>{"zar", ""}));
    // Gives up the test's own reference to the updater. A change made after this must still reach
    // the bar, whoever is left to be told.
    updater.reset();
    search->searchBar().simulateTextChange("gone");
    EXPECT_EQ(search->searchBar().text(), "gone");
}

// A list of names that closes its navigation controller when a row is chosen.
class NamesController : public ZLVTableViewController {
public:
    NamesController() : ZLVTableViewController(ZLVTableView::Style::grouped) {}
    // The section is ignored, so the table gets two rows for whichever section it asks about.
    size_t tableViewNumberOfRowsInSection(ZLVTableView&, size_t) override { return 2; }
    std::shared_ptr<ZLVTableViewCell> tableViewCellForRowAtIndexPath(ZLVTableView& table,
                                                                     ZLVIndexPath at) override {
        // A cell is made only when none waits under this identifier. The same "Name" must be given
        // to the new cell, or it could not be found for reuse.
        auto cell = table.dequeueReusableCellWithIdentifier("Name");
        if (!cell) {
            cell = std::make_shared<ZLVTableViewCell>(ZLVTableViewCell::Style::subtitle, "Name");
        }
        // Set on both paths, because a reused cell may still carry the text of another row.
        cell->textLabel().setText(at.row == 0 ? "Beacons" : "Paths");
        cell->detailTextLabel()->setText("GPS");
        return cell;
    }
    void tableViewDidSelectRowAtIndexPath(ZLVTableView&, ZLVIndexPath) override {
        // This controller was not presented itself; its navigation controller was. The request
        // therefore has to travel up, and the whole stack closes rather than this one screen.
        dismissViewControllerAnimated(true);
    }
};

TEST_F(AlertControllerTest, ATableViewControllerFeedsItsOwnTableAndCanCloseThePresentedStack) {
    const auto root = showRoot();
    auto list = std::make_shared<NamesController>();
    auto navigation = std::make_shared<ZLVNavigationController>(list);
    root->presentViewController(navigation, true);
    loop->advance(ZLVViewController::kTransitionSeconds);
    settle();
    const auto table = list->tableView();
    EXPECT_EQ(table->style(), ZLVTableView::Style::grouped);
    ASSERT_EQ(table->numberOfRowsInSection(0), 2u);
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 1})->textLabel().text(), "Paths");
    // The selection reaches tableViewDidSelectRowAtIndexPath above, which starts the animated
    // dismissal that the next advance brings to its end.
    EXPECT_TRUE(table->simulateSelectRowAtIndexPath({0, 0}));
    loop->advance(ZLVViewController::kTransitionSeconds);
    EXPECT_EQ(root->presentedViewController(), nullptr) << "the whole navigation controller goes";
    // The plain base class, with none of the overrides above, has no rows.
    EXPECT_EQ(std::make_shared<ZLVTableViewController>()->tableView()->numberOfRowsInSection(0), 0u);
}

} // namespace

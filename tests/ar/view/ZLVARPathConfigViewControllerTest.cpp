// The path configuration editor over the shared manager, in a navigation controller presented in a
// window on the main loop's virtual clock: the two shown sections with their check marks, the choices
// and what they post, the value rows' reading of their text, and the done button.
#include "ar/view/ZLVARPathConfigViewController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ARDebugToolsFixtures.h"
#include "ar/view/ZLVARConfigTableViewCell.h"
#include "ar/view/ZLVARPathConfiguration.h"
#include "ar/view/ZLVARPathConfigurationManager.h"
#include "platform/notifications/ZLVNotificationCenter.h"
#include "platform/ui/controllers/ZLVBarButtonItem.h"
#include "platform/ui/controllers/ZLVNavigationController.h"
#include "platform/ui/controls/ZLVLabel.h"
#include "platform/ui/controls/ZLVTableView.h"
#include "platform/ui/controls/ZLVTableViewCell.h"
#include "platform/ui/controls/ZLVTextField.h"
#include "platform/ui/views/ZLVWindow.h"
#include "support/LaidOutWell.h"

namespace {

using namespace arfixtures;
using Mode = ZLVARViewDebugPathMode;
using Accessory = ZLVTableViewCell::AccessoryType;

// Each test works on a presented and laid out editor. The editor changes the shared manager, so
// the configuration scope is taken before the editor is made and released after it. The two
// counters record the posts made from the end of SetUp on.
class ARPathConfigViewControllerTest : public ARPathSceneTest {
protected:
    void SetUp() override {
        ARPathSceneTest::SetUp();
        shared = std::make_unique<SharedPathConfigurationScope>();
        window = std::make_shared<ZLVWindow>(ZLVRect{0, 0, 390, 844});
        host = std::make_shared<ZLVViewController>();
        window->setRootViewController(host);
        window->makeKeyAndVisible();
        editor = std::make_shared<ZLVARPathConfigViewController>();
        // Presented without animation, then the loop is drained and layout forced, so that the
        // cells and headers the tests ask for are there when the test body starts.
        host->presentViewController(std::make_shared<ZLVNavigationController>(editor), false);
        loop->runUntilIdle();
        editor->view()->layoutIfNeeded();
        auto& centre = ZLVNotificationCenter::defaultCenter();
        // Observing starts last, so nothing posted while the editor was being set up is counted.
        // The fixture is the observer key, and the callbacks capture it, so TearDown has to remove
        // it before the fixture goes.
        centre.addObserver(this, ZLVARPathConfigurationManager::kDebugModeChanged, nullptr,
                           [this](const auto&) { ++modePosts; });
        centre.addObserver(this, ZLVARPathConfigurationManager::kConfigurationChanged, nullptr,
                           [this](const auto&) { ++configurationPosts; });
    }
    void TearDown() override {
        // The layout check needs the window and the editor as the test left them, so it runs
        // before anything is taken down.
        expectLaidOutWell(*window, "as the test ends");
        // From here on the order is that of SetUp reversed: observers, presentation, editor, host,
        // window, scope. The base class comes last, because the dismissal still needs the loop to
        // run.
        ZLVNotificationCenter::defaultCenter().removeObserver(this);
        host->dismissViewControllerAnimated(false);
        loop->runUntilIdle();
        editor.reset();
        host.reset();
        window.reset();
        shared.reset();
        ARPathSceneTest::TearDown();
    }

    ZLVTableView& table() const { return *editor->tableView(); }
    std::vector<std::string> rowTexts(size_t section) const {
        std::vector<std::string> texts;
        for (size_t row = 0; row < table().numberOfRowsInSection(section); ++row) {
            // A cell without text counts as an empty string, so it shows up as a difference in the
            // compared list.
            texts.push_back(table().cellForRowAtIndexPath({section, row})->textLabel().text().value_or(""));
        }
        return texts;
    }
    // The rows of the section with a check mark.
    std::vector<size_t> checked(size_t section) const {
        std::vector<size_t> rows;
        for (size_t row = 0; row < table().numberOfRowsInSection(section); ++row) {
            if (table().cellForRowAtIndexPath({section, row})->accessoryType() == Accessory::checkmark) {
                rows.push_back(row);
            }
        }
        return rows;
    }
    // The current configuration is found by pointer, not by name, as two may share a name. If it
    // is not in the list the result is the list's size, which is no valid row; a caller that
    // selects the row must check for that first.
    size_t currentRow() const {
        const auto& list = editor->configurations();
        return static_cast<size_t>(std::find(list.begin(), list.end(),
                                             ZLVARPathConfigurationManager::shared().currentConfiguration()) -
                                   list.begin());
    }
    // The value row's cell, as the data source makes it (the section is not shown).
    std::shared_ptr<ZLVARConfigTableViewCell> valueRow(size_t row) const {
        // Asked for past the table, which shows only sections 0 and 1. Each call goes to the data
        // source again, so a row reflects the settings at that moment. The result is null if the
        // cell is of another kind.
        return std::dynamic_pointer_cast<ZLVARConfigTableViewCell>(
            editor->tableViewCellForRowAtIndexPath(table(), {3, row}));
    }

    std::unique_ptr<SharedPathConfigurationScope> shared;
    std::shared_ptr<ZLVWindow> window;
    std::shared_ptr<ZLVViewController> host;
    std::shared_ptr<ZLVARPathConfigViewController> editor;
    int modePosts = 0;
    int configurationPosts = 0;
};

TEST_F(ARPathConfigViewControllerTest, TheTableShowsTheDebugModesAndTheConfigurationsEachWithOneCheckMark) {
    // The data source has titles for sections 0 to 4, but the table shows only the first two.
    ASSERT_EQ(table().numberOfSections(), 2u);
    EXPECT_EQ(table().style(), ZLVTableView::Style::grouped);
    const auto header = [&](size_t section) {
        const auto label = std::dynamic_pointer_cast<ZLVLabel>(table().headerViewForSection(section));
        // A missing header reads as "(none)", so it cannot be taken for one with an empty title.
        return label ? label->text().value_or("") : std::string("(none)");
    };
    EXPECT_EQ(header(0), "Debug Mode");
    EXPECT_EQ(header(1), "Configurations");
    EXPECT_EQ(rowTexts(0), (std::vector<std::string>{"None", "Path", "All"}));
    std::vector<std::string> names;
    // The expected names come from the manager, so the test follows the shipped file when
    // configurations are added or renamed.
    for (const auto& configuration : ZLVARPathConfigurationManager::shared().configurations()) {
        names.push_back(configuration->name());
    }
    ASSERT_FALSE(names.empty()) << "the shipped configurations";
    EXPECT_EQ(rowTexts(1), names);
    EXPECT_EQ(checked(0), std::vector<size_t>{0}) << "None";
    // Comparing the whole list of checked rows catches a second check mark as well as a misplaced
    // one.
    EXPECT_EQ(checked(1), std::vector<size_t>{currentRow()});

    // The unshown sections' titles, and none past them.
    EXPECT_EQ(ZLVARPathConfigViewController::titleForHeaderInSection(2), "Shapes");
    EXPECT_EQ(ZLVARPathConfigViewController::titleForHeaderInSection(3), "Values");
    EXPECT_EQ(ZLVARPathConfigViewController::titleForHeaderInSection(4), "Colors");
    EXPECT_EQ(ZLVARPathConfigViewController::titleForHeaderInSection(5), "");
    // A section past the last one answers with no rows, to match its empty title.
    EXPECT_EQ(editor->tableViewNumberOfRowsInSection(table(), 5), 0u);
    EXPECT_EQ(editor->mode(), ZLVARConfigMode::bigSpheres);
}

TEST_F(ARPathConfigViewControllerTest, ChoosingAllSetsTheSharedModeAndPostsOnceThenNothing) {
    // Row 2 of section 0 is "All". The mode starts as none, so this is a real change and must be
    // posted once.
    ASSERT_TRUE(table().simulateSelectRowAtIndexPath({0, 2}));
    EXPECT_EQ(ZLVARPathConfigurationManager::shared().debugPathMode(), Mode::all);
    EXPECT_EQ(modePosts, 1);
    EXPECT_EQ(checked(0), std::vector<size_t>{2}) << "the table reloaded";
    // Counted after the first choice, so that only what the second one adds is compared.
    const size_t reloads = table().reloads().size();

    ASSERT_TRUE(table().simulateSelectRowAtIndexPath({0, 2}));
    EXPECT_EQ(ZLVARPathConfigurationManager::shared().debugPathMode(), Mode::all);
    EXPECT_EQ(modePosts, 1) << "again: no change, no post";
    // The table reloads on every choice, even one that changes nothing and posts nothing, so the
    // reload does not hang on the notification.
    EXPECT_EQ(table().reloads().size(), reloads + 1);
    EXPECT_EQ(table().reloads().back().kind, ZLVTableView::Reload::Kind::data);
    EXPECT_EQ(configurationPosts, 0);
}

TEST_F(ARPathConfigViewControllerTest, ChoosingTheCurrentConfigurationChangesNothing) {
    const auto current = ZLVARPathConfigurationManager::shared().currentConfiguration();
    const size_t row = currentRow();
    // If the current configuration were not listed, currentRow would give the list's size, and the
    // selection below would be past the end.
    ASSERT_LT(row, editor->configurations().size());
    ASSERT_TRUE(table().simulateSelectRowAtIndexPath({1, row}));
    EXPECT_EQ(ZLVARPathConfigurationManager::shared().currentConfiguration(), current);
    EXPECT_EQ(configurationPosts, 0);
    EXPECT_EQ(checked(1), std::vector<size_t>{row});

    // Needs a second configuration in the shipped file. The other row is 1 when the current one is
    // 0 and otherwise 0, which is valid for any list of two or more.
    if (editor->configurations().size() > 1) {
        const size_t other = row == 0 ? 1 : 0;
        ASSERT_TRUE(table().simulateSelectRowAtIndexPath({1, other}));
        EXPECT_EQ(ZLVARPathConfigurationManager::shared().currentConfiguration(),
                  editor->configurations()[other]);
        EXPECT_EQ(configurationPosts, 1);
        EXPECT_EQ(checked(1), std::vector<size_t>{other});
    }
    EXPECT_EQ(modePosts, 0);
}

// What a value row stores from its text, read as the platform's string reads numbers.
TEST_F(ARPathConfigViewControllerTest, ValueRowsStoreTheLeadingNumberOfTheirText) {
    using Settings = ZLVARPathConfiguration::Settings;
    // Each case sets exactly one of the two member pointers, naming the setting its row writes.
    // Reading stops at the first character that does not fit: "1.25m" gives 1.25 and ".5e1x" gives
    // 5, while "" and "abc" give 0. Whole-number settings drop the fraction towards zero, so
    // "-3.9" gives -3, and "99999999999" stops at the largest 32-bit value, 2147483647. Row 7
    // stores a whole number in a real setting, so "2.7" gives 2.
    const struct {
        size_t row;
        const char* title;
        std::string text;
        double Settings::*real;
        int32_t Settings::*integer;
        double expected;
    } cases[] = {
        {7, "Redraw path interval", "0.3", &Settings::drawPathTimeInterval, nullptr, 0.0},
        {7, "Redraw path interval", "2.7", &Settings::drawPathTimeInterval, nullptr, 2.0},
        {8, "Draw next object interval", "4", &Settings::drawObjectTimeInterval, nullptr, 4.0},
        {10, "Object visible interval", "", &Settings::objectVisibleTimeInterval, nullptr, 0.0},
        {0, "Path height", "1.25m", &Settings::standardHeight, nullptr, 1.25},
        {1, "Draw distance", "  -7.5", &Settings::drawDistance, nullptr, -7.5},
        {5, "rotation delta", "abc", &Settings::sectionItemObjectsRotationDelta, nullptr, 0.0},
        {2, "Sub sections spacing", ".5e1x", &Settings::subSectionsSpacing, nullptr, 5.0},
        {6, "Min distance", "12cm", nullptr, &Settings::sectionItemObjectsMinDistance, 12.0},
        {14, "Subsection width (cm)", "99999999999", nullptr, &Settings::subSectionWidth, 2147483647.0},
        {17, "Min object width (cm)", "-3.9", nullptr, &Settings::minObjectWidth, -3.0},
    };
    // A reference into the current configuration itself, so each stored value is seen here without
    // fetching the settings again.
    auto& settings = ZLVARPathConfigurationManager::shared().currentConfiguration()->settings();
    const size_t reloads = table().reloads().size();
    for (const auto& each : cases) {
        SCOPED_TRACE(each.title + std::string(" <- \"") + each.text + "\"");
        const auto cell = valueRow(each.row);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->label()->text(), each.title);
        auto& field = *cell->textField();
        // The tag carries the row number from the cell to the handler, which has only the field to
        // tell which setting to write.
        EXPECT_EQ(field.tag(), static_cast<int64_t>(each.row));
        field.setText(each.text);
        // Setting the text comes first, because the value stored is read from the field when the
        // event arrives.
        field.sendActionsForControlEvents(ZLVControl::Events::editingChanged);
        // Every 32-bit integer is exact as a double, so both kinds of setting can be compared with
        // plain equality.
        const double stored = each.real ? settings.*each.real : static_cast<double>(settings.*each.integer);
        EXPECT_EQ(stored, each.expected);
    }
    EXPECT_EQ(table().reloads().size(), reloads) << "storing does not reload";
    EXPECT_EQ(configurationPosts, 0) << "changes in place are not announced";
}

TEST_F(ARPathConfigViewControllerTest, ValueRowsShowTheCurrentValuesAndTheReturnKeyStoresToo) {
    auto& settings = ZLVARPathConfigurationManager::shared().currentConfiguration()->settings();
    // Written straight into the settings before the rows are asked for, so the texts below come
    // from the current values and not from those the file was read with.
    settings.standardHeight = 2.0;
    settings.drawObjectTimeInterval = 0.25;
    settings.maxObjectWidth = 5;
    EXPECT_EQ(valueRow(0)->textField()->text(), "2.0") << "a real always with a fraction";
    EXPECT_EQ(valueRow(8)->textField()->text(), "0.25");
    EXPECT_EQ(valueRow(16)->textField()->text(), "5") << "a whole number without";
    EXPECT_EQ(valueRow(16)->label()->text(), "Max object witdh (cm)");
    // The value rows are 0 to 17. Row 18 still gives a cell, with an empty title.
    EXPECT_EQ(valueRow(18)->label()->text(), "") << "past the last row";

    const auto cell = valueRow(9);
    auto& field = *cell->textField();
    field.setText("3");
    // The other event that stores: row 9 writes the fade interval when editing ends by the return
    // key, with no editingChanged sent before it.
    field.sendActionsForControlEvents(ZLVControl::Events::editingDidEndOnExit);
    EXPECT_EQ(settings.objectFadeTimeInterval, 3.0);

    // A field whose tag is no value row stores nothing.
    const auto before = settings.standardHeight;
    // The field of row 9 is given the first tag past the last row. The "9" must then reach neither
    // the row it was made for, which keeps 3, nor row 0.
    field.setTag(18);
    field.setText("9");
    field.sendActionsForControlEvents(ZLVControl::Events::editingChanged);
    EXPECT_EQ(settings.standardHeight, before);
    EXPECT_EQ(settings.objectFadeTimeInterval, 3.0);
}

TEST_F(ARPathConfigViewControllerTest, TheDoneButtonClosesTheEditor) {
    const auto& item = editor->navigationItem().rightBarButtonItem();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->style(), ZLVBarButtonItem::Style::done);
    // Checked before the tap, or the test would also pass for an editor that was never presented.
    ASSERT_NE(host->presentedViewController(), nullptr);
    EXPECT_TRUE(item->simulateTap());
    // One second of virtual time lets the dismissal finish before the result is read.
    loop->advance(1.0);
    EXPECT_EQ(host->presentedViewController(), nullptr);
}

} // namespace

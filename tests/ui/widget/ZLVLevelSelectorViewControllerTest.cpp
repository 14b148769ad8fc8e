// The level selector in a widget's component container on the toolkit: its tiles top to bottom, the
// carets, the outdoor building, taps, the collapse timer on the virtual clock, a long list that scrolls
// and the user's mark.
#include "ui/widget/ZLVLevelSelectorViewController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "LevelSelectorTestSupport.h"
#include "api/model/ZLVBuilding.h"
#include "api/model/ZLVLevel.h"
#include "api/model/ZLVSite.h"
#include "platform/ui/controllers/ZLVViewController.h"
#include "platform/ui/controls/ZLVImageView.h"
#include "platform/ui/controls/ZLVLabel.h"
#include "platform/ui/controls/ZLVScrollView.h"
#include "platform/ui/controls/ZLVStackView.h"
#include "platform/ui/input/ZLVPanGestureRecognizer.h"
#include "platform/ui/input/ZLVTapGestureRecognizer.h"
#include "platform/ui/views/ZLVWindow.h"
#include "support/FixedConfigurationManager.h"
#include "support/HandMadeSites.h"
#include "support/UIToolkitFixture.h"
#include "ui/categories/ZLVColorZelvor.h"
#include "ui/kit/ZLVViewAssets.h"
#include "ui/widget/ZLVLevelSelectorLevelControl.h"

namespace {

// Drives the selector by taps, drags and direct setters, then reads its tiles, frames, carets and
// the selections a listener recorded. The fixture builds a site with a three-level building and a
// one-level outdoor building, and a configuration that names the latter. Selecting a level fills
// the list with its building's tiles; a tap on the selected tile opens or closes it, a tap on
// another one picks that level and closes it. Animations and the collapse timer move only when the
// loop is advanced, so a case settles and advances before it reads frames.
constexpr int32_t kBuilding = 7;
// Must equal the outdoorBuildingInternalIdentifier in the configuration text in SetUp, or the
// selector would list this building's level like any other.
constexpr int32_t kOutdoorBuilding = 99;

// Every selection heard, as level indices.
class SelectionLog : public ZLVLevelSelectorEventsListener {
public:
    void levelSelectorDidSelect(ZLVLevelSelectorViewController& selector,
                                const std::shared_ptr<ZLVLevel>& level) override {
        selectors.push_back(&selector);
        indices.push_back(level->index());
    }
    // Addresses kept for comparing only; they are not dereferenced, so the log does not extend a
    // selector's life.
    std::vector<const ZLVLevelSelectorViewController*> selectors;
    std::vector<int32_t> indices;
};

class LevelSelectorTest : public UIToolkitFixture {
protected:
    void SetUp() override {
        UIToolkitFixture::SetUp();
        ZLVViewAssets::setBundlePath(std::string(ZELVOR_SOURCE_DIR) + "/resources");
        // Building 7 has the levels 0, 1 and 2 and building 99 just level 0. Thus levels[i] is the
        // level with index i, which the cases below rely on.
        site = ZLVSite::initWithSite(
            hand_made_sites::makeSite(3, {{kBuilding, {41.0, 2.0, 41.001, 2.001}, {0, 1, 2}},
                                          {kOutdoorBuilding, {41.002, 2.0, 41.003, 2.001}, {0}}}));
        levels = site->buildings()[0]->levels();
        outdoorLevel = site->buildings()[1]->levels()[0];
        selector =
            std::make_shared<ZLVLevelSelectorViewController>(std::make_shared<FixedConfigurationManager>(
                R"({"positionManagerConfiguration": {"outdoorBuildingInternalIdentifier": 99}})"));
        selector->addListener(log);
    }
    // The selector is let go before the container and the root controller it was placed in, and
    // the base class's teardown comes last.
    void TearDown() override {
        selector.reset();
        container.reset();
        root.reset();
        ZLVViewAssets::setBundlePath(std::nullopt);
        UIToolkitFixture::TearDown();
    }

    // Uses the fixture's window as it is at the time of the call, so a case that wants another
    // window has to replace it first.
    void showInContainer() {
        container = level_selector_support::placeInComponentContainer(*window, root, selector);
        settle();
    }

    // The shown tiles' level indices, top to bottom on screen.
    std::vector<int32_t> shownTiles() const {
        // Works on a copy of the tile list. Sorting by the y of the converted bounds means the
        // order comes from where the tiles really are in the window, not from the order of
        // levelControls().
        auto tiles = selector->levelControls();
        // A tile counts as shown only if it is neither hidden nor faded out; the small threshold
        // avoids comparing an animated alpha with exactly zero.
        std::erase_if(tiles, [](const auto& tile) { return tile->isHidden() || tile->alpha() < 0.01; });
        std::sort(tiles.begin(), tiles.end(), [this](const auto& a, const auto& b) {
            return a->convertRectToView(a->bounds(), window.get()).origin.y <
                   b->convertRectToView(b->bounds(), window.get()).origin.y;
        });
        std::vector<int32_t> indices;
        for (const auto& tile : tiles) {
            indices.push_back(tile->level()->index());
        }
        return indices;
    }
    // Gives nullptr if no tile has the index. tap() dereferences the result, so it may only be
    // called with a level of the selected building.
    std::shared_ptr<ZLVLevelSelectorLevelControl> tile(int32_t index) const {
        for (const auto& tile : selector->levelControls()) {
            if (tile->level()->index() == index) {
                return tile;
            }
        }
        return nullptr;
    }
    // Taps the tile and lets the 0.3 s layout animation end.
    void tap(int32_t index) {
        // A failed ASSERT here leaves only this helper, and the calling case goes on.
        ASSERT_TRUE(tile(index)->simulateTap()) << "level " << index;
        settle();
        // The loop is advanced by exactly the animation's length and settled again, so that frames
        // and alphas have their final values. These 0.3 s also count towards the collapse timer.
        loop->advance(ZLVLevelSelectorViewController::kAnimationSeconds);
        settle();
    }
    // The conflicts and ambiguities of the selector's views in a layout pass over the settled screen
    // (while a stack view has not yet placed a new arranged view, the solver meets its old frame).
    std::vector<std::string> settledLayoutProblems() {
        // Old entries are dropped and a fresh pass is forced, so the result speaks only of the
        // layout as it stands now. Call it after the screen has settled.
        ZLVUIRecorder::shared().clear();
        window->setNeedsLayout();
        window->layoutIfNeeded();
        auto lines = recordedCalls();
        std::erase_if(lines, [](const std::string& line) {
            // Only lines that begin with "layout" are kept, and of those the ones about the toast
            // container are left out, as they do not concern the selector.
            return line.rfind("layout", 0) != 0 || line.find("toast-view-container") != std::string::npos;
        });
        return lines;
    }
    // Top caret first, then the bottom one; the expected pairs below use the same order.
    std::vector<double> caretAlphas() const {
        return {selector->topCaretView()->alpha(), selector->bottomCaretView()->alpha()};
    }

    std::shared_ptr<ZLVSite> site;
    std::vector<std::shared_ptr<ZLVLevel>> levels;
    std::shared_ptr<ZLVLevel> outdoorLevel;
    std::shared_ptr<ZLVLevelSelectorViewController> selector;
    std::shared_ptr<SelectionLog> log = std::make_shared<SelectionLog>();
    std::shared_ptr<ZLVViewController> root = std::make_shared<ZLVViewController>();
    std::shared_ptr<ZLVMapWidgetComponentContainerView> container;
};

TEST(LevelSelectorLevelControlTest, StylesFollowTheFlags) {
    const auto site = ZLVSite::initWithSite(
        hand_made_sites::makeSite(3, {{kBuilding, {41.0, 2.0, 41.001, 2.001}, {0, 1}}}));
    const auto levels = site->buildings()[0]->levels();
    const auto blue = *ZLVColorZelvor::colorWithHexString("346DF1");
    const auto dark = *ZLVColorZelvor::colorWithHexString("17191C");
    // The rows show that the flags act apart from each other: the user flag changes only the mark,
    // the selected flag only the title's colour, and the background needs its own flag even on a
    // selected tile.
    const struct {
        bool user;
        bool selected;
        bool background;
        double markAlpha;
        ZLVColor title;
        double backgroundAlpha;
    } cases[] = {{false, false, false, 0.0, dark, 0.0},
                 {true, false, false, 1.0, dark, 0.0},
                 {false, true, false, 0.0, blue, 0.0},
                 {false, true, true, 0.0, blue, 1.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.user << c.selected << c.background);
        // A new tile for each row, so no flag carries over from the row before.
        ZLVLevelSelectorLevelControl tile;
        tile.setIsUserLevel(c.user);
        tile.setIsSelectedLevel(c.selected);
        tile.setHasSelectionBackground(c.background);
        EXPECT_EQ(tile.userLevelIndicatorView()->alpha(), c.markAlpha);
        EXPECT_EQ(tile.titleLabel()->textColor(), c.title);
        EXPECT_EQ(tile.selectionIndicatorView()->alpha(), c.backgroundAlpha);
        EXPECT_EQ(tile.titleLabel()->font().pointSize, 16.0);
    }

    ZLVLevelSelectorLevelControl tile;
    EXPECT_EQ(tile.titleLabel()->text(), std::nullopt);
    tile.setLevel(levels[1]);
    EXPECT_EQ(tile.titleLabel()->text(), "1");
    // The identifier is built from the level's index, the title from its own text. In the sample
    // mall the same identifier belongs to a tile titled "F1".
    EXPECT_EQ(tile.accessibilityIdentifier(), "level_1");
    // No level: no title; the identifier stays the last level's.
    tile.setLevel(nullptr);
    EXPECT_EQ(tile.titleLabel()->text(), std::nullopt);
    EXPECT_EQ(tile.accessibilityIdentifier(), "level_1");
}

TEST_F(LevelSelectorTest, ExpandsTopToBottomFromTheBuildingsLastLevel) {
    showInContainer();
    // Selecting a level is what creates the tiles: three for the building, of which only the
    // selected one is shown while collapsed.
    selector->setSelectedLevel(levels[0]);
    settle();
    EXPECT_EQ(selector->type(), ZLVMapWidgetComponentType::levelSelector);
    EXPECT_EQ(selector->levels().size(), 3u);
    EXPECT_EQ(shownTiles(), (std::vector<int32_t>{0}));
    EXPECT_FALSE(selector->isExpanded());
    EXPECT_EQ(selector->view()->frame().size, (ZLVSize{48.0, 48.0}));

    tap(0);
    EXPECT_TRUE(selector->isExpanded());
    EXPECT_EQ(shownTiles(), (std::vector<int32_t>{2, 1, 0}));
    // Three tiles of 48 with two gaps of 8 make 160.
    EXPECT_EQ(selector->view()->frame().size, (ZLVSize{48.0, 3 * 48.0 + 2 * 8.0}));
    EXPECT_TRUE(tile(0)->hasSelectionBackground());
    EXPECT_FALSE(tile(1)->hasSelectionBackground());
    // Expanding is not a choice of level, so the listener hears nothing.
    EXPECT_TRUE(log->indices.empty());
    EXPECT_EQ(settledLayoutProblems(), std::vector<std::string>{});
}

TEST_F(LevelSelectorTest, TappingTheSelectedTileCollapsesSilentlyAndAnotherReportsOnce) {
    showInContainer();
    selector->setSelectedLevel(levels[1]);
    settle();
    tap(1);
    ASSERT_TRUE(selector->isExpanded());
    // The second tap on the selected tile only closes the list; the selection is unchanged and is
    // not reported.
    tap(1);
    EXPECT_FALSE(selector->isExpanded());
    EXPECT_EQ(shownTiles(), (std::vector<int32_t>{1}));
    EXPECT_TRUE(log->indices.empty());

    tap(1);
    // The list was opened again by the tap before. Picking another tile closes it, changes the
    // selector's own selectedLevel and reports once.
    tap(2);
    EXPECT_FALSE(selector->isExpanded());
    EXPECT_EQ(log->indices, (std::vector<int32_t>{2}));
    EXPECT_EQ(log->selectors, (std::vector<const ZLVLevelSelectorViewController*>{selector.get()}));
    EXPECT_EQ(selector->selectedLevel()->index(), 2);
    EXPECT_EQ(shownTiles(), (std::vector<int32_t>{2}));
}

TEST_F(LevelSelectorTest, ListenersChangeOnTheMainQueue) {
    showInContainer();
    selector->setSelectedLevel(levels[0]);
    settle();
    const auto worker = std::make_shared<SelectionLog>();
    // The join guarantees that addListener has returned on the worker, yet the listener is only
    // queued until the main queue runs.
    std::thread([&] { selector->addListener(worker); }).join();
    // Expanding and picking level 1 without letting the main queue run.
    tile(0)->sendActionsForControlEvents(ZLVControl::Events::touchUpInside);
    // Actions are sent directly because tap() settles, which would run the main queue and let the
    // queued listener in too early.
    ASSERT_TRUE(selector->isExpanded());
    tile(1)->sendActionsForControlEvents(ZLVControl::Events::touchUpInside);
    EXPECT_EQ(log->indices, (std::vector<int32_t>{1}));
    EXPECT_TRUE(worker->indices.empty()) << "the worker's add waits for the main queue";
    settle();
    loop->advance(ZLVLevelSelectorViewController::kAnimationSeconds);
    // Level 1 is the selected one now, so this tap opens the list and the next one picks level 2.
    // Both listeners hear that pick.
    tap(1);
    tap(2);
    EXPECT_EQ(worker->indices, (std::vector<int32_t>{2}));
    selector->removeListener(log);
    // Again open, then pick: the removed log stays at 1 and 2, while the worker goes from 2 to 2
    // and 0. It never gets the 1 that was picked before it was added.
    tap(2);
    tap(0);
    EXPECT_EQ(log->indices, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(worker->indices, (std::vector<int32_t>{2, 0}));
}

TEST_F(LevelSelectorTest, TheCaretsFollowTheSelection) {
    showInContainer();
    // The highest level is on top, so with level 0 selected there is more only above, with level 2
    // only below, and with level 1 on both sides.
    const struct {
        size_t selected;
        std::vector<double> carets; // top, bottom
    } cases[] = {{0, {1.0, 0.0}}, {1, {1.0, 1.0}}, {2, {0.0, 1.0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selected);
        selector->setSelectedLevel(levels[c.selected]);
        settle();
        EXPECT_EQ(caretAlphas(), c.carets);
    }
    // Expanded, the list shows itself: no hints.
    tap(2);
    ASSERT_TRUE(selector->isExpanded());
    EXPECT_EQ(caretAlphas(), (std::vector<double>{0.0, 0.0}));
    // Closing the list brings the carets back as the selection asks for them: level 2 is the
    // topmost, so just the bottom one.
    tap(2);
    EXPECT_EQ(caretAlphas(), (std::vector<double>{0.0, 1.0}));
}

TEST_F(LevelSelectorTest, AnOutdoorLevelOrNoLevelEmptiesThePicker) {
    showInContainer();
    EXPECT_EQ(selector->outdoorBuildingId(), kOutdoorBuilding);
    selector->setSelectedLevel(levels[1]);
    settle();
    ASSERT_EQ(selector->levelControls().size(), 3u);

    selector->setSelectedLevel(outdoorLevel);
    settle();
    EXPECT_TRUE(selector->levels().empty());
    EXPECT_TRUE(selector->levelControls().empty());
    EXPECT_TRUE(selector->stackView()->subviews().empty());
    // Without tiles the selector shrinks to no height instead of leaving an empty tile behind.
    EXPECT_EQ(selector->view()->frame().size.height, 0.0);

    // An emptied selector fills again with the next indoor level, starting out collapsed.
    selector->setSelectedLevel(levels[2]);
    settle();
    EXPECT_EQ(shownTiles(), (std::vector<int32_t>{2}));
    selector->setSelectedLevel(nullptr);
    settle();
    EXPECT_TRUE(selector->levelControls().empty());

    // Without a configuration manager no building is the outdoor one.
    const auto unconfigured = std::make_shared<ZLVLevelSelectorViewController>(nullptr);
    EXPECT_EQ(unconfigured->outdoorBuildingId(), ZLVLevelSelectorViewController::kNoOutdoorBuilding);
    // The same level that emptied the picker above is now an ordinary one, so its building's
    // single level is listed. This works without placing the selector in a container.
    unconfigured->setSelectedLevel(outdoorLevel);
    EXPECT_EQ(unconfigured->levels().size(), 1u);
}

TEST_F(LevelSelectorTest, CollapsesFiveSecondsAfterExpandingOrAfterADragEnds) {
    using Step = ZLVPanGestureRecognizer::Step;
    using State = ZLVGestureRecognizer::State;
    showInContainer();
    selector->setSelectedLevel(levels[0]);
    settle();
    tap(0); // expanded at 0.3 s after the tap; the timer counts from the tap
    // tap() has used up 0.3 s of the five seconds already, so 4.69 s more leave 0.01 s on the
    // timer.
    loop->advance(ZLVLevelSelectorViewController::kCollapseSeconds -
                  ZLVLevelSelectorViewController::kAnimationSeconds - 0.01);
    EXPECT_TRUE(selector->isExpanded());
    loop->advance(0.01);
    EXPECT_FALSE(selector->isExpanded());
    // isExpanded changes at once when the timer fires; the tiles need the closing animation to end
    // before they are read.
    loop->advance(ZLVLevelSelectorViewController::kAnimationSeconds);
    EXPECT_EQ(shownTiles(), (std::vector<int32_t>{0}));

    tap(0);
    loop->advance(2.0);
    auto& drag = selector->scrollView()->panGestureRecognizer();
    ASSERT_TRUE(drag.send(Step{State::began, {24.0, 24.0}, {0.0, 0.0}, {0.0, 0.0}}));
    // Together with the 2.3 s since the tap this is far beyond five seconds, so the start of the
    // drag must stop the timer and not just delay it a little.
    loop->advance(10.0);
    EXPECT_TRUE(selector->isExpanded()) << "a drag holds the list open";
    ASSERT_TRUE(drag.send(Step{State::ended, {24.0, 30.0}, {0.0, 6.0}, {0.0, 0.0}}));
    // The end of the drag starts the full five seconds anew, not the 2.7 s that were left when it
    // began.
    loop->advance(ZLVLevelSelectorViewController::kCollapseSeconds - 0.01);
    EXPECT_TRUE(selector->isExpanded());
    loop->advance(0.01);
    EXPECT_FALSE(selector->isExpanded());
}

TEST_F(LevelSelectorTest, TwelveLevelsInAShortSpaceScrollBelowTheTopInset) {
    // A window too short for twelve tiles above the selector.
    window = std::make_shared<ZLVWindow>(ZLVRect{0.0, 0.0, 390.0, 600.0});
    // In the order top, left, bottom, right: 47 above and 34 below, which the expected frames use.
    window->setSafeAreaInsets({47.0, 0.0, 34.0, 0.0});
    const auto tall = ZLVSite::initWithSite(hand_made_sites::makeSite(
        4, {{kBuilding, {41.0, 2.0, 41.001, 2.001}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}}}));
    const auto twelve = tall->buildings()[0]->levels();
    showInContainer();
    selector->setSelectedLevel(twelve[0]);
    settle();
    const ZLVRect collapsed =
        selector->view()->convertRectToView(selector->view()->bounds(), container.get());
    // A margin of 16 from the right edge and of 16 above the bottom inset puts the tile at x 326,
    // y 502, so its lower edge is at 550.
    EXPECT_EQ(collapsed, (ZLVRect{390.0 - 16.0 - 48.0, 600.0 - 34.0 - 16.0 - 48.0, 48.0, 48.0}));
    EXPECT_EQ(selector->scrollView()->contentInset().top, 0.0);

    tap(0);
    // The scroll to the selected tile is an animation of its own and needs its time besides the
    // expansion's.
    loop->advance(ZLVScrollView::kScrollAnimationSeconds);
    settle();
    // Twelve tiles and eleven gaps are 664 high, more than the 550 between the container's top and
    // the selector's bottom, so the list has to scroll.
    const double list = 12 * 48.0 + 11 * 8.0;
    const double bottom = collapsed.maxY();
    // From the container's top down to the selector's own bottom, scrolling below the top inset.
    EXPECT_EQ(selector->view()->convertRectToView(selector->view()->bounds(), container.get()),
              (ZLVRect{390.0 - 16.0 - 48.0, 0.0, 48.0, bottom}));
    EXPECT_EQ(selector->scrollView()->contentInset().top, 47.0);
    EXPECT_EQ(selector->scrollView()->contentSize(), (ZLVSize{48.0, list}));
    // Scrolled to the selected tile, the lowest.
    EXPECT_EQ(selector->scrollView()->contentOffset().y, list - bottom);
    const ZLVRect lowest = tile(0)->convertRectToView(tile(0)->bounds(), container.get());
    EXPECT_EQ(lowest.maxY(), bottom);
    const ZLVRect highest = tile(11)->convertRectToView(tile(11)->bounds(), container.get());
    EXPECT_LT(highest.minY(), 0.0) << "the top of the list is scrolled out of sight";

    tap(0);
    EXPECT_EQ(selector->view()->frame().size.height, 48.0);
    // The top inset belongs to the scrolling list only. Left in place, it would push the single
    // collapsed tile down.
    EXPECT_EQ(selector->scrollView()->contentInset().top, 0.0);
    EXPECT_EQ(settledLayoutProblems(), std::vector<std::string>{});
}

TEST_F(LevelSelectorTest, TheUsersLevelIsMarkedAndTheMarkMoves) {
    showInContainer();
    selector->setSelectedLevel(levels[1]);
    selector->setUserLevel(levels[0]);
    settle();
    // Looks at each tile, hidden ones too, and checks that the mark's alpha agrees with the flag
    // while collecting the marked indices. Level 0 is therefore found although its tile is hidden
    // in the collapsed list.
    const auto marked = [this] {
        std::vector<int32_t> indices;
        for (const auto& tile : selector->levelControls()) {
            EXPECT_EQ(tile->userLevelIndicatorView()->alpha(), tile->isUserLevel() ? 1.0 : 0.0);
            if (tile->isUserLevel()) {
                indices.push_back(tile->level()->index());
            }
        }
        return indices;
    };
    EXPECT_EQ(marked(), (std::vector<int32_t>{0}));
    selector->setUserLevel(levels[2]);
    // Read without settling: the mark moves within the setter and not in a later layout pass.
    EXPECT_EQ(marked(), (std::vector<int32_t>{2}));
    // The user in another building: no tile of this one is marked, and the list stays.
    selector->setUserLevel(outdoorLevel);
    EXPECT_EQ(marked(), (std::vector<int32_t>{}));
    EXPECT_EQ(selector->levels().size(), 3u);
    selector->setUserLevel(levels[1]);
    EXPECT_EQ(marked(), (std::vector<int32_t>{1}));
    EXPECT_EQ(shownTiles(), (std::vector<int32_t>{1}));
}

TEST_F(LevelSelectorTest, TheSameSelectedLevelAgainChangesNothing) {
    showInContainer();
    selector->setSelectedLevel(levels[1]);
    settle();
    // The building's identifier, the selected index in angle brackets, then the tile identifiers
    // from the lowest level up. The tiles themselves run from the highest down, as the next checks
    // show.
    EXPECT_EQ(selector->view()->accessibilityLabel(), "7<1>*level_0*level_1*level_2*");
    const auto tiles = selector->levelControls();
    EXPECT_EQ(tiles[0]->accessibilityIdentifier(), "level_2");
    EXPECT_EQ(tiles[0]->titleLabel()->text(), "2");

    // A marker text: if the setter did its work again for the same level, it would write the label
    // anew and the marker would be gone.
    selector->view()->setAccessibilityLabel("changed elsewhere");
    // A new wrapper around the same underlying level, so "the same" is decided by the level and
    // not by the object's address.
    selector->setSelectedLevel(ZLVLevel::initWithLevel(levels[1]->cppLevel()));
    EXPECT_EQ(selector->view()->accessibilityLabel(), "changed elsewhere");
    EXPECT_EQ(selector->levelControls(), tiles);

    // Another level of the same building keeps the tiles.
    selector->setSelectedLevel(levels[2]);
    // A real change does rewrite the label, marker included, but the tile objects are kept and
    // only their selected flags change.
    EXPECT_EQ(selector->view()->accessibilityLabel(), "7<2>*level_0*level_1*level_2*");
    EXPECT_EQ(selector->levelControls(), tiles);
    EXPECT_TRUE(tiles[0]->isSelectedLevel());
    EXPECT_FALSE(tiles[1]->isSelectedLevel());
}

TEST_F(LevelSelectorTest, AnOutsideTouchOrARotationCollapses) {
    showInContainer();
    selector->setSelectedLevel(levels[0]);
    settle();
    ASSERT_EQ(selector->outsideTapGestureRecognizer()->view(), window.get());

    tap(0);
    ASSERT_TRUE(selector->isExpanded());
    // On the tiles: the list stays open (the recogniser never takes the touch).
    const ZLVRect tiles = selector->stackView()->convertRectToView(selector->stackView()->bounds(), nullptr);
    EXPECT_FALSE(
        selector->outsideTapGestureRecognizer()->simulateTapAtLocation({tiles.midX(), tiles.midY()}));
    EXPECT_TRUE(selector->isExpanded());
    EXPECT_FALSE(selector->willReceiveInitialOutsideTouch());
    // The platform asks twice per touch: the second question is not counted.
    EXPECT_FALSE(selector->outsideTapGestureRecognizer()->simulateTapAtLocation({300.0, 300.0}));
    EXPECT_TRUE(selector->isExpanded());
    // Both taps at this point return false, yet this one closes the list: the closing happens
    // while the recogniser is being asked about the touch, not through a recognised tap.
    EXPECT_FALSE(selector->outsideTapGestureRecognizer()->simulateTapAtLocation({300.0, 300.0}));
    EXPECT_FALSE(selector->isExpanded());

    tap(0);
    ASSERT_TRUE(selector->isExpanded());
    // Width and height change places as in a rotation. The list closes during the call, without
    // waiting for the loop.
    window->transitionToSize({844.0, 390.0});
    EXPECT_FALSE(selector->isExpanded());

    // Gone from the window, the recogniser goes too.
    selector->view()->removeFromSuperview();
    // The recogniser sits on the window, not on the selector's view, so it has to be detached
    // separately when the view leaves; settle lets that happen.
    settle();
    EXPECT_EQ(selector->outsideTapGestureRecognizer()->view(), nullptr);
}

// The real sample mall: levels B1 (index -1) and F1 to F4.
TEST_F(LevelSelectorTest, TheSampleMallsLevelsTopToBottom) {
    const auto floors = level_selector_support::sampleMallLevels();
    // Stops here on a wrong count, before at() is used on the floors.
    ASSERT_EQ(floors.size(), 5u);
    showInContainer();
    selector->setSelectedLevel(floors.at(1));
    settle();
    EXPECT_EQ(selector->view()->accessibilityLabel(), "10<1>*level_-1*level_1*level_2*level_3*level_4*");
    // Collapsed: the F1 tile alone, both carets (levels above and below), hidden tiles taking no room.
    EXPECT_EQ(selector->view()->dumpTree(), R"(ZLVView id="map-widget-level-selector" frame=(0 0 48 48)
  ZLVView frame=(0 0 48 48)
    ZLVScrollView frame=(0 0 48 48)
      ZLVView frame=(0 0 48 48)
        ZLVImageView frame=(18 5 12 6) image="caret-up"
        ZLVImageView frame=(18 37 12 6) image="caret-up"
        ZLVStackView frame=(0 0 48 48)
          ZLVLevelSelectorLevelControl id="level_4" frame=(0 0 0 0) hidden alpha=0
            ZLVView frame=(0 0 0 0) alpha=0
            ZLVImageView frame=(-12 5 8 8) alpha=0 image="current-level"
            ZLVLabel frame=(0 0 0 0) text="F4"
          ZLVLevelSelectorLevelControl id="level_3" frame=(0 0 0 0) hidden alpha=0
            ZLVView frame=(0 0 0 0) alpha=0
            ZLVImageView frame=(-12 5 8 8) alpha=0 image="current-level"
            ZLVLabel frame=(0 0 0 0) text="F3"
          ZLVLevelSelectorLevelControl id="level_2" frame=(0 0 0 0) hidden alpha=0
            ZLVView frame=(0 0 0 0) alpha=0
            ZLVImageView frame=(-12 5 8 8) alpha=0 image="current-level"
            ZLVLabel frame=(0 0 0 0) text="F2"
          ZLVLevelSelectorLevelControl id="level_1" frame=(0 0 48 48)
            ZLVView frame=(0 0 48 48) alpha=0
            ZLVImageView frame=(36 5 8 8) alpha=0 image="current-level"
            ZLVLabel frame=(0 0 48 48) text="F1"
          ZLVLevelSelectorLevelControl id="level_-1" frame=(0 0 0 0) hidden alpha=0
            ZLVView frame=(0 0 0 0) alpha=0
            ZLVImageView frame=(-12 5 8 8) alpha=0 image="current-level"
            ZLVLabel frame=(0 0 0 0) text="B1"
)");
    tap(1);
    std::vector<std::string> titles;
    std::vector<std::string> identifiers;
    for (const auto& tile : selector->levelControls()) {
        titles.push_back(tile->titleLabel()->text().value_or(""));
        identifiers.push_back(tile->accessibilityIdentifier().value_or(""));
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"F4", "F3", "F2", "F1", "B1"}));
    EXPECT_EQ(identifiers,
              (std::vector<std::string>{"level_4", "level_3", "level_2", "level_1", "level_-1"}));
    // The list order checked above and the order on screen have to agree; this one comes from the
    // frames.
    EXPECT_EQ(shownTiles(), (std::vector<int32_t>{4, 3, 2, 1, -1}));

    // Negative indices take the same path as others: the listener hears -1, and the label carries
    // it with its sign.
    tap(-1);
    EXPECT_EQ(log->indices, (std::vector<int32_t>{-1}));
    EXPECT_EQ(selector->view()->accessibilityLabel(), "10<-1>*level_-1*level_1*level_2*level_3*level_4*");
    // B1 is the lowest level, so only the top caret is left.
    EXPECT_EQ(caretAlphas(), (std::vector<double>{1.0, 0.0}));
}

} // namespace

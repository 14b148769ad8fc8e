// The portal change on the main loop's virtual clock, one check a second: which changes start a card
// (limits along the route and in a straight line, by kind of change), how a change completes (back to
// the path, or to floor scanning after the camera moved 3 m up or down) or is cancelled (no portal pair,
// another start portal, walking away), the reports, the card's texts through the string tables and its
// layout with and without an icon, and stopping while a card shows.
#include "ar/view/ZLVARPortalChangeController.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ARPathLayerFixtures.h"
#include "ARPortalChangeFixtures.h"
#include "ARViewPathFixtures.h"
#include "platform/ar/ZLVReplayARSession.h"
#include "platform/mainloop/ZLVRunLoopTimer.h"
#include "platform/ui/controls/ZLVImageView.h"
#include "platform/ui/controls/ZLVLabel.h"
#include "platform/ui/layers/ZLVLayer.h"
#include "platform/ui/scene/ZLVARSceneView.h"
#include "support/TempFolder.h"
#include "ui/kit/ZLVFontRegistration.h"

namespace {

using namespace arfixtures;
using State = ZLVARViewControllerState;

// A route node with everything the card reads.
class CardNode : public ZLVARViewNode {
public:
    // The defaults describe a plain node on level 0 that is no portal and has neither names nor a
    // building. `walkwayAt` and `portalAt` below set every field all the same.
    struct Spec {
        ZLVSceneVector3 position;
        int32_t level = 0;
        bool isPortal = false;
        ZLVARViewPortalType type = ZLVARViewPortalType::unknown;
        std::optional<std::string> portalName = std::nullopt;
        std::optional<int32_t> building = std::nullopt;
        std::optional<std::string> buildingName = std::nullopt;
    };
    explicit CardNode(Spec spec) : _spec(std::move(spec)) {}

    ZLVSceneVector3 position() const override { return _spec.position; }
    int32_t level() const override { return _spec.level; }
    std::string levelName() const override {
        static const char* const titles[] = {"Ground Level", "1st Level", "2nd Level"};
        // The range is checked before the array is indexed, so levels below 0 or above 2 get a
        // made-up name instead: level -1 becomes "Level -1".
        return _spec.level >= 0 && _spec.level <= 2 ? titles[_spec.level]
                                                    : "Level " + std::to_string(_spec.level);
    }
    bool isPortal() const override { return _spec.isPortal; }
    std::optional<std::string> portalName() const override { return _spec.portalName; }
    ZLVARViewPortalType portalType() const override { return _spec.type; }
    std::optional<std::string> buildingName() const override { return _spec.buildingName; }
    std::optional<int32_t> buildingIdentifier() const override { return _spec.building; }

private:
    Spec _spec;
};

using NodePtr = std::shared_ptr<const ZLVARViewNode>;

// Every node has y 0, whatever its level, so the route never tells how far the user went up or
// down. Building 1 is the default, which keeps a level change within a single building unless a
// test says otherwise.
NodePtr walkwayAt(float x, float z, int32_t level = 0, std::optional<int32_t> building = 1) {
    return std::make_shared<CardNode>(CardNode::Spec{.position = {x, 0, z},
                                                     .level = level,
                                                     .isPortal = false,
                                                     .type = ZLVARViewPortalType::unknown,
                                                     .portalName = std::nullopt,
                                                     .building = building,
                                                     .buildingName = std::nullopt});
}
// A change is described by two of these in a row, the start portal and the end portal. They differ
// in level or in building, and the card takes its texts from their names.
NodePtr portalAt(float x, float z, int32_t level, ZLVARViewPortalType type,
                 std::optional<std::string> name = {}, std::optional<int32_t> building = 1,
                 std::optional<std::string> buildingName = {}) {
    return std::make_shared<CardNode>(CardNode::Spec{.position = {x, 0, z},
                                                     .level = level,
                                                     .isPortal = true,
                                                     .type = type,
                                                     .portalName = std::move(name),
                                                     .building = building,
                                                     .buildingName = std::move(buildingName)});
}

// From the user at the origin ahead to z = -`turn`, back to the start portal at z = -`straight`, through
// it to `toLevel` and on: `turn` + (`turn` - `straight`) metres along the route, `straight` in a line.
std::shared_ptr<const ZLVARViewPath> levelChangeRoute(float turn, float straight, ZLVARViewPortalType type,
                                                      int32_t fromLevel = 0, int32_t toLevel = 1,
                                                      std::optional<std::string> name = "lift") {
    // Walking past the portal and back makes the two distances independent. With `turn` 11.5 and
    // `straight` 8 the route is 11.5 + 3.5 = 15 m long, while the portal is 8 m away. `turn` must
    // not be less than `straight`, or the route has no way back and the sum above no longer holds.
    return std::make_shared<PlainPath>(ZLVARViewPath::NodeList{
        walkwayAt(0, 0, fromLevel), walkwayAt(0, -turn, fromLevel),
        portalAt(0, -straight, fromLevel, type, name), portalAt(0, -straight, toLevel, type, name),
        walkwayAt(5, -straight, toLevel)});
}

std::shared_ptr<const ZLVARViewPath> buildingChangeRoute(float turn, float straight) {
    // Both portals are on level 0 and 4 m apart, so only the building tells them apart. As in the
    // level route, `turn` 24 and `straight` 18 give 24 + 6 = 30 m along the route.
    return std::make_shared<PlainPath>(ZLVARViewPath::NodeList{
        walkwayAt(0, 0, 0, 1), walkwayAt(0, -turn, 0, 1),
        portalAt(0, -straight, 0, ZLVARViewPortalType::interBuilding, {}, 1, "South Wing"),
        portalAt(0, -straight - 4, 0, ZLVARViewPortalType::interBuilding, {}, 2, "North Wing"),
        walkwayAt(0, -straight - 10, 0, 2)});
}

// The route as it is recomputed from where the user is: `nodes` from the user's position on.
std::shared_ptr<const ZLVARViewPath> routeOf(ZLVARViewPath::NodeList nodes) {
    return std::make_shared<PlainPath>(std::move(nodes));
}

class ARPortalChangeTest : public ARPathSceneTest {
protected:
    // The font is registered before any card is made, since the card's label asks for it by name.
    // `screen` collects the states the controller asks for, and `reports` collects its text line
    // for each check.
    void SetUp() override {
        ARPathSceneTest::SetUp();
        ZLVFontRegistration::registerFont(ZLVARPortalChangeController::kCardFont);
        controller->setDelegate(screen);
        controller->setDebugDelegate(reports);
    }

    // The session's current frame holds the camera `height` metres up.
    void cameraAt(double height) {
        ZLVARSessionFrame frame;
        // Element 7 is the last of the second row when a 4x4 matrix is stored row by row, which is
        // the y part of the translation and so the camera's height.
        frame.matrix[7] = height;
        auto session = std::make_shared<ZLVReplayARSession>(std::vector<ZLVARSessionFrame>{frame});
        // The session has to run and deliver its one frame before it is handed over, otherwise it
        // would have no current frame to read a height from.
        session->run();
        session->deliverNextFrame();
        sceneView->setSession(session);
    }
    // Starts a lift change from level 0 to 1 at 15 m along the route, 8 m in a line.
    void startLiftChange() {
        controller->setPath(levelChangeRoute(11.5F, 8.0F, ZLVARViewPortalType::lift));
        controller->start();
        // In a helper, ASSERT leaves only the helper and not the test that called it. If the
        // change doesn't start, the test goes on and its own checks fail as well.
        ASSERT_TRUE(controller->isChangingPortal());
        // Drops the `changingPortal` just recorded, so that a test sees only the states that
        // follow the start.
        screen->states.clear();
    }
    // A card counts as showing only if its background view exists, hangs directly in this scene
    // view and is not hidden.
    bool cardShows() const {
        return controller->portalChangeBackgroundView() &&
               controller->portalChangeBackgroundView()->superview() == sceneView.get() &&
               !controller->portalChangeBackgroundView()->isHidden();
    }

    // Members are initialised in the order they are declared, and the controller takes the scene
    // view in its constructor, so the view must come first. Its size of 390 by 844 is the basis of
    // the frames checked in the card's layout test.
    std::shared_ptr<ZLVARSceneView> sceneView = std::make_shared<ZLVARSceneView>(ZLVRect{0, 0, 390, 844});
    std::shared_ptr<PortalChangeWithIcons> controller = std::make_shared<PortalChangeWithIcons>(sceneView);
    std::shared_ptr<ScreenJournal> screen = std::make_shared<ScreenJournal>();
    std::shared_ptr<ReportJournal> reports = std::make_shared<ReportJournal>();
};

TEST_F(ARPortalChangeTest, AChangeStartsWithinBothLimitsOfItsKindAndNotBeyondEither) {
    // Both distances must be within the limit for the kind of change. Stairs start at 20 m along
    // the route but not at 20.5; between buildings 30 and 18 m will do, but 31 or 19 will not. The
    // lift with 12 m straight fails on that distance alone, as its 15 m along is the same as in
    // the case that starts. A pair on one level in one building is neither kind of change, however
    // near it is.
    const struct {
        const char* name;
        std::shared_ptr<const ZLVARViewPath> route;
        bool starts;
        const char* report;
    } cases[] = {
        {"lift 15 along, 8 straight", levelChangeRoute(11.5F, 8.0F, ZLVARViewPortalType::lift), true,
         "PC Level L:0 -> L:1"},
        {"lift 15 along, 12 straight", levelChangeRoute(13.5F, 12.0F, ZLVARViewPortalType::lift), false,
         "PC D:15 BD:12"},
        {"stairs 20 along, 10 straight", levelChangeRoute(15.0F, 10.0F, ZLVARViewPortalType::stairs), true,
         "PC Level L:0 -> L:1"},
        {"stairs 20.5 along, 10 straight", levelChangeRoute(15.25F, 10.0F, ZLVARViewPortalType::stairs),
         false, "PC D:20.5 BD:10"},
        {"building 30 along, 18 straight", buildingChangeRoute(24.0F, 18.0F), true,
         "PC Building F:South Wing -> F:North Wing"},
        {"building 31 along, 18 straight", buildingChangeRoute(24.5F, 18.0F), false, "PC D:31 BD:18"},
        {"building 30 along, 19 straight", buildingChangeRoute(24.5F, 19.0F), false, "PC D:30 BD:19"},
        {"a lift pair on one level", levelChangeRoute(4.0F, 2.0F, ZLVARViewPortalType::lift, 1, 1), false,
         "PC unsupported"},
        {"no portals", routeOf({walkwayAt(0, 0), walkwayAt(0, -3)}), false, "No PC"},
        {"no route", nullptr, false, "No PC"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        controller->setPath(each.route);
        controller->start(); // checks at once
        // `start` makes its first check itself, so the report is there without moving the clock.
        EXPECT_EQ(reports->last(), each.report);
        EXPECT_EQ(controller->isChangingPortal(), each.starts);
        EXPECT_EQ(cardShows(), each.starts);
        if (each.starts) {
            ASSERT_EQ(screen->states, std::vector<State>{State::changingPortal});
            // The change in progress is the one the route itself gives as next, seen here by its
            // distance.
            EXPECT_EQ(controller->currentPortalChange()->distance(),
                      each.route->nextPortalChange()->distance());
        } else {
            EXPECT_TRUE(screen->states.empty());
            EXPECT_EQ(controller->currentPortalChange(), nullptr);
        }
        // The controller must be stopped before the next case, because `start` on a running
        // controller does nothing and would make no check. The journal is shared by the cases and
        // so is cleared as well.
        controller->stop(); // ends a change without telling the screen
        EXPECT_FALSE(controller->isChangingPortal());
        screen->states.clear();
    }
}

TEST_F(ARPortalChangeTest, ChecksRunOnceASecondFromTheStartAndNotAfterTheStop) {
    controller->setPath(levelChangeRoute(13.5F, 12.0F, ZLVARViewPortalType::lift));
    controller->start();
    ASSERT_TRUE(controller->isRunning());
    ASSERT_NE(controller->portalChangeDetectionTimer(), nullptr);
    EXPECT_EQ(controller->portalChangeDetectionTimer()->intervalSeconds(), 1.0);
    EXPECT_EQ(reports->lines.size(), 1u) << "the first check comes with the start";
    // A second `start` must neither check again nor set up another timer, or every later second
    // would bring two reports.
    controller->start();
    EXPECT_EQ(reports->lines.size(), 1u) << "starting again changes nothing";

    // The user comes closer; the next check, a second after the first, starts the change.
    controller->setPath(levelChangeRoute(11.5F, 8.0F, ZLVARViewPortalType::lift));
    loop->advance(0.999);
    EXPECT_FALSE(controller->isChangingPortal());
    loop->advance(0.001);
    EXPECT_TRUE(controller->isChangingPortal());
    EXPECT_EQ(reports->lines, (std::vector<std::string>{"PC D:15 BD:12", "PC Level L:0 -> L:1"}));
    loop->advance(1.0);
    // An ongoing change is judged by another rule than a new one: it goes on while the start
    // portal is no more than 25 m away along the route.
    EXPECT_EQ(reports->last(), "PC Ongoing D:15 <= 25") << "the screen's changingPortal does not stop checks";
    EXPECT_EQ(reports->lines.size(), 3u);

    controller->stop();
    // Three more seconds would have brought three reports if the timer were still running.
    loop->advance(3.0);
    EXPECT_EQ(reports->lines.size(), 3u);
    EXPECT_FALSE(controller->portalChangeDetectionTimer());
}

TEST_F(ARPortalChangeTest, ARouteBeginningOnTheEndLevelCompletesBackToThePathOrToScanningAfterThreeMetres) {
    // The move is measured between the camera height at the start of the change and the height at
    // its completion, up or down alike. 4.5 - 1.5 = 3 m leads to scanning and 2.75 m does not, so
    // the limit itself is included. If either height is missing there is nothing to compare, and
    // the path comes back.
    const struct {
        const char* name;
        std::optional<double> startHeight; // none: no session
        std::optional<double> endHeight;
        State next;
    } cases[] = {
        {"up 3 m", 1.5, 4.5, State::scanning},
        {"up 2.75 m", 1.5, 4.25, State::displayingPath},
        {"down 3 m", 1.5, -1.5, State::scanning},
        {"level camera", 1.5, 1.5, State::displayingPath},
        {"no frame at the start", std::nullopt, 4.5, State::displayingPath},
        {"no frame at the end", 1.5, std::nullopt, State::displayingPath},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // Removes the camera left by the case before. Otherwise the case with no frame at the
        // start would find a height after all.
        sceneView->setSession(nullptr);
        if (each.startHeight) {
            cameraAt(*each.startHeight);
        }
        startLiftChange();
        EXPECT_EQ(controller->startPortalChangeY(),
                  each.startHeight ? std::optional<float>(1.5F) : std::nullopt);
        // The start height has been stored by now, so replacing the session changes only the
        // height read at completion.
        sceneView->setSession(nullptr);
        if (each.endHeight) {
            cameraAt(*each.endHeight);
        }
        // Recomputed from level 1, where the lift let the user out.
        controller->setPath(routeOf({walkwayAt(0, -8, 1), walkwayAt(5, -8, 1)}));
        loop->advance(1.0);
        EXPECT_EQ(reports->last(), "PC Completed");
        EXPECT_EQ(screen->states, std::vector<State>{each.next});
        EXPECT_FALSE(controller->isChangingPortal());
        // Completion clears everything that belonged to the change, the stored height included,
        // but the controller goes on checking for the next one.
        EXPECT_EQ(controller->currentPortalChange(), nullptr);
        EXPECT_FALSE(controller->startPortalChangeY().has_value());
        EXPECT_EQ(controller->portalChangeBackgroundView(), nullptr);
        EXPECT_TRUE(sceneView->subviews().empty()) << "the card is gone";
        EXPECT_TRUE(controller->isRunning());
        controller->stop();
    }
}

TEST_F(ARPortalChangeTest, ABuildingChangeCompletesInTheEndBuilding) {
    controller->setPath(buildingChangeRoute(24.0F, 18.0F));
    controller->start();
    ASSERT_TRUE(controller->isChangingPortal());
    // The user is 2 m past the start portal but the route still begins in building 1, so the
    // change goes on. Walking past the portal is not enough; the first node has to be in the end
    // building.
    controller->setPath(
        routeOf({walkwayAt(0, -20, 0, 1), portalAt(0, -18, 0, ZLVARViewPortalType::interBuilding, {}, 1),
                 portalAt(0, -22, 0, ZLVARViewPortalType::interBuilding, {}, 2)}));
    loop->advance(1.0);
    // The portals are 4 m apart, and 1.5 times that is only 6 m, so the threshold stays at 25 m.
    EXPECT_EQ(reports->last(), "PC Ongoing D:2 <= 25");
    controller->setPath(routeOf({walkwayAt(0, -23, 0, 2), walkwayAt(0, -28, 0, 2)}));
    loop->advance(1.0);
    EXPECT_EQ(reports->last(), "PC Completed");
    // No session was set, so no height is known and the change leads back to the path, not to
    // scanning.
    EXPECT_EQ(screen->states, (std::vector<State>{State::changingPortal, State::displayingPath}));
}

TEST_F(ARPortalChangeTest, ARouteThatNoLongerLeadsThroughTheStartPortalCancelsTheChange) {
    // While a change is in progress, a pair on one level counts as no portal change at all. The
    // same kind of pair is reported as unsupported when no change is running.
    const struct {
        const char* name;
        std::shared_ptr<const ZLVARViewPath> route;
        const char* report;
    } cases[] = {
        {"next pair at another portal",
         routeOf({walkwayAt(0, 0), portalAt(6, -3, 0, ZLVARViewPortalType::stairs, "stairs"),
                  portalAt(6, -3, 1, ZLVARViewPortalType::stairs, "stairs")}),
         "PC Cancelled Start Changed"},
        {"no portal pair any more", routeOf({walkwayAt(0, 0), walkwayAt(0, 5)}), "PC Cancelled: No PC"},
        {"a pair on one level", levelChangeRoute(11.5F, 8.0F, ZLVARViewPortalType::lift, 0, 0),
         "PC Cancelled: No PC"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // Starts a new change for each case and empties the journal, so the states below hold
        // nothing but the cancellation.
        startLiftChange();
        controller->setPath(each.route);
        loop->advance(1.0);
        EXPECT_EQ(reports->last(), each.report);
        EXPECT_EQ(screen->states, std::vector<State>{State::displayingPath}) << "the path comes back";
        EXPECT_FALSE(controller->isChangingPortal());
        EXPECT_EQ(controller->currentPortalChange(), nullptr);
        EXPECT_TRUE(sceneView->subviews().empty());
        controller->stop();
    }
}

TEST_F(ARPortalChangeTest, WalkingAwayFromTheSamePortalBeyondTheThresholdCancels) {
    startLiftChange();
    // The route recomputed as the user walks away from the lift (at z = -8), the lift still next.
    const float away[] = {12.0F, 16.5F, 17.0F, 17.5F};
    const char* const expected[] = {"PC Ongoing D:20 <= 25", "PC Ongoing D:24.5 <= 25",
                                    "PC Ongoing D:25 <= 25", "PC Cancelled D:25.5 > 25"};
    for (size_t step = 0; step < std::size(away); ++step) {
        controller->setPath(
            routeOf({walkwayAt(0, away[step]), portalAt(0, -8, 0, ZLVARViewPortalType::lift, "lift"),
                     portalAt(0, -8, 1, ZLVARViewPortalType::lift, "lift")}));
        loop->advance(1.0);
        EXPECT_EQ(reports->last(), expected[step]);
    }
    EXPECT_EQ(screen->states, std::vector<State>{State::displayingPath});
    EXPECT_FALSE(controller->isChangingPortal());

    // A long escalator, its portals 20 m apart: the threshold is 1.5 times that.
    screen->states.clear();
    const auto escalator = [](float from) {
        return routeOf({walkwayAt(0, from), portalAt(0, -8, 0, ZLVARViewPortalType::escalator, "escalator"),
                        portalAt(0, -28, 1, ZLVARViewPortalType::escalator, "escalator")});
    };
    controller->setPath(escalator(0.0F));
    loop->advance(1.0);
    ASSERT_TRUE(controller->isChangingPortal());
    // 1.5 times 20 m is 30 m, more than the usual 25. From z 21.5 the start portal is 29.5 m away
    // and the change goes on, though the lift above would have been cancelled; from 22.5 it is
    // 30.5 m and ends.
    controller->setPath(escalator(21.5F));
    loop->advance(1.0);
    EXPECT_EQ(reports->last(), "PC Ongoing D:29.5 <= 30");
    controller->setPath(escalator(22.5F));
    loop->advance(1.0);
    EXPECT_EQ(reports->last(), "PC Cancelled D:30.5 > 30");
}

TEST_F(ARPortalChangeTest, StoppingWhileACardShowsRemovesItAndANewStartHasNoChangeInProgress) {
    startLiftChange();
    ASSERT_TRUE(cardShows());
    // A weak pointer does not keep the card alive, so it shows after the stop that nothing else
    // holds on to the view, which an empty list of subviews alone would not prove.
    const std::weak_ptr<ZLVView> card = controller->portalChangeBackgroundView();
    controller->stop();
    EXPECT_TRUE(sceneView->subviews().empty());
    EXPECT_TRUE(card.expired());
    EXPECT_EQ(controller->portalChangeCardView(), nullptr);
    EXPECT_EQ(controller->portalChangeLabel(), nullptr);
    EXPECT_EQ(controller->portalChangeIconImageView(), nullptr);
    EXPECT_TRUE(screen->states.empty()) << "the screen is not told";
    EXPECT_FALSE(controller->isRunning());
    EXPECT_FALSE(controller->isChangingPortal());
    EXPECT_EQ(controller->currentPortalChange(), nullptr);
    EXPECT_NE(controller->path(), nullptr) << "stopping keeps the route";
    // A second stop on a controller that is already stopped must do no harm.
    controller->stop();

    // This route tells the two cases apart: a change still in progress would go on, as 15 m is
    // within 25, while a new one is refused for its 12 m in a straight line.
    controller->setPath(levelChangeRoute(13.5F, 12.0F, ZLVARViewPortalType::lift));
    controller->start();
    EXPECT_FALSE(controller->isChangingPortal());
    EXPECT_EQ(reports->last(), "PC D:15 BD:12") << "checked as a new change, not as the old one";
}

// A string table of the test's own in place of the shipped English one.
class ARPortalChangeTextTest : public ARPortalChangeTest {
protected:
    void useTable(const std::string& json) {
        useViewAssetsReplacing("Base.lproj", assets);
        // The stream is a temporary, so the file is written and closed by the end of this
        // statement, before any card looks up its text.
        std::ofstream(assets.file("Base.lproj/Localizable.json")) << json;
    }
    // The marker in brackets keeps a missing card apart from a card whose label has no text, which
    // gives an empty string.
    std::string cardText() const {
        return controller->portalChangeLabel() ? controller->portalChangeLabel()->text().value_or("")
                                               : "(no card)";
    }
    TempFolder assets;
};

TEST_F(ARPortalChangeTextTest, TheCardNamesThePortalAndTheLevelOrBuildingThroughTheStringTable) {
    const struct {
        const char* name;
        std::shared_ptr<const ZLVARViewPath> route;
        const char* text;
    } cases[] = {
        {"stairs from level 2 down to 0",
         levelChangeRoute(11.5F, 8.0F, ZLVARViewPortalType::stairs, 2, 0, "stairs"),
         "Take the stairs down to Ground Level"},
        {"lift up to level 1", levelChangeRoute(11.5F, 8.0F, ZLVARViewPortalType::lift, 0, 1, "lift"),
         "Take the lift up to 1st Level"},
        {"a portal without name",
         levelChangeRoute(11.5F, 8.0F, ZLVARViewPortalType::ramp, 1, 2, std::nullopt),
         "Take the  up to 2nd Level"},
        {"another building", buildingChangeRoute(24.0F, 18.0F), "Go to North Wing"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        controller->setPath(each.route);
        controller->start();
        EXPECT_EQ(cardText(), each.text);
        controller->stop();
    }

    // The format and the portal's name are looked up separately, so "stairs" becomes "staircase"
    // inside the translated sentence. "Ground Level" has no entry in this table and is shown as it
    // is. The last entry has %d where a text belongs, so it cannot be filled with the building's
    // name.
    useTable(R"({"Take the %@ down to %@": "Descend the %@ to %@", "stairs": "staircase",
                 "Go to %@": "%d then"})");
    controller->setPath(levelChangeRoute(11.5F, 8.0F, ZLVARViewPortalType::stairs, 2, 0, "stairs"));
    controller->start();
    EXPECT_EQ(cardText(), "Descend the staircase to Ground Level");
    controller->stop();
    controller->setPath(buildingChangeRoute(24.0F, 18.0F));
    controller->start();
    EXPECT_EQ(cardText(), "%d then") << "a translated format that does not fit its text is shown unfilled";
    controller->stop();
}

TEST_F(ARPortalChangeTest, TheCardCentresItsTextBelowTheIconOrAloneWithoutOne) {
    // The default configuration has a lift icon and no icon between buildings.
    const struct {
        const char* name;
        std::shared_ptr<const ZLVARViewPath> route;
        bool icon;
    } cases[] = {
        {"lift", levelChangeRoute(11.5F, 8.0F, ZLVARViewPortalType::lift), true},
        {"building", buildingChangeRoute(24.0F, 18.0F), false},
        {"other portal", levelChangeRoute(11.5F, 8.0F, ZLVARViewPortalType::other), false},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        controller->setPath(each.route);
        controller->start();
        ASSERT_TRUE(cardShows());
        // Frames are only worked out by a layout pass, so it must come before they are read.
        sceneView->layoutIfNeeded();
        const auto& backdrop = *controller->portalChangeBackgroundView();
        EXPECT_EQ(backdrop.frame(), (ZLVRect{0, 0, 390, 844}));
        ASSERT_TRUE(backdrop.backgroundColor().has_value());
        EXPECT_EQ(*backdrop.backgroundColor(), (ZLVColor{0, 0, 0, 0.4}));
        const auto& card = *controller->portalChangeCardView();
        // The card is centred in the view: (390 - 290) / 2 = 50 and (844 - 330) / 2 = 257.
        EXPECT_EQ(card.frame(), (ZLVRect{50, 257, 290, 330}));
        EXPECT_EQ(card.layer()->cornerRadius(), 16.0);
        const auto& label = *controller->portalChangeLabel();
        EXPECT_EQ(label.frame().origin.x, 16.0);
        // The label keeps 16 points from either side of the card: 290 - 32 = 258.
        EXPECT_EQ(label.frame().size.width, 258.0);
        EXPECT_EQ(label.font().name, "Quicksand-Regular");
        EXPECT_EQ(label.font().pointSize, 24.0);
        EXPECT_EQ(label.textAlignment(), ZLVTextAlignment::center);
        EXPECT_EQ(label.numberOfLines(), 0u);
        EXPECT_EQ(label.textColor(), (ZLVColor{0.04, 0.22, 0.62, 1.0}));
        const double labelCentre = label.frame().midY();
        if (each.icon) {
            ASSERT_NE(controller->portalChangeIconImageView(), nullptr);
            const auto& icon = *controller->portalChangeIconImageView();
            // The icon is centred across the card, (290 - 144) / 2 = 73. Its middle lies 50 above
            // the card's middle at 165, and half its height is 72, so its top is at 43. The
            // label's middle lies 60 below the card's middle, at 225.
            EXPECT_EQ(icon.frame(), (ZLVRect{73, 165 - 50 - 72, 144, 144}));
            EXPECT_DOUBLE_EQ(labelCentre, 165.0 + 60.0);
        } else {
            EXPECT_EQ(controller->portalChangeIconImageView(), nullptr);
            // Without an icon the label is the card's only subview and moves to the middle, at
            // 165, so no gap is left where the icon would be.
            EXPECT_EQ(card.subviews().size(), 1u);
            EXPECT_DOUBLE_EQ(labelCentre, 165.0);
        }
        controller->stop();
    }
}

TEST_F(ARPortalChangeTest, WithoutASceneViewOrAScreenTheControllerStillFollowsTheChange) {
    // This controller has neither a scene view nor a delegate for the screen; only the reports are
    // connected. Checks, card and completion must all work without them.
    auto viewless = std::make_shared<PortalChangeWithIcons>(nullptr);
    viewless->setDebugDelegate(reports);
    viewless->setPath(levelChangeRoute(11.5F, 8.0F, ZLVARViewPortalType::lift));
    viewless->start();
    ASSERT_TRUE(viewless->isChangingPortal());
    ASSERT_NE(viewless->portalChangeBackgroundView(), nullptr);
    // The card is still made but has nowhere to hang. With no view there is no camera either, so
    // no start height is stored.
    EXPECT_EQ(viewless->portalChangeBackgroundView()->superview(), nullptr);
    EXPECT_FALSE(viewless->startPortalChangeY().has_value());
    viewless->setPath(routeOf({walkwayAt(0, -8, 1), walkwayAt(5, -8, 1)}));
    loop->advance(1.0);
    EXPECT_EQ(reports->last(), "PC Completed");
    EXPECT_FALSE(viewless->isChangingPortal());
}

} // namespace

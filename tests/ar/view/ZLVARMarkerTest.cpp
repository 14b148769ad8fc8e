// The AR signs over the shipped sign model and their controllers on the main loop's virtual clock: what
// each kind of sign shows and says, the fades, where and when the destination and portal signs are
// placed, what the checks report, and the arrival hand-over to the screen.
#include "ar/view/ZLVARMarker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "ARPathLayerFixtures.h"
#include "ARViewPathFixtures.h"
#include "ar/api/ZLVARControllerInterface.h"
#include "ar/view/ZLVARDestinationMarker.h"
#include "ar/view/ZLVARDestinationMarkerController.h"
#include "ar/view/ZLVARInterBuildingPortalMarker.h"
#include "ar/view/ZLVARLevelChangePortalMarker.h"
#include "ar/view/ZLVARPortalMarkerController.h"
#include "ar/view/ZLVARSceneManager.h"
#include "platform/mainloop/ZLVRunLoopTimer.h"
#include "platform/ui/scene/ZLVSceneBox.h"
#include "platform/ui/scene/ZLVSceneText.h"

namespace {

using namespace arfixtures;
using ARMarkerTest = ARPathSceneTest;

// The sign model's children by the name the model gives them, and whether each is shown.
std::set<std::string> shownChildren(const ZLVARMarker& marker) {
    std::set<std::string> shown;
    // A non-fatal check, because gtest's fatal ones need a function returning void and this one
    // returns a set. The marker's one child is the sign model; the parts that get hidden or shown
    // are that model's children.
    EXPECT_EQ(marker.getChildNodes().size(), 1u);
    for (const auto& child : marker.getChildNodes().front()->getChildNodes()) {
        if (!child->isHidden()) {
            shown.insert(child->getName());
        }
    }
    return shown;
}

// A null node, a node without geometry and geometry that is not text all end in "<no text>", since
// a dynamic cast of a null pointer gives null. A missing text node thus fails a comparison
// readably instead of crashing the test.
std::string textOf(const std::shared_ptr<ZLVSceneNode>& node) {
    const auto text = std::dynamic_pointer_cast<ZLVSceneText>(node ? node->getGeometry() : nullptr);
    return text ? text->string : "<no text>";
}

// The parts shown by a sign of whatever kind in the table below. The signs to another building
// show these four and nothing else, so they use this set as it stands.
const std::set<std::string> kTextParts{"sign-dynamic-notification-text-1", "sign-dynamic-notification-text-2",
                                       "sign-text-box", "sign-indicator"};

// The set is taken by value, so the brace list at the call is extended and handed back without
// touching kTextParts.
std::set<std::string> withTextParts(std::set<std::string> names) {
    names.insert(kTextParts.begin(), kTextParts.end());
    return names;
}

// One table row per kind of sign. The set of shown parts is compared for equality, so a part
// wrongly left visible, such as the lift symbol on a stairs sign, fails just as a missing one
// does.
TEST_F(ARMarkerTest, EachKindOfSignShowsItsOwnPartsAndText) {
    using Type = ZLVARViewPortalType;
    using Direction = ZLVARViewPortalChangeLevelDirection;
    const struct {
        const char* name;
        std::shared_ptr<ZLVARMarker> marker;
        std::set<std::string> shown;
        std::string text;
    } cases[] = {
        {"destination", ZLVARDestinationMarker::make({}),
         withTextParts({"sign-particles-destination", "sign-arrow-down"}), "Destination"},
        {"level 0 to 2 by escalator", ZLVARLevelChangePortalMarker::make({}, Type::escalator, Direction::up),
         withTextParts({"sign-pole", "sign-symbol-holder", "sign-particles-up", "sign-arrow-up",
                        "sign-symbols-escalator"}),
         "Use the escalator"},
        {"down the stairs", ZLVARLevelChangePortalMarker::make({}, Type::stairs, Direction::down),
         withTextParts({"sign-pole", "sign-symbol-holder", "sign-particles-down", "sign-arrow-down",
                        "sign-symbols-stairs"}),
         "Use the stairs"},
        {"up by lift", ZLVARLevelChangePortalMarker::make({}, Type::lift, Direction::up),
         withTextParts(
             {"sign-pole", "sign-symbol-holder", "sign-particles-up", "sign-arrow-up", "sign-symbols-lift"}),
         "Use the lift"},
        {"down the ramp", ZLVARLevelChangePortalMarker::make({}, Type::ramp, Direction::down),
         withTextParts({"sign-pole", "sign-symbol-holder", "sign-particles-down", "sign-arrow-down",
                        "sign-symbol-ramp"}),
         "Use the ramp"},
        {"another kind of passage", ZLVARLevelChangePortalMarker::make({}, Type::other, Direction::up),
         withTextParts({"sign-pole", "sign-symbol-holder", "sign-particles-up", "sign-arrow-up"}), ""},
        {"to a building without a name", ZLVARInterBuildingPortalMarker::make({}, ""), kTextParts, "Go to "},
        {"to a named building", ZLVARInterBuildingPortalMarker::make({}, "North Hall"), kTextParts,
         "Go to North Hall"},
    };
    // All the markers were built with the table, before the first check runs. A sign that wrote
    // its text or its hidden flags into something shared with the others would therefore show up
    // here in an earlier row.
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        EXPECT_EQ(shownChildren(*each.marker), each.shown);
        // Both faces carry the same words, so the sign reads the same from either side as it
        // turns.
        EXPECT_EQ(textOf(each.marker->text1Node()), each.text);
        EXPECT_EQ(textOf(each.marker->text2Node()), each.text);
        // The half-size scale sits on the model below the marker, not on the marker itself.
        EXPECT_EQ(each.marker->getChildNodes().front()->getScale(), (ZLVSceneVector3{0.5F, 0.5F, 0.5F}));
        EXPECT_EQ(each.marker->getOpacity(), 0.0F) << "a new sign is fully transparent";
        EXPECT_FALSE(each.marker->isEmpty());
    }
}

// The two text nodes are moved apart by half the text's width in opposite directions, and the box
// behind them is widened to match. All expectations are computed from the font size and scale
// found in the model, so they follow a change of the scene file.
TEST_F(ARMarkerTest, TheTextRunsOutwardsFromTheMiddleOnBothFacesAndTheBoxFitsIt) {
    const auto marker = ZLVARDestinationMarker::make({2.0F, 0.0F, -3.0F});
    EXPECT_EQ(marker->getPosition(), (ZLVSceneVector3{2.0F, 0.0F, -3.0F}));
    const auto& text1 = marker->text1Node();
    const auto& text2 = marker->text2Node();
    ASSERT_TRUE(text1 && text2 && marker->textBoxNode());
    const auto geometry = std::dynamic_pointer_cast<ZLVSceneText>(text1->getGeometry());
    ASSERT_TRUE(geometry);
    // "Destination": 11 characters, each 0.6 font sizes wide, at the model's scale of 0.01.
    const double width = 11 * ZLVSceneText::kAdvancePerFontSize * geometry->fontSize;
    const double scale = text1->getScale().x;
    // With 11 characters at 0.6 font sizes, the width is 6.6 font sizes; at a scale of 0.01 that
    // is 0.066, so face 1 is expected at +0.033 font sizes and face 2 at -0.033.
    EXPECT_NEAR(text1->getPosition().x, scale * width / 2, 1e-5) << "face 1 stood right of the middle";
    EXPECT_NEAR(text2->getPosition().x, -scale * width / 2, 1e-5) << "face 2 stood left of it";
    EXPECT_FLOAT_EQ(text1->getPosition().y, 1.35F) << "the other coordinates stay";
    const auto box = std::dynamic_pointer_cast<ZLVSceneBox>(marker->textBoxNode()->getGeometry());
    ASSERT_TRUE(box);
    // The box is 0.5 wider than the scaled text. The scale is applied to the text only: the box's
    // width is compared as it is.
    EXPECT_NEAR(box->width, scale * width + 0.5, 1e-5);
}

// The signs come from a cached model, so each must own its text. The model's text is read before a
// sign exists and again after three were made, which shows whether making a sign writes through to
// the cache.
TEST_F(ARMarkerTest, SignsKeepTheirOwnTextsAndAnUnknownPortalKeepsTheModels) {
    // The model's own text, as the scene file has it.
    const auto model = ZLVARSceneManager::shared().cloneNode("sign-dynamic-notification-text-1",
                                                             ZLVARSceneManager::kUserInterfaceScene, "scn");
    ASSERT_TRUE(model);
    // A copy of the string, not a reference into the node, so that a later write to the model
    // could not change the value compared against.
    const std::string modelText = textOf(model);

    const auto destination = ZLVARDestinationMarker::make({});
    const auto stairs = ZLVARLevelChangePortalMarker::make({}, ZLVARViewPortalType::stairs,
                                                           ZLVARViewPortalChangeLevelDirection::up);
    const auto unknown = ZLVARLevelChangePortalMarker::make({}, ZLVARViewPortalType::unknown,
                                                            ZLVARViewPortalChangeLevelDirection::up);
    // Read only after the stairs sign was made: were the text shared between clones, this would
    // say "Use the stairs" by now.
    EXPECT_EQ(textOf(destination->text1Node()), "Destination") << "a later sign does not change it";
    EXPECT_EQ(textOf(stairs->text2Node()), "Use the stairs");
    EXPECT_EQ(textOf(unknown->text1Node()), modelText);
    EXPECT_EQ(textOf(unknown->text2Node()), modelText);
    EXPECT_EQ(textOf(ZLVARSceneManager::shared().cloneNode("sign-dynamic-notification-text-1",
                                                           ZLVARSceneManager::kUserInterfaceScene, "scn")),
              modelText)
        << "the cached model is untouched";
    // The stairs sign, made just before, shows this symbol. Its visibility must not carry over to
    // the next clone.
    EXPECT_EQ(shownChildren(*unknown).count("sign-symbols-stairs"), 0u);
}

TEST_F(ARMarkerTest, AppearFadesInOverOneSecondAndDoesNothingOnAnOpaqueSign) {
    const auto marker = ZLVARDestinationMarker::make({});
    marker->appear();
    // Halfway through the one-second fade the opacity is about half, so the fade is linear. The
    // tolerance of 0.02 leaves room for where the last animation step fell.
    loop->advance(0.5);
    EXPECT_NEAR(marker->getOpacity(), 0.5F, 0.02F);
    loop->advance(0.5);
    EXPECT_EQ(marker->getOpacity(), 1.0F);
    loop->runUntilIdle();
    EXPECT_FALSE(marker->hasActions());
    // Asked right after the call, without moving the clock: the opaque sign must not even start an
    // action that would end where it began.
    marker->appear();
    EXPECT_FALSE(marker->hasActions()) << "appear on an opaque sign does nothing";

    // The sign gets a parent first, since only then can the check below tell fading out from being
    // removed.
    const auto parent = std::make_shared<ZLVSceneNode>();
    parent->addChildNode(marker);
    marker->disappear();
    loop->advance(1.0);
    EXPECT_EQ(marker->getOpacity(), 0.0F);
    EXPECT_EQ(marker->getParent(), parent) << "a sign is never taken out by disappear";
    loop->runUntilIdle();
    // The counterpart of the second appear: a sign already at opacity 0 starts no new fade.
    marker->disappear();
    EXPECT_FALSE(marker->hasActions());
}

// The screen's side: the floor node the signs go under, and the arrival.
class Screen : public ZLVARMarkerControllerDelegate, public ZLVARMarkerControllerDebugDelegate {
public:
    void placeNodeOnFloor(const std::shared_ptr<ZLVSceneNode>& node) override {
        // Each call is counted, also one for a node that is already on the floor, so a count of 0
        // proves that no placement was asked for. The node is only attached when its parent
        // differs, so placing it again does not re-add it.
        ++placements;
        if (node->getParent() != floorNode) {
            floorNode->addChildNode(node);
        }
    }
    void markerControllerReachedDestination(ZLVARMarkerController&) override { ++arrivals; }
    void markerControllerDidReport(ZLVARMarkerController&, const std::string& line) override {
        reports.push_back(line);
    }
    // The reports since the last call.
    std::vector<std::string> take() { return std::exchange(reports, {}); }

    std::shared_ptr<ZLVSceneNode> floorNode = std::make_shared<ZLVSceneNode>();
    int placements = 0;
    int arrivals = 0;
    std::vector<std::string> reports;
};

// An AR controller that does nothing but remember who listens to it. It always claims to be ready
// and has neither a session nor a configuration; the tests play its part by calling the listener's
// method themselves.
class FakeARController : public ZLVARControllerInterface {
public:
    void addListener(const std::shared_ptr<ZLVARControllerDelegate>& listener) override {
        listeners.push_back(listener);
    }
    // Removing is ignored, so the list holds one entry for each time a listener was added, even
    // after that listener is gone.
    void removeListener(const std::shared_ptr<ZLVARControllerDelegate>&) override {}
    void start() override {}
    void stop() override {}
    bool isARReady() const override { return true; }
    bool isARSupported() const override { return true; }
    std::shared_ptr<ZLVReplayARSession> arSession() const override { return nullptr; }
    void setArSession(std::shared_ptr<ZLVReplayARSession>) override {}
    std::shared_ptr<ZLVARUserInterfaceConfiguration> userInterfaceConfiguration() const override {
        return nullptr;
    }
    void setUserInterfaceConfiguration(std::shared_ptr<ZLVARUserInterfaceConfiguration>) override {}

    // Weakly, as the AR controller holds its listeners.
    std::vector<std::weak_ptr<ZLVARControllerDelegate>> listeners;
};

// A straight route along minus z from the origin, nodes at the given distances, all on `level` but the
// last, which is on `lastLevel`.
std::shared_ptr<const ZLVARViewPath> routeOf(const std::vector<float>& at, int32_t level = 0,
                                             std::optional<int32_t> lastLevel = std::nullopt) {
    ZLVARViewPath::NodeList nodes;
    // All nodes share x = 0.5, so the route's length is the distance along z: {0, 5, 12} gives
    // nodes at z = 0, -5 and -12 and a length of 12 m. Without a last level the final node stays
    // on the common one.
    for (size_t i = 0; i < at.size(); ++i) {
        nodes.push_back(walkway(0.5F, -at[i], i + 1 == at.size() ? lastLevel.value_or(level) : level));
    }
    return std::make_shared<PlainPath>(nodes);
}

// From the origin to an escalator `ahead` metres on, up from level 0 to 2.
std::shared_ptr<const ZLVARViewPath> routeToEscalator(float ahead) {
    // For 30 m the nodes lie at z = 0, -15, -30, -30 and -35. The two portal nodes share one spot
    // and differ only in level, 0 and then 2, which makes the change an upward one. The node
    // behind them does not count towards the distance to the portal.
    return std::make_shared<PlainPath>(ZLVARViewPath::NodeList{
        walkway(0.0F, 0.0F), walkway(0.0F, -ahead / 2),
        portal(0.0F, -ahead, 0, ZLVARViewPortalType::escalator),
        portal(0.0F, -ahead, 2, ZLVARViewPortalType::escalator), walkway(1.0F, -ahead - 5.0F, 2)});
}

class ARMarkerControllerTest : public ARMarkerTest {
protected:
    // The screen serves as both delegates. This has to happen before startMonitoring, which runs
    // the first check at once and would otherwise report it to nobody. The controller gets the
    // screen the fixture holds at this moment.
    template <class Controller> void wire(Controller& controller) {
        controller.setDelegate(screen);
        controller.setDebugDelegate(screen);
    }
    std::shared_ptr<ZLVARDestinationMarkerController> makeDestination() {
        auto controller =
            std::make_shared<ZLVARDestinationMarkerController>(makeConfiguration({kArrows}), ar);
        wire(*controller);
        return controller;
    }
    // The portal controller needs neither a configuration nor the AR controller, unlike the
    // destination one, which learns of the arrival through it.
    std::shared_ptr<ZLVARPortalMarkerController> makePortal() {
        auto controller = std::make_shared<ZLVARPortalMarkerController>();
        wire(*controller);
        return controller;
    }

    std::shared_ptr<Screen> screen = std::make_shared<Screen>();
    std::shared_ptr<FakeARController> ar = std::make_shared<FakeARController>();
};

// One sign is followed through its whole life: absent, added, updated, moved and faded out. The
// reports are taken after each step, so every comparison sees only the checks made since the one
// before.
TEST_F(ARMarkerControllerTest, TheDestinationSignComesWithinTheDrawDistanceOnTheLastNode) {
    const auto controller = makeDestination();
    // The route lengths below are chosen around this distance: 12 and 10.5 m are beyond it, 9.5
    // and 8 m within. With another default they would test something else, hence the fatal check.
    ASSERT_EQ(controller->configuration()->destinationDrawDistance(), 10.0);
    controller->setPath(routeOf({0.0F, 5.0F, 12.0F}));
    controller->startMonitoring();
    ASSERT_EQ(ar->listeners.size(), 1u) << "monitoring listens to the AR controller";
    EXPECT_EQ(ar->listeners.front().lock(), controller);
    EXPECT_EQ(screen->take(), (std::vector<std::string>{"NO(12m)"})) << "the first check comes at once";
    EXPECT_EQ(controller->marker(), nullptr);

    // Setting a path does not check it; the next one-second check does. The report drops the
    // fraction, so 9.5 m reads as 9m.
    controller->setPath(routeOf({0.0F, 4.0F, 9.5F}));
    loop->advance(1.0);
    EXPECT_EQ(screen->take(), (std::vector<std::string>{"Add", "YES(9m)"}));
    const auto marker = std::dynamic_pointer_cast<ZLVARDestinationMarker>(controller->marker());
    ASSERT_TRUE(marker);
    EXPECT_EQ(marker->getPosition(), (ZLVSceneVector3{0.5F, 0.0F, -9.5F}))
        << "on the last node, on the floor";
    EXPECT_EQ(marker->getParent(), screen->floorNode);
    EXPECT_TRUE(marker->isAnimating());
    EXPECT_TRUE(marker->hasActionForKey(ZLVARObject::kRotationActionKey));
    // This second holds both the whole fade-in and the next check. That check finds the sign in
    // place and reports an update, and it must not start the fade again.
    loop->advance(1.0);
    EXPECT_EQ(marker->getOpacity(), 1.0F) << "faded in over the second";
    EXPECT_EQ(screen->take(), (std::vector<std::string>{"Update", "YES(9m)"}));

    // Turning: 1 radian every 3 seconds.
    const float yaw = marker->getEulerAngles().y;
    // Three more checks fall into these seconds. The sign must turn by 1 radian all the same, so
    // an update does not restart or double the rotation. Their reports are not of interest and are
    // thrown away below.
    loop->advance(3.0);
    EXPECT_NEAR(marker->getEulerAngles().y - yaw, 1.0F, 1e-3F);
    screen->take();

    // The route ends elsewhere: the sign moves there over a second.
    controller->setPath(routeOf({0.0F, 3.0F, 8.0F}));
    loop->advance(1.0);
    EXPECT_EQ(controller->marker(), marker);
    EXPECT_EQ(screen->take(), (std::vector<std::string>{"Update", "YES(8m)"}));
    // The move began with the check just made. After half a second the sign is halfway from -9.5
    // to -8, at -9.5 + 0.75 = -8.75.
    loop->advance(0.5);
    EXPECT_NEAR(marker->getPosition().z, -8.75F, 0.05F) << "on its way";
    loop->advance(0.5);
    EXPECT_NEAR(marker->getPosition().z, -8.0F, 1e-5F)
        << "there after a second, though checked again meanwhile";
    EXPECT_EQ(screen->take(), (std::vector<std::string>{"Update", "YES(8m)"}));

    // Farther than the draw distance again: faded out, no longer turning, still in the scene.
    controller->setPath(routeOf({0.0F, 10.5F}));
    loop->advance(1.0);
    EXPECT_EQ(screen->take(), (std::vector<std::string>{"NO(10m)"}));
    // Animation and rotation end with the check itself, while the fade still takes another second.
    // The sign is then invisible but remains a child of the floor node.
    EXPECT_FALSE(marker->isAnimating());
    EXPECT_FALSE(marker->hasActionForKey(ZLVARObject::kRotationActionKey));
    loop->advance(1.0);
    EXPECT_EQ(marker->getOpacity(), 0.0F);
    EXPECT_EQ(marker->getParent(), screen->floorNode);
}

TEST_F(ARMarkerControllerTest, ARouteEndingOnAnotherLevelNeverGetsADestinationSign) {
    const auto controller = makeDestination();
    controller->setPath(routeOf({0.0F, 4.0F}, 0, 1));
    controller->startMonitoring();
    loop->advance(1.0);
    // Two checks, one at the start and one a second later, each with two reports. The distance is
    // still judged, and 4 m is near enough, but the level alone keeps the sign away.
    EXPECT_EQ(screen->take(),
              (std::vector<std::string>{"Not same level", "YES(4m)", "Not same level", "YES(4m)"}));
    EXPECT_EQ(controller->marker(), nullptr);
    EXPECT_EQ(screen->placements, 0);
}

TEST_F(ARMarkerControllerTest, DistancesThatAreNotFiniteCountAsFarAndReportAsUnknown) {
    const float infinity = std::numeric_limits<float>::infinity();
    const auto destination = makeDestination();
    // An infinite distance is simply greater than the limit.
    destination->setPath(routeOf({0.0F, infinity}));
    destination->startMonitoring();
    EXPECT_EQ(screen->take(), (std::vector<std::string>{"NO(?m)"}));
    EXPECT_EQ(destination->marker(), nullptr);

    const auto portal = makePortal();
    // NaN is the harder case: every ordered comparison with it is false, so a check written as
    // "farther than the limit" would take it for near. The start portal's position is NaN here,
    // and the answer must still be NO.
    portal->setPath(routeToEscalator(std::numeric_limits<float>::quiet_NaN()));
    portal->startMonitoring();
    EXPECT_EQ(screen->take(), (std::vector<std::string>{"NO(?m)"}));
    EXPECT_EQ(portal->marker(), nullptr);
}

TEST_F(ARMarkerControllerTest, WithoutARouteTheDestinationCheckDoesNothing) {
    const auto controller = makeDestination();
    controller->startMonitoring();
    // Without a path there is no report at all, not even a NO. The timer keeps running, though: a
    // path set later is picked up by the next check without another start.
    loop->advance(2.0);
    EXPECT_TRUE(screen->take().empty());
    controller->setPath(routeOf({0.0F}));
    loop->advance(1.0);
    EXPECT_EQ(screen->take(), (std::vector<std::string>{"Add", "YES(0m)"})) << "a one-node route is 0 m long";
}

TEST_F(ARMarkerControllerTest, ThePortalSignComesWithin30MetresAndFadesOutWithoutPortals) {
    const auto controller = makePortal();
    controller->setPath(routeToEscalator(31.0F));
    controller->startMonitoring();
    EXPECT_EQ(screen->take(), (std::vector<std::string>{"NO(31m)"}));
    EXPECT_EQ(controller->marker(), nullptr);

    // The limit includes its end: at exactly 30 m the sign comes, at 31 m it does not.
    controller->setPath(routeToEscalator(30.0F));
    loop->advance(1.0);
    EXPECT_EQ(screen->take(), (std::vector<std::string>{"Add", "YES(30m)"}));
    const auto marker = std::dynamic_pointer_cast<ZLVARLevelChangePortalMarker>(controller->marker());
    ASSERT_TRUE(marker);
    EXPECT_EQ(marker->portalType(), ZLVARViewPortalType::escalator);
    EXPECT_EQ(marker->direction(), ZLVARViewPortalChangeLevelDirection::up);
    EXPECT_EQ(marker->getPosition(), (ZLVSceneVector3{0.0F, 0.0F, -30.0F})) << "at the start portal";
    EXPECT_EQ(marker->getParent(), screen->floorNode);
    loop->advance(1.0);
    EXPECT_EQ(marker->getOpacity(), 1.0F);
    ASSERT_TRUE(controller->portalChange());
    screen->take();

    // Kept for comparing later, because the controller is expected to hold on to the last change
    // even when the new route has no portal.
    const auto change = controller->portalChange();
    controller->setPath(routeOf({0.0F, 5.0F}));
    loop->advance(1.0);
    EXPECT_EQ(screen->take(), (std::vector<std::string>{"No Portals"}));
    loop->advance(1.0);
    EXPECT_EQ(screen->take(), (std::vector<std::string>{"No Portals"})) << "every second";
    // The fade-out began with the first check that found no portal, so it is complete one second
    // later. The second check must not disturb it.
    EXPECT_EQ(marker->getOpacity(), 0.0F);
    EXPECT_FALSE(marker->isAnimating());
    EXPECT_EQ(marker->getParent(), screen->floorNode);
    EXPECT_EQ(controller->portalChange(), change) << "the last change is kept";

    // Stopping this way drops the timer, the path and the sign and takes the sign out of the
    // scene. The local pointer keeps the node alive, so its parent and actions can still be
    // examined.
    controller->stopMonitoring(true);
    EXPECT_EQ(controller->monitoringTimer(), nullptr);
    EXPECT_EQ(controller->path(), nullptr);
    EXPECT_EQ(controller->marker(), nullptr);
    EXPECT_EQ(marker->getParent(), nullptr);
    EXPECT_FALSE(marker->hasActionForKey(ZLVARObject::kRotationActionKey));
    loop->advance(2.0);
    EXPECT_TRUE(screen->take().empty()) << "no check after the stop";
}

TEST_F(ARMarkerControllerTest, APortalOnAnotherLevelThanTheStartGetsNoSign) {
    const auto controller = makePortal();
    // The walk starts on level 1, but the portal leads from level 0 to 2. The sign would stand at
    // the start portal, whose level is not the walker's, so none is made although 4 m is near
    // enough.
    controller->setPath(std::make_shared<PlainPath>(
        ZLVARViewPath::NodeList{walkway(0.0F, 0.0F, 1), walkway(0.0F, -4.0F, 1), portal(0.0F, -4.0F, 0),
                                portal(0.0F, -4.0F, 2), walkway(0.0F, -8.0F, 2)}));
    controller->startMonitoring();
    EXPECT_EQ(screen->take(), (std::vector<std::string>{"Not same level", "YES(4m)"}));
    EXPECT_EQ(controller->marker(), nullptr);
}

TEST_F(ARMarkerControllerTest, AChangeIntoABuildingWithoutANameSaysGoToTheEmptyText) {
    const auto controller = makePortal();
    // A door node on level 0 that differs from its partner only by building. Two in a row with
    // buildings 1 and 2 make a change of building without a change of level.
    const auto door = [](float z, int32_t building) {
        return std::make_shared<PlainNode>(ZLVSceneVector3{0.0F, 0.0F, z}, 0, true,
                                           ZLVARViewPortalType::interBuilding, building);
    };
    controller->setPath(std::make_shared<PlainPath>(
        ZLVARViewPath::NodeList{walkway(0.0F, 0.0F), door(-6.0F, 1), door(-7.0F, 2), walkway(0.0F, -9.0F)}));
    controller->startMonitoring();
    EXPECT_EQ(screen->take(), (std::vector<std::string>{"Add", "YES(6m)"}));
    const auto marker = std::dynamic_pointer_cast<ZLVARInterBuildingPortalMarker>(controller->marker());
    ASSERT_TRUE(marker);
    EXPECT_EQ(marker->buildingName(), "");
    EXPECT_EQ(textOf(marker->text1Node()), "Go to ");

    // A later level change keeps the sign of the first kind, moved.
    controller->setPath(routeToEscalator(10.0F));
    loop->advance(1.0);
    EXPECT_EQ(screen->take(), (std::vector<std::string>{"Update", "YES(10m)"}));
    // The same object as before, hence still an inter-building sign: the controller moves the sign
    // it has and does not choose a new kind for the new change.
    EXPECT_EQ(controller->marker(), marker);
}

TEST_F(ARMarkerControllerTest, ArrivalTakesTheScreenToTheDestinationWithOrWithoutASign) {
    for (const bool withSign : {true, false}) {
        SCOPED_TRACE(withSign ? "with a sign" : "without a sign");
        // A new screen for each round, so the arrivals start from 0. It must be in place before
        // the controller is made, since the controller is wired to whichever screen the fixture
        // holds then.
        screen = std::make_shared<Screen>();
        const auto controller = makeDestination();
        // 3 m is within the draw distance of 10 m and gives a sign at the first check; 30 m is
        // beyond it and gives none.
        controller->setPath(withSign ? routeOf({0.0F, 3.0F}) : routeOf({0.0F, 30.0F}));
        controller->startMonitoring();
        EXPECT_EQ(controller->marker() != nullptr, withSign);

        // Other states change nothing.
        controller->onARControllerUpdatedPathSessionState(ZLVPathSessionStateActive);
        loop->runUntilIdle();
        EXPECT_EQ(screen->arrivals, 0);
        ASSERT_TRUE(controller->monitoringTimer());

        // The AR controller calls from one of the engine's queues.
        std::thread engineQueue(
            [&] { controller->onARControllerUpdatedPathSessionState(ZLVPathSessionStateArrived); });
        // After the join the call has returned, yet the arrival is not counted: the other thread
        // may only queue the work, and the screen hears of it when the main loop runs.
        engineQueue.join();
        EXPECT_EQ(screen->arrivals, 0) << "moved to the main thread first";
        loop->runUntilIdle();
        EXPECT_EQ(screen->arrivals, 1);
        EXPECT_EQ(controller->monitoringTimer(), nullptr);
        screen->take();
        loop->advance(2.0);
        EXPECT_TRUE(screen->take().empty()) << "no check after arrival";
        if (withSign) {
            EXPECT_EQ(controller->marker()->getParent(), screen->floorNode) << "the sign stays";
        }
    }
    // One entry from each of the two rounds, as the fake never removes one.
    EXPECT_TRUE(ar->listeners.size() == 2u);
}

TEST_F(ARMarkerControllerTest, AnArrivalAfterTheControllerIsGoneDoesNothing) {
    auto controller = makeDestination();
    controller->startMonitoring();
    // Called on the main thread, this arrival counts while the controller exists; it is the one
    // arrival expected at the end.
    controller->onARControllerUpdatedPathSessionState(ZLVPathSessionStateArrived);
    ar->listeners.clear();
    std::thread engineQueue(
        [&] { controller->onARControllerUpdatedPathSessionState(ZLVPathSessionStateArrived); });
    // The join comes before the reset, so the call has finished on a live object. What it queued
    // then runs after the test's last pointer is gone, and it must neither touch the dead
    // controller nor count a second arrival.
    engineQueue.join();
    controller.reset();
    loop->runUntilIdle();
    EXPECT_EQ(screen->arrivals, 1) << "only the call made on the main thread while it existed";
}

} // namespace

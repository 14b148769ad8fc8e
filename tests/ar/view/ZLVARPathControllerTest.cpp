// The AR path controller and its animators on the main loop's virtual clock: which layers it draws,
// when it redraws and reports, how grid layers carry objects over by cell while the user walks the
// route (kept, leaving, new, collected), the fill step and the coins' start, the line layer's outline,
// a redraw without rows, clear, and top-down pictures of two consecutive redraws.
#include "ar/view/ZLVARPathController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "ARPathLayerFixtures.h"
#include "ARViewPathFixtures.h"
#include "ar/view/ZLVARGridPathAnimator.h"
#include "ar/view/ZLVARLine.h"
#include "ar/view/ZLVARObject.h"
#include "ar/view/ZLVARObjectCollectorController.h"
#include "ar/view/ZLVARPathConfigurationManager.h"
#include "platform/mainloop/ZLVRunLoopTimer.h"
#include "platform/ui/graphics/ZLVSnapshotCanvas.h"
#include "platform/ui/scene/ZLVSceneBox.h"
#include "platform/ui/scene/ZLVScenePhysicsWorld.h"
#include "platform/ui/scene/ZLVSceneShape.h"
#include "platform/ui/scene/ZLVSceneSphere.h"
#include "platform/ui/scene/ZLVSceneTopDownLayout.h"
#include "support/SnapshotPicture.h"
#include "support/TempFolder.h"
#include "support/TestPictures.h"

namespace {

using namespace arfixtures;

// Keeps the reported paths themselves and not just a number, so a test can check how many redraws
// drew something and also which route each of them used.
class CountingDelegate : public ZLVARPathControllerDebugDelegate {
public:
    void pathControllerDidDrawPath(const std::shared_ptr<const ZLVARViewPath>& path) override {
        reported.push_back(path);
    }
    std::vector<std::shared_ptr<const ZLVARViewPath>> reported;
};

// A straight route along minus z from z = `from` to z = `from` - `length`, a node every metre.
std::shared_ptr<const ZLVARViewPath> routeAhead(float from, float length) {
    // Nodes stand at whole metres from the start, so a length with a fraction ends at the last
    // whole metre: 12 gives 13 nodes, 19.5 ends 19 m ahead, and 0.3 gives the start node alone.
    // The small tolerance keeps the last node when rounding puts `at` slightly past the length.
    ZLVARViewPath::NodeList nodes;
    for (float at = 0.0F; at <= length + 1e-4F; at += 1.0F) {
        nodes.push_back(walkway(0.0F, from - at));
    }
    return std::make_shared<PlainPath>(nodes);
}

// GoogleTest builds a new fixture for each test, so the main node starts empty every time.
// Controllers made within one test share it, and such a test has to clear one controller's drawing
// before it counts another's.
class ARPathControllerTest : public ARPathSceneTest {
protected:
    std::shared_ptr<ZLVARPathController> makeController(const std::vector<LayerSpec>& layers,
                                                        int64_t redrawTimeInterval = 1, uint32_t seed = 17) {
        const auto configuration = makeConfiguration(layers, redrawTimeInterval);
        // A layer that did not build would be missing from the list without further notice, and
        // the indexes the tests use would then point at other layers.
        EXPECT_EQ(configuration->layers().size(), layers.size());
        auto controller = std::make_shared<ZLVARPathController>(mainNode, configuration, seed);
        controller->setDebugDelegate(delegate);
        return controller;
    }
    // The non-empty objects of a layer's grid.
    static std::vector<std::shared_ptr<ZLVARObject>> objectsOf(const ZLVARViewPathLayer& layer) {
        // A layer without a grid, such as one drawn as a line or one that was cleared, gives an
        // empty list. Cells that were left bare hold placeholder objects, which are not counted
        // here.
        std::vector<std::shared_ptr<ZLVARObject>> objects;
        if (layer.currentGrid()) {
            for (const auto& [cell, object] : layer.currentGrid()->grid()) {
                if (!object->isEmpty()) {
                    objects.push_back(object);
                }
            }
        }
        return objects;
    }
    // The objects (placeholders too) and outlines hanging under the main node.
    std::vector<std::shared_ptr<ZLVSceneNode>> drawnUnderMainNode() const {
        // The main node also carries the sections of the path; casting each child leaves those
        // out, so the result holds only what the layers draw.
        std::vector<std::shared_ptr<ZLVSceneNode>> drawn;
        for (const auto& child : mainNode->getChildNodes()) {
            if (std::dynamic_pointer_cast<ZLVARObject>(child) ||
                std::dynamic_pointer_cast<ZLVARLine>(child)) {
                drawn.push_back(child);
            }
        }
        return drawn;
    }

    std::shared_ptr<ZLVSceneNode> mainNode = std::make_shared<ZLVSceneNode>();
    std::shared_ptr<CountingDelegate> delegate = std::make_shared<CountingDelegate>();
};

TEST_F(ARPathControllerTest, EveryLayerButTheScanLayerIsDrawnInConfigurationOrder) {
    // The scan layer comes first, so leaving it out shifts the others: index 0 must then be the
    // layer of length 3. The two lengths serve only to tell the layers apart.
    const auto controller = makeController({{.type = "scan", .node = "path-scan-dot"},
                                            {.type = "directional", .length = 3.0},
                                            {.type = "directional", .length = 4.0}});
    ASSERT_EQ(controller->pathLayers().size(), 2u);
    EXPECT_EQ(controller->pathLayers()[0]->configuration()->length(), 3.0);
    EXPECT_EQ(controller->pathLayers()[1]->configuration()->length(), 4.0);
    EXPECT_EQ(controller->pathLayers()[0]->baseNode(), mainNode);
    // The animator belongs to a drawing, so a layer has none before the first redraw.
    EXPECT_EQ(controller->pathLayers()[0]->animator(), nullptr);
}

// Starting runs the timer once immediately, so two seconds at an interval of one second make three
// runs. The timer keeps running without a path, and each such run leaves the scene and the
// delegate untouched.
TEST_F(ARPathControllerTest, TheTimerRedrawsAtOnceThenEveryIntervalAndOnlyWithAPath) {
    const auto controller = makeController({kArrows}, 1);
    controller->startUpdating();
    ASSERT_NE(controller->pathUpdateTimer(), nullptr);
    EXPECT_EQ(controller->pathUpdateTimer()->runs(), 1u);
    loop->advance(2.0);
    EXPECT_EQ(controller->pathUpdateTimer()->runs(), 3u);
    EXPECT_TRUE(delegate->reported.empty()) << "without a path nothing is drawn or reported";
    EXPECT_TRUE(drawnUnderMainNode().empty());
    EXPECT_TRUE(mainNode->getChildNodes().empty());

    const auto route = routeAhead(0.0F, 12.0F);
    controller->setPath(route);
    // Starting again has to replace the running timer. If the old one went on as well, every
    // second would bring two reports and the counts below would be too high: one at the start, two
    // after 1 s and five after 4 s.
    controller->startUpdating();
    ASSERT_EQ(delegate->reported.size(), 1u) << "the first redraw comes with the start";
    EXPECT_EQ(delegate->reported.front(), route);
    EXPECT_FALSE(objectsOf(*controller->pathLayers()[0]).empty());
    loop->advance(0.5);
    EXPECT_EQ(delegate->reported.size(), 1u);
    loop->advance(0.5);
    EXPECT_EQ(delegate->reported.size(), 2u);
    loop->advance(3.0);
    EXPECT_EQ(delegate->reported.size(), 5u) << "a restart leaves one timer running";
}

TEST_F(ARPathControllerTest, OnlyRowsAFillStepApartGetNewObjects) {
    // Rows every 0.5 m; with zStep 2 only the rows at whole metres get arrows (three cells, all filled).
    const auto count = [&](int64_t zStep) {
        // Both counts draw under the same main node, so each run drops its timer and clears its
        // drawing before the next controller is made.
        const auto controller = makeController(
            {{.type = "directional", .zSpacing = 50, .zStep = zStep, .length = 5.0, .node = "path-arrow"}});
        controller->setPath(routeAhead(0.0F, 10.0F));
        controller->startUpdating();
        const auto objects = objectsOf(*controller->pathLayers()[0]);
        for (const auto& object : objects) {
            // Even columns' cells are centred a quarter metre before a whole metre, odd ones on it.
            const double fraction = std::fmod(object->getPosition().z + 100.0, 1.0);
            EXPECT_TRUE(zStep == 1 || std::fabs(fraction) < 1e-4 || std::fabs(fraction - 0.25) < 1e-4)
                << object->getPosition().z;
        }
        controller->setPathUpdateTimer(nullptr);
        controller->clear();
        return objects.size();
    };
    // Rows at 0.5, 1.0 and so on to 5.0 m are ten, each with three filled cells. With a step of
    // two spacings every second row is passed over, which halves the number to 15.
    EXPECT_EQ(count(1), 30u) << "ten rows up to 5 m";
    EXPECT_EQ(count(2), 15u) << "the rows at 1, 2, 3, 4 and 5 m";
}

TEST_F(ARPathControllerTest, EveryRowAFillStepOnGetsItsObjectWhateverTheRoundingOfItsPlace) {
    // Rows every 0.3 m lie at 2.0999999 m, 2.4000001 m... in single precision: each is still a step on.
    const auto controller = makeController(
        {{.type = "directional", .width = 30, .xSpacing = 30, .zSpacing = 30, .length = 12.0}});
    controller->setPath(routeAhead(0.0F, 12.0F));
    controller->startUpdating();
    size_t rows = 0;
    // The rows are counted from the sections first: 12 m / 0.3 m = 40. That separates a row that
    // was never laid out from one that was laid out and left unfilled.
    for (const auto& section : controller->pathLayers()[0]->animator()->sections()) {
        rows += section->sectionItems().size();
    }
    EXPECT_EQ(rows, 40u);
    EXPECT_EQ(objectsOf(*controller->pathLayers()[0]).size(), 40u) << "one arrow in each row";
}

TEST_F(ARPathControllerTest, CoinsComeNoSoonerThanFourMetresAndAFillStep) {
    // 210 cm at a spacing of 30 gives seven columns, an odd number, so there is a middle one for
    // the coins to stand in.
    const auto controller = makeController({{.type = "collectable",
                                             .width = 210,
                                             .xSpacing = 30,
                                             .zSpacing = 50,
                                             .length = 8.0,
                                             .node = "path-coin"}});
    controller->setPath(routeAhead(0.0F, 12.0F));
    controller->startUpdating();
    const auto coins = objectsOf(*controller->pathLayers()[0]);
    // The start at 4 m plus one row spacing of 0.5 m puts the first coin in the row at 4.5 m; from
    // there to 8 m there are eight rows.
    EXPECT_EQ(coins.size(), 8u) << "one coin in each row from 4.5 m to 8 m";
    for (const auto& coin : coins) {
        // The limit is 4.25 m and not 4.5 m because cells of even columns are centred a quarter
        // metre before their row.
        EXPECT_LE(coin->getPosition().z, -4.25F);
        // 0.15 m is half of a 30 cm cell, measured from the route, which runs along x = 0.
        EXPECT_NEAR(coin->getPosition().x, 0.15F, 1e-5) << "the middle column";
    }
}

// The configuration the AR screen starts with, laid along a route on the floor: its coin layer shows coins,
// and a user holding the phone 1.4 m above the floor while walking the route meets each of them once with
// the collecting game's contact sphere.
TEST_F(ARPathControllerTest, TheShippedPathPutsCoinsWhereTheUserWalksIntoThem) {
    // Uses the manager's current configuration instead of a layer specification of the test's own,
    // so a change to the shipped settings that puts coins out of reach fails here.
    const ZLVARPathConfigurationManager manager;
    const auto controller =
        std::make_shared<ZLVARPathController>(mainNode, manager.currentConfiguration(), 17);
    controller->setPath(routeAhead(0.0F, 20.0F));
    controller->startUpdating();
    size_t coins = 0;
    for (const auto& child : mainNode->getChildNodes()) {
        const auto& body = child->getPhysicsBody();
        // Coins are recognised by the category of their physics body, the same mark the contact
        // test goes by. Nodes without a body are passed over before the category is read.
        coins += body && body->categoryBitMask == ZLVARObjectCollectorController::kCoinCategory ? 1 : 0;
    }
    // Without this check a path with no coins would pass the final comparison as zero equal to
    // zero.
    EXPECT_GT(coins, 0u) << "no coin on the path";

    const auto root = std::make_shared<ZLVSceneNode>();
    // The path and the user need a common root, because contacts are looked for among the nodes
    // below the one that is passed in.
    root->addChildNode(mainNode);
    const auto user = std::make_shared<ZLVSceneNode>();
    user->setGeometry(std::make_shared<ZLVSceneSphere>(ZLVARObjectCollectorController::kContactRadius));
    user->setPhysicsBody(ZLVScenePhysicsBody{ZLVScenePhysicsBody::Type::staticBody,
                                             ZLVARObjectCollectorController::kUserCategory,
                                             ZLVARObjectCollectorController::kCoinCategory});
    root->addChildNode(user);
    ZLVScenePhysicsWorld world;
    size_t met = 0;
    // The walk starts a metre before the route and ends a metre past it, in steps of 0.1 m, so
    // coins near either end are reached too. The main loop is not advanced meanwhile, so no redraw
    // changes the coins during the walk.
    for (float z = 1.0F; z >= -21.0F; z -= 0.1F) {
        user->setPosition({0.0F, 1.4F, z});
        met += world.detectContacts(root);
    }
    // The sum matches only if a coin counts at one step and not again at the next, where the
    // sphere may still touch it. Equality therefore rules out both missed coins and repeated ones.
    EXPECT_EQ(met, coins) << "every coin met once along the way";
}

TEST_F(ARPathControllerTest, WalkingTheRouteKeepsObjectsOnTheirCellsAndLetsTheOthersGo) {
    const auto controller = makeController({kCarpet, kArrows, kCoins}, 1, 23);
    const auto& layers = controller->pathLayers();
    ASSERT_EQ(layers.size(), 3u);
    float user = 0.0F;
    controller->setPath(routeAhead(user, 20.0F));
    controller->startUpdating();
    // Stops 0.1 s short of the redraw at one second, when the objects have finished appearing.
    // Each step below repeats this rhythm: look at the settled scene, move the user, advance 0.1 s
    // over the redraw, check, then let 0.9 s of animation play out.
    loop->advance(0.9);

    std::shared_ptr<ZLVARObject> collected;
    size_t keptInAll = 0;
    for (int step = 1; step <= 8; ++step) {
        SCOPED_TRACE(step);
        // One map per layer, from each object to its place. Objects are compared by pointer, so
        // "kept" means the very same object and not an equal one built anew in its cell.
        std::vector<std::map<std::shared_ptr<ZLVARObject>, ZLVSceneVector3>> before(layers.size());
        for (size_t index = 0; index < layers.size(); ++index) {
            for (const auto& object : objectsOf(*layers[index])) {
                before[index][object] = object->getPosition();
                // A collected coin may still be in the grid, but it is out of the scene; every
                // other object hangs directly under the main node.
                EXPECT_EQ(object->getParent() == mainNode, !object->hadCollision());
                EXPECT_FALSE(object->hasActions()) << "shown in full before the next redraw";
            }
        }
        if (step == 2) {
            // The user picks up the nearest coin: the game takes it out of the scene.
            const auto coins = objectsOf(*layers[2]);
            ASSERT_FALSE(coins.empty());
            // The route runs toward negative z, so the coin with the greatest z is the one nearest
            // to the user.
            collected = *std::max_element(coins.begin(), coins.end(), [](const auto& a, const auto& b) {
                return a->getPosition().z < b->getPosition().z;
            });
            // The coin is both marked and taken out. The mark is what later redraws have to
            // respect, since the coin's cell may still be on the route.
            collected->setHadCollision(true);
            collected->removeFromParentNode();
        }

        user -= 0.5F;
        // The route is shortened by as much as the user has walked, so its far end stays near z =
        // -20 and a step changes mainly the cells by the user.
        controller->setPath(routeAhead(user, 20.0F - 0.5F * static_cast<float>(step)));
        loop->advance(0.1); // the redraw at the whole second
        std::set<std::shared_ptr<ZLVARObject>> leaving;
        for (size_t index = 0; index < layers.size(); ++index) {
            SCOPED_TRACE(index);
            std::set<std::shared_ptr<ZLVARObject>> now;
            for (const auto& object : objectsOf(*layers[index])) {
                now.insert(object);
                const auto found = before[index].find(object);
                if (found != before[index].end()) {
                    ++keptInAll;
                    EXPECT_EQ(object->getPosition(), found->second) << "a kept object keeps its place";
                    EXPECT_FALSE(object->hasActions()) << "and appears no second time";
                } else {
                    EXPECT_TRUE(object->hasActions()) << "a new one comes in";
                    // No object may come in more than half a metre behind the user, because the
                    // route behind has been walked already.
                    EXPECT_LE(object->getPosition().z, user + 0.5F);
                }
            }
            for (const auto& [object, place] : before[index]) {
                if (!now.contains(object)) {
                    leaving.insert(object);
                    // Half a metre ahead is allowed as well. After the first step the user stands
                    // at -0.5, so an object that leaves must have stood at z greater than -1.
                    EXPECT_GT(place.z, user - 0.5F) << "only objects behind the user leave";
                    // An object on its way out stays under the main node until its animation ends.
                    // The collected coin is exempt, as it left the scene without one.
                    EXPECT_TRUE(object->hadCollision() ||
                                (object->getParent() == mainNode && object->hasActions()))
                        << "it animates out";
                }
            }
        }
        if (collected) {
            EXPECT_EQ(collected->getParent(), nullptr) << "a collected coin is not added back";
        }
        loop->advance(0.9);
        // These are looked at only after the 0.9 s, when the leaving animations have had time to
        // finish and remove their nodes.
        for (const auto& object : leaving) {
            EXPECT_EQ(object->getParent(), nullptr) << "gone once animated out";
        }
    }
    // If every redraw replaced all objects, the checks on kept ones would never run and the loop
    // could still pass. The total over all eight redraws shows that they did.
    EXPECT_GT(keptInAll, 100u);
}

TEST_F(ARPathControllerTest, ALineLayerShowsANewOutlineUnderTheRouteOnEveryRedraw) {
    const auto controller = makeController({{.type = "directional", .structure = "line", .length = 10.0}});
    // Two right-angled corners, so an outline that cut across them or mirrored an axis would miss
    // at least one node.
    const PlainPath bend({walkway(0, 0), walkway(0, -3), walkway(2, -3), walkway(2, -6)});
    controller->setPath(std::make_shared<PlainPath>(bend));
    controller->startUpdating();
    std::shared_ptr<ZLVARLine> previous;
    for (int redraw = 1; redraw <= 4; ++redraw) {
        SCOPED_TRACE(redraw);
        const auto drawn = drawnUnderMainNode();
        // Exactly one outline: each redraw has to take the old one out when it puts the new one
        // in.
        ASSERT_EQ(drawn.size(), 1u);
        const auto line = std::dynamic_pointer_cast<ZLVARLine>(drawn.front());
        ASSERT_NE(line, nullptr);
        // `previous` still owns the old outline, so its address cannot be reused and a different
        // pointer really means a new object. On the first pass it is null.
        EXPECT_NE(line, previous);
        EXPECT_EQ(controller->pathLayers()[0]->currentLine(), line);
        const auto shape = std::dynamic_pointer_cast<ZLVSceneShape>(line->getGeometry());
        ASSERT_NE(shape, nullptr);
        EXPECT_EQ(shape->extrusionDepth, 0.75);
        EXPECT_EQ(shape->firstMaterial().diffuse, ZLVColor::systemBlue());
        // The outline, laid flat, passes through the route's nodes.
        const auto& elements = shape->path.elements();
        ASSERT_EQ(elements.size(), 5u) << "a start, three corners and the close";
        const auto nodes = bend.nodes();
        for (size_t index = 0; index < nodes.size(); ++index) {
            // The four nodes match the first four elements; the fifth only closes the outline and
            // is not compared. A point of the flat shape has no height of its own, so it is
            // converted to world coordinates, where y must come out as 0 on the floor.
            const auto& point = elements[index].point;
            const auto world = line->convertPositionTo(
                {static_cast<float>(point.x), static_cast<float>(point.y), 0.0F}, nullptr);
            EXPECT_NEAR(world.x, nodes[index]->position().x, 1e-5);
            EXPECT_NEAR(world.y, 0.0F, 1e-5);
            EXPECT_NEAR(world.z, nodes[index]->position().z, 1e-5);
        }
        previous = line;
        loop->advance(1.0);
    }
}

TEST_F(ARPathControllerTest, ARedrawWithoutRowsLetsTheObjectsOnTheFloorGo) {
    const auto controller = makeController({kArrows});
    controller->setPath(routeAhead(0.0F, 12.0F));
    controller->startUpdating();
    // Holding the objects here keeps them alive after the scene lets them go, so their parent can
    // still be asked for at the end.
    const auto standing = objectsOf(*controller->pathLayers()[0]);
    ASSERT_FALSE(standing.empty());
    loop->advance(0.5);

    // 0.3 m of route is short of the first row at 1 m.
    controller->setPath(routeAhead(0.0F, 0.3F));
    loop->advance(0.5);
    // A redraw without rows leaves an empty grid in place of the old one. That differs from a
    // cleared layer, which has no grid at all.
    ASSERT_NE(controller->pathLayers()[0]->currentGrid(), nullptr);
    EXPECT_TRUE(controller->pathLayers()[0]->currentGrid()->grid().empty());
    // The redraw happened at one second; this half second gives the objects time to animate out.
    loop->advance(0.5);
    for (const auto& object : standing) {
        EXPECT_EQ(object->getParent(), nullptr);
    }
    EXPECT_TRUE(drawnUnderMainNode().empty());
}

TEST_F(ARPathControllerTest, ClearTakesEveryDrawingOutAtOnce) {
    // Two grid layers and a line layer, so that both ways of drawing have something to remove.
    const auto controller = makeController({kCarpet, kArrows, {.type = "directional", .structure = "line"}});
    controller->setPath(routeAhead(0.0F, 12.0F));
    controller->startUpdating();
    loop->advance(0.9);
    ASSERT_FALSE(drawnUnderMainNode().empty());
    // The timer is stopped before the clear, so no redraw falls into the two seconds advanced at
    // the end. Anything that appeared then would come from an animation still under way.
    controller->pathUpdateTimer()->invalidate();
    controller->setPathUpdateTimer(nullptr);
    controller->clear();
    EXPECT_EQ(controller->path(), nullptr);
    // Checked without advancing the loop: clearing must not wait for the leaving animations that a
    // redraw uses.
    EXPECT_TRUE(mainNode->getChildNodes().empty()) << "objects, sections and the outline, without animation";
    for (const auto& layer : controller->pathLayers()) {
        EXPECT_EQ(layer->animator(), nullptr);
        EXPECT_EQ(layer->currentGrid(), nullptr);
        EXPECT_EQ(layer->currentLine(), nullptr);
    }
    loop->advance(2.0);
    EXPECT_TRUE(mainNode->getChildNodes().empty());
}

TEST_F(ARPathControllerTest, ARandomLayerShowsNothingAndTheSameSeedGivesTheSameLayout) {
    const auto randomLayer =
        makeController({{.type = "collectable", .structure = "random", .node = "path-coin"}});
    randomLayer->setPath(routeAhead(0.0F, 12.0F));
    randomLayer->startUpdating();
    EXPECT_TRUE(mainNode->getChildNodes().empty());
    // The same main node is used by the controllers below, so this one gives up its timer first.
    randomLayer->setPathUpdateTimer(nullptr);

    // Records for each cell whether it was left bare, which is the part the seed decides. Clearing
    // at the end gives every call the same empty main node to start from.
    const auto layout = [&](uint32_t seed) {
        const auto controller = makeController({kCarpet}, 1, seed);
        controller->setPath(routeAhead(0.0F, 12.0F));
        controller->startUpdating();
        std::vector<std::pair<ZLVARViewGrid::CellKey, bool>> cells;
        for (const auto& [cell, object] : controller->pathLayers()[0]->currentGrid()->grid()) {
            cells.emplace_back(cell, object->isEmpty());
        }
        controller->clear();
        return cells;
    };
    EXPECT_EQ(layout(5), layout(5));
    // Guards against a seed that is accepted but has no effect, which the equality before it would
    // not reveal.
    EXPECT_NE(layout(5), layout(6));
}

// Where each object of the floor stands after a redraw, coloured by what the redraw did with it: kept
// (green), new (blue) or leaving (red); the route's nodes named. For people to look at.
void writeRedrawPicture(const ZLVSceneNode& mainNode, const std::set<const ZLVSceneNode*>& kept,
                        const std::set<const ZLVSceneNode*>& leaving, const ZLVARViewPath& route,
                        const std::string& file) {
    // The marks go into a scene of their own, so drawing the picture changes nothing in the scene
    // under test.
    const auto picture = std::make_shared<ZLVSceneNode>();
    for (const auto& child : mainNode.getChildNodes()) {
        const auto object = std::dynamic_pointer_cast<ZLVARObject>(child);
        // Sections, outlines and placeholders get no mark.
        if (!object || object->isEmpty()) {
            continue;
        }
        auto mark = std::make_shared<ZLVSceneNode>();
        auto box = std::make_shared<ZLVSceneBox>(0.1, 0.1, 0.1);
        // An object in neither set counts as new. The first picture passes two empty sets and is
        // therefore blue throughout.
        box->firstMaterial().diffuse = kept.contains(object.get())      ? ZLVColor::greenColor()
                                       : leaving.contains(object.get()) ? ZLVColor::redColor()
                                                                        : ZLVColor::systemBlue();
        mark->setGeometry(box);
        // The marks hang under a root without a transform, so the object's world position can be
        // used unchanged.
        mark->setPosition(object->getWorldPosition());
        picture->addChildNode(mark);
    }
    const auto nodes = route.nodes();
    for (size_t index = 0; index < nodes.size(); ++index) {
        auto mark = std::make_shared<ZLVSceneNode>();
        // The route begins where the user stands, so its first node carries the label.
        mark->setName(index == 0 ? "user" : "");
        auto box = std::make_shared<ZLVSceneBox>(0.05, 0.05, 0.05);
        box->firstMaterial().diffuse = ZLVColor::black();
        mark->setGeometry(box);
        mark->setPosition(nodes[index]->position());
        picture->addChildNode(mark);
    }
    // A fatal assertion returns from this function only, which is why it returns nothing; the
    // calling test goes on.
    ASSERT_TRUE(ZLVSnapshotCanvas::snapshotSceneFromAbove(ZLVSceneTopDownLayout::make(*picture, 60.0), file));
    EXPECT_GT(SnapshotPicture::read(file).width, 0);
}

TEST_F(ARPathControllerTest, PicturesOfTwoConsecutiveRedrawsMarkTheKeptObjects) {
    TempFolder scratch;
    const auto controller = makeController({kCarpet, kArrows, kCoins}, 1, 29);
    auto route = routeAhead(0.0F, 20.0F);
    controller->setPath(route);
    controller->startUpdating();
    loop->advance(0.9);
    // Taken just before the second redraw, this set is the reference for telling kept objects from
    // new ones.
    std::set<const ZLVSceneNode*> first;
    for (const auto& child : mainNode->getChildNodes()) {
        first.insert(child.get());
    }
    writeRedrawPicture(*mainNode, {}, {}, *route, testPicturePath("ar-path-redraw-1", scratch));

    // The user has moved 1.5 m, far enough for some objects to fall behind, while the route still
    // ends near z = -20.
    route = routeAhead(-1.5F, 18.5F);
    controller->setPath(route);
    // Only 0.1 s: the redraw has run, but the leaving objects are still animating out and can
    // appear in the picture. Advancing further would lose the red marks.
    loop->advance(0.1);
    std::set<const ZLVSceneNode*> kept;
    std::set<const ZLVSceneNode*> leaving;
    for (const auto& layer : controller->pathLayers()) {
        for (const auto& object : objectsOf(*layer)) {
            if (first.contains(object.get())) {
                kept.insert(object.get());
            }
        }
    }
    // Whatever was there before and is no longer in a grid counts as leaving. Nodes that are not
    // objects can get into this set too, but the picture passes them over.
    for (const auto& child : mainNode->getChildNodes()) {
        if (first.contains(child.get()) && !kept.contains(child.get())) {
            leaving.insert(child.get());
        }
    }
    // Both sets must hold something, or the second picture would lack one of the colours it is
    // meant to show.
    EXPECT_FALSE(kept.empty());
    EXPECT_FALSE(leaving.empty());
    writeRedrawPicture(*mainNode, kept, leaving, *route, testPicturePath("ar-path-redraw-2", scratch));
}

} // namespace

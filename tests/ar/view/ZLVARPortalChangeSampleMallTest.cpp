// The portal change on the sample mall: a walk along the library's own route from TOMMY HILFIGER on
// level 1 to kangpule on level 3, through a lift, with the camera's poses generated through the route's
// waypoints. The AR path handed to the controller each second is the route ahead of the user as public
// AR path nodes (their levels and titles from the mall's site); the card comes up for the lift with the
// arrival level's title, and the path comes back once the route begins on level 3. A picture shows the
// card over the scene at the lift, seen from above.
#include "ar/view/ZLVARPortalChangeController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ARPathLayerFixtures.h"
#include "ARPortalChangeFixtures.h"
#include "ARSampleMallFixtures.h"
#include "ar/api/ZLVARPath.h"
#include "ar/engine/__ZLVARPath.h"
#include "ar/view/ZLVARPathViewPath.h"
#include "engine/core/__ZLVConversionHelper.h"
#include "engine/model/__ZLVBuilding.h"
#include "engine/model/__ZLVLevel.h"
#include "engine/model/__ZLVSite.h"
#include "engine/routing/__ZLVPathNode.h"
#include "platform/ar/ZLVReplayARSession.h"
#include "platform/ui/controls/ZLVLabel.h"
#include "platform/ui/graphics/ZLVSnapshotCanvas.h"
#include "platform/ui/scene/ZLVARSceneView.h"
#include "platform/ui/scene/ZLVSceneBox.h"
#include "platform/ui/scene/ZLVSceneTopDownLayout.h"
#include "support/SnapshotPicture.h"
#include "support/TempFolder.h"
#include "support/TestPictures.h"
#include "tools/walk-simulator/RouteWalks.h"

namespace {

using namespace arfixtures;
using State = ZLVARViewControllerState;

// The card over the route near the lift seen from above: the top-down picture of the user and the
// route's nodes up to the lift, fitted into the view, with the view tree's own picture (the card on its
// dimmed backdrop) laid over it with Cairo.
void writeCardPicture(ZLVARSceneView& sceneView, const ZLVARViewPath& path, const std::string& file,
                      const TempFolder& scratch) {
    const auto scene = std::make_shared<ZLVSceneNode>();
    const auto nodes = path.nodes();
    // The user's level, up to the lift.
    for (size_t index = 0; index < nodes.size() && nodes[index]->level() == nodes.front()->level(); ++index) {
        auto mark = std::make_shared<ZLVSceneNode>();
        mark->setName(index == 0 ? "user" : nodes[index]->isPortal() ? "lift" : "");
        auto box = std::make_shared<ZLVSceneBox>(0.3, 0.3, 0.3);
        box->firstMaterial().diffuse = index == 0                 ? ZLVColor::systemBlue()
                                       : nodes[index]->isPortal() ? ZLVColor::redColor()
                                                                  : ZLVColor::black();
        mark->setGeometry(box);
        mark->setPosition(nodes[index]->position());
        scene->addChildNode(mark);
    }
    const std::string below = scratch.file("below.png");
    const std::string above = scratch.file("above.png");
    ASSERT_TRUE(ZLVSnapshotCanvas::snapshotSceneFromAbove(ZLVSceneTopDownLayout::make(*scene, 30.0), below));
    sceneView.layoutIfNeeded();
    ASSERT_TRUE(ZLVSnapshotCanvas::snapshot(sceneView, above));
    EXPECT_EQ(imagesWithoutPixels(sceneView.dumpTree(), {"portal-lift-icon"}), std::vector<std::string>{});

    cairo_surface_t* floor = cairo_image_surface_create_from_png(below.c_str());
    cairo_surface_t* card = cairo_image_surface_create_from_png(above.c_str());
    ASSERT_EQ(cairo_surface_status(floor), CAIRO_STATUS_SUCCESS);
    ASSERT_EQ(cairo_surface_status(card), CAIRO_STATUS_SUCCESS);
    const int width = cairo_image_surface_get_width(card);
    const int height = cairo_image_surface_get_height(card);
    cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* context = cairo_create(picture);
    cairo_set_source_rgb(context, 1, 1, 1);
    cairo_paint(context);
    const double scale = std::min(width / static_cast<double>(cairo_image_surface_get_width(floor)),
                                  height / static_cast<double>(cairo_image_surface_get_height(floor)));
    cairo_save(context);
    cairo_translate(context, (width - scale * cairo_image_surface_get_width(floor)) / 2,
                    (height - scale * cairo_image_surface_get_height(floor)) / 2);
    cairo_scale(context, scale, scale);
    cairo_set_source_surface(context, floor, 0, 0);
    cairo_paint(context);
    cairo_restore(context);
    cairo_set_source_surface(context, card, 0, 0);
    cairo_paint(context);
    cairo_destroy(context);
    EXPECT_EQ(cairo_surface_write_to_png(picture, file.c_str()), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(picture);
    cairo_surface_destroy(card);
    cairo_surface_destroy(floor);
    EXPECT_GT(SnapshotPicture::read(file).width, 0);
}

using ARPortalChangeSampleMallTest = ARPathSceneTest;

TEST_F(ARPortalChangeSampleMallTest, AWalkThroughTheLiftShowsItsCardWithTheArrivalLevelThenThePath) {
    const auto walk = sampleMallRoutes().walk(4, "TOMMY HILFIGER", "kangpule");
    ASSERT_TRUE(walk.found) << walk.reason;
    ASSERT_EQ(walk.walk.levelChanges.size(), 1u);
    ASSERT_EQ(walk.walk.levelChanges.front().kind, walk_simulator::PortalKind::Lift);
    const MallRoute route(*walk.route);
    const double lift = route.firstPortalAt();
    ASSERT_GT(lift, 20.0) << "the walk starts beyond the along-route limit";

    constexpr double kStart = 1'700'000'000.0;
    constexpr double kRate = 10.0; // frames a second
    auto session = std::make_shared<ZLVReplayARSession>(
        ZLVReplayARSession::generateWalk(route.waypoints(), walk_simulator::kWalkingSpeed, kRate, kStart));
    ASSERT_GT(session->getFrameCount(), 0u);
    const auto sceneView = std::make_shared<ZLVARSceneView>(ZLVRect{0, 0, 390, 844});
    sceneView->setSession(session);
    session->run();
    session->deliverNextFrame();

    const auto controller = std::make_shared<PortalChangeWithIcons>(sceneView);
    const auto screen = std::make_shared<ScreenJournal>();
    const auto reports = std::make_shared<ReportJournal>();
    controller->setDelegate(screen);
    controller->setDebugDelegate(reports);
    // The route the screen holds when path display begins.
    const auto walked = [&] {
        return walk_simulator::kWalkingSpeed * (session->getCurrentFrame()->timestamp - kStart);
    };
    controller->setPath(route.pathAhead(walked()));
    controller->start();

    TempFolder scratch;
    std::string cardText;
    double cardAt = -1.0;
    double completedAt = -1.0;
    bool pictured = false;
    // A second of frames, the route recomputed from the last of them, then the second's check.
    while (session->getPosition() < session->getFrameCount()) {
        for (int frame = 0; frame < static_cast<int>(kRate); ++frame) {
            session->deliverNextFrame();
        }
        const auto path = route.pathAhead(walked());
        if (!path) {
            break;
        }
        controller->setPath(path);
        const size_t before = screen->states.size();
        loop->advance(1.0);
        if (screen->states.size() == before) {
            continue;
        }
        if (screen->states.back() == State::changingPortal) {
            cardAt = walked();
            ASSERT_NE(controller->portalChangeLabel(), nullptr);
            cardText = controller->portalChangeLabel()->text().value_or("");
            EXPECT_NE(controller->portalChangeIconImageView(), nullptr) << "the lift's icon";
            EXPECT_EQ(controller->portalChangeBackgroundView()->superview(), sceneView.get());
            if (!pictured) {
                writeCardPicture(*sceneView, *path, testPicturePath("ar-portal-change-lift", scratch),
                                 scratch);
                pictured = true;
            }
        } else {
            completedAt = walked();
        }
    }
    EXPECT_EQ(screen->states, (std::vector<State>{State::changingPortal, State::displayingPath}));
    EXPECT_EQ(cardText, "Take the Elevator up to " + route.levelTitle(3));
    EXPECT_FALSE(route.levelTitle(3).empty());
    // At the first check within both limits: 20 m along the route, 10 m in a line.
    EXPECT_LE(lift - cardAt, 20.0);
    const auto started = std::find(reports->lines.begin(), reports->lines.end(), "PC Level L:1 -> L:3");
    ASSERT_NE(started, reports->lines.end());
    ASSERT_NE(started, reports->lines.begin());
    EXPECT_EQ(std::prev(started)->rfind("PC D:", 0), 0u) << "the check before was beyond a limit";
    EXPECT_GE(completedAt, lift) << "complete once the route begins on level 3";
    EXPECT_LT(completedAt, lift + 2 * walk_simulator::kWalkingSpeed);
    EXPECT_FALSE(controller->isChangingPortal());
    EXPECT_EQ(controller->portalChangeBackgroundView(), nullptr);
    EXPECT_EQ(std::count(reports->lines.begin(), reports->lines.end(), "PC Completed"), 1);
    controller->stop();
}

} // namespace

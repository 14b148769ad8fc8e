// The user's place on the map: the puck (ZLV3DUserAnnotationView) in its dot and puck looks, the flat
// view (ZLVUserLocationAnnotationView), and the heading record a calculated location gives the map. The
// views sit on a real map of the stand-in that the test feeds with locations and headings, as the map
// view does; what they show is read as layers.
#include "ui/map/ZLV3DUserAnnotationView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>
#include <string>
#include <variant>
#include <vector>

#include "api/TestModeMainLoop.h"
#include "api/model/ZLVCalculatedLocation.h"
#include "api/model/ZLVCoordinate.h"
#include "platform/map/MapTestFixtures.h"
#include "platform/map/ZLVBaseMapView.h"
#include "platform/ui/controls/ZLVLabel.h"
#include "platform/ui/graphics/ZLVSnapshotCanvas.h"
#include "platform/ui/graphics/ZLVTextAlignment.h"
#include "platform/ui/layers/ZLVAnimationGroup.h"
#include "platform/ui/layers/ZLVKeyframeAnimation.h"
#include "platform/ui/layers/ZLVLayer.h"
#include "platform/ui/layers/ZLVShapeLayer.h"
#include "platform/ui/layers/ZLVTransaction.h"
#include "platform/ui/views/ZLVUIClock.h"
#include "support/FixedConfigurationManager.h"
#include "support/SnapshotPicture.h"
#include "support/TempFolder.h"
#include "support/TestPictures.h"
#include "ui/categories/ZLVColorZelvor.h"
#include "ui/map/ZLVCalculatedLocationMap.h"
#include "ui/map/ZLVMapBoxLocationManager.h"
#include "ui/map/ZLVUserLocationAnnotationView.h"

namespace {

constexpr double kLatitude = 41.3902;
constexpr double kLongitude = 2.1701;

double degrees(double radians) {
    return radians * 180 / std::numbers::pi;
}

// The turn of an upright 2D transform, in degrees.
double turnDegrees(const ZLVAffineTransform& transform) {
    return degrees(std::atan2(transform.b, transform.a));
}

// Shows the view under test for the user location.
struct UserViewHeard : ZLVBaseMapViewDelegate {
    std::shared_ptr<ZLVMapUserLocationAnnotationView> view;
    std::shared_ptr<ZLVMapAnnotationView>
    mapViewViewForAnnotation(ZLVBaseMapView&,
                             const std::shared_ptr<ZLVMapPointAnnotation>& annotation) override {
        return std::dynamic_pointer_cast<ZLVMapUserLocation>(annotation) ? view : nullptr;
    }
};

class UserLocationViewsTest : public TestModeMainLoop {
protected:
    void SetUp() override {
        TestModeMainLoop::SetUp();
        map->setFrame({0, 0, 390, 844});
        map->setCenterCoordinate({kLatitude, kLongitude}, 18, 0, false);
        map->setDelegate(heard);
        map->setLocationManager(manager);
        map->setShowsUserLocation(true);
        map->setShowsUserHeadingIndicator(true);
    }

    void show(std::shared_ptr<ZLVMapUserLocationAnnotationView> view) { heard->view = std::move(view); }
    // A location at the map's centre, as the map view hands it over: the map updates the view.
    void locate(double horizontalAccuracy, double course = -1) {
        ZLVLocationFix fix{kLatitude, kLongitude, horizontalAccuracy, 1000};
        fix.course = course;
        map->locationManagerDidUpdateLocations(*manager, {fix});
    }
    void head(double trueHeading, double headingAccuracy) {
        map->locationManagerDidUpdateHeading(*manager,
                                             ZLVHeading{trueHeading, trueHeading, headingAccuracy, 1000});
    }
    double metersPerPoint() const { return map->metersPerPointAtLatitude(kLatitude); }

    std::shared_ptr<ZLVBaseMapView> map = ZLVBaseMapView::create(std::make_shared<MemoryMapLoader>());
    std::shared_ptr<ZLVMapBoxLocationManager> manager = std::make_shared<ZLVMapBoxLocationManager>();
    std::shared_ptr<UserViewHeard> heard = std::make_shared<UserViewHeard>();
};

class PuckTest : public UserLocationViewsTest {
protected:
    void SetUp() override {
        UserLocationViewsTest::SetUp();
        show(puck);
    }

    std::shared_ptr<ZLV3DUserAnnotationView> puck = std::make_shared<ZLV3DUserAnnotationView>(nullptr);
};

TEST_F(PuckTest, TheDotLookStacksBeamRingHaloBorderAndDotOnTheUsersPoint) {
    head(90, 30);
    locate(3);
    EXPECT_FALSE(puck->puckModeActivated());
    EXPECT_EQ(puck->frame().size, (ZLVSize{22, 22}));
    const ZLVPoint user = map->convertCoordinateToPoint({kLatitude, kLongitude});
    EXPECT_NEAR(puck->center().x, user.x, 1e-9);
    EXPECT_NEAR(puck->center().y, user.y, 1e-9);

    const std::vector<std::shared_ptr<ZLVLayer>> stack{puck->headingIndicatorLayer(),
                                                       puck->accuracyRingLayer(), puck->haloLayer(),
                                                       puck->dotBorderLayer(), puck->dotLayer()};
    for (const auto& layer : stack) {
        ASSERT_TRUE(layer);
        // Every layer is centred in the view.
        EXPECT_EQ(layer->position(), (ZLVPoint{11, 11}));
    }
    EXPECT_EQ(puck->layer()->sublayers(), stack);
    EXPECT_EQ(puck->hitTestLayer(), puck->dotBorderLayer());
    EXPECT_EQ(puck->haloLayer()->bounds().size, (ZLVSize{115, 115}));
    EXPECT_EQ(puck->dotLayer()->bounds().size, (ZLVSize{16.5, 16.5}));
    EXPECT_EQ(puck->haloLayer()->animationKeys(), std::vector<std::string>{"animateTransformAndOpacity"});
    EXPECT_EQ(puck->dotLayer()->animationKeys(), std::vector<std::string>{"animateTransformAndOpacity"});
    EXPECT_TRUE(puck->haloLayer()->animationForKey("animateTransformAndOpacity")->isInfinite());
    EXPECT_FALSE(puck->haloLayer()->isHidden());

    // A beam made on a later drawing lies between the halo and the border.
    auto later = std::make_shared<ZLV3DUserAnnotationView>(nullptr);
    show(later);
    map->setShowsUserLocation(false);
    map->setShowsUserLocation(true);
    locate(3);
    ASSERT_FALSE(later->headingIndicatorLayer());
    head(90, 30);
    ASSERT_TRUE(later->headingIndicatorLayer());
    EXPECT_EQ(later->layer()->sublayers(),
              (std::vector<std::shared_ptr<ZLVLayer>>{later->accuracyRingLayer(), later->haloLayer(),
                                                      later->headingIndicatorLayer(), later->dotBorderLayer(),
                                                      later->dotLayer()}));
}

TEST_F(PuckTest, TheRingIsTheAccuracyOnTheGroundAndShowsOnlyAbove37Points) {
    struct Case {
        std::string name;
        double accuracy; // metres
        double diameter; // points; 0: the ring shows no size
        bool ringShown;
        bool haloShown;
    };
    // At zoom 16 a point spans enough ground for rings of about 37 points to need more than 5 m.
    map->setZoomLevel(16, false);
    const double mpp = metersPerPoint();
    ASSERT_GT(37 * mpp / 2, 5);
    const std::vector<Case> cases{
        {"20 m", 20, 2 * 20 / mpp, 2 * 20 / mpp > 37, false},
        {"5 m", 5, 0, false, true},
        {"4 m", 4, 0, false, true},
        {"37.01 points", 37.01 * mpp / 2, 37.01, true, 37.01 * mpp / 2 <= 10},
        {"11 m", 11, 2 * 11 / mpp, 2 * 11 / mpp > 37, false},
    };
    for (const Case& c : cases) {
        auto view = std::make_shared<ZLV3DUserAnnotationView>(nullptr);
        show(view);
        map->setShowsUserLocation(false);
        map->setShowsUserLocation(true);
        locate(c.accuracy);
        locate(c.accuracy); // the first drawing makes the ring; a drawing at a new zoom or accuracy sizes it
        ASSERT_TRUE(view->accuracyRingLayer()) << c.name;
        EXPECT_NEAR(view->calculateAccuracyRingSize(), c.diameter, 1e-9) << c.name;
        EXPECT_EQ(!view->accuracyRingLayer()->isHidden(), c.ringShown) << c.name;
        EXPECT_EQ(!view->haloLayer()->isHidden(), c.haloShown) << c.name;
        if (c.ringShown) {
            EXPECT_NEAR(view->accuracyRingLayer()->bounds().size.width, c.diameter, 1e-9) << c.name;
            // The halo pulses within the ring, drawn afresh as it grows.
            EXPECT_EQ(view->haloLayer()->bounds(), view->accuracyRingLayer()->bounds()) << c.name;
            EXPECT_FALSE(view->haloLayer()->shouldRasterize()) << c.name;
        } else {
            EXPECT_EQ(view->haloLayer()->bounds().size, (ZLVSize{115, 115})) << c.name;
            EXPECT_TRUE(view->haloLayer()->shouldRasterize()) << c.name;
        }
    }

    // Exactly 37 points: no ring. The accuracy is nudged until the diameter is 37 to the last bit.
    double accuracy = 37 * mpp / 2;
    auto view = std::make_shared<ZLV3DUserAnnotationView>(nullptr);
    show(view);
    map->setShowsUserLocation(false);
    map->setShowsUserLocation(true);
    for (int step = 0; step < 64; ++step) {
        locate(accuracy);
        const double diameter = view->calculateAccuracyRingSize();
        if (diameter == 37) {
            break;
        }
        accuracy = std::nextafter(accuracy, diameter < 37 ? 1e9 : 0.0);
    }
    locate(accuracy);
    ASSERT_EQ(view->calculateAccuracyRingSize(), 37);
    EXPECT_TRUE(view->accuracyRingLayer()->isHidden());
}

TEST_F(PuckTest, TheBeamOpensTheHeadingAccuracyWithin20To80DegreesAndTurnsWithTheMap) {
    struct Case {
        double headingAccuracy; // degrees
        double halfOpening;     // degrees; negative: no beam
    };
    const Case cases[] = {{0, -1}, {5, 20}, {50, 50}, {85, 80}, {-1, -1}};
    map->setDirection(30, false);
    for (const Case& c : cases) {
        auto view = std::make_shared<ZLV3DUserAnnotationView>(nullptr);
        show(view);
        map->setShowsUserLocation(false);
        map->setShowsUserLocation(true);
        head(120, c.headingAccuracy);
        locate(3);
        if (c.halfOpening < 0) {
            EXPECT_FALSE(view->headingIndicatorLayer()) << c.headingAccuracy;
            EXPECT_FALSE(view->headingIndicatorMaskLayer()) << c.headingAccuracy;
            continue;
        }
        ASSERT_TRUE(view->headingIndicatorLayer()) << c.headingAccuracy;
        ASSERT_EQ(view->headingIndicatorLayer()->mask(), view->headingIndicatorMaskLayer());
        const auto& elements = view->headingIndicatorMaskLayer()->path()->elements();
        ASSERT_EQ(elements.size(), 3u);
        ASSERT_EQ(elements[0].kind, ZLVBezierPath::Kind::arc);
        EXPECT_EQ(elements[0].center, (ZLVPoint{57.5, 57.5}));
        EXPECT_EQ(elements[0].radius, 57.5);
        // A wedge about "up" (-90 degrees on screen), to the centre and closed.
        EXPECT_NEAR(degrees(elements[0].startAngle + elements[0].endAngle) / 2, -90, 1e-9);
        EXPECT_NEAR(degrees(elements[0].endAngle - elements[0].startAngle) / 2, c.halfOpening, 1e-9);
        EXPECT_EQ(elements[1].kind, ZLVBezierPath::Kind::line);
        EXPECT_EQ(elements[1].point, (ZLVPoint{57.5, 57.5}));
        EXPECT_EQ(elements[2].kind, ZLVBezierPath::Kind::close);
        // True heading 120 on a map turned to 30: the beam turns 90 degrees.
        EXPECT_NEAR(turnDegrees(view->headingIndicatorLayer()->affineTransform()), 90, 1e-9);
    }

    // A heading that becomes unknown, or the indicator switched off, takes the beam away.
    head(120, 50);
    auto view = std::static_pointer_cast<ZLV3DUserAnnotationView>(heard->view);
    ASSERT_TRUE(view->headingIndicatorLayer());
    head(-1, 50);
    EXPECT_FALSE(view->headingIndicatorLayer());
    head(120, 50);
    ASSERT_TRUE(view->headingIndicatorLayer());
    map->setShowsUserHeadingIndicator(false);
    locate(3);
    EXPECT_FALSE(view->headingIndicatorLayer());
    EXPECT_EQ(view->layer()->sublayers().size(), 4u);
}

TEST_F(PuckTest, TrackingMode3SwitchesToThePuckLookAndBack) {
    head(90, 30);
    locate(20);
    const auto oldHalo = puck->haloLayer();
    ASSERT_TRUE(oldHalo);

    map->setUserTrackingMode(3);
    map->setDirection(30, false); // redraws the user
    locate(20, 120);
    EXPECT_TRUE(puck->puckModeActivated());
    EXPECT_EQ(puck->frame().size, (ZLVSize{45, 45}));
    for (const auto& dropped : {puck->headingIndicatorLayer(), puck->accuracyRingLayer(), puck->haloLayer(),
                                puck->dotBorderLayer(), puck->dotLayer()}) {
        EXPECT_FALSE(dropped);
    }
    ASSERT_TRUE(puck->puckDot() && puck->puckArrowLayer());
    EXPECT_EQ(puck->layer()->sublayers(),
              (std::vector<std::shared_ptr<ZLVLayer>>{puck->puckDot(), puck->puckArrowLayer()}));
    EXPECT_EQ(puck->hitTestLayer(), puck->puckDot());
    EXPECT_EQ(puck->puckArrowLayer()->path(), ZLV3DUserAnnotationView::puckArrow());
    const ZLVRect arrow = puck->puckArrowLayer()->path()->bounds();
    EXPECT_NEAR(arrow.origin.x, 2.7, 1e-12);
    EXPECT_EQ(arrow.origin.y, 0);
    EXPECT_NEAR(arrow.size.width, 21.6, 1e-12);
    EXPECT_EQ(arrow.size.height, 27);
    // Course 120 on a map turned to 30.
    EXPECT_NEAR(turnDegrees(puck->puckArrowLayer()->affineTransform()), 90, 1e-9);
    // An unknown course leaves the arrow where it points.
    locate(20, -1);
    EXPECT_NEAR(turnDegrees(puck->puckArrowLayer()->affineTransform()), 90, 1e-9);

    map->setUserTrackingMode(0);
    locate(20);
    EXPECT_FALSE(puck->puckModeActivated());
    EXPECT_EQ(puck->frame().size, (ZLVSize{22, 22}));
    EXPECT_FALSE(puck->puckDot());
    EXPECT_FALSE(puck->puckArrowLayer());
    ASSERT_TRUE(puck->haloLayer());
    EXPECT_NE(puck->haloLayer(), oldHalo); // made again: its pulse starts over
    EXPECT_EQ(puck->layer()->sublayers().back(), puck->dotLayer());
}

TEST_F(PuckTest, PitchLeansTheLayersAndGrowsTheShadows) {
    locate(3);
    // Flat: the border's shadow straight under it.
    EXPECT_EQ(puck->dotBorderLayer()->shadowOffset(), (ZLVSize{0, 0}));
    EXPECT_EQ(puck->dotBorderLayer()->shadowRadius(), 3);
    EXPECT_EQ(puck->layer()->sublayerTransform(), ZLVTransform3D::identity());

    const size_t commits = ZLVTransaction::commits();
    map->setPitch(30, false);
    const double p = static_cast<float>(30 * std::numbers::pi / 180);
    EXPECT_EQ(puck->layer()->sublayerTransform(),
              ZLVTransform3D::makeRotation(30 * std::numbers::pi / 180, 1, 0, 0));
    EXPECT_NEAR(puck->dotBorderLayer()->shadowOffset().height, 10 * p, 1e-6);
    EXPECT_NEAR(puck->dotBorderLayer()->shadowRadius(), 3, 1e-6); // 5·p is under 3
    EXPECT_NEAR(puck->dotLayer()->zPosition(), 2 * p, 1e-6);
    EXPECT_GT(ZLVTransaction::commits(), commits);
    // The same pitch again sets nothing.
    const size_t after = ZLVTransaction::commits();
    locate(3);
    EXPECT_EQ(ZLVTransaction::commits(), after);

    // The puck look at pitch 0: its disc's shadow 1 point down, radius 0.75.
    map->setPitch(0, false);
    map->setUserTrackingMode(3);
    locate(3);
    EXPECT_EQ(puck->puckDot()->shadowOffset(), (ZLVSize{0, 1}));
    EXPECT_EQ(puck->puckDot()->shadowRadius(), 0.75);
}

TEST_F(PuckTest, TheRingTakesTheConfiguredColourWhenItIsOneAndTheTintOtherwise) {
    map->setTintColor(ZLVColor{0, 0.5, 1, 1});
    struct Case {
        std::string configured; // empty: no configuration manager
        ZLVColor ring;
    };
    const Case cases[] = {
        {R"({"userInterfaceConfiguration": {"accuracyCircleStaticColor": "#FF0000"}})", {1, 0, 0, 1}},
        {R"({"userInterfaceConfiguration": {"accuracyCircleStaticColor": "not a colour"}})", {0, 0.5, 1, 1}},
        {"", {0, 0.5, 1, 1}},
    };
    for (const Case& c : cases) {
        auto view = std::make_shared<ZLV3DUserAnnotationView>(
            c.configured.empty() ? nullptr : std::make_shared<FixedConfigurationManager>(c.configured));
        show(view);
        map->setShowsUserLocation(false);
        map->setShowsUserLocation(true);
        locate(30);
        ASSERT_TRUE(view->accuracyRingLayer()) << c.configured;
        EXPECT_EQ(view->accuracyRingLayer()->backgroundColor(), c.ring) << c.configured;
        EXPECT_EQ(view->dotLayer()->backgroundColor(), (ZLVColor{0, 0.5, 1, 1})) << c.configured;

        // A new tint re-tints the dot look, the ring among it.
        view->setTintColor(ZLVColorZelvor::zlvGreen());
        for (const auto& layer : {view->accuracyRingLayer(), view->haloLayer(), view->dotLayer()}) {
            EXPECT_EQ(layer->backgroundColor(), ZLVColorZelvor::zlvGreen()) << c.configured;
        }
    }
}

TEST_F(UserLocationViewsTest, AlphaSaysWhetherTheUserIsShown) {
    auto puck = std::make_shared<ZLV3DUserAnnotationView>(nullptr);
    auto flat = std::make_shared<ZLVUserLocationAnnotationView>();
    EXPECT_EQ(puck->accessibilityIdentifier(), "blue-dot-visible");
    EXPECT_EQ(flat->accessibilityIdentifier(), "blue-dot-visible");
    for (const double alpha : {0.0, 0.3, 1.0, 0.0}) {
        const std::string expected = alpha > 0 ? "blue-dot-visible" : "blue-dot-not-visible";
        puck->setAlpha(alpha);
        flat->setAlpha(alpha);
        EXPECT_EQ(puck->alpha(), alpha);
        EXPECT_EQ(puck->accessibilityIdentifier(), expected) << alpha;
        EXPECT_EQ(flat->accessibilityIdentifier(), expected) << alpha;
    }
}

class FlatViewTest : public UserLocationViewsTest {
protected:
    void SetUp() override {
        UserLocationViewsTest::SetUp();
        show(flat);
    }

    std::shared_ptr<ZLVUserLocationAnnotationView> flat = std::make_shared<ZLVUserLocationAnnotationView>();
};

TEST_F(FlatViewTest, TheFirstUpdateOnlySizesTheViewAndTheNextMakesTheDot) {
    head(45, 10);
    locate(3);
    EXPECT_EQ(flat->frame().size, (ZLVSize{24, 24}));
    const ZLVPoint user = map->convertCoordinateToPoint({kLatitude, kLongitude});
    EXPECT_NEAR(flat->center().x, user.x, 1e-9);
    EXPECT_FALSE(flat->dot());
    EXPECT_TRUE(flat->layer()->sublayers().empty());

    locate(3);
    ASSERT_TRUE(flat->dot() && flat->arrow());
    // The triangle under the dot, both about the view's origin.
    EXPECT_EQ(flat->layer()->sublayers(),
              (std::vector<std::shared_ptr<ZLVLayer>>{flat->arrow(), flat->dot()}));
    EXPECT_EQ(flat->dot()->position(), (ZLVPoint{0, 0}));
    EXPECT_EQ(flat->arrow()->position(), (ZLVPoint{0, 0}));
    EXPECT_EQ(flat->dot()->borderWidth(), 3);
    EXPECT_EQ(flat->dot()->backgroundColor(), ZLVColorZelvor::zlvFlatBlue());
    const auto& triangle = flat->arrow()->path()->elements();
    ASSERT_GE(triangle.size(), 3u);
    EXPECT_EQ(triangle[0].point, (ZLVPoint{12, -4}));
    EXPECT_EQ(triangle[1].point.x, 4.8);
    EXPECT_NEAR(triangle[1].point.y, 8.0 / 3, 1e-12);
    EXPECT_EQ(flat->dot()->animationForKey("blueDotAnimationGroup"), flat->blueDotAnimationGroup());
    EXPECT_TRUE(flat->blueDotAnimationGroup()->autoreverses());
    EXPECT_NEAR(turnDegrees(flat->arrow()->affineTransform()), 45, 1e-9);
}

TEST_F(FlatViewTest, TheTriangleFollowsEveryHeadingAndHidesWithoutOne) {
    locate(3);
    head(40, 10);
    ASSERT_TRUE(flat->arrow());
    EXPECT_NEAR(turnDegrees(flat->arrow()->affineTransform()), 40, 1e-9);
    // A heading equal to the map's direction: the triangle points straight up, not where it pointed.
    head(0, 10);
    EXPECT_EQ(flat->arrow()->affineTransform(), ZLVAffineTransform::identity());
    map->setDirection(90, false);
    head(90.005, 10);
    EXPECT_NEAR(turnDegrees(flat->arrow()->affineTransform()), 0.005, 1e-9);

    head(-1, 10);
    EXPECT_TRUE(flat->arrow()->isHidden());
    head(180, 10);
    EXPECT_FALSE(flat->arrow()->isHidden());
    EXPECT_NEAR(turnDegrees(flat->arrow()->affineTransform()), 90, 1e-9);
}

TEST_F(FlatViewTest, ThePitchTransformIsSetOnceAndThenOnlyOnChange) {
    locate(3);
    head(10, 10);
    ASSERT_EQ(flat->currentPitch(), 0.0); // the first update sets it, at pitch 0 too
    const size_t commits = ZLVTransaction::commits();
    head(10, 10);
    // Only the triangle's turn was committed: the pitch did not change.
    EXPECT_EQ(ZLVTransaction::commits(), commits + 1);
    map->setPitch(20, false);
    EXPECT_EQ(flat->currentPitch(), 20.0);
    EXPECT_EQ(flat->layer()->sublayerTransform(),
              ZLVTransform3D::makeRotation(20 * std::numbers::pi / 180, 1, 0, 0));
}

// The map's snapshot draws the puck's layers where the map places it: at the moment the dot's pulse
// is at its full size and opacity, the tint at the user's point and the white border around it.
TEST_F(PuckTest, TheMapsSnapshotDrawsThePucksLayersAtTheUsersPoint) {
    map->setBackgroundColor(ZLVColor::white());
    head(0, 20);
    locate(15);
    ASSERT_TRUE(puck->dotLayer() && puck->dotBorderLayer());
    const auto start = puck->dotLayer()->animationStartSeconds(ZLV3DUserAnnotationView::kAnimationKey);
    ASSERT_TRUE(start);
    // The pulse runs 1.5 s out to its full size, then back.
    clock.advance(std::llround((*start + 1.5 - ZLVUIClock::nowSeconds()) * 1e6));
    TempFolder scratch;
    const std::string file = scratch.file("map.png");
    ASSERT_TRUE(ZLVSnapshotCanvas::snapshot(*map, file));
    const SnapshotPicture picture = SnapshotPicture::read(file);
    const ZLVPoint user = map->viewport().pointForCoordinate({kLatitude, kLongitude});
    const ZLVColor tint = map->tintColor();
    const auto level = [](double share) { return static_cast<uint8_t>(std::lround(share * 255)); };
    EXPECT_EQ(picture.at(user),
              SnapshotPicture::opaque(level(tint.red), level(tint.green), level(tint.blue)));
    // The border's ring: from the dot's edge (8.25 points) to its own (11).
    EXPECT_EQ(picture.at({user.x + 9.5, user.y}), SnapshotPicture::opaque(255, 255, 255));
    EXPECT_EQ(picture.at({user.x, user.y - 9.5}), SnapshotPicture::opaque(255, 255, 255));
    // Farther out, the halo, ring and beam tint the map's white.
    EXPECT_NE(picture.at({user.x, user.y - 20}), SnapshotPicture::opaque(255, 255, 255));
}

// A sheet of pucks for people to look at: each puck drawn by the toolkit in a cell of its own, with the
// halo caught early in its pulse.
TEST_F(UserLocationViewsTest, PictureOfThePuckAtThreeAccuraciesAndTwoHeadings) {
    TempFolder scratch;
    constexpr double kCell = 240;
    const double accuracies[] = {4, 9, 15};            // metres
    const double headings[][2] = {{0, 20}, {120, 45}}; // true heading, accuracy (degrees)
    const auto sheet = std::make_shared<ZLVView>(ZLVRect{0, 0, 3 * kCell, 2 * kCell});
    sheet->setBackgroundColor(ZLVColor::white());
    std::vector<std::shared_ptr<ZLV3DUserAnnotationView>> pucks;
    for (const auto& heading : headings) {
        for (const double accuracy : accuracies) {
            auto puck = std::make_shared<ZLV3DUserAnnotationView>(nullptr);
            show(puck);
            map->setShowsUserLocation(false);
            map->setShowsUserLocation(true);
            head(heading[0], heading[1]);
            locate(accuracy);
            locate(accuracy);
            ASSERT_TRUE(puck->headingIndicatorLayer());
            const ZLVPoint origin{kCell * double(pucks.size() % 3), kCell * double(pucks.size() / 3)};
            auto caption = std::make_shared<ZLVLabel>(ZLVRect{origin.x, origin.y + kCell - 28, kCell, 20});
            char text[96];
            std::snprintf(text, sizeof text, "%g m, heading %g\u00B0 \u00B1%g\u00B0", accuracy, heading[0],
                          heading[1]);
            caption->setText(std::string(text));
            caption->setTextAlignment(ZLVTextAlignment::center);
            sheet->addSubview(caption);
            pucks.push_back(puck);
        }
    }
    // Each taken off the map into its cell, where the sheet shows it (the map lets a puck go when the
    // next one comes, so they move once all are made).
    for (size_t index = 0; index < pucks.size(); ++index) {
        sheet->addSubview(pucks[index]);
        pucks[index]->setCenter(
            {kCell * double(index % 3) + kCell / 2, kCell * double(index / 3) + kCell / 2 - 10});
    }
    clock.advance(600'000); // a fifth of the halo's pulse
    EXPECT_TRUE(ZLVSnapshotCanvas::snapshot(*sheet, testPicturePath("user-location-puck", scratch)));
}

TEST(CalculatedLocationMapHeadingTest, RadiansBecomeDegreesAndUnknownsMinusOne) {
    struct Case {
        std::string name;
        double heading;  // radians
        double accuracy; // radians
        ZLVHeadingAccuracyClass accuracyClass;
        double trueHeading;     // degrees
        double headingAccuracy; // degrees
    };
    const double pi = std::numbers::pi;
    const Case cases[] = {
        {"west, negative", -pi / 2, pi / 18, ZLVHeadingAccuracyClassEstimated, 270, 10},
        {"east", pi / 2, 0, ZLVHeadingAccuracyClassEstimated, 90, 0},
        {"no accuracy", pi, -0.1, ZLVHeadingAccuracyClassEstimated, 180, -1},
    };
    for (const Case& c : cases) {
        const auto location = ZLVCalculatedLocation::initWithCoordinate(
            ZLVCoordinate{kLatitude, kLongitude}, nullptr, ZLVCalculatedLocationTypeNone,
            ZLVCalculatedLocationStateCurrent, 3, c.heading, c.accuracy, c.accuracyClass);
        ASSERT_TRUE(location);
        ASSERT_TRUE(location->isHeadingValid()) << c.name;
        const ZLVHeading heading = ZLVCalculatedLocationMap::mapHeading(*location);
        EXPECT_NEAR(heading.trueHeading, c.trueHeading, 1e-9) << c.name;
        EXPECT_EQ(heading.magneticHeading, heading.trueHeading) << c.name;
        EXPECT_NEAR(heading.headingAccuracy, c.headingAccuracy, 1e-9) << c.name;
        EXPECT_EQ(heading.timestampSeconds, location->timestamp()) << c.name;
    }
    // No valid heading: -1, which shows no beam.
    const auto invalid = ZLVCalculatedLocation::invalidLocation();
    ASSERT_FALSE(invalid->isHeadingValid());
    EXPECT_EQ(ZLVCalculatedLocationMap::mapHeading(*invalid).trueHeading, -1);
}

} // namespace

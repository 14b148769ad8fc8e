// The toolkit's values against answers worked by hand: rectangle overlaps, affine and 3D transforms
// (the platform's rotation sense, inverses, the 2D part of a 3D transform), path bounds (arcs that
// pass their circle's extremes, a spinner's path of more than a turn), and attributed-text runs.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/graphics/ZLVAffineTransform.h"
#include "platform/ui/graphics/ZLVAttributedString.h"
#include "platform/ui/graphics/ZLVBezierPath.h"
#include "platform/ui/graphics/ZLVColor.h"
#include "platform/ui/graphics/ZLVRect.h"
#include "platform/ui/graphics/ZLVTransform3D.h"

namespace {

constexpr double kPi = std::numbers::pi;

// Compares part by part with a small tolerance, for rectangles that come out of sines and cosines
// and so are not exact.
void expectRectNear(const ZLVRect& actual, const ZLVRect& expected) {
    EXPECT_NEAR(actual.origin.x, expected.origin.x, 1e-9);
    EXPECT_NEAR(actual.origin.y, expected.origin.y, 1e-9);
    EXPECT_NEAR(actual.size.width, expected.size.width, 1e-9);
    EXPECT_NEAR(actual.size.height, expected.size.height, 1e-9);
}

TEST(GraphicsTest, RectanglesOverlapTouchOrMissAsThePlatformsNullRectangleSays) {
    const ZLVRect a{0, 0, 10, 10};
    EXPECT_EQ(a.intersection({5, 5, 10, 10}), (ZLVRect{5, 5, 5, 5}));
    EXPECT_EQ(a.intersection({10, 0, 5, 5}), (ZLVRect{10, 0, 0, 5})) << "touching edges overlap in nothing";
    // A miss gives no rectangle at all, while touching edges above give one with a width of 0.
    // Callers can tell the two apart.
    EXPECT_EQ(a.intersection({11, 0, 5, 5}), std::nullopt);
    // A negative size reaches back from the origin: 10 - 4 = 6 and 10 - 6 = 4 become the new
    // corner.
    EXPECT_EQ((ZLVRect{10, 10, -4, -6}).standardized(), (ZLVRect{6, 4, 4, 6}));
    // The left and top edges belong to the rectangle and the right one does not, so two rectangles
    // side by side never both claim a point on their shared edge.
    EXPECT_TRUE(a.contains({0, 0}));
    EXPECT_FALSE(a.contains({10, 5}));
    // The insets run top, left, bottom, right: x is 2, y is 1, the width 10 - 2 - 4 = 4 and the
    // height 10 - 1 - 3 = 6.
    EXPECT_EQ(a.insetBy(ZLVEdgeInsets{1, 2, 3, 4}), (ZLVRect{2, 1, 4, 6}));
    // The right edge is 20 + 1 = 21, and the height runs from -5 down to 10, which makes 15.
    EXPECT_EQ(a.unionWith({20, -5, 1, 1}), (ZLVRect{0, -5, 21, 15}));
}

TEST(GraphicsTest, TransformsTurnClockwiseOnScreenInvertAndCompose) {
    // A quarter turn takes the x axis to the y axis: clockwise with y downwards.
    const ZLVAffineTransform quarter = ZLVAffineTransform::makeRotation(kPi / 2);
    const ZLVPoint turned = quarter.apply(ZLVPoint{1, 0});
    // The cosine of a quarter turn is not exactly 0 in floating point, hence the tolerance.
    EXPECT_NEAR(turned.x, 0, 1e-12);
    EXPECT_NEAR(turned.y, 1, 1e-12);

    // Scale then move: (1, 2) → (2, 6) → (12, 1).
    const ZLVAffineTransform both =
        ZLVAffineTransform::makeScale(2, 3).concatenating(ZLVAffineTransform::makeTranslation(10, -5));
    // The order counts: moving first and scaling afterwards would take the same point to (22, -9).
    EXPECT_EQ(both.apply(ZLVPoint{1, 2}), (ZLVPoint{12, 1}));
    const auto inverse = both.inverted();
    ASSERT_TRUE(inverse);
    EXPECT_EQ(inverse->apply(ZLVPoint{12, 1}), (ZLVPoint{1, 2}));
    // Scaling x by 0 flattens the plane to a line, so there is no way back and no inverse is
    // given.
    EXPECT_EQ(ZLVAffineTransform::makeScale(0, 1).inverted(), std::nullopt);
    // The quarter turn takes (x, y) to (-y, x), so the width of 4 becomes the height and the
    // rectangle ends up left of the y axis.
    expectRectNear(quarter.apply(ZLVRect{0, 0, 4, 2}), {-2, 0, 2, 4});

    // The 3D rotation about z is the 2D one; about x it leaves the plane.
    const ZLVTransform3D aboutZ = ZLVTransform3D::makeRotation(kPi / 6, 0, 0, 1);
    EXPECT_TRUE(aboutZ.isAffine());
    const ZLVAffineTransform flat = aboutZ.affineTransform();
    const ZLVAffineTransform expected = ZLVAffineTransform::makeRotation(kPi / 6);
    EXPECT_NEAR(flat.a, expected.a, 1e-12);
    EXPECT_NEAR(flat.b, expected.b, 1e-12);
    EXPECT_NEAR(flat.c, expected.c, 1e-12);
    EXPECT_NEAR(flat.d, expected.d, 1e-12);
    EXPECT_FALSE(ZLVTransform3D::makeRotation(0.3, 1, 0, 0).isAffine());
    // An axis of length 0 has no direction. The result is the identity, not a matrix spoilt by
    // dividing by zero.
    EXPECT_EQ(ZLVTransform3D::makeRotation(0.3, 0, 0, 0), ZLVTransform3D::identity());
    const ZLVTransform3D scaleThenMove =
        ZLVTransform3D::makeScale(2, 1, 1).concatenating(ZLVTransform3D::makeTranslation(5, 0, 0));
    // Rows and columns count from 1, and the move sits in the fourth row. It stays 5 because the
    // scale comes first; the other way round it would be doubled to 10.
    EXPECT_EQ(scaleThenMove.at(1, 1), 2);
    EXPECT_EQ(scaleThenMove.at(4, 1), 5);
    EXPECT_EQ(ZLVTransform3D::makeAffineTransform(both).affineTransform(), both);
}

TEST(GraphicsTest, PathBoundsHoldEveryPointTheArcsPassAndTheCurvesControlPoints) {
    struct Case {
        const char* name;
        ZLVBezierPath path;
        ZLVRect bounds;
    };
    // Reaches from 2.7 to 24.3 across, hence the width of 21.6, and from 0 to 27 down.
    ZLVBezierPath arrow;
    arrow.moveToPoint({13.5, 0});
    arrow.addLineToPoint({2.7, 27});
    arrow.addLineToPoint({13.5, 17.55});
    arrow.addLineToPoint({24.3, 27});
    arrow.closePath();
    ZLVBezierPath curve;
    curve.moveToPoint({0, 0});
    // The end point comes first, then the two control points. The bounds run from -8 to 5, where
    // the control points lie, although the curve itself never gets that far.
    curve.addCurveToPoint({10, 0}, {2, -8}, {8, 5});
    const std::vector<Case> cases = {
        {"arrow", arrow, {2.7, 0, 21.6, 27}},
        {"curve with its control points", curve, {0, -8, 10, 13}},
        // From 0 to a quarter turn clockwise (downwards): the quarter circle right and below.
        {"quarter arc", ZLVBezierPath::bezierPathWithArcCenter({0, 0}, 10, 0, kPi / 2, true), {0, 0, 10, 10}},
        // The same ends the other way round pass the top, the left and the bottom.
        {"three quarters the other way",
         ZLVBezierPath::bezierPathWithArcCenter({0, 0}, 10, 0, kPi / 2, false),
         {-10, -10, 20, 20}},
        // A spinner's path runs from π/6 through more than a whole turn: all four extremes.
        {"spinner ring",
         ZLVBezierPath::bezierPathWithArcCenter({18, 18}, 18, kPi / 6, 17 * kPi / 6, true),
         {0, 0, 36, 36}},
        {"oval", ZLVBezierPath::bezierPathWithOvalInRect({1, 2, 3, 4}), {1, 2, 3, 4}},
        {"empty", ZLVBezierPath(), {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectRectNear(c.path.bounds(), c.bounds);
    }

    const ZLVBezierPath spinner =
        ZLVBezierPath::bezierPathWithArcCenter({18, 18}, 18, kPi / 6, 17 * kPi / 6, true);
    // The sweep must not be reduced to less than a turn: 17π/6 - π/6 = 16π/6. The arc is the
    // path's first element, with no move before it.
    EXPECT_NEAR(spinner.elements().front().endAngle - spinner.elements().front().startAngle, 16 * kPi / 6,
                1e-12)
        << "480 degrees kept";
    const ZLVBezierPath backwards = ZLVBezierPath::bezierPathWithArcCenter({0, 0}, 1, 0, kPi / 2, false);
    // Going the other way, the end is written as π/2 - 2π = -3π/2. It lies below the start, so the
    // difference gives both the direction and the 270 degrees.
    EXPECT_NEAR(backwards.elements().front().endAngle, -3 * kPi / 2, 1e-12);
    // The sides are 40 and 10, so the radius of 30 is cut to 10 / 2 = 5.
    EXPECT_EQ(ZLVBezierPath::bezierPathWithRoundedRect({0, 0, 40, 10}, 30).elements().front().radius, 5)
        << "never more than half the shorter side";
    EXPECT_EQ(arrow.currentPoint(), (ZLVPoint{13.5, 0})) << "closing returns to the start";
}

TEST(GraphicsTest, AttributedTextKeepsItsRunsMergedAndSplitByRanges) {
    ZLVAttributedString::Attributes bold;
    bold.font = ZLVFont{"Quicksand-Bold", 24};
    bold.foregroundColor = ZLVColor::white();
    ZLVAttributedString text("Turn left", bold);
    ZLVAttributedString::Attributes regular;
    regular.font = ZLVFont{"Quicksand-Regular", 20};
    regular.foregroundColor = ZLVColor::white();
    text.appendAttributedString(ZLVAttributedString("\nin 20 m", regular));
    EXPECT_EQ(text.string(), "Turn left\nin 20 m");
    ASSERT_EQ(text.runs().size(), 2u);
    // "Turn left" is 9 characters long, and the line break belongs to the second text, which makes
    // its run 8 long.
    EXPECT_EQ(text.runs()[1].range, (ZLVRange{9, 8}));

    ZLVAttributedString::Attributes kerned;
    kerned.kern = 1.5;
    // The range covers indexes 5 to 14 and cuts both runs, giving 0-4, 5-8, 9-14 and 15-16. Adding
    // leaves what was there, so each part keeps its own font beside the kerning.
    text.addAttributes(kerned, {5, 10});
    ASSERT_EQ(text.runs().size(), 4u);
    EXPECT_EQ(text.attributesAtIndex(4).kern, std::nullopt);
    EXPECT_EQ(text.attributesAtIndex(6).kern, 1.5);
    EXPECT_EQ(text.attributesAtIndex(6).font, bold.font);
    EXPECT_EQ(text.attributesAtIndex(12).font, regular.font);
    // An index past the end gives empty attributes instead of failing.
    EXPECT_EQ(text.attributesAtIndex(99), ZLVAttributedString::Attributes{});

    // Setting replaces instead of adding, so the kerning is gone too. The length of 100 is cut to
    // the text's 17 characters.
    text.setAttributes(regular, {0, 100});
    ASSERT_EQ(text.runs().size(), 1u) << "equal neighbours are one run";
    EXPECT_EQ(text.runs()[0].range, (ZLVRange{0, 17}));
    EXPECT_TRUE(ZLVAttributedString("").runs().empty());
}

TEST(GraphicsTest, ColoursWriteThemselvesAsHex) {
    EXPECT_EQ(ZLVColor::white().description(), "#FFFFFF");
    EXPECT_EQ((ZLVColor{0x34 / 255.0, 0x6D / 255.0, 0xF1 / 255.0, 1}).description(), "#346DF1");
    // The alpha pair is written when the colour is not opaque. 0.25 of 255 is 63.75, which rounds
    // to 64, or 40 in hex; cutting it off would give 3F.
    EXPECT_EQ(ZLVColor::black().withAlphaComponent(0.25).description(), "#00000040");
}

TEST(GraphicsTest, MapStyleColourTextsReadBackWhatColoursWrite) {
    // A typed empty value, so the rows below can say that a text is no colour.
    const std::optional<ZLVColor> none;
    const struct {
        const char* text;
        std::optional<ZLVColor> color;
    } cases[] = {
        {"#D6E2F0", ZLVColor{0xD6 / 255.0, 0xE2 / 255.0, 0xF0 / 255.0, 1}},
        {"#d6e2f0", ZLVColor{0xD6 / 255.0, 0xE2 / 255.0, 0xF0 / 255.0, 1}},
        {"#0080FF80", ZLVColor{0, 0x80 / 255.0, 1, 0x80 / 255.0}},
        {"#FFFFFF00", ZLVColor{1, 1, 1, 0}},
        {"", none},
        {"D6E2F0", none},
        {"#D6E2F", none},
        {"#D6E2F0F", none},
        {"#D6E2G0", none},
        {"#D6E2F0 ", none},
        {"#D6E2F0FF00", none},
    };
    // A text counts as a colour when it is a # followed by exactly six or eight hex digits, in
    // either case. The refused ones have no #, have 5, 7 or 10 digits, or hold a G or a trailing
    // space.
    for (const auto& entry : cases) {
        EXPECT_EQ(ZLVColor::colorWithMapStyleText(entry.text), entry.color) << '"' << entry.text << '"';
    }
    for (const ZLVColor& color : {ZLVColor::systemBlue(), ZLVColor::black().withAlphaComponent(0.25)}) {
        const auto read = ZLVColor::colorWithMapStyleText(color.description());
        ASSERT_TRUE(read);
        // The texts are compared and not the colours, because an alpha of 0.25 is written as 40
        // and reads back as 64 / 255, about 0.251.
        EXPECT_EQ(read->description(), color.description());
    }
}

} // namespace

// The small view helpers the screens share: the shadow, the border colour as a view colour, the
// composed timing and the attributed texts of the loading view.
#include <gtest/gtest.h>

#include <memory>

#include "platform/ui/animation/ZLVCubicTimingParameters.h"
#include "platform/ui/layers/ZLVLayer.h"
#include "platform/ui/views/ZLVScreen.h"
#include "platform/ui/views/ZLVView.h"
#include "ui/categories/ZLVColorZelvor.h"
#include "ui/kit/ZLVAttributedStringBuilder.h"
#include "ui/kit/ZLVComposedTimingParameters.h"
#include "ui/kit/ZLVLayerIB.h"
#include "ui/kit/ZLVViewShadow.h"

namespace {

TEST(ZLVViewShadowTest, TheToastCardsShadowIsSetRasterisedAndNotClipped) {
    ZLVView card;
    // Clipping is switched on first so that the last check shows addShadow turning it off. A view
    // clipped to its bounds would cut away the shadow, which lies outside them.
    card.setClipsToBounds(true);
    const auto ink = ZLVColorZelvor::colorWithHexString("17191C");
    ASSERT_TRUE(ink);
    ZLVViewShadow::addShadow(card, *ink, 8, {0, 4}, 0.16);
    const ZLVLayer& layer = *card.layer();
    EXPECT_EQ(layer.shadowColor(), ink);
    EXPECT_EQ(layer.shadowRadius(), 8);
    EXPECT_EQ(layer.shadowOffset().width, 0);
    EXPECT_EQ(layer.shadowOffset().height, 4);
    EXPECT_EQ(layer.shadowOpacity(), 0.16);
    EXPECT_TRUE(layer.shouldRasterize());
    // The rasterised layer is drawn from a bitmap, which would look blurred on a dense screen if
    // its scale were lower than the screen's.
    EXPECT_EQ(layer.rasterizationScale(), ZLVScreen::mainScreen().scale());
    EXPECT_FALSE(card.clipsToBounds());
}

TEST(ZLVLayerIBTest, TheBorderColourReadsBackAsSet) {
    ZLVView view;
    ZLVLayerIB::setBorderUIColor(*view.layer(), ZLVColorZelvor::zlvRed());
    // Reads the layer's own property as well, so the setter is checked without relying on the
    // matching getter.
    EXPECT_EQ(view.layer()->borderColor(), ZLVColorZelvor::zlvRed());
    EXPECT_EQ(ZLVLayerIB::borderUIColor(*view.layer()), ZLVColorZelvor::zlvRed());
    // No colour is a valid value: it clears the border colour, and the getter then gives none
    // instead of the earlier red.
    ZLVLayerIB::setBorderUIColor(*view.layer(), std::nullopt);
    EXPECT_EQ(ZLVLayerIB::borderUIColor(*view.layer()), std::nullopt);
}

TEST(ZLVComposedTimingParametersTest, ASpringComposedWithTheFixedCurve) {
    const auto timing = std::make_shared<ZLVComposedTimingParameters>(0.7, ZLVPoint{});
    EXPECT_EQ(timing->timingCurveType(), ZLVTimingCurveType::composed);
    // Pins the numeric value too, so reordering the enumerators fails here even though the named
    // comparison above would still pass.
    EXPECT_EQ(static_cast<int>(timing->timingCurveType()), 3);
    // The composed object is itself the spring: the same address comes back, not a copy.
    EXPECT_EQ(timing->springTimingParameters().get(), timing.get());
    EXPECT_EQ(timing->dampingRatio(), 0.7);
    const auto curve = timing->cubicTimingParameters();
    ASSERT_TRUE(curve);
    // The curve is fixed and does not depend on the spring's arguments. Its control points mirror
    // each other about the middle, since (1 - 0.5, 1 - 0.1) is (0.5, 0.9), so it ends as gently as
    // it starts.
    EXPECT_EQ(curve->controlPoint1().x, 0.5);
    EXPECT_EQ(curve->controlPoint1().y, 0.1);
    EXPECT_EQ(curve->controlPoint2().x, 0.5);
    EXPECT_EQ(curve->controlPoint2().y, 0.9);
    // Each of the spring's initialisers passes its values on.
    const ZLVComposedTimingParameters byMass(2.0, 300.0, 30.0, ZLVPoint{0.0, 1.0});
    EXPECT_EQ(byMass.mass(), 2.0);
    EXPECT_EQ(byMass.stiffness(), 300.0);
    EXPECT_EQ(byMass.damping(), 30.0);
    EXPECT_EQ(byMass.initialVelocity().y, 1.0);
    // Compared with a default spring instead of a number, so the two defaults have to stay equal
    // whatever the value is.
    EXPECT_EQ(ZLVComposedTimingParameters().dampingRatio(), ZLVSpringTimingParameters().dampingRatio());
}

TEST(ZLVAttributedStringBuilderTest, AParagraphStyleOnlyWhenAlignmentOrLineHeightIsGiven) {
    struct Case {
        const char* name;
        std::optional<ZLVTextAlignment> alignment;
        std::optional<ZLVColor> color;
        std::optional<double> lineHeightMultiple;
        // The expected style; none means that the run must carry no paragraph style at all, which
        // is different from a style with default values.
        std::optional<ZLVParagraphStyle> style;
    };
    // Either alignment or line height is enough to create a style, and the one not given keeps its
    // neutral value. The progress text has only an alignment, so its line height multiple is 0.0,
    // while the last case has 1.5 and no alignment. A colour alone creates no style.
    const Case cases[] = {
        {"nothing", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"colour only", std::nullopt, ZLVColor::white(), std::nullopt, std::nullopt},
        {"the title", ZLVTextAlignment::center, ZLVColor::black(), 1.23,
         ZLVParagraphStyle{ZLVTextAlignment::center, 1.23, 0.0}},
        {"the progress", ZLVTextAlignment::center, ZLVColor::black(), std::nullopt,
         ZLVParagraphStyle{ZLVTextAlignment::center, 0.0, 0.0}},
        {"line height only", std::nullopt, std::nullopt, 1.5, ZLVParagraphStyle{std::nullopt, 1.5, 0.0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto text = ZLVAttributedStringBuilder::attributedString("Loading", c.alignment, c.color,
                                                                       c.lineHeightMultiple);
        EXPECT_EQ(text.string(), "Loading");
        // The attributes must form a single run over the whole text, 7 characters for "Loading".
        // Stopping here on any other count keeps the index below valid.
        ASSERT_EQ(text.runs().size(), 1u);
        EXPECT_EQ(text.runs()[0].range.length, 7u);
        EXPECT_EQ(text.runs()[0].attributes.paragraphStyle, c.style);
        EXPECT_EQ(text.runs()[0].attributes.foregroundColor, c.color);
        // The builder leaves the font unset in each of these cases, so a caller that wants one has
        // to supply it separately.
        EXPECT_FALSE(text.runs()[0].attributes.font);
    }
}

} // namespace

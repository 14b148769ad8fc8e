// The group footer: its texts and arrow in the two states, laid out on a phone-wide table, and its tap,
// which reaches a delegate only while the delegate exists.
#include "ui/screens/ZLVSearchTableFooterView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/controls/ZLVImageView.h"
#include "platform/ui/controls/ZLVLabel.h"
#include "platform/ui/input/ZLVTapGestureRecognizer.h"
#include "platform/ui/layers/ZLVLayer.h"
#include "platform/ui/resources/ZLVImage.h"
#include "support/UIToolkitFixture.h"
#include "ui/kit/ZLVFontRegistration.h"
#include "ui/kit/ZLVViewAssets.h"

namespace {

// Writes down the sections it hears.
class RecordingFooterDelegate : public ZLVSearchViewControllerFooterViewDelegate {
public:
    // Appends rather than overwrites, so a tap reported twice would show up as two entries.
    void didTapFooterInSection(int64_t section) override { sections.push_back(section); }
    std::vector<int64_t> sections;
};

// What a footer shows in its row, read off its container.
struct FooterContent {
    std::vector<std::string> texts; // leading to trailing
    std::string arrowImage;
    double arrowAngle = 0; // radians, clockwise on screen
    ZLVRect arrowFrame;
};

// Reads the footer through its container's subviews instead of through members of the footer, so
// the tests see what is really placed in the row. A label without a text counts as an empty
// string, and an image view without an image as "(none)".
FooterContent contentOf(const ZLVSearchTableFooterView& footer) {
    FooterContent content;
    std::vector<std::pair<double, std::string>> texts;
    for (const auto& view : footer.containerView()->subviews()) {
        if (const auto label = std::dynamic_pointer_cast<ZLVLabel>(view)) {
            // The horizontal position is kept with the text because the order of the subviews need
            // not be the reading order.
            texts.emplace_back(label->frame().origin.x, label->text().value_or(""));
        } else if (const auto arrow = std::dynamic_pointer_cast<ZLVImageView>(view)) {
            content.arrowImage = arrow->image() ? arrow->image()->name() : "(none)";
            const auto transform = arrow->transform();
            // A rotation by an angle has its cosine in a and its sine in b, so atan2 gives the
            // angle back: a = 1, b = 0 gives 0, and a = -1 with b near 0 gives half a turn.
            content.arrowAngle = std::atan2(transform.b, transform.a);
            content.arrowFrame = arrow->frame();
        }
    }
    // Pairs compare by position first, so this orders the texts from left to right.
    std::sort(texts.begin(), texts.end());
    for (const auto& [x, text] : texts) {
        content.texts.push_back(text);
    }
    return content;
}

class SearchTableFooterViewTest : public UIToolkitFixture {
protected:
    void SetUp() override {
        UIToolkitFixture::SetUp();
        // The bundle path is shared by the whole program, not held by the fixture, so TearDown
        // clears it again before the base class cleans up.
        ZLVViewAssets::setBundlePath(std::string(ZELVOR_SOURCE_DIR) + "/resources");
        ZLVFontRegistration::registerScreenFonts();
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        ZLVViewAssets::setBundlePath(std::nullopt);
        UIToolkitFixture::TearDown();
    }
    // The footer as a table lays out a footer: its frame across the table, in a window.
    std::shared_ptr<ZLVSearchTableFooterView> laidOut(int64_t section, int64_t more,
                                                      ZLVSearchViewControllerFooterViewState state) {
        auto footer = std::make_shared<ZLVSearchTableFooterView>(section, more, state);
        // The width of 390 is what the expected frames derive from: 16 off each side leaves a row
        // of 358.
        footer->setFrame({0, 300, 390, 44});
        window->addSubview(footer);
        // Lays out at once, so the tests can read final frames as soon as they have the footer.
        window->layoutIfNeeded();
        return footer;
    }
};

TEST_F(SearchTableFooterViewTest, CollapsedGroupShowsTheCountADownArrowAndShow) {
    // The second number is the count of further results, shown as it is: 3 becomes "3 more".
    const auto footer = laidOut(4, 3, ZLVSearchViewControllerFooterViewState::showMore);
    EXPECT_EQ(footer->section(), 4);
    EXPECT_EQ(footer->numberOfPois(), 3);
    EXPECT_EQ(footer->state(), ZLVSearchViewControllerFooterViewState::showMore);
    EXPECT_FALSE(footer->delegate());
    EXPECT_EQ(footer->accessibilityIdentifier(), "map-widget-search-view-footer-container");
    const auto content = contentOf(*footer);
    EXPECT_EQ(content.texts, (std::vector<std::string>{"3 more", "Show"}));
    EXPECT_EQ(content.arrowImage, "search-more-arrow-down");
    EXPECT_DOUBLE_EQ(content.arrowAngle, 0.0) << "pointing down";
    // In the row of 358 by 32 the arrow ends at 316 + 17 = 333, which leaves 25, and (32 - 10) / 2
    // = 11 centres it.
    EXPECT_EQ(content.arrowFrame, (ZLVRect{316, 11, 17, 10})) << "25 from the row's end, centred";
    EXPECT_EQ(footer->containerView()->frame(), (ZLVRect{16, 0, 358, 32}));
}

TEST_F(SearchTableFooterViewTest, ExpandedGroupShowsNoCountAnUpArrowAndHide) {
    const auto footer = laidOut(1, 3, ZLVSearchViewControllerFooterViewState::showLess);
    const auto content = contentOf(*footer);
    // The count of 3 was passed here too, but this state shows no label for it, not even an empty
    // one.
    EXPECT_EQ(content.texts, (std::vector<std::string>{"Hide"}));
    // Both states use the same image; only the rotation tells them apart.
    EXPECT_EQ(content.arrowImage, "search-more-arrow-down");
    // The sign is dropped because atan2 may give plus or minus pi for a half turn, depending on
    // the sign of a tiny rounding error in b.
    EXPECT_NEAR(std::abs(content.arrowAngle), std::numbers::pi, 1e-9) << "half a turn: pointing up";
}

TEST_F(SearchTableFooterViewTest, TheBandIsRoundedAndShadowedOnlyAtTheBottom) {
    const auto footer = laidOut(0, 2, ZLVSearchViewControllerFooterViewState::showMore);
    // The checks below index up to 3, so a different count has to stop the test here.
    ASSERT_EQ(footer->subviews().size(), 4u) << "three strips, then the row";
    struct Strip {
        double height;
        double cornerRadius;
        double shadowOpacity;
    };
    // All strips start at the top and later ones lie above earlier ones. The third, 20 high and
    // without a shadow, spans the square first strip (16) and the upper corners of the second
    // (radius 8). Of the second, 32 - 20 = 12 points reach below it, with the rounded corners and
    // the shadow.
    const std::vector<Strip> expected = {{16, 0, 0.1}, {32, 8, 0.1}, {20, 0, 0}};
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("strip " + std::to_string(i + 1));
        const auto& strip = *footer->subviews()[i];
        EXPECT_EQ(strip.frame(), (ZLVRect{16, 0, 358, expected[i].height}));
        EXPECT_EQ(strip.layer()->cornerRadius(), expected[i].cornerRadius);
        EXPECT_EQ(strip.layer()->shadowOpacity(), expected[i].shadowOpacity);
    }
    EXPECT_EQ(footer->subviews()[3], footer->containerView());
}

TEST_F(SearchTableFooterViewTest, ATapTellsTheDelegateItsSectionAndNothingOnceTheDelegateIsGone) {
    const auto footer = laidOut(7, 5, ZLVSearchViewControllerFooterViewState::showMore);
    auto delegate = std::make_shared<RecordingFooterDelegate>();
    footer->setDelegate(delegate);
    // The footer's own recognizer is driven directly, so the test passes through the same tap
    // handling as a touch.
    const auto tap = std::dynamic_pointer_cast<ZLVTapGestureRecognizer>(footer->gestureRecognizers().at(0));
    ASSERT_TRUE(tap);
    EXPECT_TRUE(tap->simulateTapAtLocation({200, 16}));
    EXPECT_EQ(delegate->sections, (std::vector<int64_t>{7}));
    // The footer only reports the tap; showing the group in its other state takes a new footer.
    EXPECT_EQ(footer->state(), ZLVSearchViewControllerFooterViewState::showMore)
        << "the footer never changes";

    // The screen ended: the footer stays in the table a moment longer and its tap goes nowhere.
    const std::weak_ptr<RecordingFooterDelegate> gone = delegate;
    delegate.reset();
    // The test held the only strong reference, so this also proves that the footer does not keep
    // its delegate alive.
    ASSERT_TRUE(gone.expired());
    // The tap is still recognised; it is only the message to the delegate that falls away.
    EXPECT_TRUE(tap->simulateTapAtLocation({200, 16}));
    EXPECT_FALSE(footer->delegate());
}

} // namespace

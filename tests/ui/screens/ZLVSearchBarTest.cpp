// The search bar in a shown window: a tap anywhere on it focuses the field, the cancel button's two
// positions, the waiting indicator, and its look.
#include "ui/screens/ZLVSearchBar.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/ui/controllers/ZLVViewController.h"
#include "platform/ui/controls/ZLVButton.h"
#include "platform/ui/controls/ZLVTextField.h"
#include "platform/ui/input/ZLVTapGestureRecognizer.h"
#include "platform/ui/layers/ZLVLayer.h"
#include "platform/ui/resources/ZLVImage.h"
#include "platform/ui/views/ZLVLayoutConstraint.h"
#include "support/UIToolkitFixture.h"
#include "ui/kit/ZLVFontRegistration.h"
#include "ui/kit/ZLVSpinnerView.h"
#include "ui/kit/ZLVViewAssets.h"

namespace {

// Puts one search bar into a host controller's view and checks it by frames, alphas and object
// identity. The fixture builds the bar and its constraints, and a test that changes the layout
// calls layOut() again before it reads frames. Start and stop of the waiting indicator are judged
// by the bar's own pointer and by the count of spinners in the box, because the two can disagree.
// The asset path set for the tests is static state and is cleared after each one.
size_t spinnersIn(const ZLVView& view) {
    size_t count = 0;
    for (const auto& subview : view.subviews()) {
        count += std::dynamic_pointer_cast<ZLVSpinnerView>(subview) ? 1 : 0;
    }
    return count;
}

// The bar across the top of a phone-sized screen, 100 points down.
class SearchBarTest : public UIToolkitFixture {
protected:
    void SetUp() override {
        UIToolkitFixture::SetUp();
        // Images and fonts are set up before the bar is constructed, so anything it looks up while
        // being built can be found.
        ZLVViewAssets::setBundlePath(std::string(ZELVOR_SOURCE_DIR) + "/resources");
        ZLVFontRegistration::registerScreenFonts();
        bar = std::make_shared<ZLVSearchBar>();
        window->setRootViewController(host);
        window->makeKeyAndVisible();
        // With the mask translated, its constraints would compete with the three below for the
        // frame.
        bar->setTranslatesAutoresizingMaskIntoConstraints(false);
        // The bar has to be in the host's view before activation, since constraints between two
        // views need a common ancestor.
        host->view()->addSubview(bar);
        // No height is given here: the 48 points the tests expect come from the bar itself.
        ZLVLayoutConstraint::activateConstraints({
            bar->topAnchor().constraintEqualToAnchor(host->view()->topAnchor(), 100.0),
            bar->leadingAnchor().constraintEqualToAnchor(host->view()->leadingAnchor()),
            bar->trailingAnchor().constraintEqualToAnchor(host->view()->trailingAnchor()),
        });
        layOut();
    }
    void TearDown() override {
        bar.reset();
        ZLVViewAssets::setBundlePath(std::nullopt);
        UIToolkitFixture::TearDown();
    }
    // Frames are stale after a constraint changes until this has run, so call it between the
    // change and the expectation.
    void layOut() {
        window->layoutIfNeeded();
        settle();
    }

    std::shared_ptr<ZLVViewController> host = std::make_shared<ZLVViewController>();
    // Null until SetUp, unlike host, which exists as soon as the fixture object does.
    std::shared_ptr<ZLVSearchBar> bar;
};

TEST_F(SearchBarTest, ATapAnywhereOnTheBarFocusesTheFieldForTyping) {
    EXPECT_EQ(bar->frame(), (ZLVRect{0, 100, 390, 48}));
    ASSERT_EQ(bar->gestureRecognizers().size(), 1u);
    const auto tap = std::dynamic_pointer_cast<ZLVTapGestureRecognizer>(bar->gestureRecognizers().front());
    ASSERT_TRUE(tap);
    // Above the box, where only the bar itself takes the touch.
    const ZLVPoint outsideTheBox{200, 4};
    EXPECT_EQ(bar->hitTest(outsideTheBox), bar.get());
    EXPECT_FALSE(bar->textField()->isFirstResponder());
    EXPECT_TRUE(tap->simulateTapAtLocation(outsideTheBox));
    EXPECT_TRUE(bar->textField()->isFirstResponder());
    EXPECT_TRUE(bar->textField()->simulateTyping("cafe"));
    // A point beside the box: its right edge is at 16 + 358 = 374, so x 380 is still on the bar
    // but outside the box.
    EXPECT_TRUE(tap->simulateTapAtLocation({380, 40}));
    EXPECT_TRUE(bar->textField()->isFirstResponder()) << "a second tap keeps the focus";
    EXPECT_EQ(bar->textField()->text(), "cafe");
}

TEST_F(SearchBarTest, ShowingAndHidingTheCancelButtonReturnsTheBoxTo16PointsFromTheEdge) {
    // The test holds the view, not a copied frame, so each box->frame() below gives the current
    // layout.
    const auto& box = bar->containerView();
    // 390 wide less 16 on both sides is 358; 10 above plus 38 high fills the bar's 48.
    EXPECT_EQ(box->frame(), (ZLVRect{16, 10, 358, 38}));
    EXPECT_EQ(bar->containerTrailingConstraint()->constant(), -16.0);
    EXPECT_EQ(bar->cancelButton()->alpha(), 0.0);

    bar->showCancelButton();
    layOut();
    // 390 - 16 - 72 = 302.
    EXPECT_EQ(box->frame(), (ZLVRect{16, 10, 302, 38})) << "72 points left for the button";
    EXPECT_EQ(bar->cancelButton()->alpha(), 1.0);
    // The right edge is 336 + 30 = 366, which is 24 short of 390. The middle is 14 + 15 = 29, the
    // same as the box's 10 + 19.
    EXPECT_EQ(bar->cancelButton()->frame(), (ZLVRect{336, 14, 30, 30}))
        << "24 from the edge, centred on the box";

    bar->hideCancelButton();
    layOut();
    EXPECT_EQ(box->frame(), (ZLVRect{16, 10, 358, 38}));
    EXPECT_EQ(bar->containerTrailingConstraint()->constant(), -16.0);
    EXPECT_EQ(bar->cancelButton()->alpha(), 0.0);
}

TEST_F(SearchBarTest, TwoStartsKeepOneIndicatorAndStoppingBringsTheIconBack) {
    const auto& box = *bar->containerView();
    EXPECT_FALSE(bar->spinnerView());
    bar->startSpinner();
    // Kept as a shared pointer so that the second start can be compared with the very object the
    // first one made.
    const auto first = bar->spinnerView();
    bar->startSpinner();
    layOut();
    ASSERT_TRUE(bar->spinnerView());
    EXPECT_EQ(bar->spinnerView(), first);
    EXPECT_EQ(spinnersIn(box), 1u);
    EXPECT_TRUE(first->isSpinning());
    EXPECT_EQ(first->spinnerThickness(), 2.67);
    EXPECT_EQ(first->borderThickness(), 1.33);
    EXPECT_EQ(bar->searchButton()->alpha(), 0.0);
    // In the box's coordinates: 358 - 38 = 320.
    EXPECT_EQ(bar->searchButton()->frame(), (ZLVRect{320, 0, 38, 38})) << "square, at the box's end";
    // The icon's centre is (320 + 19, 19) = (339, 19); taking off half of 24 gives (327, 7).
    EXPECT_EQ(first->frame(), (ZLVRect{327, 7, 24, 24})) << "centred on the icon";

    bar->stopSpinner();
    EXPECT_FALSE(bar->spinnerView());
    EXPECT_EQ(spinnersIn(box), 0u);
    EXPECT_EQ(bar->searchButton()->alpha(), 1.0);

    // An indicator taken out of the box by someone else is replaced by a new one.
    bar->startSpinner();
    // Holding the old indicator keeps its address in use, so the inequality below can't be upset
    // by a new object allocated in the same place.
    const auto taken = bar->spinnerView();
    taken->removeFromSuperview();
    bar->startSpinner();
    EXPECT_NE(bar->spinnerView(), taken);
    // A count of one shows that the replacement was really added to the box, not just stored in
    // the bar.
    EXPECT_EQ(spinnersIn(box), 1u);
}

TEST_F(SearchBarTest, TheFieldTheButtonsAndTheBoxCarryTheirLook) {
    const auto& field = *bar->textField();
    EXPECT_EQ(field.accessibilityIdentifier(), "map-widget-search-bar-text-field");
    EXPECT_EQ(field.font(), (ZLVFont{"Quicksand-Medium", 16}));
    EXPECT_EQ(field.textColor(), (ZLVColor{0x34 / 255.0, 0x6D / 255.0, 0xF1 / 255.0, 1.0}));
    EXPECT_EQ(field.clearButtonMode(), ZLVTextField::ViewMode::always);
    EXPECT_EQ(field.leftViewMode(), ZLVTextField::ViewMode::always);
    EXPECT_EQ(field.overrideUserInterfaceStyle(), ZLVView::UserInterfaceStyle::light);
    // 16 + 304 = 320, exactly where the search button begins.
    EXPECT_EQ(field.frame(), (ZLVRect{16, 0, 304, 38})) << "from 16 points in up to the icon";
    EXPECT_EQ(bar->cancelButton()->accessibilityIdentifier(), "map-widget-search-bar-cancel-button");
    // ASSERT rather than EXPECT, because the next line dereferences the image.
    ASSERT_TRUE(bar->searchButton()->currentImage()) << "search-icon of the view assets";
    EXPECT_EQ(bar->searchButton()->currentImage()->name(), "search-icon");
    ASSERT_TRUE(bar->cancelButton()->currentImage());
    EXPECT_EQ(bar->cancelButton()->currentImage()->name(), "search-down-arrow");
    const ZLVLayer& box = *bar->containerView()->layer();
    EXPECT_EQ(box.cornerRadius(), 8.0);
    EXPECT_EQ(box.borderWidth(), 1.0);
    EXPECT_EQ(box.borderColor(), (ZLVColor{0xE3 / 255.0, 0xE4 / 255.0, 0xE8 / 255.0, 1.0}));
    EXPECT_EQ(bar->containerView()->backgroundColor(), ZLVColor::white());
}

} // namespace

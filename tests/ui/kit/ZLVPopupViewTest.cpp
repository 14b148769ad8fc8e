// Popups over a host view controller in a phone-sized window: the card's layout and its overlay, one
// overlay per popup however often it is shown, hiding (animated or not, with or without its overlay),
// the buttons' and the overlay's handlers, the predefined popups as the user sees them, and the message
// that shrinks to a short text and scrolls a long one.
#include "ui/kit/ZLVPopupView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/device/ZLVDevice.h"
#include "platform/ui/controllers/ZLVViewController.h"
#include "platform/ui/controls/ZLVButton.h"
#include "platform/ui/controls/ZLVImageView.h"
#include "platform/ui/controls/ZLVLabel.h"
#include "platform/ui/controls/ZLVPlatformTextView.h"
#include "platform/ui/controls/ZLVStackView.h"
#include "platform/ui/input/ZLVTapGestureRecognizer.h"
#include "platform/ui/layers/ZLVLayer.h"
#include "platform/ui/resources/ZLVImage.h"
#include "platform/ui/views/ZLVLayoutConstraint.h"
#include "support/PangoOracle.h"
#include "support/UIToolkitFixture.h"
#include "ui/kit/ZLVPopupConfiguration.h"
#include "ui/kit/ZLVTextView.h"
#include "ui/kit/ZLVViewAssets.h"
#include "ui/kit/ZLVViewControllerPopup.h"

namespace {

// Exercises the popup through its public surface: a test builds a configuration, hands it to the
// popup, shows it on the host and then reads back frames, layers and texts. Showing adds an
// overlay view controller as a child of the host with the card inside its view, so the number of
// the host's children tells whether a popup is up. Layout has to settle before frames are read,
// and the animated paths go forward as a test advances the main loop by hand. The host is shared
// by all popups within one test, so the table-driven tests take each popup down before the next
// row. Asset lookup is set for the whole process and therefore put back after each test.
ZLVColor popupTestColor(int hex) {
    // Each channel is one byte of the number, shifted down, masked and scaled to 0..1: 0x346DF1
    // gives 52/255, 109/255 and 241/255. Alpha is fixed at 1, so a translucent expectation has to
    // add its own.
    return {((hex >> 16) & 0xFF) / 255.0, ((hex >> 8) & 0xFF) / 255.0, (hex & 0xFF) / 255.0, 1.0};
}

class PopupTest : public UIToolkitFixture {
protected:
    // The base fixture goes first because the window used below comes from it. The host has to be
    // the root of a visible window and be laid out before a popup covers it, or the overlay would
    // have no full-size area to fill.
    void SetUp() override {
        UIToolkitFixture::SetUp();
        ZLVViewAssets::setBundlePath(std::string(ZELVOR_SOURCE_DIR) + "/resources");
        window->setRootViewController(host);
        window->makeKeyAndVisible();
        settle();
        // Drops what bringing up the window may have recorded, so that a check over the recorded
        // calls concerns the popup's own layout.
        ZLVUIRecorder::shared().clear();
    }

    // Undoes this class's set-up before the base fixture's, the reverse of the order in SetUp. The
    // path is static state and would otherwise carry over into the next test of the process.
    void TearDown() override {
        ZLVViewAssets::setBundlePath(std::nullopt);
        UIToolkitFixture::TearDown();
    }

    // A popup with a configuration of `title` and `message` (and the defaults), shown at once.
    std::shared_ptr<ZLVPopupView> shownPopup(std::optional<std::string> message = "Please try again later") {
        // Passing std::nullopt gives a popup without a message. The icon is 80 points high at
        // scale 1, which the layout test relies on for its vertical sums. Layout is settled before
        // returning, so callers can read frames straight away.
        auto popup = std::make_shared<ZLVPopupView>();
        auto configuration = std::make_shared<ZLVPopupConfiguration>();
        configuration->title = "Failed to calculate route";
        configuration->message = std::move(message);
        configuration->icon = std::make_shared<ZLVImage>(ZLVSize{80, 80}, 1.0, "popup-icon-error");
        popup->setConfiguration(configuration);
        popup->show(*host, false);
        settle();
        return popup;
    }
    // The overlays the host holds.
    size_t overlayCount() const { return host->childViewControllers().size(); }
    // The popup must be showing, since the recognizer is reached through its overlay. The lookup
    // fails loudly: at(0) throws when the overlay has no recognizer, and the reference cast throws
    // when the first one is not a tap recognizer.
    static ZLVTapGestureRecognizer& overlayTap(const ZLVPopupView& popup) {
        return dynamic_cast<ZLVTapGestureRecognizer&>(
            *popup.hostViewController()->view()->gestureRecognizers().at(0));
    }

    // Created with the fixture object, of which GoogleTest makes a new one for each test, so no
    // overlay survives from one test to the next.
    std::shared_ptr<ZLVViewController> host = std::make_shared<ZLVViewController>();
};

TEST_F(PopupTest, TheCardSitsInTheMiddleOfAnOverlayCoveringTheHost) {
    const auto popup = shownPopup();
    ASSERT_EQ(overlayCount(), 1u);
    const auto overlay = popup->hostViewController();
    ASSERT_EQ(overlay, host->childViewControllers()[0]);
    EXPECT_EQ(overlay->view()->superview(), host->view().get());
    EXPECT_EQ(overlay->view()->frame(), (ZLVRect{0, 0, 390, 844}));
    EXPECT_EQ(overlay->view()->backgroundColor(), popupTestColor(0x17191C).withAlphaComponent(0.25));
    EXPECT_EQ(popup->superview(), overlay->view().get());

    // 0.875 of the width, centred.
    const ZLVRect card = popup->frame();
    // 0.875 of 390 is 341.25. Both numbers have an exact binary form, so plain equality works
    // without a tolerance. The centre is then half the window: 390 / 2 = 195 across and 844 / 2 =
    // 422 down.
    EXPECT_EQ(card.size.width, 341.25);
    EXPECT_EQ(card.midX(), 195);
    EXPECT_EQ(card.midY(), 422);
    EXPECT_EQ(popup->accessibilityIdentifier(), "map-widget-popup");
    EXPECT_EQ(popup->backgroundColor(), ZLVColor::white());
    EXPECT_EQ(popup->layer()->cornerRadius(), 16);
    EXPECT_EQ(popup->layer()->shadowRadius(), 20);
    EXPECT_EQ(popup->layer()->shadowOffset(), (ZLVSize{0, 10}));
    EXPECT_EQ(popup->layer()->shadowOpacity(), 0.12);

    // The close button in the corner, the column 64 down and 24 in, the action button centred below.
    EXPECT_EQ(popup->closeButton()->frame(), (ZLVRect{341.25 - 16 - 48, 16, 48, 48}));
    EXPECT_EQ(popup->closeButton()->accessibilityIdentifier(), "map-widget-popup-close-button");
    // The column is inset by 24 on both sides, which leaves 341.25 - 48 = 293.25 for the texts.
    // This is the width at which titles and messages wrap.
    const ZLVRect column = popup->containerStackView()->frame();
    EXPECT_EQ(column.origin, (ZLVPoint{24, 64}));
    EXPECT_EQ(column.size.width, 341.25 - 48);
    EXPECT_EQ(column.maxY(), card.size.height - 32);
    // Frames are relative to a view's own superview, so the nested views are converted to the
    // card's coordinates before they are compared with its size. The button ends at the same
    // height as the column, 32 above the card's lower edge.
    const ZLVRect action =
        popup->actionButton()->convertRectToView(popup->actionButton()->bounds(), popup.get());
    EXPECT_EQ(action.size, (ZLVSize{180, 48}));
    EXPECT_EQ(action.midX(), card.size.width / 2);
    EXPECT_EQ(action.maxY(), card.size.height - 32);
    EXPECT_EQ(popup->actionButton()->accessibilityIdentifier(), "map-widget-popup-action-button");
    EXPECT_EQ(popup->actionButton()->layer()->cornerRadius(), 8);

    // The icon over the title over the message, in the column.
    const ZLVRect icon = popup->iconView()->convertRectToView(popup->iconView()->bounds(), popup.get());
    const ZLVRect title = popup->titleLabel()->convertRectToView(popup->titleLabel()->bounds(), popup.get());
    const ZLVRect message =
        popup->messageTextView()->convertRectToView(popup->messageTextView()->bounds(), popup.get());
    EXPECT_EQ(icon.size.height, 80);
    EXPECT_EQ(icon.midX(), card.size.width / 2);
    EXPECT_EQ(icon.origin.y, 64);
    // From the top: the icon starts at 64 and ends at 144, so the title starts at 168, and the
    // message follows 18 below wherever the title ends. The message is tied to the title's
    // measured height, not to a fixed position.
    EXPECT_EQ(title.origin.y, icon.maxY() + 24);
    EXPECT_EQ(message.origin.y, title.maxY() + 18);
    EXPECT_EQ(popup->titleLabel()->font().pointSize, 32);
    EXPECT_EQ(popup->titleLabel()->textAlignment(), ZLVTextAlignment::center);
    // Zero means no limit on the number of lines, which lets a long title wrap instead of being
    // cut.
    EXPECT_EQ(popup->titleLabel()->numberOfLines(), 0u);
    EXPECT_FALSE(popup->messageTextView()->isEditable());
    EXPECT_EQ(popup->messageTextView()->font().pointSize, 16);
    EXPECT_EQ(popup->messageTextView()->textColor(), popupTestColor(0x17191C));

    // Contradicting constraints could still happen to give the right frames, so the recorded calls
    // are searched as well. On failure the whole list is printed, showing which constraints
    // clashed.
    const auto calls = recordedCalls();
    EXPECT_TRUE(std::none_of(calls.begin(), calls.end(), [](const std::string& call) {
        return call.starts_with("layoutConflict");
    })) << testing::PrintToString(calls);
}

TEST_F(PopupTest, ShowingAShownPopupAgainLeavesOneOverlay) {
    const auto popup = shownPopup();
    // Held weakly so that the test does not keep the first overlay alive itself. Its expiry below
    // shows that the second show took the old overlay down and released it, rather than merely
    // hiding it.
    std::weak_ptr<ZLVViewController> first = popup->hostViewController();
    popup->show(*host, true);
    settle();
    EXPECT_EQ(overlayCount(), 1u);
    EXPECT_TRUE(first.expired());
    EXPECT_EQ(popup->superview(), popup->hostViewController()->view().get());
    EXPECT_EQ(host->view()->subviews().size(), 1u);
}

TEST_F(PopupTest, ShowingAndHidingAnimateOnTheMainLoopsClock) {
    auto popup = std::make_shared<ZLVPopupView>();
    popup->setConfiguration(std::make_shared<ZLVPopupConfiguration>());
    popup->show(*host, true);
    EXPECT_EQ(popup->alpha(), 0);
    EXPECT_EQ(popup->transform(), ZLVAffineTransform::makeScale(0, 0));
    // Showing takes 0.2 seconds. The two advances straddle the end, 0.199 and then 0.199 + 0.001,
    // and the view reports its starting values right up to it.
    loop->advance(0.199);
    EXPECT_EQ(popup->alpha(), 0);
    loop->advance(0.001);
    EXPECT_EQ(popup->alpha(), 1);
    EXPECT_TRUE(popup->transform().isIdentity());

    int completions = 0;
    // The controller is watched weakly while its view is held strongly. The view can then still be
    // asked for its final background after the controller has been released.
    const std::weak_ptr<ZLVViewController> overlay = popup->hostViewController();
    const auto overlayView = overlay.lock()->view();
    popup->hide(true, [&] { ++completions; });
    // Hiding is half as long as showing: at 0.099 seconds the overlay is still a child and the
    // completion has not run, and at 0.1 both have changed.
    loop->advance(0.099);
    EXPECT_EQ(overlayCount(), 1u);
    EXPECT_EQ(completions, 0);
    loop->advance(0.001);
    EXPECT_EQ(overlayCount(), 0u);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(overlayView->backgroundColor(), ZLVColor::clear());
    EXPECT_TRUE(overlay.expired());
    // The card is left transparent and scaled to nothing, the same state an animated show begins
    // from, so the same popup can be shown again.
    EXPECT_EQ(popup->alpha(), 0);
    EXPECT_EQ(popup->transform(), ZLVAffineTransform::makeScale(0, 0));
    EXPECT_FALSE(popup->hostViewController());

    // Nobody else holds the card: it goes with its overlay.
    std::weak_ptr<ZLVPopupView> card = popup;
    popup->show(*host, false);
    popup.reset();
    EXPECT_FALSE(card.expired());
    // The pointer from lock() lives until the end of the full expression, so the card stays alive
    // while hide takes it off its overlay. With the temporary gone nothing owns it, and the next
    // line finds it expired.
    card.lock()->hide(false);
    EXPECT_TRUE(card.expired());
}

TEST_F(PopupTest, HidingAfterTheOverlayIsGoneStillRunsTheCompletion) {
    const auto popup = shownPopup();
    // The host lets its children go (its owner tears the screen down).
    auto overlay = host->childViewControllers()[0];
    // Both links are cut, the view from its superview and the controller from its parent. Either
    // one left in place would keep something of the overlay attached to the host.
    overlay->view()->removeFromSuperview();
    overlay->removeFromParentViewController();
    EXPECT_TRUE(popup->hostViewController()); // still held here
    std::weak_ptr<ZLVViewController> weakOverlay = overlay;
    overlay.reset();
    // The popup is still alive here, so the expiry proves that it refers to its overlay without
    // owning it. An owning reference would form a cycle with the overlay's view, which holds the
    // card.
    ASSERT_TRUE(weakOverlay.expired());

    std::vector<std::string> completions;
    // Without animation the completion runs inside the call. The animated hide still waits its 0.1
    // seconds although there is no overlay left, so a caller sees the same timing either way, and
    // the list shows the order.
    popup->hide(false, [&] { completions.push_back("at once"); });
    popup->hide(true, [&] { completions.push_back("animated"); });
    EXPECT_EQ(completions, std::vector<std::string>{"at once"});
    loop->advance(0.1);
    EXPECT_EQ(completions, (std::vector<std::string>{"at once", "animated"}));
}

TEST_F(PopupTest, AHandlerThatAnswersFalseKeepsThePopup) {
    enum class Tap { close, action, outside };
    const struct {
        const char* name;
        std::function<void(ZLVPopupConfiguration&)> configure; // none: no configuration at all
        Tap tap;
        bool hides;
    } cases[] = {
        {"default close", [](ZLVPopupConfiguration&) {}, Tap::close, true},
        {"default action", [](ZLVPopupConfiguration&) {}, Tap::action, true},
        {"default outside", [](ZLVPopupConfiguration&) {}, Tap::outside, false},
        {"close false", [](ZLVPopupConfiguration& c) { c.closeButtonHandler = [] { return false; }; },
         Tap::close, false},
        {"action false", [](ZLVPopupConfiguration& c) { c.actionButtonHandler = [] { return false; }; },
         Tap::action, false},
        {"outside true", [](ZLVPopupConfiguration& c) { c.outsideTapHandler = [] { return true; }; },
         Tap::outside, true},
        {"no configuration, close", nullptr, Tap::close, true},
        {"no configuration, action", nullptr, Tap::action, true},
        {"no configuration, outside", nullptr, Tap::outside, true},
    };
    // A handler's answer decides whether the popup hides: true hides, false keeps it. The outside
    // tap is where the defaults differ: a default configuration keeps the popup, while a popup
    // without any configuration hides.
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        auto popup = std::make_shared<ZLVPopupView>();
        // An empty std::function tests false, so the rows given nullptr never call
        // setConfiguration. This is a different case from a configuration left at its defaults.
        if (row.configure) {
            auto configuration = std::make_shared<ZLVPopupConfiguration>();
            row.configure(*configuration);
            popup->setConfiguration(configuration);
        }
        popup->show(*host, false);
        settle();
        switch (row.tap) {
        case Tap::close:
            EXPECT_TRUE(popup->closeButton()->simulateTap());
            break;
        case Tap::action:
            EXPECT_TRUE(popup->actionButton()->simulateTap());
            break;
        case Tap::outside:
            // The card is 341.25 wide in 390, so its left edge is at 24.375, and a tap at x = 5
            // lands on the overlay beside it.
            EXPECT_TRUE(overlayTap(*popup).simulateTapAtLocation({5, 5}));
            break;
        }
        loop->advance(ZLVPopupView::kHideSeconds);
        EXPECT_EQ(overlayCount(), row.hides ? 0u : 1u);
        // Takes down a popup that its row kept, so that the next row starts from zero overlays.
        // For a row that has already hidden, this is a repeated hide.
        popup->hide(false);
    }
}

TEST_F(PopupTest, AHandlerRunsOnceAndMayReplaceTheConfiguration) {
    auto popup = std::make_shared<ZLVPopupView>();
    int runs = 0;
    auto configuration = std::make_shared<ZLVPopupConfiguration>();
    // The popup is captured by reference, so the handler adds no owner and no cycle arises between
    // popup, configuration and handler. The first run makes runs 1, so it answers false and the
    // popup stays.
    configuration->actionButtonHandler = [&] {
        ++runs;
        popup->setConfiguration(nullptr); // forgotten, the views stay
        return runs > 1;
    };
    popup->setConfiguration(configuration);
    popup->show(*host, false);
    settle();
    EXPECT_TRUE(popup->actionButton()->simulateTap());
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(popup->actionButton()->currentTitle(), "OK");
    // One second is well past the hiding time, so an overlay still present means that no hide was
    // started, not that one is still running.
    loop->advance(1);
    EXPECT_EQ(overlayCount(), 1u);
    // Without a configuration now, the same button hides.
    EXPECT_TRUE(popup->actionButton()->simulateTap());
    loop->advance(1);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(overlayCount(), 0u);
}

TEST_F(PopupTest, AnAbsentIconTitleOrMessageLeavesItsViewOut) {
    const struct {
        const char* name;
        bool icon;
        std::optional<std::string> title;
        std::optional<std::string> message;
    } cases[] = {
        {"all", true, "Title", "Message"},
        {"no message", true, "Title", std::nullopt},
        {"no icon", false, "Title", "Message"},
        {"no title", true, std::nullopt, "Message"},
        {"nothing", false, std::nullopt, std::nullopt},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const auto popup = std::make_shared<ZLVPopupView>();
        auto configuration = std::make_shared<ZLVPopupConfiguration>();
        if (row.icon) {
            configuration->icon = std::make_shared<ZLVImage>(ZLVSize{80, 80}, 1.0, "popup-icon-error");
        }
        configuration->title = row.title;
        configuration->message = row.message;
        // The close button follows the icon flag to save a column: the "no icon" and "nothing"
        // rows also check that it is hidden.
        configuration->shouldShowCloseButton = row.icon;
        popup->setConfiguration(configuration);
        // The popup is never shown in this test, so these checks also establish that
        // setConfiguration updates the views at once, without waiting for show or a layout pass.
        EXPECT_EQ(popup->iconContainerView()->isHidden(), !row.icon);
        EXPECT_EQ(popup->titleLabel()->isHidden(), !row.title);
        EXPECT_EQ(popup->titleLabel()->text(), row.title);
        EXPECT_EQ(popup->messageTextView()->isHidden(), !row.message);
        // The two texts report absence differently: the label's text is itself optional and stays
        // empty of a value, while the text view falls back to an empty string.
        EXPECT_EQ(popup->messageTextView()->text(), row.message.value_or(""));
        EXPECT_EQ(popup->closeButton()->isHidden(), !row.icon);
    }
}

TEST_F(PopupTest, ThePredefinedPopupsShowTheirTextsIconsAndButtons) {
    const struct {
        ZLVPredefinedPopup popup;
        const char* title;
        const char* message; // null: none
        const char* icon;
        bool closeButton;
        const char* action;
        int tint;
    } cases[] = {
        {ZLVPredefinedPopup::generic, "There was an error", "An unexpected error occured", "popup-icon-error",
         true, "OK", 0x346DF1},
        {ZLVPredefinedPopup::noPathError, "Failed to calculate route", "Please try again later",
         "popup-icon-location-no-path", true, "OK", 0xEF963D},
        {ZLVPredefinedPopup::pathFindingIsNotEnabledError, "There was an error",
         "Finding path is not available", "popup-icon-location-no-path", true, "OK", 0xEF963D},
        {ZLVPredefinedPopup::noLocationError, "Position is not ready", nullptr,
         "popup-icon-location-not-available", true, "OK", 0x346DF1},
        {ZLVPredefinedPopup::mapLoadingGenericError, "There was a problem loading the map.", nullptr,
         "popup-icon-no-data", false, "Try again", 0x346DF1},
        {ZLVPredefinedPopup::mapLoadingInvalidUrl, "Map not available.", nullptr, "popup-icon-no-data", false,
         "Try again", 0x346DF1},
        {ZLVPredefinedPopup::arNotReady, "Cannot launch AR",
         "To enable the AR experience make sure you have started path-finding and the blue dot has the "
         "orientation cone visible. To make the orientation cone visible, please walk for a few meters.",
         "popup-icon-error", true, "OK", 0x346DF1},
        {ZLVPredefinedPopup::arNoCameraPermission, "Cannot launch AR",
         "To enable the AR experience make sure you allow access to the camera.", "popup-icon-error", true,
         "Open Settings", 0x346DF1},
        {ZLVPredefinedPopup::noLocationServices,
         "Location cannot be found when Location Services are turned off",
         "Please enable Location Services from Settings and try again.", "popup-icon-location-not-available",
         true, "Open Settings", 0x346DF1},
        {ZLVPredefinedPopup::noLocationAuthorization,
         "Location cannot be found when authorization is not granted",
         "Please grant location authorization from Settings and try again.",
         "popup-icon-location-not-available", true, "Open Settings", 0x346DF1},
        {ZLVPredefinedPopup::noBluetooth, "Location cannot be found when Bluetooth is turned off",
         "Please enable Bluetooth from Settings and try again.", "popup-icon-location-not-available", true,
         "Open Settings", 0x346DF1},
        {ZLVPredefinedPopup::locationOffSite, "Wayfinding works on site only",
         "Please try again when you are on site.", "popup-icon-location-no-path", true, "Try again",
         0x346DF1},
    };
    // Ties the table to the enumeration: a case added there without a row here fails at once
    // instead of going untested.
    ASSERT_EQ(std::size(cases), static_cast<size_t>(ZLVPredefinedPopup::kCaseCount));
    for (const auto& row : cases) {
        SCOPED_TRACE(row.title);
        int taps = 0;
        // The handler given here serves the action button. It counts its calls and answers true,
        // so the popup hides after it.
        const auto popup = ZLVViewControllerPopup::showPredefinedPopup(*host, row.popup, [&] {
            ++taps;
            return true;
        });
        // The popup comes up animated, so the loop is advanced by the full showing time before
        // anything is read or tapped.
        loop->advance(ZLVPopupView::kShowSeconds);
        EXPECT_EQ(popup->titleLabel()->text(), row.title);
        EXPECT_EQ(popup->messageTextView()->isHidden(), row.message == nullptr);
        if (row.message != nullptr) {
            EXPECT_EQ(popup->messageTextView()->text(), row.message);
        }
        ASSERT_TRUE(popup->iconView()->image());
        EXPECT_EQ(popup->iconView()->image()->name(), row.icon);
        EXPECT_FALSE(popup->iconContainerView()->isHidden());
        EXPECT_EQ(popup->closeButton()->isHidden(), !row.closeButton);
        EXPECT_EQ(popup->actionButton()->currentTitle(), row.action);
        EXPECT_EQ(popup->actionButton()->backgroundColor(), popupTestColor(row.tint));
        EXPECT_EQ(popup->configuration()->title, row.popup.title());
        EXPECT_EQ(popup->configuration()->message, row.popup.message());

        // Without a close button the action is the only way out: a tap beside the card does nothing.
        EXPECT_TRUE(overlayTap(*popup).simulateTapAtLocation({5, 5}));
        loop->advance(1);
        EXPECT_EQ(overlayCount(), 1u);
        // A hidden button refuses the simulated tap and returns false, so the result itself tells
        // whether the button is there. For the two map loading popups the overlay therefore stays
        // up.
        EXPECT_EQ(popup->closeButton()->simulateTap(), row.closeButton);
        loop->advance(1);
        EXPECT_EQ(overlayCount(), row.closeButton ? 0u : 1u);
        // Closing is not the action: the caller's handler must not have run, whichever way the tap
        // on the close button went.
        EXPECT_EQ(taps, 0);
        // The remaining popups leave through the action, which runs the handler once and then
        // hides. Either way a row ends with no overlay, as the counts of the next row need.
        if (!row.closeButton) {
            EXPECT_TRUE(popup->actionButton()->simulateTap());
            EXPECT_EQ(taps, 1);
            loop->advance(1);
            EXPECT_EQ(overlayCount(), 0u);
        }
    }
    // Cases compare and hash by case.
    EXPECT_EQ(ZLVPredefinedPopup(ZLVPredefinedPopup::noBluetooth), ZLVPredefinedPopup::noBluetooth);
    EXPECT_FALSE(ZLVPredefinedPopup(ZLVPredefinedPopup::noBluetooth) == ZLVPredefinedPopup::generic);
    // Equal values must hash equally, or lookups in unordered containers keyed by the popup would
    // miss.
    EXPECT_EQ(std::hash<ZLVPredefinedPopup>()(ZLVPredefinedPopup::noBluetooth),
              std::hash<ZLVPredefinedPopup>()(ZLVPredefinedPopup(ZLVPredefinedPopup::noBluetooth)));
}

TEST_F(PopupTest, AShortMessageShrinksItsViewALongOneScrollsInIt) {
    const auto popup = shownPopup();
    const auto text = std::dynamic_pointer_cast<ZLVTextView>(popup->messageTextView());
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->isScrollEnabled());

    // The text view measures its message: "Please try again later" fits one line, between the text's
    // insets.
    const ZLVEdgeInsets inset = text->textContainerInset();
    // The text wraps in the view's width less its left and right insets. Measuring with the full
    // width could put more words on a line than the view can.
    const auto measured =
        PangoOracle::measure("Please try again later", PangoOracle::description(text->font()),
                             text->bounds().size.width - inset.left - inset.right);
    ASSERT_EQ(measured.lines, 1);
    const double oneLine = inset.top + measured.height + inset.bottom;
    EXPECT_EQ(text->contentSize().height, oneLine);
    // For a short message the active height constraint is what shrinks the view to its single line
    // plus the top and bottom insets.
    ASSERT_TRUE(text->heightConstraint());
    EXPECT_TRUE(text->heightConstraint()->isActive());
    EXPECT_EQ(text->bounds().size.height, oneLine);
    const double shortCard = popup->frame().size.height;

    // The platform's text layout reports a content taller than the room.
    text->setContentSize({text->bounds().size.width, 5000});
    settle();
    // With the constraint off, the view's height comes from the room in the card instead of from
    // its content. It grows beyond one line but stays below 5000, and the difference becomes
    // scrolling distance.
    EXPECT_FALSE(text->heightConstraint()->isActive());
    EXPECT_GT(text->bounds().size.height, oneLine);
    EXPECT_LT(text->bounds().size.height, 5000);
    EXPECT_GT(text->maximumContentOffset().y, 0); // it scrolls
    EXPECT_GT(popup->frame().size.height, shortCard);
    EXPECT_EQ(popup->frame().origin.y, 47 + 10); // reaching up to just below the safe area

    // A message of many lines, as measured, scrolls in the tallest card.
    std::string longMessage;
    // 400 words of six characters make 2400 characters, far more than the tallest card can show at
    // once. Unlike the step above, the content height here comes from real measurement.
    for (int word = 0; word < 400; ++word) {
        longMessage += "again ";
    }
    const auto tall = shownPopup(longMessage);
    const auto tallText = std::dynamic_pointer_cast<ZLVTextView>(tall->messageTextView());
    ASSERT_TRUE(tallText);
    EXPECT_GT(tallText->contentSize().height, tallText->bounds().size.height);
    // Accepts both a constraint that was never made and one that is inactive, since neither fixes
    // the height.
    EXPECT_FALSE(tallText->heightConstraint() && tallText->heightConstraint()->isActive());
    EXPECT_EQ(tall->frame().origin.y, 47 + 10);
}

// The title wraps at the column's width: all its lines inside the card, a longer title a taller card.
TEST_F(PopupTest, ALongTitleWrapsInsideTheCardWhichGrowsWithIt) {
    // Unlike shownPopup, this leaves the icon out and keeps the message the same, so differences
    // in card height come from the title alone.
    const auto titled = [&](const std::string& title) {
        auto popup = std::make_shared<ZLVPopupView>();
        auto configuration = std::make_shared<ZLVPopupConfiguration>();
        configuration->title = title;
        configuration->message = "Please try again later";
        popup->setConfiguration(configuration);
        popup->show(*host, false);
        settle();
        return popup;
    };
    const std::vector<std::string> titles{
        "Failed",
        "Failed to calculate route",
        "We could not calculate a route to the shop you have chosen from where you are",
    };
    // Starting from zero lets the first card pass. The comparison is strict, so the titles have to
    // be listed from short to long, and each must wrap to more lines than the one before it.
    double previous = 0;
    for (const auto& title : titles) {
        const auto popup = titled(title);
        const auto& label = popup->titleLabel();
        const ZLVRect frame = label->convertRectToView(label->bounds(), popup.get());
        const auto expected =
            PangoOracle::measure(title, PangoOracle::description(label->font()), label->bounds().size.width);
        // The label may be taller than the measured text, for instance through rounding, but never
        // shorter, or the last line would be cut off.
        EXPECT_GE(frame.size.height, expected.height) << "every line of \"" << title << "\" in the label";
        EXPECT_GE(frame.minY(), 0);
        EXPECT_LE(frame.maxY(), popup->bounds().size.height) << title;
        EXPECT_GE(frame.minX(), 0);
        EXPECT_LE(frame.maxX(), popup->bounds().size.width) << title;
        const ZLVRect message =
            popup->messageTextView()->convertRectToView(popup->messageTextView()->bounds(), popup.get());
        EXPECT_GE(message.minY(), frame.maxY()) << "the message below the title's last line: " << title;
        EXPECT_GT(popup->frame().size.height, previous) << title;
        previous = popup->frame().size.height;
        popup->hide(false);
        settle();
    }
    // Guards the test data: even at 300, slightly wider than the column's 293.25, the longest
    // title needs more than two lines, so wrapping is really exercised.
    EXPECT_GT(PangoOracle::measure(titles.back(), "DejaVu Sans Bold 32px", 300).lines, 2);
}

TEST_F(PopupTest, BeforeSystemVersion11TheMessageIsAPlainTextViewThatDoesNotScroll) {
    // The version is shared device state, so it is put back as soon as the popup is built. The
    // checks that follow still see the plain text view, which shows that the choice is made during
    // construction and is not revisited.
    ZLVDevice::shared().setSystemVersion("10.3");
    const auto old = std::make_shared<ZLVPopupView>();
    ZLVDevice::shared().setSystemVersion(ZLVDevice::kDefaultSystemVersion);
    EXPECT_FALSE(std::dynamic_pointer_cast<ZLVTextView>(old->messageTextView()));
    EXPECT_FALSE(old->messageTextView()->isScrollEnabled());

    // The counterpart under the default version: the same construction now yields the measuring
    // text view with scrolling on.
    const auto current = std::make_shared<ZLVPopupView>();
    EXPECT_TRUE(std::dynamic_pointer_cast<ZLVTextView>(current->messageTextView()));
    EXPECT_TRUE(current->messageTextView()->isScrollEnabled());
}

} // namespace

// The guidance header: the live direction's text and icon, the progress measured from the first
// route's travel time, the screen-reader announcements on the virtual clock, the arrival look, and the
// slide in and out with its height below the safe-area top.
#include "ui/screens/ZLVPathFindingHeaderViewController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "api/model/ZLVPathSessionState.h"
#include "platform/device/ZLVDevice.h"
#include "platform/mainloop/ZLVRunLoopTimer.h"
#include "platform/ui/controllers/ZLVViewController.h"
#include "platform/ui/resources/ZLVImage.h"
#include "platform/ui/views/ZLVAccessibilityServices.h"
#include "platform/ui/views/ZLVUIRecorder.h"
#include "support/FixedConfigurationManager.h"
#include "support/ScopedEnvironment.h"
#include "support/UIToolkitFixture.h"
#include "ui/categories/ZLVColorZelvor.h"
#include "ui/categories/ZLVImageZelvor.h"
#include "ui/screens/ZLVPathFindingDirectionIcons.h"
#include "ui/screens/ZLVPathFindingDirectionView.h"
#include "ui/screens/ZLVPathFindingProgressView.h"

#include "GuidanceTestSupport.h"

namespace {

using guidance_test::direction;
using guidance_test::route;

// The device's system version for one scope.
class ScopedSystemVersion {
public:
    // The member initialiser reads the current version before the body overwrites it, so the saved
    // value is the one in force outside the scope.
    explicit ScopedSystemVersion(const std::string& version) : _saved(ZLVDevice::shared().systemVersion()) {
        ZLVDevice::shared().setSystemVersion(version);
    }
    // ZLVDevice::shared() outlives the test, so the version is put back even when a failed
    // assertion leaves the scope early; otherwise later cases would lay out under the wrong
    // system.
    ~ScopedSystemVersion() { ZLVDevice::shared().setSystemVersion(_saved); }
    // A copy would restore the saved version at its own end, possibly while the original scope is
    // still in use.
    ScopedSystemVersion(const ScopedSystemVersion&) = delete;
    ScopedSystemVersion& operator=(const ScopedSystemVersion&) = delete;

private:
    const std::string _saved;
};

// Each test gets a fresh fixture and with it a fresh header, built but not yet shown. Tests show
// it through showHeader(), drive it with directions, routes or session states, and read the result
// back through the helpers below.
class PathFindingHeaderTest : public guidance_test::ScreenFixture {
protected:
    void TearDown() override {
        // The member would otherwise live until the fixture is destroyed, which is after the
        // base's TearDown has run. The pointer may already be null here, as in the last test, and
        // reset() accepts that.
        header.reset();
        ScreenFixture::TearDown();
    }

    std::string title() const { return header->directionView()->titleLabel()->text().value_or(""); }
    // A missing image reads as an empty name, so a case that expects an icon fails with a readable
    // difference instead of dereferencing null.
    std::string iconName() const {
        const auto& image = header->directionView()->iconView()->image();
        return image ? image->name() : "";
    }
    // Gives the spoken texts in the order they were recorded, so back() is the latest. They
    // accumulate until the recorder is cleared, which is why tests clear it or compare sizes.
    static std::vector<std::string> announcements() {
        std::vector<std::string> texts;
        for (const auto& entry :
             ZLVUIRecorder::shared().entriesOfCall(ZLVAccessibilityServices::kAnnouncementCall)) {
            texts.push_back(entry.subject);
        }
        return texts;
    }
    // The header shown in the root, its bar's animation ended.
    void showHeader() {
        header->show(*root, false);
        settle();
    }
    void finishProgress() {
        // A new progress value lands at the end of the bar's animation, so the clock has to pass
        // the whole duration before the layout is settled and read.
        loop->advance(ZLVPathFindingProgressView::kAnimationSeconds);
        settle();
    }

    // Declared before the header, so the language is in place while the header is built and is
    // restored after the member is destroyed. The expected texts such as "in 20 m" depend on it.
    ScopedEnvironment language{"LANGUAGE", "en_GB"}; // metres
    std::shared_ptr<ZLVPathFindingHeaderViewController> header =
        std::make_shared<ZLVPathFindingHeaderViewController>(std::make_shared<guidance_test::Marker>("Shop"),
                                                             guidance_test::idleSession());
};

TEST_F(PathFindingHeaderTest, TheTitleIsTheMessageAndTheDistanceByDirectionType) {
    struct Case {
        int32_t type;
        std::string message;
        bool shouldDisplayDistance;
        std::string title;
        std::string spoken;
    };
    // Type 0 joins the distance with "for", types 1 and 2 with "in". The title breaks the line
    // before the distance, while the spoken text has a space there. With the distance switched
    // off, the 20.0 passed in leaves no trace in either text.
    const Case cases[] = {
        {1, "Turn Left", true, "Turn Left\nin 20 m", "Turn Left in 20 m"},
        {2, "Take Lift up to Level 2", true, "Take Lift up to Level 2\nin 20 m",
         "Take Lift up to Level 2 in 20 m"},
        {0, "Follow the line", true, "Follow the line\nfor 20 m", "Follow the line for 20 m"},
        {1, "Turn Right", false, "Turn Right", "Turn Right"},
    };
    ZLVUIRecorder::shared().setVoiceOverRunning(true);
    showHeader();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        ZLVUIRecorder::shared().clear();
        // clear() drops the screen-reader flag along with the entries, so the flag has to be set
        // again or the case would record no announcement.
        ZLVUIRecorder::shared().setVoiceOverRunning(true);
        header->showLiveDirection(direction(c.type, c.message, 3, c.shouldDisplayDistance, 20.0));
        EXPECT_EQ(title(), c.title);
        // The clock stands still between cases, yet each one speaks, because its message differs
        // from the one before.
        EXPECT_EQ(announcements(), std::vector<std::string>{c.spoken});
        // The message and the distance are set apart: two runs when there is a distance.
        EXPECT_EQ(header->directionView()->titleLabel()->attributedText()->runs().size(),
                  c.shouldDisplayDistance ? 2u : 1u);
    }
}

TEST_F(PathFindingHeaderTest, TheIconFollowsTheMessageTypeAndThePortal) {
    struct Case {
        int32_t messageType;
        std::string transition;
        std::string image;
    };
    // Message types 10, 9 and 8 combine with the portal: up, down, and no stated direction. An
    // escalator under 9 gives the escalator-down icon, but under 8 the lift icon. Types 6 and 7
    // keep their turn icon, as 7 with a lift node shows. Combinations without an icon of their own
    // fall back to follow-the-line.
    const Case cases[] = {
        {10, "ramp-node", "pf-direction-ramp-up"},
        {10, "bridge-node", "pf-direction-follow-the-line"},
        {10, "travelator-node", "pf-direction-follow-the-line"},
        {10, "service-lift-node", "pf-direction-lift-up"},
        {9, "escalator-node", "pf-direction-escalator-down"},
        {9, "angular-stairs-node", "pf-direction-stairs-down"},
        {8, "escalator-node", "pf-direction-lift"},
        {8, "travelator-node", "pf-direction-lift"},
        {8, "rotational-stairs-node", "pf-direction-stairs"},
        {8, "ramp-node", "pf-direction-follow-the-line"},
        {6, "", "pf-direction-hard-left"},
        {7, "lift-node", "pf-direction-hard-right"},
        {5, "", "pf-direction-rotate-back"},
        {11, "metro-node", "pf-direction-shuttle-station"},
        {12, "lift-node", "pf-direction-follow-the-line"},
        {14, "", "pf-direction-destination-flag"},
        {13, "", "pf-direction-destination-flag"},
        {2, "", "pf-direction-follow-the-line"},
        {19, "", "pf-direction-follow-the-line"},
    };
    showHeader();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.messageType << " " << c.transition);
        // The text stays "Go" in all cases, so the icon has to change even when the title does
        // not.
        header->showLiveDirection(direction(2, "Go", c.messageType, false, 0.0, c.transition));
        EXPECT_EQ(iconName(), c.image);
    }
    // Every name the table gives is a shipped image.
    for (const std::string& name : ZLVPathFindingDirectionIcons::allImageNames()) {
        EXPECT_TRUE(ZLVImageZelvor::zlv_imageNamed(name)) << name;
    }
}

TEST_F(PathFindingHeaderTest, TheFirstRouteFixesTheBaseOfTheProgress) {
    showHeader();
    header->refresh();
    EXPECT_EQ(header->progressView()->alpha(), 0.0) << "no route: no bar";
    EXPECT_FALSE(header->initialTravelTime());

    // setPath() hands over the route and refresh() brings the bar up to date. The first route with
    // a travel time becomes the base, here 200 s, and progress starts at 0.
    header->setPath(route(200.0));
    header->refresh();
    finishProgress();
    EXPECT_EQ(header->progressView()->alpha(), 1.0);
    EXPECT_EQ(header->initialTravelTime(), 200.0f);
    EXPECT_EQ(header->progressView()->progress(), 0.0);

    header->setPath(route(150.0));
    header->refresh();
    finishProgress();
    // The share of the base already covered: (200 - 150) / 200 = 0.25.
    EXPECT_DOUBLE_EQ(header->progressView()->progress(), 0.25) << "a shorter route moves the bar on";

    header->setPath(route(260.0));
    header->refresh();
    finishProgress();
    // (200 - 260) / 200 would be -0.3, which is held at 0. The base stays at 200 and does not grow
    // to 260.
    EXPECT_EQ(header->progressView()->progress(), 0.0) << "a longer one moves it back to 0 at most";
    EXPECT_EQ(header->initialTravelTime(), 200.0f);

    // Shown before the route is cleared, so that there is a text whose survival can be checked.
    header->showLiveDirection(direction(1, "Turn Left", 3, false, 0.0));
    header->setPath(nullptr);
    header->refresh();
    // The clock is not advanced here: the bar disappears at once when the route goes.
    EXPECT_EQ(header->progressView()->alpha(), 0.0);
    EXPECT_EQ(title(), "Turn Left") << "the last direction stays";
}

TEST_F(PathFindingHeaderTest, OneInstructionIsSpokenOncePerAnnouncementPeriodAndANewOneAtOnce) {
    showHeader();
    const auto same = direction(1, "Turn Left", 3, true, 20.0);
    std::vector<int> spokenAt;
    ZLVUIRecorder::shared().setVoiceOverRunning(true);
    for (int second = 0; second < 25; ++second) {
        const size_t before = announcements().size();
        header->showLiveDirection(same);
        // Comparing the count before and after the call tells whether this very call spoke. At
        // second 10 exactly 10 s have passed, which is not yet more than the period, so the repeat
        // waits until 11.
        if (announcements().size() > before) {
            spokenAt.push_back(second);
        }
        loop->advance(1.0);
    }
    // More than 10 s after the last time: at 0, 11 and 22 s.
    EXPECT_EQ(spokenAt, (std::vector<int>{0, 11, 22}));
    EXPECT_EQ(announcements().size(), 3u);

    // The loop ends at 25 s, 3 s after the last announcement, so a repeat would still be silent;
    // the changed message is what gets through.
    header->showLiveDirection(direction(1, "Turn Right", 4, true, 8.0));
    EXPECT_EQ(announcements().back(), "Turn Right in 8 m") << "a new instruction at once";
    // The remembered message leaves out the distance, unlike the spoken text.
    EXPECT_EQ(header->lastAnnouncedMessage(), "Turn Right");

    // Without the screen reader nothing is spoken.
    ZLVUIRecorder::shared().clear();
    // The message is new, so the waiting period cannot explain the silence; the flag dropped by
    // clear() does.
    header->showLiveDirection(direction(1, "Turn Back", 5, false, 0.0));
    EXPECT_TRUE(announcements().empty());
}

TEST_F(PathFindingHeaderTest, TheAnnouncementPeriodIsTheConfigurationsValue) {
    FixedConfigurationManager configured(
        R"({"userInterfaceConfiguration": {"accessibilityAnnouncePeriodInSec": 4}})");
    EXPECT_EQ(ZLVPathFindingHeaderViewController::announcePeriodSeconds(
                  configured.globalConfiguration()->userInterfaceConfiguration()),
              4);
    FixedConfigurationManager defaults;
    EXPECT_EQ(ZLVPathFindingHeaderViewController::announcePeriodSeconds(
                  defaults.globalConfiguration()->userInterfaceConfiguration()),
              10);
    // A missing configuration gives the same 10 s as one that does not set the value.
    EXPECT_EQ(ZLVPathFindingHeaderViewController::announcePeriodSeconds(nullptr), 10);
}

TEST_F(PathFindingHeaderTest, ArrivalTurnsTheBannerGreenAndFillsTheBar) {
    showHeader();
    header->setPath(route(100.0));
    header->refresh();
    header->applyPathSessionState(ZLVPathSessionStateActive);
    EXPECT_EQ(header->view()->accessibilityLabel(), "Path finding header active");
    EXPECT_EQ(header->view()->backgroundColor(), ZLVColorZelvor::colorWithHexString("346DF1"));

    // Applied after the active state, so an unchanged label shows that fading keeps the look
    // already there.
    header->applyPathSessionState(ZLVPathSessionStateFading);
    EXPECT_EQ(header->view()->accessibilityLabel(), "Path finding header active") << "fading changes nothing";

    // The route still has its full 100 s left, which by travel time means progress 0. The full bar
    // therefore comes from the arrival state, and the user's icon is hidden at 1.0.
    header->applyPathSessionState(ZLVPathSessionStateArrived);
    finishProgress();
    EXPECT_EQ(header->view()->backgroundColor(), ZLVColorZelvor::colorWithHexString("00B46C"));
    EXPECT_EQ(header->progressView()->progress(), 1.0);
    EXPECT_EQ(header->progressView()->userView()->alpha(), 0.0);
    EXPECT_EQ(header->view()->accessibilityLabel(), "Path finding header - arrived to the destination");
}

// From system 11 the header ends below the safe-area top, shorter on a screen with a bottom inset, and
// the direction sits 32 points above the bar at its bottom; before 11 it ends 130 points below the
// parent view's top whatever the insets, and the direction hangs from its top.
TEST_F(PathFindingHeaderTest, TheHeaderEndsBelowTheSafeAreaTopFromSystem11AndBelowTheTopBefore) {
    struct Case {
        const char* systemVersion;
        double top;
        double bottom;
        double height;     // from the window's top
        double directionY; // in the header
    };
    // For 14.0 the header is 47 + 122 = 169 high and the 96-point direction starts at 169 - 32 -
    // 96 = 41, ending at 137, 32 above the bottom. Without a bottom inset 130 replaces 122, giving
    // 20 + 130 = 150. The two 10.3 rows differ in their insets but expect the same frame.
    const Case cases[] = {
        {"14.0", 47.0, 34.0, 47.0 + 122.0, 47.0 + 122.0 - 32.0 - 96.0},
        {"11.0", 20.0, 0.0, 20.0 + 130.0, 20.0 + 130.0 - 32.0 - 96.0},
        {"10.3", 20.0, 0.0, 130.0, 0.0},
        {"10.3", 47.0, 34.0, 130.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.systemVersion) + ", bottom inset " + std::to_string(c.bottom));
        // Set before the header is built and destroyed after it, so the version holds for
        // building, showing and hiding alike.
        const ScopedSystemVersion version(c.systemVersion);
        window->setSafeAreaInsets({c.top, 0.0, c.bottom, 0.0});
        auto shown = std::make_shared<ZLVPathFindingHeaderViewController>(
            std::make_shared<guidance_test::Marker>("Shop"), guidance_test::idleSession());
        shown->show(*root, false);
        settle();
        EXPECT_EQ(shown->view()->frame(), (ZLVRect{0.0, 0.0, 390.0, c.height}));
        EXPECT_EQ(shown->parentViewController(), root.get());
        EXPECT_EQ(shown->directionView()->frame(), (ZLVRect{0.0, c.directionY, 390.0, 96.0}));
        EXPECT_EQ(shown->progressView()->frame().maxY(), c.height) << "the bar lies at the bottom";
        EXPECT_EQ(shown->view()->accessibilityIdentifier(), "map-widget-path-finding-header-view");
        // Without animation the header leaves its parent and superview within the call, with no
        // clock advance.
        shown->hide(false);
        EXPECT_EQ(shown->parentViewController(), nullptr);
        EXPECT_EQ(shown->view()->superview(), nullptr);
    }
}

TEST_F(PathFindingHeaderTest, ItSlidesInFromAboveAndOutAgain) {
    struct Case {
        const char* systemVersion;
        double heldHeight; // the header's own height
        double height;     // docked, from the window's top
    };
    // While held above the screen the header has its own height. Docked on 14.0 it also covers the
    // top inset, 122 + 47 = 169; on 10.3 it is 130 in both places.
    for (const Case& c : {Case{"14.0", 122.0, 169.0}, Case{"10.3", 130.0, 130.0}}) {
        SCOPED_TRACE(c.systemVersion);
        const ScopedSystemVersion version(c.systemVersion);
        // Replaces the fixture's header, which was built under the device's usual version.
        header = std::make_shared<ZLVPathFindingHeaderViewController>(
            std::make_shared<guidance_test::Marker>("Shop"), guidance_test::idleSession());
        header->show(*root, true);
        settle();
        // settle() lays out without moving the slide on, so the starting frame can still be read:
        // its bottom edge touches the top of the screen.
        EXPECT_EQ(header->view()->frame(), (ZLVRect{0.0, -c.heldHeight, 390.0, c.heldHeight}))
            << "held above the screen";
        loop->advance(ZLVPathFindingHeaderViewController::kSlideSeconds);
        settle();
        EXPECT_EQ(header->view()->frame(), (ZLVRect{0.0, 0.0, 390.0, c.height}));

        header->hide(true);
        settle();
        EXPECT_EQ(header->parentViewController(), root.get()) << "it leaves at the end of the slide";
        loop->advance(ZLVPathFindingHeaderViewController::kSlideSeconds);
        settle();
        EXPECT_EQ(header->parentViewController(), nullptr);
        EXPECT_EQ(header->view()->superview(), nullptr);
        EXPECT_TRUE(root->childViewControllers().empty());
    }
}

TEST_F(PathFindingHeaderTest, AHundredHeadersShownAndDismissedLeaveNoWaveTimerRunning) {
    // A bar that is not on screen still runs its wave timer while it lives, so the fixture's own
    // header must go before timers are counted.
    header.reset();
    // Weak pointers let the test watch timers and headers without keeping them alive itself.
    std::vector<std::weak_ptr<ZLVRunLoopTimer>> timers;
    std::vector<std::weak_ptr<ZLVPathFindingHeaderViewController>> headers;
    for (int i = 0; i < 100; ++i) {
        auto shown = std::make_shared<ZLVPathFindingHeaderViewController>(
            std::make_shared<guidance_test::Marker>("Shop"), guidance_test::idleSession());
        shown->setPath(route(100.0));
        shown->show(*root, true);
        loop->advance(ZLVPathFindingHeaderViewController::kSlideSeconds);
        // Taken while the header is docked, so this is the timer in use on screen; hiding must
        // then stop it.
        timers.push_back(shown->progressView()->userView()->animationTimer());
        shown->hide(true);
        loop->advance(ZLVPathFindingHeaderViewController::kSlideSeconds);
        headers.push_back(shown);
    }
    settle();
    for (size_t i = 0; i < timers.size(); ++i) {
        SCOPED_TRACE(i);
        // Passes when the timer is destroyed and also when it still exists but is invalidated.
        EXPECT_FALSE(timers[i].lock() && timers[i].lock()->isValid());
        // The local owner ended with its loop pass, so an unexpired pointer would mean that the
        // root, the loop or a callback still holds the header.
        EXPECT_TRUE(headers[i].expired());
    }
    // Waves come every second, so a single surviving timer would run several times within these 5
    // s and make the count nonzero.
    EXPECT_EQ(loop->advance(5.0), 0u) << "nothing is left to run";
}

} // namespace

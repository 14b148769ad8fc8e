// Views as records: the tree and its hooks, geometry and conversions between views with offsets and
// transforms (known answers worked by hand), the safe area a view reaches into, constraints held by
// the nearest common ancestor and let go by the platform's rules, the layout pass, the keyboard
// focus, and the text dump.
#include "platform/ui/views/ZLVView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "platform/ui/layers/ZLVLayer.h"
#include "platform/ui/views/ZLVAccessibilityElement.h"
#include "platform/ui/views/ZLVApplication.h"
#include "platform/ui/views/ZLVLayoutConstraint.h"
#include "platform/ui/views/ZLVLayoutGuide.h"
#include "platform/ui/views/ZLVScreen.h"
#include "platform/ui/views/ZLVWindow.h"
#include "support/LogCapture.h"
#include "support/UIToolkitFixture.h"

namespace {

// Writes the hooks it hears into a shared list.
class HookView : public ZLVView {
public:
    // The journal is kept by reference, so several views can write into one list and a test sees
    // the entries in the order the hooks ran. The vector has to outlive any hook call.
    HookView(std::string name, std::vector<std::string>& journal)
        : _name(std::move(name)), _journal(journal) {}

    void layoutSubviews() override { _journal.push_back(_name + ".layoutSubviews"); }
    void drawRect(ZLVRect) override { _journal.push_back(_name + ".drawRect"); }

protected:
    // Runs once the superview has already changed, so superview() alone tells an attachment from a
    // removal. A move straight from one superview to another gives a single entry.
    void didMoveToSuperview() override {
        _journal.push_back(_name +
                           (superview() != nullptr ? ".didMoveToSuperview" : ".didMoveToNoSuperview"));
    }
    // Tells entering from leaving a window in the same way. An ancestor that joins a window
    // triggers it too, even though this view's own superview stays the same.
    void didMoveToWindow() override {
        _journal.push_back(_name + (window() != nullptr ? ".didMoveToWindow" : ".didMoveToNoWindow"));
    }

private:
    std::string _name;
    std::vector<std::string>& _journal;
};

// A responder that can take the keyboard focus.
class FocusView : public ZLVView {
public:
    bool canBecomeFirstResponder() const override { return true; }
    // Turning letsGo off makes the view hold on to the focus, which is how a refused handover is
    // set up.
    bool canResignFirstResponder() const override { return letsGo; }
    bool letsGo = true;
};

// Compares with a tolerance because a rotation by pi / 2 goes through sine and cosine in floating
// point, where the cosine is not exactly zero.
void expectNear(ZLVPoint actual, ZLVPoint expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
}

using ViewTest = UIToolkitFixture;

// Follows one tree through insertions, reorderings, a move between superviews, a refused cycle and
// a removal. Only a writes to the journal, so the expected list at the end is the complete history
// of that one view.
TEST_F(ViewTest, TheTreeKeepsItsOrderMovesViewsAndTellsTheirHooks) {
    std::vector<std::string> journal;
    auto root = std::make_shared<ZLVView>();
    auto a = std::make_shared<HookView>("a", journal);
    auto b = std::make_shared<ZLVView>();
    auto c = std::make_shared<ZLVView>();
    root->addSubview(a);
    root->addSubview(b);
    root->insertSubviewAtIndex(c, 0);
    EXPECT_EQ(root->subviews(), (std::vector<std::shared_ptr<ZLVView>>{c, a, b}));
    // c is already a child here, so inserting it again moves it instead of adding it twice: c, a,
    // b becomes a, b, c.
    root->insertSubviewAboveSubview(c, b.get());
    EXPECT_EQ(root->subviews(), (std::vector<std::shared_ptr<ZLVView>>{a, b, c}));
    root->insertSubviewBelowSubview(c, a.get());
    EXPECT_EQ(root->subviews(), (std::vector<std::shared_ptr<ZLVView>>{c, a, b}));
    // From c, a, b, bringing c to the front gives a, b, c, and sending b to the back then gives b,
    // a, c. The last subview is the frontmost.
    root->bringSubviewToFront(c.get());
    root->sendSubviewToBack(b.get());
    EXPECT_EQ(root->subviews(), (std::vector<std::shared_ptr<ZLVView>>{b, a, c}));

    // Adding a view that has a superview takes it out of the old one first, so a leaves the root's
    // list without an explicit removal.
    b->addSubview(a);
    EXPECT_EQ(a->superview(), b.get());
    EXPECT_TRUE(a->isDescendantOfView(root.get()));
    EXPECT_EQ(root->subviews(), (std::vector<std::shared_ptr<ZLVView>>{b, c}));

    LogCapture log;
    // The root is the superview of b, which holds a, so this would close a cycle. The call is
    // refused with a log line and leaves no entry in the journal.
    a->addSubview(root);
    EXPECT_TRUE(log.contains("cannot become a subview of itself"));

    // a hears of the window although it sits two levels below the view being added. Its earlier
    // moves gave no window entry, since the tree was in no window then.
    window->addSubview(root);
    a->removeFromSuperview();
    EXPECT_EQ(journal,
              (std::vector<std::string>{"a.didMoveToSuperview", "a.didMoveToSuperview", "a.didMoveToWindow",
                                        "a.didMoveToNoSuperview", "a.didMoveToNoWindow"}));
    b->setTag(7);
    // The search goes down the whole subtree: b is a grandchild of the window. A tag that nobody
    // carries gives null.
    EXPECT_EQ(window->viewWithTag(7), b);
    EXPECT_EQ(window->viewWithTag(8), nullptr);
    EXPECT_EQ(c->window(), window.get());
    EXPECT_EQ(a->window(), nullptr);
}

TEST_F(ViewTest, GeometryAndConversionsFollowOffsetsAndTransformsAboutTheCentre) {
    auto outer = std::make_shared<ZLVView>(ZLVRect{10, 20, 200, 100});
    auto inner = std::make_shared<ZLVView>(ZLVRect{30, 40, 50, 60});
    window->addSubview(outer);
    outer->addSubview(inner);
    // The centre is in the superview's coordinates: 30 + 50 / 2 = 55 and 40 + 60 / 2 = 70. Bounds
    // are in the view's own coordinates and start at zero.
    EXPECT_EQ(inner->center(), (ZLVPoint{55, 70}));
    EXPECT_EQ(inner->bounds(), (ZLVRect{0, 0, 50, 60}));
    // A null target stands for the window, so the offsets of both views add up: 30 + 10 = 40 and
    // 40 + 20 = 60.
    expectNear(inner->convertPointToView({0, 0}, nullptr), {40, 60});
    expectNear(outer->convertPointFromView({0, 0}, inner.get()), {30, 40});

    // A content offset moves what the superview shows: its bounds' origin.
    outer->setBounds({0, 15, 200, 100});
    // The bounds origin is subtracted on the way out of the outer view: 60 - 15 = 45.
    expectNear(inner->convertPointToView({0, 0}, nullptr), {40, 45});

    // Scaled by 2 about its centre (55, 70): the corner (0, 0) is 25 and 30 from it, so it lands at
    // (5, 10) in the superview.
    inner->setTransform(ZLVAffineTransform::makeScale(2, 2));
    // The frame is derived from centre, bounds and transform: 55 - 2 * 25 = 5, 70 - 2 * 30 = 10,
    // and a size of 2 * 50 by 2 * 60. The bounds themselves stay 50 by 60.
    EXPECT_EQ(inner->frame(), (ZLVRect{5, 10, 100, 120}));
    expectNear(inner->convertPointToView({0, 0}, outer.get()), {5, 10});
    expectNear(inner->convertPointFromView({5, 10}, outer.get()), {0, 0});

    // A quarter turn clockwise about the centre takes the top-left corner (−25, −30 from the centre)
    // to (30, −25) from it.
    inner->setTransform(ZLVAffineTransform::makeRotation(std::numbers::pi / 2));
    // Added to the centre (55, 70), that offset gives (85, 45).
    expectNear(inner->convertPointToView({0, 0}, outer.get()), {85, 45});
    const ZLVRect turned = inner->frame();
    // The frame is the box around the turned view, so width and height change places.
    EXPECT_NEAR(turned.size.width, 60, 1e-9);
    EXPECT_NEAR(turned.size.height, 50, 1e-9);

    // A scale of zero has no inverse. Converting into the view therefore gives NaN, while
    // converting out of it would not need the inverse.
    inner->setTransform(ZLVAffineTransform::makeScale(0, 0));
    EXPECT_TRUE(std::isnan(outer->convertPointToView({1, 1}, inner.get()).x))
        << "a collapsed view has no inside";
}

// The window is 390 by 844 with insets of 47 at the top and 34 at the bottom. The header starts at
// 0, the footer ends at 780 + 64 = 844, and the middle view spans 300 to 400, touching neither
// strip.
TEST_F(ViewTest, AViewReachesIntoTheWindowsSafeAreaInsetsOnlyWhereItCoversThem) {
    auto header = std::make_shared<ZLVView>(ZLVRect{0, 0, 390, 100});
    auto footer = std::make_shared<ZLVView>(ZLVRect{0, 780, 390, 64});
    auto middle = std::make_shared<ZLVView>(ZLVRect{0, 300, 390, 100});
    for (const auto& view : {header, footer, middle}) {
        window->addSubview(view);
    }
    EXPECT_EQ(window->safeAreaInsets(), (ZLVEdgeInsets{47, 0, 34, 0}));
    EXPECT_EQ(header->safeAreaInsets(), (ZLVEdgeInsets{47, 0, 0, 0}));
    EXPECT_EQ(footer->safeAreaInsets(), (ZLVEdgeInsets{0, 0, 34, 0}));
    EXPECT_EQ(middle->safeAreaInsets(), (ZLVEdgeInsets{}));
    // Same frame as the header, so the missing window is the only difference.
    auto loose = std::make_shared<ZLVView>(ZLVRect{0, 0, 390, 100});
    EXPECT_EQ(loose->safeAreaInsets(), (ZLVEdgeInsets{})) << "no window, no safe area";
}

TEST_F(ViewTest, ConstraintsAreRecordsHeldByTheNearestCommonAncestorAndLetGoByThePlatformsRules) {
    auto root = std::make_shared<ZLVView>();
    auto card = std::make_shared<ZLVView>();
    auto button = std::make_shared<ZLVView>();
    root->addSubview(card);
    card->addSubview(button);

    const auto pin = button->topAnchor().constraintEqualToAnchor(card->topAnchor(), 16);
    // A layout guide counts as its owning view when the holder is looked up, so this constraint
    // goes to the root.
    const auto toRoot =
        button->leadingAnchor().constraintEqualToAnchor(root->safeAreaLayoutGuide().leadingAnchor(), 8);
    const auto width = button->widthAnchor().constraintEqualToAnchorMultiplier(card->widthAnchor(), 0.5);
    const auto height = button->heightAnchor().constraintGreaterThanOrEqualToConstant(48);
    height->setPriority(ZLVLayoutPriority::defaultLow);
    EXPECT_FALSE(pin->isActive());
    // A view counts as its own ancestor: pin and width join the button to the card and are held by
    // the card, while height names only the button and is held there.
    ZLVLayoutConstraint::activateConstraints({pin, toRoot, width, height});
    EXPECT_EQ(pin->holder(), card.get());
    EXPECT_EQ(toRoot->holder(), root.get());
    EXPECT_EQ(height->holder(), button.get());
    EXPECT_EQ(card->constraints(), (std::vector<std::shared_ptr<ZLVLayoutConstraint>>{pin, width}));
    EXPECT_EQ(pin->firstItem(), button.get());
    EXPECT_EQ(pin->secondAttribute(), ZLVLayoutAttribute::top);
    EXPECT_EQ(width->multiplier(), 0.5);
    EXPECT_EQ(height->relation(), ZLVLayoutRelation::greaterThanOrEqual);
    EXPECT_EQ(height->secondItem(), nullptr);
    // The description names the items by class, not by identifier, and ends with the priority:
    // 1000 unless set, 250 for defaultLow.
    EXPECT_EQ(pin->description(), "ZLVView.top == ZLVView.top + 16 @1000");
    EXPECT_EQ(height->description(), "ZLVView.height >= 48 @250");

    // Taking the card out lets go of what ties it to the root, not what lies inside it.
    card->removeFromSuperview();
    // The button went out together with the card, so it no longer shares an ancestor with the
    // root, but it still shares the card with pin's other item.
    EXPECT_FALSE(toRoot->isActive());
    EXPECT_TRUE(pin->isActive());
    EXPECT_TRUE(root->constraints().empty());

    // An item that goes away lets go of the constraints naming it.
    const auto rootWidth = card->widthAnchor().constraintEqualToConstant(100);
    rootWidth->setActive(true);
    button->removeFromSuperview();
    EXPECT_FALSE(pin->isActive());
    EXPECT_TRUE(height->isActive()) << "held by the button itself";
    // Drops the last owner of the button. The constraint lives on through the test's own pointer,
    // but it refers to its items weakly, so firstItem turns null and it stops being active.
    button.reset();
    EXPECT_FALSE(height->isActive());
    EXPECT_EQ(height->firstItem(), nullptr);

    LogCapture log;
    auto stranger = std::make_shared<ZLVView>();
    const auto apart = stranger->topAnchor().constraintEqualToAnchor(card->topAnchor());
    // Activation fails quietly: the constraint stays inactive and the reason goes to the log.
    apart->setActive(true);
    EXPECT_FALSE(apart->isActive());
    EXPECT_TRUE(log.contains("no common ancestor"));
    // Mixed kinds are rejected when the constraint is made, not when it is activated: a vertical
    // edge position cannot equal a horizontal one, nor can a position equal a bare constant. The
    // result is null, so callers must not use it unchecked.
    EXPECT_EQ(stranger->topAnchor().constraintEqualToAnchor(card->leadingAnchor()), nullptr);
    EXPECT_EQ(stranger->topAnchor().constraintEqualToConstant(3), nullptr);
    EXPECT_TRUE(log.contains("different kinds"));
}

TEST_F(ViewTest, TheLayoutPassRunsOnTheNextTurnOnceAndTheDisplayPassDrawsAfterIt) {
    std::vector<std::string> journal;
    auto view = std::make_shared<HookView>("view", journal);
    window->addSubview(view);
    // Drops the entries for joining the superview and the window, leaving only what the passes
    // write.
    journal.clear();
    settle();
    EXPECT_EQ(journal, (std::vector<std::string>{"view.layoutSubviews", "view.drawRect"}));
    journal.clear();

    // Two size changes before the next turn merge into one layout. Drawing is not repeated,
    // because a new size alone does not mark the view for display.
    view->setFrame({0, 0, 10, 10});
    view->setFrame({0, 0, 20, 20});
    EXPECT_TRUE(view->needsLayout());
    EXPECT_TRUE(journal.empty());
    settle();
    EXPECT_EQ(journal, (std::vector<std::string>{"view.layoutSubviews"}));
    journal.clear();
    view->setCenter({3, 3});
    settle();
    EXPECT_TRUE(journal.empty()) << "moving does not lay out";

    const auto constraint = view->widthAnchor().constraintEqualToConstant(5);
    constraint->setActive(true);
    // Activating the constraint marked the view for layout, and this runs the pass without waiting
    // for a turn.
    view->layoutIfNeeded();
    EXPECT_EQ(journal, (std::vector<std::string>{"view.layoutSubviews"})) << "at once";
    journal.clear();
    // Changing the constant of an active constraint asks for layout again. With both passes due,
    // layout comes before drawing.
    constraint->setConstant(6);
    view->setNeedsDisplay();
    settle();
    EXPECT_EQ(journal, (std::vector<std::string>{"view.layoutSubviews", "view.drawRect"}));
}

TEST_F(ViewTest, TheKeyboardFocusNeedsAWindowPassesBetweenRespondersAndLeavesWithItsView) {
    auto first = std::make_shared<FocusView>();
    auto second = std::make_shared<FocusView>();
    auto plain = std::make_shared<ZLVView>();
    EXPECT_FALSE(first->becomeFirstResponder()) << "in no window";
    window->addSubview(first);
    window->addSubview(second);
    window->addSubview(plain);
    // A plain view refuses the focus even inside a window; a class has to opt in through
    // canBecomeFirstResponder.
    EXPECT_FALSE(plain->becomeFirstResponder());
    EXPECT_TRUE(first->becomeFirstResponder());
    EXPECT_TRUE(first->isFirstResponder());

    // The current holder is asked first. While it refuses, another view cannot take the focus and
    // endEditing(false) fails, but endEditing(true) overrides the refusal.
    first->letsGo = false;
    EXPECT_FALSE(second->becomeFirstResponder());
    EXPECT_FALSE(window->endEditing(false));
    EXPECT_TRUE(window->endEditing(true));
    EXPECT_EQ(window->firstResponder(), nullptr);

    EXPECT_TRUE(second->becomeFirstResponder());
    second->removeFromSuperview();
    EXPECT_EQ(window->firstResponder(), nullptr);
    EXPECT_FALSE(second->isFirstResponder());
}

TEST_F(ViewTest, AccessibilityElementsAreRecordsOfTheirContainerInItsOrder) {
    auto map = std::make_shared<ZLVView>(ZLVRect{0, 100, 390, 600});
    map->setAccessibilityIdentifier("map-widget-map-view");
    auto puck = std::make_shared<ZLVView>(ZLVRect{185, 285, 20, 20});
    puck->setAccessibilityIdentifier("blue-dot-visible");
    map->addSubview(puck);
    window->addSubview(map);
    // The puck's y is relative to the map, so the window sees 100 + 285 = 385.
    EXPECT_EQ(puck->accessibilityFrame(), (ZLVRect{185, 385, 20, 20})) << "in the window's coordinates";

    auto marker = std::make_shared<ZLVAccessibilityElement>(*map);
    marker->setAccessibilityIdentifier("poiMarker-5.10.2-[abc]");
    marker->setAccessibilityLabel("Café");
    marker->setAccessibilityFrame({90, 190, 20, 20});
    auto level = std::make_shared<ZLVAccessibilityElement>(*map);
    level->setAccessibilityLabel("");
    level->setAccessibilityValue("Zoom Level: 18.0");
    // The list keeps the order given here, not the order of creation, and may mix real views with
    // elements that have no view.
    map->setAccessibilityElements({puck, level, marker});
    EXPECT_TRUE(marker->isAccessibilityElement());
    EXPECT_FALSE(map->isAccessibilityElement());
    EXPECT_EQ(marker->accessibilityContainer(), map);
    ASSERT_EQ(map->accessibilityElements().size(), 3u);
    EXPECT_EQ(map->accessibilityElements()[0]->accessibilityIdentifier(), "blue-dot-visible");
    EXPECT_EQ(map->accessibilityElements()[1]->accessibilityLabel(), "") << "an empty label is a label";
    EXPECT_EQ(map->accessibilityElements()[2]->accessibilityFrame(), (ZLVRect{90, 190, 20, 20}));
    EXPECT_EQ(puck->accessibilityLabel(), std::nullopt);
    // The window owns the map as a subview, so both pointers must go before the container can
    // disappear.
    map.reset();
    window.reset();
    EXPECT_EQ(marker->accessibilityContainer(), nullptr) << "held weakly";
}

TEST_F(ViewTest, OpeningAnAddressIsRecordedAndAnsweredWithoutLeavingTheProgram) {
    window->makeKeyAndVisible();
    EXPECT_EQ(ZLVApplication::shared().keyWindow(), window);
    auto second = std::make_shared<ZLVWindow>();
    EXPECT_EQ(second->frame(), ZLVScreen::mainScreen().bounds());
    second->makeKeyAndVisible();
    EXPECT_FALSE(window->isKeyWindow());
    const auto windows = ZLVApplication::shared().windows();
    EXPECT_NE(std::find(windows.begin(), windows.end(), window), windows.end());

    std::vector<bool> answers;
    // The answer arrives later and writes to a local by reference, so the turn has to be run
    // before the test returns.
    ZLVApplication::shared().openURL(ZLVApplication::kOpenSettingsURLString,
                                     [&](bool success) { answers.push_back(success); });
    EXPECT_TRUE(answers.empty()) << "answered on the next turn";
    settle();
    EXPECT_EQ(answers, (std::vector<bool>{true}));
    EXPECT_EQ(ZLVApplication::shared().openedURLs().back(), "app-settings:");
    EXPECT_EQ(recordedCalls(), (std::vector<std::string>{"openURL app-settings:"}));
}

TEST_F(ViewTest, TheDumpWritesClassIdentifierFrameVisibilityAndAlphaPerLine) {
    auto panel = std::make_shared<ZLVView>(ZLVRect{16, 63.5, 358, 40.25});
    panel->setAccessibilityIdentifier("panel");
    std::vector<std::string> journal;
    // The line shows the object's actual class, namespace included, not the type of the pointer.
    auto hidden = std::make_shared<HookView>("ignored", journal);
    hidden->setHidden(true);
    hidden->setAlpha(0.5);
    hidden->setAccessibilityIdentifier("a \"quoted\" name");
    panel->addSubview(hidden);
    window->addSubview(panel);
    // The window was never made visible, hence its hidden mark. Optional parts appear only when
    // they apply: the window has no identifier, and the panel's full alpha is left out. Each level
    // indents by two spaces, and quotes inside an identifier are escaped.
    EXPECT_EQ(window->dumpTree(),
              "ZLVWindow frame=(0 0 390 844) hidden\n"
              "  ZLVView id=\"panel\" frame=(16 63.5 358 40.25)\n"
              "    (anonymous namespace)::HookView id=\"a \\\"quoted\\\" name\" frame=(0 0 0 0) "
              "hidden alpha=0.5\n");
}

} // namespace

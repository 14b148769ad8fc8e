// Scripted input: a tap reaches a recogniser's targets once at its place; a pan's steps reach them
// with the scripted translations and velocities, converted for other views; a recogniser whose
// delegate refuses the touch gets nothing, one refused to begin fails; raw touches travel the
// responder chain; a scroll view's own pan drags its content.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/controls/ZLVScrollView.h"
#include "platform/ui/input/ZLVPanGestureRecognizer.h"
#include "platform/ui/input/ZLVTapGestureRecognizer.h"
#include "platform/ui/input/ZLVTouch.h"
#include "support/UIToolkitFixture.h"

namespace {

using State = ZLVGestureRecognizer::State;

// Turns a state into the word used in the journals. A value that is none of the six falls out of
// the switch and reads "?".
std::string stateName(State state) {
    switch (state) {
    case State::possible:
        return "possible";
    case State::began:
        return "began";
    case State::changed:
        return "changed";
    case State::ended:
        return "ended";
    case State::cancelled:
        return "cancelled";
    case State::failed:
        return "failed";
    }
    return "?";
}

// Cuts the fraction off towards zero, so 2.9 reads 2 and -0.5 reads 0. The journals therefore
// compare whole points only, and a test that cares about fractions has to compare the points
// themselves.
std::string pointText(ZLVPoint point) {
    return "(" + std::to_string(static_cast<int>(point.x)) + "," + std::to_string(static_cast<int>(point.y)) +
           ")";
}

// Answers the two questions a recogniser asks its delegate, whether it may take the touch and
// whether it may begin, with flags that a test switches between gestures.
class Gatekeeper : public ZLVGestureRecognizerDelegate {
public:
    bool gestureRecognizerShouldReceiveTouch(ZLVGestureRecognizer&, const ZLVTouch& touch) override {
        // Recorded before the answer is given, so refused touches are listed too, each at its
        // place in the view it touched.
        asked.push_back(pointText(touch.locationInView(touch.view().get())));
        return receives;
    }
    // Leaves no trace in the list, so the number of entries is the number of touches offered.
    bool gestureRecognizerShouldBegin(ZLVGestureRecognizer&) override { return begins; }

    bool receives = true;
    bool begins = true;
    std::vector<std::string> asked;
};

class GestureRecognizerTest : public UIToolkitFixture {
protected:
    // The base class has to run first, because the window comes from it. The container lies at the
    // window's origin and the map at (20, 40) inside it, so a point of the map plus (20, 40) is
    // the same point in the window.
    void SetUp() override {
        UIToolkitFixture::SetUp();
        window->makeKeyAndVisible();
        container = std::make_shared<ZLVView>(ZLVRect{0, 0, 390, 844});
        map = std::make_shared<ZLVView>(ZLVRect{20, 40, 300, 300});
        container->addSubview(map);
        window->addSubview(container);
    }

    std::shared_ptr<ZLVView> container;
    std::shared_ptr<ZLVView> map;
};

TEST_F(GestureRecognizerTest, ATapReachesTheTargetsOnceAtItsPlaceAndOnlyWhenTheDelegateLetsIt) {
    std::vector<std::string> heard;
    // The fixture itself serves as the key of this target; removeTarget(this) at the end of the
    // test finds the handler by it.
    auto tap = std::make_shared<ZLVTapGestureRecognizer>(this, [&](ZLVGestureRecognizer& recognizer) {
        // Writes the place twice, in the map and, with a null view, in the window.
        heard.push_back(stateName(recognizer.state()) + " " +
                        pointText(recognizer.locationInView(map.get())) + " " +
                        pointText(recognizer.locationInView(nullptr)));
    });
    EXPECT_FALSE(tap->simulateTapAtLocation({10, 10})) << "on no view";
    map->addGestureRecognizer(tap);
    EXPECT_EQ(tap->view(), map.get());
    auto gate = std::make_shared<Gatekeeper>();
    tap->setDelegate(gate);

    EXPECT_TRUE(tap->simulateTapAtLocation({10, 20}));
    // A tap makes one call, already in the ended state, with no began before it. (10,20) in the
    // map is (10 + 20, 20 + 40) = (30,60) in the window.
    EXPECT_EQ(heard, (std::vector<std::string>{"ended (10,20) (30,60)"}));
    // Back at possible after the call, so the same recogniser can take the next tap.
    EXPECT_EQ(tap->state(), State::possible);

    // Each attempt from here on uses a point of its own, so the delegate's list shows afterwards
    // which of them got as far as being asked.
    gate->receives = false;
    EXPECT_FALSE(tap->simulateTapAtLocation({5, 5}));
    gate->receives = true;
    gate->begins = false;
    EXPECT_FALSE(tap->simulateTapAtLocation({6, 6}));
    gate->begins = true;
    map->setHidden(true);
    EXPECT_FALSE(tap->simulateTapAtLocation({7, 7}));
    map->setHidden(false);
    tap->setEnabled(false);
    EXPECT_FALSE(tap->simulateTapAtLocation({8, 8}));
    EXPECT_EQ(heard.size(), 1u) << "refused, failed, hidden or disabled: nothing reaches the targets";
    // (5,5) was refused as a touch, and (6,6) was received but not allowed to begin. The hidden
    // view's (7,7) and the disabled recogniser's (8,8) are missing because the delegate was not
    // even asked.
    EXPECT_EQ(gate->asked, (std::vector<std::string>{"(10,20)", "(5,5)", "(6,6)"}));

    // A recogniser belongs to one view at a time: adding it to the container takes it away from
    // the map.
    container->addGestureRecognizer(tap);
    EXPECT_EQ(tap->view(), container.get());
    EXPECT_TRUE(map->gestureRecognizers().empty());
    tap->removeTarget(this);
    EXPECT_EQ(tap->targetCount(), 0u);
}

TEST_F(GestureRecognizerTest, AScriptedPanReachesTheTargetsWithItsTranslationsAndVelocities) {
    std::vector<std::string> heard;
    auto pan = std::make_shared<ZLVPanGestureRecognizer>(this, [&](ZLVGestureRecognizer& recognizer) {
        // The cast holds because this handler is registered with a pan recogniser and nothing
        // else.
        auto& panned = static_cast<ZLVPanGestureRecognizer&>(recognizer);
        heard.push_back(stateName(panned.state()) + " t" +
                        pointText(panned.translationInView(panned.view())) + " v" +
                        pointText(panned.velocityInView(panned.view())) + " @" +
                        pointText(panned.locationInView(panned.view())));
    });
    pan->setMaximumNumberOfTouches(1);
    map->addGestureRecognizer(pan);
    // A step gives the state, the place, the translation since the start and the velocity; a fifth
    // value, used further down, is the number of fingers. Places and translations are written out
    // separately, so a script has to keep them in agreement: from (100,100) to (130,100) is a
    // translation of (30,0).
    const std::vector<ZLVPanGestureRecognizer::Step> slow = {
        {State::began, {100, 100}, {0, 0}, {0, 0}},
        {State::changed, {130, 100}, {30, 0}, {120, 0}},
        {State::changed, {170, 110}, {70, 10}, {600, 40}},
        {State::ended, {170, 110}, {70, 10}, {0, 0}},
    };
    // play returns how many of the steps got through, here all four.
    EXPECT_EQ(pan->play(slow), 4u);
    EXPECT_EQ(heard, (std::vector<std::string>{
                         "began t(0,0) v(0,0) @(100,100)", "changed t(30,0) v(120,0) @(130,100)",
                         "changed t(70,10) v(600,40) @(170,110)", "ended t(70,10) v(0,0) @(170,110)"}));
    EXPECT_EQ(pan->state(), State::possible);

    // Steps without a started gesture, and a two-finger pan on a one-finger recogniser, reach nobody.
    heard.clear();
    // A changed step needs a began before it. The previous gesture has ended, so there is nothing
    // to continue.
    EXPECT_FALSE(pan->send({State::changed, {1, 1}, {5, 5}, {1, 1}}));
    // Two fingers exceed the maximum of one set above, so the beginning is refused, and the
    // changed step after it then has no gesture to belong to.
    EXPECT_EQ(pan->play({{State::began, {0, 0}, {}, {}, 2}, {State::changed, {9, 9}, {9, 9}, {}, 2}}), 0u);
    EXPECT_TRUE(heard.empty());

    // Translations and velocities in another view: the map drawn at twice its size moves twice as far
    // in its superview.
    map->setTransform(ZLVAffineTransform::makeScale(2, 2));
    // Asserted, since the conversions below are read in the middle of a gesture and mean nothing
    // if it did not start.
    ASSERT_TRUE(pan->send({State::began, {0, 0}, {0, 0}, {0, 0}}));
    ASSERT_TRUE(pan->send({State::changed, {10, 5}, {10, 5}, {100, -50}}));
    // Translations and velocities are converted as distances, not as places: the scale applies and
    // the map's position does not. (10,5) doubles to (20,10), and the velocity (100,-50) to
    // (200,-100).
    EXPECT_EQ(pan->translationInView(container.get()), (ZLVPoint{20, 10}));
    EXPECT_EQ(pan->velocityInView(nullptr), (ZLVPoint{200, -100}));
    // Moving the origin: later steps count from there.
    pan->setTranslationInView({0, 0}, container.get());
    ASSERT_TRUE(pan->send({State::changed, {12, 5}, {12, 5}, {0, 0}}));
    EXPECT_EQ(pan->translationInView(map.get()), (ZLVPoint{2, 0}));
    ASSERT_TRUE(pan->send({State::cancelled, {12, 5}, {12, 5}, {0, 0}}));
    // Compares the first nine characters, just the word "cancelled", and leaves the numbers after
    // it out.
    EXPECT_EQ(heard.back().substr(0, 9), "cancelled");
}

TEST_F(GestureRecognizerTest, APanWhoseDelegateRefusesTheTouchGetsNothingOfThatGesture) {
    int heard = 0;
    auto pan = std::make_shared<ZLVPanGestureRecognizer>(this, [&](ZLVGestureRecognizer&) { ++heard; });
    map->addGestureRecognizer(pan);
    auto gate = std::make_shared<Gatekeeper>();
    gate->receives = false;
    pan->setDelegate(gate);
    const std::vector<ZLVPanGestureRecognizer::Step> gesture = {{State::began, {1, 1}, {}, {}},
                                                                {State::changed, {5, 1}, {4, 0}, {40, 0}},
                                                                {State::ended, {5, 1}, {4, 0}, {}}};
    // The touch is refused at the first step, and the later steps of the same gesture are dropped
    // with it.
    EXPECT_EQ(pan->play(gesture), 0u);
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(pan->state(), State::possible);

    // Now the touch is taken but the beginning is refused. The outcome for the targets is the
    // same, by the other of the two questions.
    gate->receives = true;
    gate->begins = false;
    EXPECT_EQ(pan->play(gesture), 0u);
    EXPECT_EQ(heard, 0) << "a refused beginning fails without a call";

    gate->begins = true;
    // Played unchanged for the third time: neither the refusal nor the failure before it has left
    // anything behind that blocks a later gesture.
    EXPECT_EQ(pan->play(gesture), 3u);
    EXPECT_EQ(heard, 3);
}

// Writes the touches it hears; hands on the moves it does not want.
class TouchView : public ZLVView {
public:
    using ZLVView::ZLVView;
    void touchesBegan(const ZLVTouchList& touches) override {
        // Looks at the first touch only, so the list must not be empty. The place is given in this
        // view, even when the touch started in a subview.
        heard.push_back("began " + pointText(touches.front()->locationInView(this)));
    }
    std::vector<std::string> heard;
};

TEST_F(GestureRecognizerTest, RawTouchesTravelTheResponderChainWithTheirLocations) {
    auto stick = std::make_shared<TouchView>(ZLVRect{10, 10, 100, 100});
    auto knob = std::make_shared<ZLVView>(ZLVRect{25, 25, 50, 50});
    stick->addSubview(knob);
    map->addSubview(stick);
    // The place is given in the knob's own coordinates, and the touch stays bound to the knob.
    auto touch = std::make_shared<ZLVTouch>(*knob, ZLVPoint{5, 5});
    // The knob is a plain view that does nothing with touches, so the call passes on to its
    // superview. There the place is 5 + 25 = 30 on both axes.
    knob->touchesBegan({touch});
    EXPECT_EQ(stick->heard, (std::vector<std::string>{"began (30,30)"})) << "handed on by the knob";
    // Adds up every origin on the way to the window: 5 + 25 + 10 + 20 = 60 across and 5 + 25 + 10
    // + 40 = 80 down.
    EXPECT_EQ(touch->locationInView(nullptr), (ZLVPoint{60, 80}));
    // The new place is also in the knob's coordinates and far outside it: -200 + 25 = -175 in the
    // stick. The touch still belongs to the knob, whatever lies under it now.
    touch->moveTo({-200, 5}, ZLVTouch::Phase::moved);
    EXPECT_EQ(touch->locationInView(stick.get()), (ZLVPoint{-175, 30}));
    EXPECT_EQ(touch->phase(), ZLVTouch::Phase::moved);
    EXPECT_EQ(touch->view(), knob);
}

// Puts the scroll view's calls into one list, so their order is checked along with their values.
class DragListener : public ZLVScrollViewDelegate {
public:
    void scrollViewWillBeginDragging(ZLVScrollView&) override { heard.push_back("willBeginDragging"); }
    void scrollViewDidScroll(ZLVScrollView& view) override {
        heard.push_back("didScroll " + pointText(view.contentOffset()));
    }
    void scrollViewDidEndDraggingWillDecelerate(ZLVScrollView&, bool decelerate) override {
        heard.push_back(decelerate ? "didEndDragging decelerating" : "didEndDragging");
    }
    std::vector<std::string> heard;
};

TEST_F(GestureRecognizerTest, AScrollViewsOwnPanDragsItsContentAndLaterTargetsSeeTheNewOffset) {
    auto list = std::make_shared<ZLVScrollView>(ZLVRect{0, 100, 390, 400});
    list->setContentSize({390, 1000});
    list->setContentInsetAdjustmentBehavior(ZLVScrollView::ContentInsetAdjustmentBehavior::never);
    container->addSubview(list);
    auto listener = std::make_shared<DragListener>();
    list->setDelegate(listener);
    std::vector<std::string> seen;
    // The scroll view's own target came first, so by the time this one runs the offset has already
    // moved with the step.
    list->panGestureRecognizer().addTarget(this, [&](ZLVGestureRecognizer&) {
        seen.push_back(pointText(list->contentOffset()) + (list->isDragging() ? " dragging" : ""));
    });
    auto& pan = list->panGestureRecognizer();
    // The offset runs against the finger: a translation of -50 gives an offset of 50, and one of
    // 50 gives -50, which lies above the top and is reached only because bouncing is on. The last
    // step has no velocity, so the drag ends without decelerating.
    pan.play({{State::began, {200, 300}, {0, 0}, {0, 0}},
              {State::changed, {200, 250}, {0, -50}, {0, -400}},
              {State::changed, {200, 350}, {0, 50}, {0, 400}},
              {State::ended, {200, 350}, {0, 50}, {0, 0}}});
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"willBeginDragging", "didScroll (0,50)",
                                                         "didScroll (0,-50)", "didEndDragging"}));
    // The first entry already says dragging and the last no longer does: the scroll view changes
    // its flag before later targets hear of the step.
    EXPECT_EQ(seen,
              (std::vector<std::string>{"(0,0) dragging", "(0,50) dragging", "(0,-50) dragging", "(0,-50)"}));

    list->setBounces(false);
    list->setContentOffset({0, 0});
    // A translation of 80 would mean an offset of -80. Without bouncing it is held at the edge, 0.
    pan.play({{State::began, {0, 0}, {}, {}}, {State::changed, {0, 0}, {0, 80}, {}}});
    EXPECT_EQ(list->contentOffset(), (ZLVPoint{0, 0})) << "held at the top without bouncing";
    list->setScrollEnabled(false);
    EXPECT_FALSE(pan.send({State::began, {0, 0}, {}, {}}));
}

} // namespace

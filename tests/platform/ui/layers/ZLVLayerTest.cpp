// Layers as records: geometry about the anchor point, the tree of sublayers, shape, gradient and text
// layers' defaults; layer animations start and stop on the main loop's clock with their callbacks, a
// removal or replacement stops them with finished false, and a layer that animates itself away from
// its own constructor goes cleanly; basic and key-frame values at known progresses.
#include "platform/ui/layers/ZLVLayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "platform/ui/layers/ZLVAnimationGroup.h"
#include "platform/ui/layers/ZLVBasicAnimation.h"
#include "platform/ui/layers/ZLVGradientLayer.h"
#include "platform/ui/layers/ZLVKeyframeAnimation.h"
#include "platform/ui/layers/ZLVShapeLayer.h"
#include "platform/ui/layers/ZLVTextLayer.h"
#include "platform/ui/layers/ZLVTransaction.h"
#include "support/UIToolkitFixture.h"

namespace {

class Listener : public ZLVAnimationDelegate {
public:
    // Keeps a reference and no copy, so the journal has to outlive the listener. The tests declare
    // the vector first for that reason.
    explicit Listener(std::vector<std::string>& journal) : _journal(journal) {}
    void animationDidStart(ZLVAnimation&) override { _journal.push_back("start"); }
    void animationDidStopFinished(ZLVAnimation&, bool finished) override {
        // Keeps an animation that ran to its end apart from one that was taken away early.
        _journal.push_back(finished ? "stop finished" : "stop removed");
    }

private:
    std::vector<std::string>& _journal;
};

// A ring that widens and fades, then takes itself out of its superlayer when its animation stops, all
// arranged in its constructor.
class Wave : public ZLVShapeLayer {
public:
    // The animation is already added while the wave is being built, before any superlayer holds
    // it.
    Wave(ZLVRect frame, double duration, int& gone) : _gone(gone) {
        // The path is drawn around the layer's origin and the position moves it back into place.
        // For a frame of (0,0,40,40) it runs from (-20,-20) to (20,20) with a radius of 20, a
        // circle, and the position is (20,20). The scaling therefore widens it evenly to both
        // sides of its centre.
        setPath(ZLVBezierPath::bezierPathWithRoundedRect(
            {-frame.midX(), -frame.midY(), frame.size.width, frame.size.height}, frame.size.height / 2));
        setPosition({frame.midX(), frame.midY()});
        setOpacity(0);
        auto widen = std::make_shared<ZLVBasicAnimation>("transform");
        widen->setFromValue(ZLVTransform3D::identity());
        widen->setToValue(ZLVTransform3D::makeScale(2, 1, 1));
        auto group = std::make_shared<ZLVAnimationGroup>();
        group->setAnimations({widen});
        group->setDuration(duration);
        group->setTimingFunction(ZLVMediaTimingFunction({0.5, 0.1}, {0.5, 0.9}));
        // Captures the bare pointer. A shared one would let the layer, its animation and this
        // handler keep each other alive, and none can be had in a constructor anyway. Removal may
        // drop the last owner, so the wave can be destroyed during this very call, and nothing may
        // use it afterwards.
        group->setStopHandler([this](ZLVAnimation&, bool) { removeFromSuperlayer(); });
        addAnimation(group, "");
    }
    // The count lets a test see that the layer was really destroyed and not just taken out of the
    // tree.
    ~Wave() override { ++_gone; }

private:
    int& _gone;
};

using LayerTest = UIToolkitFixture;

TEST_F(LayerTest, GeometryTurnsAboutTheAnchorPointAndTheTreeKeepsItsOrder) {
    auto layer = std::make_shared<ZLVLayer>();
    layer->setBounds({0, 0, 115, 115});
    layer->setPosition({11, 11});
    // The frame's origin is the position less the anchor's share of the size: 11 - 0.5 * 115 =
    // -46.5.
    EXPECT_EQ(layer->frame(), (ZLVRect{-46.5, -46.5, 115, 115}));
    layer->setAnchorPoint({0, 0});
    // Changing the anchor leaves the position alone and moves the frame: with the anchor at the
    // corner, that corner lies on (11,11).
    EXPECT_EQ(layer->frame(), (ZLVRect{11, 11, 115, 115}));
    layer->setAnchorPoint({0.5, 0.5});
    layer->setAffineTransform(ZLVAffineTransform::makeScale(2, 1));
    // Doubled about the centre, the width is 230 and the left edge 11 - 115 = -104. The height is
    // not scaled, so the top stays at -46.5.
    EXPECT_EQ(layer->frame(), (ZLVRect{-104, -46.5, 230, 115}));
    layer->setTransform(ZLVTransform3D::makeRotation(std::numbers::pi / 4, 1, 0, 0));
    // A turn about the x axis leaves the plane, so a two-dimensional transform cannot express it.
    EXPECT_FALSE(layer->transform().isAffine());
    layer->setFrame({0, 0, 22, 22});
    // Setting the frame is carried over into the position: half of 22 from the origin, at the
    // centred anchor.
    EXPECT_EQ(layer->position(), (ZLVPoint{11, 11}));

    auto border = std::make_shared<ZLVLayer>();
    auto dot = std::make_shared<ZLVLayer>();
    auto beam = std::make_shared<ZLVLayer>();
    layer->addSublayer(border);
    layer->addSublayer(dot);
    layer->insertSublayerBelow(beam, border.get());
    EXPECT_EQ(layer->sublayers(), (std::vector<std::shared_ptr<ZLVLayer>>{beam, border, dot}));
    // The beam is already a sublayer, so it moves to its new place and does not appear twice.
    layer->insertSublayerAbove(beam, dot.get());
    EXPECT_EQ(layer->sublayers(), (std::vector<std::shared_ptr<ZLVLayer>>{border, dot, beam}));
    dot->removeFromSuperlayer();
    EXPECT_EQ(dot->superlayer(), nullptr);
    layer->setSublayers({});
    EXPECT_TRUE(layer->sublayers().empty());
    // Replacing the list also clears the superlayer of those that drop out. The border itself
    // lives on, held by this test.
    EXPECT_EQ(border->superlayer(), nullptr);

    const ZLVShapeLayer shape;
    EXPECT_EQ(shape.fillColor(), ZLVColor::black());
    EXPECT_EQ(shape.strokeColor(), std::nullopt);
    EXPECT_EQ(shape.strokeEnd(), 1);
    EXPECT_EQ(ZLVGradientLayer().startPoint(), (ZLVPoint{0.5, 0}));
    EXPECT_EQ(ZLVTextLayer().foregroundColor(), ZLVColor::white());
    EXPECT_EQ(layer->shadowOffset(), (ZLVSize{0, -3}));
}

TEST_F(LayerTest, AnAnimationStartsAndStopsOnTheClockAndIsLetGoAfterwards) {
    std::vector<std::string> journal;
    auto listener = std::make_shared<Listener>(journal);
    auto layer = std::make_shared<ZLVShapeLayer>();
    auto stroke = std::make_shared<ZLVBasicAnimation>("strokeEnd");
    stroke->setFromValue(0.25);
    stroke->setToValue(1.0);
    stroke->setDuration(2);
    stroke->setBeginTime(0.5);
    stroke->setDelegate(listener);
    // Read before the animation is added, because its begin time counts from that moment.
    const double added = elapsed();
    layer->addAnimation(stroke, "strokeEndAnimation");
    EXPECT_EQ(layer->animationKeys(), (std::vector<std::string>{"strokeEndAnimation"}));
    // The start is given on the loop's absolute clock, so the origin is divided by 1e6 to get
    // seconds and the elapsed time is added. What remains is the delay of 0.5.
    EXPECT_NEAR(*layer->animationStartSeconds("strokeEndAnimation") - (origin / 1e6 + added), 0.5, 1e-9);
    loop->advance(0.5);
    EXPECT_EQ(journal, (std::vector<std::string>{"start"}));
    // With the delay of 0.5 and a duration of 2 the end is due at 2.5. This stops at 2.499, and
    // the next step of 0.001 reaches it.
    loop->advance(1.999);
    EXPECT_EQ(journal.size(), 1u);
    loop->advance(0.001);
    EXPECT_EQ(journal, (std::vector<std::string>{"start", "stop finished"}));
    // By default a finished animation is taken off its layer and its key is free again.
    EXPECT_EQ(layer->animationForKey("strokeEndAnimation"), nullptr);

    // Kept on completion: stopped once, and its removal says nothing more.
    auto kept = std::make_shared<ZLVBasicAnimation>("opacity");
    // It stays under its key after the end, but its stop has been reported by then, so removing it
    // later must not add a "stop removed".
    kept->setRemovedOnCompletion(false);
    kept->setFillMode("forwards");
    kept->setDelegate(listener);
    layer->addAnimation(kept, "kept");
    loop->advance(ZLVAnimation::kDefaultDuration);
    EXPECT_EQ(layer->animationForKey("kept"), kept);
    layer->removeAllAnimations();
    EXPECT_EQ(journal, (std::vector<std::string>{"start", "stop finished", "start", "stop finished"}));
}

TEST_F(LayerTest, RemovingOrReplacingAnAnimationStopsItWithFinishedFalseAndOneForeverStopsOnlySo) {
    std::vector<std::string> journal;
    auto listener = std::make_shared<Listener>(journal);
    auto layer = std::make_shared<ZLVShapeLayer>();
    auto spinStart = std::make_shared<ZLVBasicAnimation>("strokeStart");
    spinStart->setRepeatCount(ZLVAnimation::kRepeatForever);
    spinStart->setDuration(2);
    spinStart->setDelegate(listener);
    layer->addAnimation(spinStart, "strokeStartAnimation");
    // An hour is 1800 rounds of two seconds. They bring neither a stop nor a new start for each
    // round.
    loop->advance(3600);
    EXPECT_EQ(journal, (std::vector<std::string>{"start"}));
    EXPECT_TRUE(spinStart->isInfinite());

    auto replacement = std::make_shared<ZLVBasicAnimation>("strokeStart");
    // The same key stops the old animation at once, without the clock moving. The new one has no
    // delegate, so its own start is not in the journal.
    layer->addAnimation(replacement, "strokeStartAnimation");
    EXPECT_EQ(journal, (std::vector<std::string>{"start", "stop removed"}));
    EXPECT_EQ(layer->animationForKey("strokeStartAnimation"), replacement);

    int handled = 0;
    auto anonymous = std::make_shared<ZLVBasicAnimation>("opacity");
    // Adds 10 for a finished stop and 1 for a removal, so the sum shows both the kind and the
    // number of calls: 11 would mean that the end was heard after the removal.
    anonymous->setStopHandler([&](ZLVAnimation&, bool finished) { handled += finished ? 10 : 1; });
    layer->addAnimation(anonymous, "");
    // An empty key is replaced by a generated one, which is how an animation without a name can
    // still be found and removed.
    EXPECT_EQ(layer->animationKeys(), (std::vector<std::string>{"strokeStartAnimation", "animation-1"}));
    layer->removeAnimationForKey("animation-1");
    EXPECT_EQ(handled, 1);
    // One second is well past the quarter second that an animation without a duration takes, so an
    // end that was still scheduled would show here.
    loop->advance(1);
    EXPECT_EQ(handled, 1) << "a removed animation's end passes unheard";
}

TEST_F(LayerTest, ALayerThatAnimatesItselfAwayFromItsConstructorGoesCleanly) {
    int gone = 0;
    auto producer = std::make_shared<ZLVLayer>();
    // The producer is the wave's only owner, so leaving the tree also destroys it.
    producer->addSublayer(std::make_shared<Wave>(ZLVRect{0, 0, 40, 40}, 2.0, gone));
    loop->advance(1);
    // Starts a second after the first, so the two waves end at 2 and 3 seconds on this test's
    // clock, one for each of the next advances.
    producer->addSublayer(std::make_shared<Wave>(ZLVRect{0, 0, 40, 40}, 2.0, gone));
    EXPECT_EQ(producer->sublayers().size(), 2u);
    loop->advance(1);
    EXPECT_EQ(gone, 1) << "the first wave took itself away";
    EXPECT_EQ(producer->sublayers().size(), 1u);
    loop->advance(1);
    EXPECT_EQ(gone, 2);

    // A wave whose producer goes first is dropped without a call.
    producer->addSublayer(std::make_shared<Wave>(ZLVRect{0, 0, 40, 40}, 2.0, gone));
    producer.reset();
    EXPECT_EQ(gone, 3);
    // Runs past the dropped wave's end at two seconds, when its handler would call into a layer
    // that no longer exists if the end were still scheduled.
    loop->advance(5);
}

TEST_F(LayerTest, AnimationsGiveTheirValuesAtKnownProgresses) {
    // The halo of a location dot: scale 0, 0.35, 1 at key times 0, 0.2, 1.
    ZLVKeyframeAnimation halo("transform.scale.xy");
    halo.setValues({0.0, 0.35, 1.0});
    halo.setKeyTimes({0.0, 0.2, 1.0});
    // 0.1 is halfway between the key times 0 and 0.2, so the value is half of 0.35, 0.175. 0.6 is
    // halfway between 0.2 and 1, giving 0.35 + 0.5 * 0.65 = 0.675.
    EXPECT_NEAR(std::get<double>(*halo.valueAtProgress(0.1)), 0.175, 1e-12);
    EXPECT_NEAR(std::get<double>(*halo.valueAtProgress(0.6)), 0.675, 1e-12);
    EXPECT_EQ(std::get<double>(*halo.valueAtProgress(1)), 1.0);
    halo.setCalculationMode("discrete");
    // Discrete values do not blend: 0.35 holds from 0.2 until the next key time at 1.
    EXPECT_EQ(std::get<double>(*halo.valueAtProgress(0.6)), 0.35);
    ZLVKeyframeAnimation even("opacity");
    even.setValues({0.4, 0.4, 0.0});
    // Without key times the values are spread evenly, here at 0, 0.5 and 1. 0.75 is halfway from
    // 0.4 to 0.0, which gives 0.2.
    EXPECT_NEAR(std::get<double>(*even.valueAtProgress(0.75)), 0.2, 1e-12);

    ZLVBasicAnimation breathe("transform.scale.xy");
    breathe.setFromValue(0.8);
    breathe.setToValue(1.0);
    // The second argument is the layer's current value. It may be left empty here because the
    // animation has its own starting value.
    EXPECT_NEAR(std::get<double>(*breathe.valueAtProgress(0.5, std::nullopt)), 0.9, 1e-12);
    ZLVBasicAnimation border("borderWidth");
    border.setToValue(2.0);
    // No starting value is set, so the 3.0 passed in takes its place: 3 + 0.25 * (2 - 3) = 2.75.
    EXPECT_NEAR(std::get<double>(*border.valueAtProgress(0.25, 3.0)), 2.75, 1e-12)
        << "from the layer's own value";
    ZLVBasicAnimation by("position");
    by.setFromValue(ZLVPoint{0, 0});
    by.setToValue(ZLVPoint{10, 20});
    EXPECT_EQ(std::get<ZLVPoint>(*by.valueAtProgress(0.5, std::nullopt)), (ZLVPoint{5, 10}));

    // 1.5 s each way, reversing: 2.25 s in is halfway back.
    ZLVBasicAnimation pulse("opacity");
    pulse.setDuration(1.5);
    pulse.setAutoreverses(true);
    pulse.setRepeatCount(ZLVAnimation::kRepeatForever);
    // One round out and back takes 3 seconds. At 2.25 the way back has run for 0.75 of its 1.5, so
    // the progress is 1 - 0.5 = 0.5, the same as at 0.75 on the way out.
    EXPECT_NEAR(pulse.progressAt(2.25), 0.5, 1e-12);
    EXPECT_NEAR(pulse.progressAt(0.75), 0.5, 1e-12);
    ZLVBasicAnimation once("opacity");
    EXPECT_EQ(once.activeDuration(), 0.25) << "no duration means a quarter second";
    // Long after the end the progress stays at 1 and does not run on.
    EXPECT_EQ(once.progressAt(9), 1);
}

TEST_F(LayerTest, TransactionsNestAndKeepTheirOwnSettings) {
    EXPECT_FALSE(ZLVTransaction::disableActions());
    // The counter is shared by the whole process, so the test compares with its value at the
    // start.
    const size_t committed = ZLVTransaction::commits();
    ZLVTransaction::begin();
    ZLVTransaction::setDisableActions(true);
    ZLVTransaction::begin();
    // A new transaction starts with its own default and does not inherit the setting of the one
    // around it.
    EXPECT_FALSE(ZLVTransaction::disableActions());
    EXPECT_EQ(ZLVTransaction::depth(), 2u);
    ZLVTransaction::commit();
    // Committing the inner one brings the outer one's setting back unchanged.
    EXPECT_TRUE(ZLVTransaction::disableActions());
    ZLVTransaction::commit();
    // One commit more than there were beginnings. With nothing open it does nothing: the depth
    // stays at 0 instead of wrapping below it, and the count rises by two, not three.
    ZLVTransaction::commit();
    EXPECT_EQ(ZLVTransaction::depth(), 0u);
    EXPECT_EQ(ZLVTransaction::commits(), committed + 2);
}

} // namespace

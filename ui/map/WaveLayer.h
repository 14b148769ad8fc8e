#pragma once

#include "platform/ui/graphics/ZLVColor.h"
#include "platform/ui/graphics/ZLVRect.h"
#include "platform/ui/layers/ZLVAnimationDelegate.h"
#include "platform/ui/layers/ZLVShapeLayer.h"

#include <memory>

// One wave of a view that sends waves (ZLVWaveProducer): a ring on the outline of the view's bounds
// (a capsule, a circle for a square) that widens sideways to twice its width, thins to nothing and fades
// out over its duration, then takes itself out of the layer tree, whether its animation ran to its end
// or was removed. Its resting opacity is 0, so nothing of it shows once the animation is over.
//
// The ring's path is centred on the layer's position, the centre of the frame it is made with; the
// layer lies behind its siblings (z position -10). It is its own animation's delegate. Made through
// create, which starts the animation at once; the producer adds it to its own layer. Main thread only.
class WaveLayer : public ZLVShapeLayer, public ZLVAnimationDelegate {
public:
    static constexpr double kZPosition = -10;

    // `frame`: the producer's bounds (points); `color`: the ring's; `duration`: seconds; `lineWidth`:
    // the ring's width at the start, in points.
    static std::shared_ptr<WaveLayer> create(const ZLVRect& frame, const ZLVColor& color, double duration,
                                             double lineWidth);

    void animationDidStopFinished(ZLVAnimation& animation, bool finished) override;

private:
    WaveLayer() = default;
};

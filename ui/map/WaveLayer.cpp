#include "ui/map/WaveLayer.h"

#include "platform/ui/layers/ZLVAnimationGroup.h"
#include "platform/ui/layers/ZLVBasicAnimation.h"

std::shared_ptr<WaveLayer> WaveLayer::create(const ZLVRect& frame, const ZLVColor& color, double duration,
                                             double lineWidth) {
    std::shared_ptr<WaveLayer> wave(new WaveLayer());
    const double midX = frame.origin.x + frame.size.width / 2;
    const double midY = frame.origin.y + frame.size.height / 2;
    wave->setPath(ZLVBezierPath::bezierPathWithRoundedRect(
        {-midX, -midY, frame.size.width, frame.size.height}, frame.size.height / 2));
    wave->setPosition({midX, midY});
    wave->setFillColor(ZLVColor::clear());
    wave->setStrokeColor(color);
    wave->setOpacity(0);
    wave->setZPosition(kZPosition);

    auto widening = std::make_shared<ZLVBasicAnimation>("transform");
    widening->setFromValue(ZLVTransform3D::identity());
    widening->setToValue(ZLVTransform3D::makeScale(2, 1, 1));
    auto fading = std::make_shared<ZLVBasicAnimation>("opacity");
    fading->setFromValue(1.0);
    fading->setToValue(0.0);
    auto thinning = std::make_shared<ZLVBasicAnimation>("lineWidth");
    thinning->setFromValue(lineWidth);
    thinning->setToValue(0.0);

    auto group = std::make_shared<ZLVAnimationGroup>();
    group->setAnimations({widening, fading, thinning});
    group->setDuration(duration);
    // Control points in single precision, as the platform's timing function takes them.
    group->setTimingFunction(ZLVMediaTimingFunction({static_cast<float>(0.5), static_cast<float>(0.1)},
                                                    {static_cast<float>(0.5), static_cast<float>(0.9)}));
    group->setDelegate(std::static_pointer_cast<ZLVAnimationDelegate>(wave));
    wave->addAnimation(group, "");
    return wave;
}

void WaveLayer::animationDidStopFinished(ZLVAnimation&, bool) {
    removeFromSuperlayer();
}

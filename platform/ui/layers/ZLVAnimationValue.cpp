#include "platform/ui/layers/ZLVAnimationValue.h"

namespace {

double animationLerp(double a, double b, double t) {
    return a + (b - a) * t;
}

} // namespace

ZLVAnimationValue ZLVInterpolateAnimationValues(const ZLVAnimationValue& from, const ZLVAnimationValue& to,
                                                double t) {
    if (from.index() != to.index()) {
        return t < 1.0 ? from : to;
    }
    if (const auto* a = std::get_if<double>(&from)) {
        return animationLerp(*a, std::get<double>(to), t);
    }
    if (const auto* a = std::get_if<ZLVPoint>(&from)) {
        const auto& b = std::get<ZLVPoint>(to);
        return ZLVPoint{animationLerp(a->x, b.x, t), animationLerp(a->y, b.y, t)};
    }
    if (const auto* a = std::get_if<ZLVColor>(&from)) {
        const auto& b = std::get<ZLVColor>(to);
        return ZLVColor{animationLerp(a->red, b.red, t), animationLerp(a->green, b.green, t),
                        animationLerp(a->blue, b.blue, t), animationLerp(a->alpha, b.alpha, t)};
    }
    const auto& a = std::get<ZLVTransform3D>(from);
    const auto& b = std::get<ZLVTransform3D>(to);
    ZLVTransform3D mixed;
    for (size_t i = 0; i < mixed.m.size(); ++i) {
        mixed.m[i] = animationLerp(a.m[i], b.m[i], t);
    }
    return mixed;
}

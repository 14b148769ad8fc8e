#pragma once

#include "platform/ui/graphics/ZLVColor.h"
#include "platform/ui/graphics/ZLVPoint.h"
#include "platform/ui/graphics/ZLVTransform3D.h"

#include <variant>

// A value a layer animation moves a property through: a number (opacity, line width, stroke ends,
// scales), a point, a colour or a 3D transform.
using ZLVAnimationValue = std::variant<double, ZLVPoint, ZLVColor, ZLVTransform3D>;

// The value a share `t` (0 to 1) of the way from `from` to `to`: numbers, points and colour components
// linearly, transforms element by element (the stand-in's simplification of the platform's
// decomposition). Values of different kinds jump at the end.
ZLVAnimationValue ZLVInterpolateAnimationValues(const ZLVAnimationValue& from, const ZLVAnimationValue& to,
                                                double t);

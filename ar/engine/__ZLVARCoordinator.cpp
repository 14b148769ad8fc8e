#include "ar/engine/__ZLVARCoordinator.h"

#include <utility>

#include "engine/core/ZLVUnset.h"
#include "engine/model/__ZLVBspTree.h"
#include "engine/positioning/__ZLVInternalCalculatedLocation.h"

// First version: no estimate yet; the particle filter and its cycle complete it.

__ZLVARCoordinator::__ZLVARCoordinator(__ZLVConfiguration::Section configuration, BspTrees levelWallTrees,
                                       __ZLVRandom random)
    : _configuration(std::move(configuration)), _levelWallTrees(std::move(levelWallTrees)),
      _random(std::move(random)) {}

__ZLVARCoordinator::__ZLVARCoordinator(__ZLVConfiguration::Section configuration, BspTrees levelWallTrees)
    : __ZLVARCoordinator(std::move(configuration), std::move(levelWallTrees), __ZLVRandom()) {}

__ZLVARCoordinator::~__ZLVARCoordinator() = default;

void __ZLVARCoordinator::addZelvorLocation(const __ZLVInternalCalculatedLocation&, double) {}

void __ZLVARCoordinator::addARPosition(double, double, double, double) {}

__ZLVPoint __ZLVARCoordinator::getCorrectedZelvorPosition() {
    return {ZLV::kUnsetReal, ZLV::kUnsetReal};
}

double __ZLVARCoordinator::getCorrectedZelvorHeading() {
    return ZLV::kUnsetReal;
}

double __ZLVARCoordinator::getHeadingSpread() {
    return ZLV::kUnsetReal;
}

__ZLVAffineTransform __ZLVARCoordinator::getTransform() {
    return {};
}

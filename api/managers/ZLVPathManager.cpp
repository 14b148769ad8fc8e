/*
 * Translates path requests into engine terms and the engine's answers back into public objects.
 * Destinations and modes pass through the two helpers below, the call goes to the engine's path
 * manager, and ZLVGraphConverter wraps the resulting path or session. Nothing is cached between
 * calls, so each request converts its destinations anew.
 */
#include "api/managers/ZLVPathManager.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "api/ZLVLogger.h"
#include "api/managers/ZLVPathSession.h"
#include "api/model/ZLVGraphConverter.h"
#include "api/model/ZLVLocation.h"
#include "api/model/ZLVPath.h"
#include "engine/core/ZLVUnset.h"
#include "engine/model/__ZLVLocation.h"
#include "engine/routing/__ZLVPathManager.h"

namespace {

// The modes both sides define besides all (0), the same numbers on both.
constexpr std::array<int32_t, 2> pathFacadeModes{ZLVPathfindingModeComfortable, ZLVPathfindingModeAccessible};

// The enumeration has a fixed int32_t base, so a caller can cast any number into it. Only listed
// values pass: 2 stays 2, while 7 becomes 0, which is all portals. A mode added to the public
// enumeration must also join the array above, or it silently turns into 0.
__ZLVPathfindingMode pathFacadeEngineMode(ZLVPathfindingMode mode) {
    const int32_t value = static_cast<int32_t>(mode);
    const bool known =
        std::find(pathFacadeModes.begin(), pathFacadeModes.end(), value) != pathFacadeModes.end();
    return static_cast<__ZLVPathfindingMode>(known ? value : 0);
}

// Keeps length and positions: a list of A, nothing, B becomes three entries with null in the
// middle. Empty entries are not filtered out here.
__ZLVPathManager::Destinations pathFacadeDestinations(const ZLVPathManagerInterface::LocationList& list) {
    __ZLVPathManager::Destinations destinations;
    destinations.reserve(list.size());
    for (const auto& destination : list) {
        destinations.push_back(destination ? destination->cppLocation() : nullptr);
    }
    return destinations;
}

} // namespace

std::shared_ptr<ZLVPathManager> ZLVPathManager::initWithCpp(std::shared_ptr<__ZLVPathManager> cpp) {
    if (!cpp) {
        return nullptr;
    }
    return std::shared_ptr<ZLVPathManager>(new ZLVPathManager(std::move(cpp)));
}

ZLVPathManager::ZLVPathManager(std::shared_ptr<__ZLVPathManager> cpp) : _cpp(std::move(cpp)) {}

std::shared_ptr<ZLVPathSession>
ZLVPathManager::startPathSessionWithDestinations(const LocationList& destinations) {
    return ZLVGraphConverter::pathSessionWithMultiplatformPathSession(
        _cpp->startPathSession(pathFacadeDestinations(destinations)));
}

void ZLVPathManager::setCurrentMode(ZLVPathfindingMode mode) {
    _cpp->setCurrentMode(pathFacadeEngineMode(mode));
}

std::shared_ptr<ZLVPath>
ZLVPathManager::calculatePathToNearestLocationInArray(const LocationList& destinations) {
    return ZLVGraphConverter::pathWithMultiplatformPath(
        _cpp->calculatePath(pathFacadeDestinations(destinations)));
}

std::shared_ptr<ZLVPath>
ZLVPathManager::calculatePathFromLocation(const std::shared_ptr<ZLVLocationAware>& source,
                                          const LocationList& destinations) {
    // A missing source is passed on as null to the overload that takes a source. It does not
    // switch to the call without one, so this facade never puts the user's own position in its
    // place.
    return ZLVGraphConverter::pathWithMultiplatformPath(
        _cpp->calculatePath(source ? source->cppLocation() : nullptr, pathFacadeDestinations(destinations)));
}

float ZLVPathManager::approximateDistanceFrom(const std::shared_ptr<ZLVLocation>& from,
                                              const std::shared_ptr<ZLVLocation>& to) const {
    // Both pointers are dereferenced below, so one missing location is enough to answer early.
    if (!from || !to) {
        // Nothing to measure: the answer of a location without valid coordinates.
        return static_cast<float>(ZLV::kUnsetReal);
    }
    // The public result is a float with about seven significant digits; near 1000 metres
    // neighbouring values lie about 0.06 millimetres apart.
    return static_cast<float>(_cpp->getApproximateDistance(*from->cppLocation(), *to->cppLocation()));
}

void ZLVPathManager::addListener(const std::shared_ptr<void>& listener) {
    (void)listener;
    ZLV_PUBLIC_LOG_ERROR("Method needs implementation");
}

void ZLVPathManager::removeListener(const std::shared_ptr<void>& listener) {
    (void)listener;
    ZLV_PUBLIC_LOG_ERROR("Method needs implementation");
}

/*
 * Passes the application's calls to the engine's position manager and translates the records on
 * the way, in both directions, through ZLVMultiplatformPositioningHelper. The factory turns away
 * an empty engine manager, which is why the methods here use _cpp without checking it.
 */
#include "api/managers/ZLVPositionManager.h"

#include <utility>

#include "api/ZLVMultiplatformPositioningHelper.h"
#include "api/model/ZLVCalculatedLocation.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/positioning/__ZLVPositionManager.h"

std::shared_ptr<ZLVPositionManager>
ZLVPositionManager::initWithCpp(std::shared_ptr<__ZLVPositionManager> cpp) {
    if (!cpp) {
        return nullptr;
    }
    // Plain new is needed because std::make_shared cannot reach the private constructor.
    return std::shared_ptr<ZLVPositionManager>(new ZLVPositionManager(std::move(cpp)));
}

ZLVPositionManager::ZLVPositionManager(std::shared_ptr<__ZLVPositionManager> cpp) : _cpp(std::move(cpp)) {}

void ZLVPositionManager::addListener(const std::shared_ptr<ZLVPositionManagerDelegate>& listener) {
    // The wrapper set does the registering with the engine; a false result means this listener
    // already has a wrapper, so nothing is added twice.
    if (!_listenerWrappers.add(*_cpp, listener)) {
        ZLV_LOG_INFO("Listener already added, will not attempt to add again");
    }
}

void ZLVPositionManager::removeListener(const std::shared_ptr<ZLVPositionManagerDelegate>& listener) {
    _listenerWrappers.remove(*_cpp, listener);
}

std::shared_ptr<ZLVCalculatedLocation> ZLVPositionManager::lastValidCalculatedLocation() const {
    return ZLVMultiplatformPositioningHelper::calculatedLocationFromMultiplatformCalculatedLocation(
        _cpp->getLastValidCalculatedLocation());
}

std::shared_ptr<ZLVCalculatedLocation> ZLVPositionManager::currentCalculatedLocation() const {
    return ZLVMultiplatformPositioningHelper::calculatedLocationFromMultiplatformCalculatedLocation(
        _cpp->getCurrentCalculatedLocation());
}

ZLVPositioningServiceState ZLVPositionManager::serviceState() const {
    return ZLVMultiplatformPositioningHelper::positioningServiceStateFromMultiplatformPositioningServiceState(
        _cpp->getServiceState());
}

void ZLVPositionManager::processExternalCalculatedLocation(
    const std::shared_ptr<ZLVCalculatedLocation>& location) {
    // The check must come before the call below, which dereferences the pointer to convert the
    // location into an engine record.
    if (!location) {
        return;
    }
    _cpp->feedExternalCalculatedLocation(
        ZLVMultiplatformPositioningHelper::multiplatformCalculatedLocationFromCalculatedLocation(*location));
}

void ZLVPositionManager::restartListeningToDataSupplier() {
    _cpp->start();
}

#include "api/ZLVDebugPositionSimulator.h"

#include <utility>
#include <vector>

#include "api/ZLVBackgroundTimer.h"
#include "api/ZLVLogger.h"
#include "api/managers/ZLVConfigurationManagerInterface.h"
#include "api/managers/ZLVPositionManager.h"
#include "api/managers/ZLVPositionManagerInterface.h"
#include "api/model/ZLVBuilding.h"
#include "api/model/ZLVGeoCircle.h"
#include "api/model/ZLVGeoPolygon.h"
#include "api/model/ZLVLevel.h"

namespace {

// The enclosing circle of the outline of `level`'s building; none without a level, a building or an
// outline.
std::shared_ptr<ZLVGeoCircle> simulatorBuildingCircle(const std::shared_ptr<ZLVLevel>& level) {
    if (!level) {
        return nullptr;
    }
    const auto building = level->building();
    if (!building) {
        return nullptr;
    }
    const auto geometry = building->geometry();
    return geometry ? geometry->enclosingCircle() : nullptr;
}

} // namespace

std::shared_ptr<ZLVDebugPositionSimulator> ZLVDebugPositionSimulator::initPositionManager(
    const std::shared_ptr<ZLVPositionManagerInterface>& positionManager,
    const std::shared_ptr<ZLVConfigurationManagerInterface>& configurationManager) {
    return std::shared_ptr<ZLVDebugPositionSimulator>(
        new ZLVDebugPositionSimulator(positionManager, configurationManager));
}

ZLVDebugPositionSimulator::ZLVDebugPositionSimulator(
    const std::shared_ptr<ZLVPositionManagerInterface>& positionManager,
    const std::shared_ptr<ZLVConfigurationManagerInterface>& configurationManager)
    : _positionManager(positionManager), _configurationManager(configurationManager) {
    resetVariablesForLevel(nullptr);
}

ZLVDebugPositionSimulator::~ZLVDebugPositionSimulator() {
    if (_timer) {
        _timer->invalidate();
    }
}

void ZLVDebugPositionSimulator::resetVariablesForLevel(const std::shared_ptr<ZLVLevel>& level) {
    Position reset;
    reset.level = level;
    if (const auto circle = simulatorBuildingCircle(level)) {
        if (const auto center = circle->center()) {
            reset.coordinate = center->coordinate();
        }
    }
    std::lock_guard lock(_mutex);
    _position = std::move(reset);
}

void ZLVDebugPositionSimulator::changeLevelWithDiff(int64_t diff) {
    const auto current = level();
    if (!current) {
        ZLV_PUBLIC_LOG_WARNING("ZelvorDebug: Attemted to change level without setting level.");
        return;
    }
    const auto building = current->building();
    const std::vector<std::shared_ptr<ZLVLevel>> levels =
        building ? building->levels() : std::vector<std::shared_ptr<ZLVLevel>>();
    if (levels.empty()) {
        ZLV_PUBLIC_LOG_WARNING("ZelvorDebug: Attemted to change level of a building without levels.");
        return;
    }
    const auto count = static_cast<int64_t>(levels.size());
    int64_t index = -1;
    for (int64_t i = 0; i < count; ++i) {
        if (levels[static_cast<size_t>(i)] && levels[static_cast<size_t>(i)]->isEqual(*current)) {
            index = i;
            break;
        }
    }
    // Reduced first, so that no step overflows; the result lies in [0, count).
    const int64_t next = ((index + diff % count) % count + count) % count;
    std::lock_guard lock(_mutex);
    _position.level = levels[static_cast<size_t>(next)];
}

void ZLVDebugPositionSimulator::sendLocationToPositionManager() {
    push(false);
}

void ZLVDebugPositionSimulator::sendInvalidLocation() {
    push(true);
}

void ZLVDebugPositionSimulator::push(bool invalid) {
    const Position position = snapshot();
    if (!position.level) {
        ZLV_PUBLIC_LOG_WARNING("ZelvorDebug: Attemted to send simulated location without setting level.");
        return;
    }
    // Only the facade itself takes external locations.
    const auto facade = std::dynamic_pointer_cast<ZLVPositionManager>(_positionManager.lock());
    if (!facade) {
        return;
    }
    facade->processExternalCalculatedLocation(ZLVCalculatedLocation::initWithCoordinate(
        invalid ? kInvalidCoordinate : position.coordinate, invalid ? nullptr : position.level, position.type,
        position.state, position.accuracy, position.heading, position.headingAccuracy,
        position.headingAccuracyClass));
}

void ZLVDebugPositionSimulator::startSendingPositionsPeriodicallyWithIntervals(double intervalSeconds) {
    sendLocationToPositionManager();
    stopSendingPositionsPeriodically();
    std::weak_ptr<ZLVDebugPositionSimulator> weakSelf = weak_from_this();
    auto timer = ZLVBackgroundTimer::scheduledTimerWithInterval(intervalSeconds, [weakSelf] {
        if (const auto self = weakSelf.lock()) {
            self->sendLocationToPositionManager();
        }
    });
    std::shared_ptr<ZLVBackgroundTimer> replaced;
    {
        std::lock_guard lock(_mutex);
        replaced = std::exchange(_timer, std::move(timer));
    }
    // A start racing this one on another thread may have stored its timer in between.
    if (replaced) {
        replaced->invalidate();
    }
}

void ZLVDebugPositionSimulator::stopSendingPositionsPeriodically() {
    std::shared_ptr<ZLVBackgroundTimer> timer;
    {
        std::lock_guard lock(_mutex);
        timer = _timer;
    }
    if (timer) {
        timer->invalidate();
    }
}

void ZLVDebugPositionSimulator::updatePositionWithDeltaX(double deltaX, double deltaY) {
    const Position position = snapshot();
    const ZLVCoordinate moved{position.coordinate.latitude - deltaY * kJoystickStepDegrees,
                              position.coordinate.longitude + deltaX * kJoystickStepDegrees};
    const auto circle = simulatorBuildingCircle(position.level);
    if (!circle || !circle->containsCoordinate(moved)) {
        return;
    }
    std::lock_guard lock(_mutex);
    // A step made meanwhile on another thread wins; this one is dropped rather than undoing it.
    if (_position.coordinate == position.coordinate) {
        _position.coordinate = moved;
    }
}

void ZLVDebugPositionSimulator::stopExternalLocationProcessing() {
    stopSendingPositionsPeriodically();
    if (const auto facade = std::dynamic_pointer_cast<ZLVPositionManager>(_positionManager.lock())) {
        facade->restartListeningToDataSupplier();
    }
}

ZLVDebugPositionSimulator::Position ZLVDebugPositionSimulator::snapshot() const {
    std::lock_guard lock(_mutex);
    return _position;
}

ZLVCoordinate ZLVDebugPositionSimulator::coordinate() const {
    return snapshot().coordinate;
}

void ZLVDebugPositionSimulator::setCoordinate(const ZLVCoordinate& coordinate) {
    std::lock_guard lock(_mutex);
    _position.coordinate = coordinate;
}

std::shared_ptr<ZLVLevel> ZLVDebugPositionSimulator::level() const {
    std::lock_guard lock(_mutex);
    return _position.level;
}

void ZLVDebugPositionSimulator::setLevel(const std::shared_ptr<ZLVLevel>& level) {
    std::lock_guard lock(_mutex);
    _position.level = level;
}

ZLVCalculatedLocationType ZLVDebugPositionSimulator::type() const {
    std::lock_guard lock(_mutex);
    return _position.type;
}

void ZLVDebugPositionSimulator::setType(ZLVCalculatedLocationType type) {
    std::lock_guard lock(_mutex);
    _position.type = type;
}

ZLVCalculatedLocationState ZLVDebugPositionSimulator::state() const {
    std::lock_guard lock(_mutex);
    return _position.state;
}

void ZLVDebugPositionSimulator::setState(ZLVCalculatedLocationState state) {
    std::lock_guard lock(_mutex);
    _position.state = state;
}

double ZLVDebugPositionSimulator::accuracy() const {
    std::lock_guard lock(_mutex);
    return _position.accuracy;
}

void ZLVDebugPositionSimulator::setAccuracy(double accuracy) {
    std::lock_guard lock(_mutex);
    _position.accuracy = accuracy;
}

double ZLVDebugPositionSimulator::heading() const {
    std::lock_guard lock(_mutex);
    return _position.heading;
}

void ZLVDebugPositionSimulator::setHeading(double heading) {
    std::lock_guard lock(_mutex);
    _position.heading = heading;
}

double ZLVDebugPositionSimulator::headingAccuracy() const {
    std::lock_guard lock(_mutex);
    return _position.headingAccuracy;
}

void ZLVDebugPositionSimulator::setHeadingAccuracy(double headingAccuracy) {
    std::lock_guard lock(_mutex);
    _position.headingAccuracy = headingAccuracy;
}

ZLVHeadingAccuracyClass ZLVDebugPositionSimulator::headingAccurracyClass() const {
    std::lock_guard lock(_mutex);
    return _position.headingAccuracyClass;
}

void ZLVDebugPositionSimulator::setHeadingAccurracyClass(ZLVHeadingAccuracyClass headingAccuracyClass) {
    std::lock_guard lock(_mutex);
    _position.headingAccuracyClass = headingAccuracyClass;
}

std::shared_ptr<ZLVBackgroundTimer> ZLVDebugPositionSimulator::timer() const {
    std::lock_guard lock(_mutex);
    return _timer;
}

/*
 * Drives an AR session and passes what it yields to the engine controller, which tells the
 * delegates. A frame enters through onARSessionFrame, has its tracking values and matrix converted
 * to engine types, and leaves through _cpp. Starting and stopping act on the session first and
 * then announce the new state by the same route. The session and the configuration are read and
 * replaced under one mutex, while _isStarted is atomic and stands outside it.
 */
#include "ar/api/ZLVARController.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "ar/api/ZLVARUserInterfaceConfiguration.h"
#include "ar/engine/__ZLVARController.h"
#include "engine/backend/__ZLVNativeFeatureState.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/core/__ZLVTime.h"

ZLVARController::ZLVARController(std::shared_ptr<__ZLVARController> cpp)
    : _cpp(std::move(cpp)),
      _arSession(std::make_shared<ZLVReplayARSession>(std::vector<ZLVARSessionFrame>{})),
      _userInterfaceConfiguration(ZLVARUserInterfaceConfiguration::defaultConfiguration()) {}

// Construction takes two steps because a constructor has no shared_ptr to its own object to give
// to setDelegate. Refusing an empty pointer here is what lets the other methods use _cpp without
// testing it.
std::shared_ptr<ZLVARController> ZLVARController::initWithCpp(std::shared_ptr<__ZLVARController> cpp) {
    if (!cpp) {
        return nullptr;
    }
    auto controller = std::shared_ptr<ZLVARController>(new ZLVARController(std::move(cpp)));
    controller->_arSession->setDelegate(controller);
    return controller;
}

void ZLVARController::addListener(const std::shared_ptr<ZLVARControllerDelegate>& listener) {
    if (!_listenerWrappers.add(*_cpp, listener)) {
        ZLV_LOG_INFO("Listener already added, will not attempt to add again");
    }
}

void ZLVARController::removeListener(const std::shared_ptr<ZLVARControllerDelegate>& listener) {
    _listenerWrappers.remove(*_cpp, listener);
}

void ZLVARController::start() {
    if (_isStarted.load()) {
        ZLV_LOG_WARNING("ARController already started, won't start again");
        return;
    }
    ZLV_LOG_WARNING("AR session starting...");
    // arSession() returns its own reference and releases the mutex before run() is called, so a
    // session replaced meanwhile stays alive for this call. An empty session is skipped, yet
    // Started is still announced.
    if (const auto session = arSession()) {
        session->run(ZLVARConfiguration(), ZLVReplayARSession::kRunOptionResetTracking);
    }
    _cpp->advertiseARControllerState(__ZLVARControllerState::Started);
    _isStarted.store(true);
}

void ZLVARController::stop() {
    // Cleared before the announcement, so a delegate that answers Stopped by calling start() is
    // not turned away as already started.
    _isStarted.store(false);
    ZLV_LOG_WARNING("AR session pausing...");
    if (const auto session = arSession()) {
        session->pause();
    }
    _cpp->advertiseARControllerState(__ZLVARControllerState::Stopped);
}

bool ZLVARController::isARReady() const {
    return _cpp->isARReady();
}

bool ZLVARController::isARSupported() const {
    return _cpp->getARSupportState() == static_cast<int32_t>(__ZLVNativeFeatureState::Supported);
}

std::shared_ptr<ZLVReplayARSession> ZLVARController::arSession() const {
    std::lock_guard lock(_propertiesMutex);
    return _arSession;
}

void ZLVARController::setArSession(std::shared_ptr<ZLVReplayARSession> session) {
    std::lock_guard lock(_propertiesMutex);
    _arSession = std::move(session);
}

std::shared_ptr<ZLVARUserInterfaceConfiguration> ZLVARController::userInterfaceConfiguration() const {
    std::lock_guard lock(_propertiesMutex);
    return _userInterfaceConfiguration;
}

void ZLVARController::setUserInterfaceConfiguration(
    std::shared_ptr<ZLVARUserInterfaceConfiguration> configuration) {
    std::lock_guard lock(_propertiesMutex);
    _userInterfaceConfiguration = std::move(configuration);
}

void ZLVARController::onARSessionFrame(const ZLVARSessionFrame& frame) {
    const double timestamp = __ZLVTime::nowInSeconds();
    // The cast checks nothing: the engine enum has to number its states as publicTrackingState
    // does. The same holds for the reason below.
    const auto state = static_cast<__ZLVARTrackingState>(
        __ZLVARControllerListenerWrapper::publicTrackingState(frame.trackingState));
    const auto reason = static_cast<__ZLVARTrackingStateReason>(
        __ZLVARControllerListenerWrapper::publicTrackingStateReason(frame.trackingStateReason));
    // The session's pose is already m(r, c) row by row in doubles.
    const auto& m = frame.matrix;
    // Row r, column c sits at m[4 * r + c]; m[7], for example, is row 1, column 3, the camera's y
    // position.
    const __ZLVARCameraTransform transform(m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8], m[9], m[10],
                                           m[11], m[12], m[13], m[14], m[15]);
    _listenerWrappers.prune(*_cpp);
    _cpp->advertiseARCameraTransform(transform, timestamp, state, reason);
}

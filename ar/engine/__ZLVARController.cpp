/*
 * Turns the followed path session, the calculated locations and the AR support state into
 * announcements for the controller's listeners. The handlers of the session and the location store
 * what changed and then call updateReadyState, which recomputes the flag from all inputs. A route
 * goes another way: onPathSessionCalculatedPath maps its nodes with the position manager's
 * transform and announces the result without touching the ready flag. Camera poses and the AR
 * session's state pass straight through, with nothing kept.
 */
#include "ar/engine/__ZLVARController.h"

#include <utility>
#include <vector>

#include "ar/engine/__ZLVARPath.h"
#include "engine/configuration/__ZLVConfiguration.h"
#include "engine/configuration/__ZLVConfigurationManager.h"
#include "engine/configuration/__ZLVConfigurationSection.h"
#include "engine/core/ZLVUnset.h"
#include "engine/core/__ZLVAffineTransform.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/positioning/__ZLVPositionManager.h"
#include "engine/routing/__ZLVInternalPath.h"
#include "engine/routing/__ZLVPath.h"
#include "engine/routing/__ZLVPathSession.h"
#include "engine/services/__ZLVFeatureAvailabilityCoordinator.h"

__ZLVARController::__ZLVARController(
    std::shared_ptr<__ZLVConfigurationManager> configurationManager,
    std::shared_ptr<__ZLVPositionManager> positionManager,
    std::shared_ptr<__ZLVFeatureAvailabilityCoordinator> featureAvailabilityCoordinator)
    : __ZLVManagerBase("ARController"), _configurationManager(std::move(configurationManager)),
      _positionManager(std::move(positionManager)),
      _featureAvailabilityCoordinator(std::move(featureAvailabilityCoordinator)) {}

__ZLVARController::~__ZLVARController() {
    // Done in the destructor body, while the members are still alive, because the callbacks on the
    // queue use them.
    stopQueue();
}

int32_t __ZLVARController::getARSupportState() const {
    if (!_featureAvailabilityCoordinator) {
        return kUnknownARSupportState;
    }
    const auto state = _featureAvailabilityCoordinator->getFeatureState(__ZLVNativeFeature::ARSupport);
    // The AR states are listed one by one so that a state of another kind, or one added later,
    // yields kUnknownARSupportState instead of a number callers do not know.
    switch (state) {
    case __ZLVNativeFeatureState::DeviceNotCompatible:
    case __ZLVNativeFeatureState::OsNotCompatible:
    case __ZLVNativeFeatureState::Supported:
    case __ZLVNativeFeatureState::ArCoreNotInstalled:
    case __ZLVNativeFeatureState::ArCoreUserDeclinedInstallation:
    case __ZLVNativeFeatureState::ApkTooOld:
    case __ZLVNativeFeatureState::SdkTooOld:
        return static_cast<int32_t>(state);
    default:
        return kUnknownARSupportState;
    }
}

namespace {
using ARControllerListenerPointer = std::shared_ptr<__ZLVARControllerListener>;
} // namespace

// ---- Relayed from the AR session ---------------------------------------------------------------------

void __ZLVARController::advertiseARCameraTransform(const __ZLVARCameraTransform& transform, double timestamp,
                                                   __ZLVARTrackingState trackingState,
                                                   __ZLVARTrackingStateReason reason) {
    // The lambda captures the pose by value: a listener with a queue runs it later, when the
    // caller's reference may no longer be valid.
    advertiseToAllListenersDirectly(
        [transform, timestamp, trackingState, reason](const ARControllerListenerPointer& l) {
            l->onARControllerUpdatedCameraTransform(transform, timestamp, trackingState, reason);
        });
}

void __ZLVARController::advertiseARControllerState(__ZLVARControllerState state) {
    advertiseToAllListenersDirectly([state](const ARControllerListenerPointer& listener) {
        listener->onARControllerChangedState(state);
    });
}

void __ZLVARController::advertiseARReadyState(bool isReady) {
    advertiseToAllListenersDirectly([isReady](const ARControllerListenerPointer& listener) {
        listener->onARControllerChangedReadyState(isReady);
    });
}

void __ZLVARController::advertiseARPath(const std::shared_ptr<__ZLVARPath>& path) {
    advertiseToAllListenersDirectly(
        [path](const ARControllerListenerPointer& listener) { listener->onARControllerUpdatedPath(path); });
}

void __ZLVARController::advertisePathSessionState(__ZLVPathSessionState state) {
    advertiseToAllListenersDirectly([state](const ARControllerListenerPointer& listener) {
        listener->onARControllerUpdatedPathSessionState(state);
    });
}

// ---- The ready state ---------------------------------------------------------------------------------

void __ZLVARController::updateReadyState() {
    const bool wasReady = _isReady.load();
    if (!_featureAvailabilityCoordinator ||
        _featureAvailabilityCoordinator->getFeatureState(__ZLVNativeFeature::ARSupport) !=
            __ZLVNativeFeatureState::Supported) {
        // Never announced: without AR support no one was told it was ready.
        _isReady.exchange(false);
        return;
    }
    // Both parts must hold: a session with an unusable heading gives false, and so does a good
    // heading without a session.
    const bool shouldBeReady = _pathSession && _hasUsableHeading;
    if (wasReady == shouldBeReady) {
        return;
    }
    // Stored before the announcement, so a listener that calls isARReady from its callback reads
    // the new value.
    _isReady.exchange(shouldBeReady);
    advertiseARReadyState(shouldBeReady);
}

void __ZLVARController::onFeatureAvailabilityCoordinatorChangedFeatureState(__ZLVNativeFeature feature,
                                                                            __ZLVNativeFeatureState) {
    // The state argument stays unnamed: updateReadyState asks the coordinator for the current
    // state itself.
    if (feature == __ZLVNativeFeature::ARSupport) {
        updateReadyState();
    }
}

bool __ZLVARController::isUsableForAR(const __ZLVCalculatedLocation& location) const {
    if (!location.isValid() || location.getHeading() == ZLV::kUnsetReal) {
        return false;
    }
    // High is accepted before any configuration is looked up. Every other class depends on the
    // building's setting, and a missing manager, configuration or section counts as not allowed.
    if (location.getHeadingAccuracyClass() == __ZLVHeadingAccuracyClass::High) {
        return true;
    }
    if (!_configurationManager) {
        return false;
    }
    const auto configuration = _configurationManager->getConfiguration(location.getBuildingId());
    const auto section = configuration ? configuration->getAugmentingRealityConfiguration() : nullptr;
    return section && section->getBoolean(std::string("shouldUseLowAccuracyHeadingForInit"));
}

void __ZLVARController::onPositionManagerCalculatedLocation(const __ZLVCalculatedLocation& location) {
    const bool usable = isUsableForAR(location);
    // This flag is all that is kept of a location, so an unchanged answer cannot alter the ready
    // state and the update is skipped.
    if (usable == _hasUsableHeading) {
        return;
    }
    _hasUsableHeading = usable;
    updateReadyState();
}

// ---- The followed path session -----------------------------------------------------------------------

void __ZLVARController::onPathManagerStartedPathSession(std::shared_ptr<__ZLVPathSession> session) {
    // The controller must already be owned by a shared_ptr here; otherwise shared_from_this throws
    // std::bad_weak_ptr.
    const auto self = shared_from_this();
    // The session left behind would otherwise keep reporting here; its final state must not end the
    // new one.
    if (_pathSession && _pathSession != session) {
        _pathSession->removeListener(self);
    }
    _pathSession = std::move(session);
    if (_pathSession) {
        // Replays the session's state (and, while active, its route) onto the controller queue.
        _pathSession->addListener(self, _queue);
    }
    // An empty session is accepted: it ends the following, and the ready state can then only be
    // false.
    updateReadyState();
}

void __ZLVARController::onPathSessionUpdatedState(std::shared_ptr<__ZLVPathSession> session,
                                                  __ZLVPathSessionState state) {
    // Compared by pointer, since an event queued before removeListener may still arrive from the
    // session left behind.
    if (!_pathSession || session != _pathSession) {
        return;
    }
    if (isFinalPathSessionState(state)) {
        _pathSession->removeListener(shared_from_this());
        // The session is dropped before updateReadyState, which therefore finds none and computes
        // false. The final state is still announced, ahead of any ready change. The session
        // argument keeps the object alive meanwhile.
        _pathSession.reset();
    }
    advertisePathSessionState(state);
    updateReadyState();
}

void __ZLVARController::onPathSessionCalculatedPath(std::shared_ptr<__ZLVPathSession> session,
                                                    std::shared_ptr<__ZLVPath> path) {
    if (!path || !_pathSession || session != _pathSession) {
        return;
    }
    const auto internalPath = path->getInternalPath();
    if (!internalPath) {
        ZLV_LOG_WARNING("Internal path is null, cannot calculate AR coordinates for path nodes");
        return;
    }
    // Identity: no estimate of where the site lies in AR space yet; the last AR path stays in force.
    const __ZLVAffineTransform transform =
        _positionManager ? _positionManager->getArTransform() : __ZLVAffineTransform();
    if (transform.isIdentity()) {
        return;
    }
    const std::vector<__ZLVPathNode> nodes = path->getNodes();
    const std::vector<__ZLVInternalPathNode> internalNodes = internalPath->getNodes();
    // The loop pairs the two lists by index, so different lengths would match the wrong nodes or
    // read past the end of internalNodes.
    if (nodes.size() != internalNodes.size()) {
        ZLV_LOG_WARNING("External/internal node counts do not match, won't calculate AR path");
        return;
    }
    std::vector<__ZLVARPathNode> arNodes;
    arNodes.reserve(nodes.size());
    for (size_t index = 0; index < nodes.size(); ++index) {
        // Every level shares the one floor plane: heights are not used.
        const __ZLVPoint point = transform.apply(internalNodes[index].getPosition().getPoint());
        // For a transform that is a pure shift by (10, 5), a node at (2, 3) gets the AR floor
        // location (12, 8).
        arNodes.emplace_back(nodes[index], __ZLVARLocation(point.getX(), point.getY(), 0.0));
    }
    advertiseARPath(std::make_shared<__ZLVARPath>(path, std::move(arNodes)));
}

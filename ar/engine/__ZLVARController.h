#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "ar/engine/__ZLVARControllerListener.h"
#include "engine/core/__ZLVManagerBase.h"
#include "engine/positioning/__ZLVPositionManagerListener.h"
#include "engine/routing/__ZLVPathManagerListener.h"
#include "engine/routing/__ZLVPathSessionListener.h"
#include "engine/services/__ZLVFeatureAvailabilityCoordinatorListener.h"

class __ZLVConfigurationManager;
class __ZLVFeatureAvailabilityCoordinator;
class __ZLVPositionManager;

// The engine side of augmented-reality navigation. It follows the route the user navigates (the path
// manager's current path session) and places every route the session calculates in the floor plane of
// the AR session, through the position manager's site-to-AR transform; it decides whether AR navigation
// can be offered (the AR-ready state); and it relays the camera poses and the started or stopped state
// that the platform's AR session reports to its listeners, the position manager first of all.
//
// AR is ready exactly when the device reports AR support, a path session is followed and the user's
// latest calculated location is valid with a heading good enough for AR (accuracy class High, or class
// Low where the building's augmented-reality section sets "shouldUseLowAccuracyHeadingForInit").
//
// Concurrency: the engine root registers the controller with the path manager, the position manager and
// the feature-availability coordinator on the controller queue ("ARControllerQueue"), and the controller
// registers with each followed path session on that queue too. So every callback, and with them the
// followed session and the usable-heading flag, is touched only on the controller queue. The ready flag
// is atomic: isARReady may be called from any thread. advertiseARCameraTransform and
// advertiseARControllerState are called on the AR session's thread and only pass the values on.
// The controller has no start or stop; its registrations last as long as the engine root.
class __ZLVARController : public __ZLVManagerBase<__ZLVARController, __ZLVARControllerListener>,
                          public __ZLVPathManagerListener,
                          public __ZLVPathSessionListener,
                          public __ZLVPositionManagerListener,
                          public __ZLVFeatureAvailabilityCoordinatorListener {
public:
    // getARSupportState's answer when the support state is none of the AR ones.
    static constexpr int32_t kUnknownARSupportState = -1;

    // Any of the three may be empty (a stand-in in tests): without a feature-availability coordinator AR
    // is never ready; without a position manager no AR path is made.
    __ZLVARController(std::shared_ptr<__ZLVConfigurationManager> configurationManager,
                      std::shared_ptr<__ZLVPositionManager> positionManager,
                      std::shared_ptr<__ZLVFeatureAvailabilityCoordinator> featureAvailabilityCoordinator);
    ~__ZLVARController() override;

    bool isARReady() const { return _isReady.load(); }
    // The AR-support state of the device (deviceNotCompatible, osNotCompatible, supported, or one of the
    // AR-services install states) as its number; kUnknownARSupportState for any other state and without
    // a feature-availability coordinator.
    int32_t getARSupportState() const;

    // From the platform's AR session (its thread): one camera pose per frame, `timestamp` in seconds
    // since 1970; and Started or Stopped when the session starts or pauses. Passed on with one copy per
    // listener.
    void advertiseARCameraTransform(const __ZLVARCameraTransform& transform, double timestamp,
                                    __ZLVARTrackingState trackingState, __ZLVARTrackingStateReason reason);
    void advertiseARControllerState(__ZLVARControllerState state);

    // On the controller queue.
    void onFeatureAvailabilityCoordinatorChangedFeatureState(__ZLVNativeFeature feature,
                                                             __ZLVNativeFeatureState state) override;
    // Follows the new session (and stops following the one before).
    void onPathManagerStartedPathSession(std::shared_ptr<__ZLVPathSession> session) override;
    // Events of a session other than the followed one (one left behind) are ignored.
    void onPathSessionCalculatedPath(std::shared_ptr<__ZLVPathSession> session,
                                     std::shared_ptr<__ZLVPath> path) override;
    void onPathSessionUpdatedState(std::shared_ptr<__ZLVPathSession> session,
                                   __ZLVPathSessionState state) override;
    void onPositionManagerCalculatedLocation(const __ZLVCalculatedLocation& location) override;

private:
    bool isUsableForAR(const __ZLVCalculatedLocation& location) const;
    void updateReadyState();
    void advertiseARReadyState(bool isReady);
    void advertiseARPath(const std::shared_ptr<__ZLVARPath>& path);
    void advertisePathSessionState(__ZLVPathSessionState state);

    std::shared_ptr<__ZLVConfigurationManager> _configurationManager;
    std::shared_ptr<__ZLVPositionManager> _positionManager;
    std::shared_ptr<__ZLVFeatureAvailabilityCoordinator> _featureAvailabilityCoordinator;

    // On the controller queue only.
    std::shared_ptr<__ZLVPathSession> _pathSession; // the followed session; empty while none
    bool _hasUsableHeading = false;                 // the last calculated location was usable for AR

    std::atomic<bool> _isReady{false}; // the announced AR-ready state
};

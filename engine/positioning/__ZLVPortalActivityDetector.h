#pragma once

#include "engine/core/__ZLVTime.h"
#include "engine/core/__ZLVUuid.h"
#include "engine/positioning/__ZLVFixedLagSmoother.h"
#include "engine/routing/__ZLVInternalPosition.h"

#include <memory>
#include <unordered_map>
#include <vector>

class __ZLVBarometerData;
class __ZLVConfiguration;
class __ZLVConfigurationSection;
class __ZLVInternalPortalNode;
class __ZLVPortalDetectorListener;
class __ZLVRawPosition;

// Decides whether the user is using a portal (stairs, lift, escalator) from the
// vertical speed that the barometer shows and the distance from the raw
// positions to the portal nodes of their level.
//
// A two-state chain (not in a portal, in a portal; 0.5 each at the start, 0.95
// to stay in a state) advances once per barometer sample and once per raw
// position. Its evidence: the vertical speed through a logistic step at
// minimumVerticalSpeedInPortal (m/s), unless the nearest portal is far enough
// that the distance rule (a logistic step at portalDistanceThresholdInMeters)
// says "not in a portal" with 0.95 or more, which happens beyond threshold + ln
// 19 metres (about 7.94 m with the default 5 m; while a portal is in use
// distances count half, so about 15.9 m). The vertical speed is the second
// component of a fixed-lag-smoothed constant-velocity Kalman filter over the
// relative altitude (50 lagged states, 1 s window). A barometer sample without
// a relative altitude (ZLV::kUnsetReal) is ignored.
//
// The usage probability crossing 0.5 on a raw position starts or ends the
// usage; while in use, every raw position tells the listener the portal nodes
// nearer than the threshold. The settings (section "PositionManager") are read
// at every use.
//
// No queue and no lock: the fusion engine calls it on its queue only, and it
// calls its listener (held weakly, skipped once expired) synchronously.
class __ZLVPortalActivityDetector {
public:
    using PortalNodes = std::unordered_map<__ZLVUuid, std::shared_ptr<__ZLVInternalPortalNode>>;

    __ZLVPortalActivityDetector(std::shared_ptr<__ZLVConfiguration> configuration,
                                const PortalNodes& portalNodes,
                                std::weak_ptr<__ZLVPortalDetectorListener> listener);
    ~__ZLVPortalActivityDetector();

    __ZLVPortalActivityDetector(const __ZLVPortalActivityDetector&) = delete;
    __ZLVPortalActivityDetector& operator=(const __ZLVPortalActivityDetector&) = delete;

    // Replaces the portal nodes and resets.
    void setPortalNodes(const PortalNodes& portalNodes);
    // Back to the state at construction; an ongoing usage ends without a listener
    // call.
    void reset();
    void onBarometerUpdate(const __ZLVBarometerData& data);
    void onPositionUpdate(const __ZLVRawPosition& position);

    // The likelihood of "not in a portal" for a vertical speed (m/s) and a
    // distance to the nearest portal (metres) under the settings of `section`.
    static double notInPortalLikelihood(double verticalSpeed, double minimumPortalDistance,
                                        const __ZLVConfigurationSection& section);

    // Metres per second, from the smoothed altitude.
    double getVerticalSpeed() const { return _verticalSpeed; }
    double getPortalUsageProbability() const { return _probabilityInPortal; }
    bool isInPortal() const { return _inPortal; }
    // Metres (halved while in a portal); 1e9 before the first position and
    // without portal nodes.
    double getMinimumPortalDistance() const { return _minimumPortalDistance; }
    const std::vector<__ZLVInternalPosition>& getNearbyPortals() const { return _nearbyPortals; }

private:
    void calculateVerticalSpeed();
    void updateNearbyPortals(const __ZLVRawPosition& position);
    void updatePortalUsageProbability();

    std::shared_ptr<__ZLVConfiguration> _configuration;
    PortalNodes _portalNodes;
    std::weak_ptr<__ZLVPortalDetectorListener> _listener;
    __ZLVFixedLagSmoother _smoother;
    double _probabilityNotInPortal = 0.5;
    double _probabilityInPortal = 0.5;
    bool _chainInitialized = false;
    __ZLVTime::TimePoint _barometerTime{};
    double _relativeAltitude = 0.0;
    __ZLVTime::TimePoint _previousBarometerTime{};
    double _verticalSpeed = 0.0;
    bool _inPortal = false;
    std::vector<__ZLVInternalPosition> _nearbyPortals;
    double _minimumPortalDistance;
};

#pragma once

#include "engine/routing/__ZLVInternalPosition.h"

#include <vector>

// Told by the portal activity detector when the user starts and stops using a portal (stairs, lift,
// escalator), and which portal nodes are near while one is in use. Called synchronously on the fusion
// engine's queue.
class __ZLVPortalDetectorListener {
public:
    virtual void onPortalUsageStarted() {}
    virtual void onPortalUsageEnded() {}
    // After every position while a portal is in use: the portal nodes near that position (may be empty).
    virtual void onNearbyPortalsUpdated(const std::vector<__ZLVInternalPosition>& /*portals*/) {}
    virtual ~__ZLVPortalDetectorListener() = default;
};

#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class ZLVGeofence;
class ZLVGeofenceManagerDelegate;

// What the application holds of the geofence manager facade: its delegates and the geofence lists.
class ZLVGeofenceManagerInterface {
public:
    using GeofenceList = std::vector<std::shared_ptr<ZLVGeofence>>;

    virtual ~ZLVGeofenceManagerInterface() = default;

    virtual void addListener(const std::shared_ptr<ZLVGeofenceManagerDelegate>& listener) = 0;
    virtual void removeListener(const std::shared_ptr<ZLVGeofenceManagerDelegate>& listener) = 0;
    virtual GeofenceList getInsideGeofences() const = 0;
    virtual GeofenceList getGlobalGeofences() const = 0;
    virtual GeofenceList getLevelGeofences(int32_t siteIdentifier) const = 0;
};

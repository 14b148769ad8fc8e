#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/__ZLVLocationSharingPeerType.h"
#include "engine/backend/__ZLVNativeFeature.h"
#include "engine/backend/__ZLVNativeFeatureState.h"
#include "engine/backend/__ZLVOnlineLocation.h"
#include "engine/backend/__ZLVResult.h"
#include "engine/services/__ZLVGeofenceEventType.h"

class __ZLVAnalyticsData;
class __ZLVCalculatedLocation;
class __ZLVNetworkCoordinator;
class __ZLVUserSession;
struct __ZLVMaintenanceBeaconData;

using __ZLVDeviceRegistrationCallback =
    std::function<void(const __ZLVResult<std::shared_ptr<__ZLVUserSession>>&)>;

// The backend requests that do not depend on a content version, all sent through one network
// coordinator. Stateless besides the coordinator: every operation may run on any thread; reply handlers
// and callbacks run on the coordinator's queue "NetworkCoordinatorQueue".
//
// The reports (analytics, device permissions, geofence events, beacon statuses, positions) are POSTed as
// compact JSON (members in key order, non-ASCII as UTF-8) with priority Normal and need the access token;
// none waits for its answer. Persistent reports wait in the package store until they are delivered.
// Where a body carries a place, it holds the location's GeoJSON members: nothing for a location without a
// valid point; else "geometry" and, when level, site and building are set, "properties".
class __ZLVNonVersionedRequests {
public:
    explicit __ZLVNonVersionedRequests(std::shared_ptr<__ZLVNetworkCoordinator> networkCoordinator);

    // Logs the device in with the client credentials ("/auth/token") and calls `callback` once, on the
    // coordinator's queue, with the session of the reply (made for `deviceIdentifier`) or the reason of
    // the failure. The request and its reply hold secrets: neither is ever logged.
    void authenticateDevice(const std::string& deviceIdentifier, const std::string& clientId,
                            const std::string& clientSecret,
                            const __ZLVDeviceRegistrationCallback& callback) const;

    // One persistent "/mobile-sdk-analytics" request per recorded search, then one per recorded
    // navigation. A record that cannot be written as JSON (text that is not UTF-8) is skipped with a
    // warning; the others still go.
    void postAnalytics(const __ZLVAnalyticsData& analytics) const;
    // "/device-permissions/": the entries whose feature and state are both set, by their texts, with
    // "timestampEpochSeconds"; nothing when no entry is set. Not persistent.
    void postNativeFeaturesState(const std::map<__ZLVNativeFeature, __ZLVNativeFeatureState>& states) const;
    // "/geofences/<identifier>/events/enter" for Enter, ".../exit" for any other type, persistent. The
    // identifier goes into the path, so only a UUID text is accepted; any other is refused with a warning.
    void postGeofenceUpdate(const std::string& geofenceIdentifier, __ZLVGeofenceEventType type) const;
    // "/beacons/all/statuses": one object per record, in key order (the keys are not sent); nothing for
    // an empty map. Persistent.
    void postBeaconStatuses(const std::map<std::string, __ZLVMaintenanceBeaconData>& beacons) const;
    // "/positions": the locations with the coordinator's device identifier, persistent. Returns how many
    // positions were sent: 0 for none, without a device identifier or when the body cannot be written.
    size_t postSavedLocations(const std::vector<__ZLVCalculatedLocation>& locations) const;

    // GETs "/location-sharing/positions?lastNSeconds=N[&peerType=T]" and calls `callback` with the
    // positions of a successful reply (possibly none). A failed request is logged and not called back.
    void getLocationSharingLocations(
        __ZLVLocationSharingPeerType peerType, int64_t lastNSeconds,
        const std::function<void(const std::vector<__ZLVOnlineLocation>&)>& callback) const;

    // The positions of a location-sharing reply: the entries of its "body" (an array, or an object's
    // member values in key order) read by parseOnlineLocation. An entry without a device identifier is
    // skipped with a warning. A reply that cannot be read (a member of a wrong type, a "level" or
    // "timestamp" beyond its 32-bit or 64-bit range) ends the list at the failing entry, with a warning
    // that names the reply's length and the error, never its content (other people's positions). A site or
    // building identifier beyond 32 bits is unset, as one that is not a number.
    static std::vector<__ZLVOnlineLocation> parseOnlineLocations(const std::string& text);

private:
    std::shared_ptr<__ZLVNetworkCoordinator> _networkCoordinator;
};

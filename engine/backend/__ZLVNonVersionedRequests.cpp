#include "engine/backend/__ZLVNonVersionedRequests.h"

#include "engine/backend/__ZLVApiRequest.h"
#include "engine/backend/__ZLVApiResponse.h"
#include "engine/backend/__ZLVNetworkCoordinator.h"
#include "engine/backend/__ZLVUserSession.h"
#include "engine/content/__ZLVJsonWriters.h"
#include "engine/content/json/__ZLVJsonToUserSessionConverter.h"
#include "engine/core/ZLVChecksums.h"
#include "engine/core/ZLVUnset.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/core/__ZLVTime.h"
#include "engine/core/__ZLVUuid.h"
#include "engine/model/__ZLVCalculatedLocation.h"
#include "engine/services/__ZLVAnalyticsData.h"
#include "engine/services/__ZLVMaintenanceBeaconData.h"

#include <nlohmann/json.hpp>

#include <limits>
#include <numbers>
#include <optional>
#include <utility>

namespace {

constexpr int32_t kNonVersionedLoginRetries = 3;

using NonVersionedLoginResult = __ZLVResult<std::shared_ptr<__ZLVUserSession>>;

void nonVersionedLoginAnswer(const __ZLVDeviceRegistrationCallback& callback,
                             NonVersionedLoginResult result) {
    if (callback) {
        callback(result);
    }
}

void nonVersionedLoginFailure(const __ZLVDeviceRegistrationCallback& callback, const std::string& error) {
    nonVersionedLoginAnswer(callback, {false, error, nullptr});
}

// Every report goes out with the package's default retry rule: no limit for a persistent one.
constexpr int32_t kReportDefaultRetries = -1;

// Now in whole seconds since the epoch, as the backend's 32-bit field takes it.
int32_t reportNowSeconds() {
    return static_cast<int32_t>(__ZLVTime::nowInSeconds());
}

// A reply handler that logs the answer's error text with `format`, only when there is one.
__ZLVNetworkOnResponse reportWarningHandler(const char* format) {
    return [format](std::shared_ptr<__ZLVApiResponse> response) {
        if (response && !response->getError().empty()) {
            ZLV_LOG_WARNING(format, response->getError().c_str());
        }
    };
}

__ZLVNetworkOnResponse reportSilentHandler() {
    return [](std::shared_ptr<__ZLVApiResponse>) {};
}

void reportSend(const std::shared_ptr<__ZLVNetworkCoordinator>& coordinator, const std::string& path,
                std::string body, bool isPersistent, __ZLVNetworkOnResponse onResponse) {
    if (!coordinator) {
        ZLV_LOG_WARNING("Network coordinator is not available, cannot send %s", path.c_str());
        return;
    }
    coordinator->sendApiRequest(std::make_shared<__ZLVApiRequest>(path, __ZLVHttpMethod::Post,
                                                                  std::move(body), __ZLVHttpTaskType::Data),
                                __ZLVHttpPriority::Normal, isPersistent, true, std::move(onResponse),
                                kReportDefaultRetries);
}

double reportSeconds(__ZLVTime::TimePoint timePoint) {
    return __ZLVTime::toSeconds(timePoint);
}

nlohmann::json reportSearchObject(const __ZLVAnalyticsSearchData& search) {
    const __ZLVCalculatedLocation location = search.getLocation();
    nlohmann::json object = nlohmann::json::object();
    object["actionTimestampSeconds"] = reportSeconds(location.getTimestamp());
    object["keyword"] = search.getInput();
    const auto results = search.getResults();
    if (search.isSuccessfulSearch() && !results.empty()) {
        object["action"] = "Browse";
        object["poiIdentifier"] = results.front().toString();
    } else {
        object["action"] = "Search";
        nlohmann::json identifiers = nlohmann::json::array();
        for (const auto& identifier : results) {
            identifiers.push_back(identifier.toString());
        }
        object["results"] = std::move(identifiers);
    }
    to_json(object, static_cast<const __ZLVLocation&>(location));
    return object;
}

nlohmann::json reportNavigationObject(const __ZLVAnalyticsPathFindingData& navigation) {
    const __ZLVCalculatedLocation location = navigation.getLocation();
    nlohmann::json object = nlohmann::json::object();
    object["action"] = navigation.isComplete() ? "NavigationComplete" : "NavigationIncomplete";
    object["actionDurationSeconds"] = navigation.getDurationSeconds();
    object["actionTimestampSeconds"] = reportSeconds(location.getTimestamp());
    object["poiIdentifier"] = navigation.getPoiIdentifier().toString();
    object["keyword"] = navigation.getSearchInput();
    to_json(object, static_cast<const __ZLVLocation&>(location));
    return object;
}

// Writes `body`; false (with the warning `format`) when a text is not valid UTF-8.
bool reportDump(const nlohmann::json& value, std::string& body, const char* format) {
    try {
        body = value.dump();
        return true;
    } catch (const nlohmann::json::exception& error) {
        ZLV_LOG_WARNING(format, error.what());
        return false;
    }
}

// The location-sharing reply holds other people's positions: failures name the reply's length and the
// error's kind, never the text (nor the parser's message, which quotes it).
void onlineLocationsLogFailure(const std::string& text, const nlohmann::json::exception& error) {
    ZLV_LOG_WARNING("Failed to parse JSON data of %zu bytes: json error %d", text.size(), error.id);
}

// `value` as T, a fraction cut toward zero as the library does; none for a number outside T's range,
// which the library would wrap around or, for a fraction, convert with undefined behaviour. Anything but
// a number throws the library's type error (its conversion to a 32-bit integer would take true as 1).
template <typename T> std::optional<T> onlineLocationInteger(const nlohmann::json& value) {
    if (!value.is_number()) {
        throw nlohmann::json::type_error::create(
            302, std::string("type must be number, but is ") + value.type_name(), &value);
    }
    if (value.is_number_float()) {
        // Both limits are powers of two, exact as doubles.
        const double number = value.get<double>();
        const auto lowest = static_cast<double>(std::numeric_limits<T>::min());
        if (!(number >= lowest && number < -lowest)) {
            return std::nullopt;
        }
    } else if (value.is_number_unsigned()) {
        if (!std::in_range<T>(value.get<uint64_t>())) {
            return std::nullopt;
        }
    } else if (value.is_number_integer()) {
        if (!std::in_range<T>(value.get<int64_t>())) {
            return std::nullopt;
        }
    }
    return value.get<T>();
}

// A member that must hold a T when present: `fallback` when absent, the library's errors for a wrong
// type or a number out of range.
template <typename T>
T onlineLocationRequiredInteger(const nlohmann::json& entry, const char* key, T fallback) {
    const auto found = entry.find(key);
    if (found == entry.end()) {
        return fallback;
    }
    if (const auto number = onlineLocationInteger<T>(*found)) {
        return *number;
    }
    throw nlohmann::json::out_of_range::create(406, std::string("number out of range: ") + key, &*found);
}

// Reads one entry of a location-sharing reply; empty when it has no device identifier. Throws
// nlohmann::json::exception for an entry that is not an object, a member of a wrong type or an integer
// member beyond its range.
std::shared_ptr<__ZLVOnlineLocation> parseOnlineLocation(const nlohmann::json& entry) {
    // Throws the library's type error for an entry that is not an object.
    (void)entry.get_ref<const nlohmann::json::object_t&>();
    const std::string deviceIdentifier = entry.value("deviceIdentifier", std::string());
    const std::string externalUserIdentifier = entry.value("externalUserId", std::string());
    if (deviceIdentifier.empty()) {
        ZLV_LOG_WARNING("device Identifier is empty, skipping");
        return nullptr;
    }
    const int64_t timestamp = onlineLocationRequiredInteger<int64_t>(entry, "timestamp", 0);
    std::string name;
    if (const auto user = entry.find("userName"); user != entry.end() && user->is_string()) {
        name = user->get<std::string>();
    } else if (const auto asset = entry.find("assetIdentifier"); asset != entry.end() && asset->is_string()) {
        name = asset->get<std::string>();
    }
    const double longitude = entry.value("lon", ZLV::kUnsetReal);
    const double latitude = entry.value("lat", ZLV::kUnsetReal);
    const int32_t level = onlineLocationRequiredInteger<int32_t>(entry, "level", ZLV::kUnset);
    double rotation = ZLV::kUnsetReal;
    if (const auto found = entry.find("rotation"); found != entry.end() && found->is_number()) {
        rotation = found->get<double>() / 180.0 * std::numbers::pi;
    }
    const auto identifier = [&entry](const char* key) {
        const auto found = entry.find(key);
        return found != entry.end() && found->is_number()
                   ? onlineLocationInteger<int32_t>(*found).value_or(ZLV::kUnset)
                   : ZLV::kUnset;
    };
    const int32_t building = identifier("buildingInternalIdentifier");
    const int32_t site = identifier("siteInternalIdentifier");
    return std::make_shared<__ZLVOnlineLocation>(
        deviceIdentifier, externalUserIdentifier, name,
        __ZLVLocation(__ZLVGeoPoint(latitude, longitude), level, site, building), rotation, timestamp);
}

} // namespace

__ZLVNonVersionedRequests::__ZLVNonVersionedRequests(
    std::shared_ptr<__ZLVNetworkCoordinator> networkCoordinator)
    : _networkCoordinator(std::move(networkCoordinator)) {}

void __ZLVNonVersionedRequests::authenticateDevice(const std::string& deviceIdentifier,
                                                   const std::string& clientId,
                                                   const std::string& clientSecret,
                                                   const __ZLVDeviceRegistrationCallback& callback) const {
    std::string body;
    try {
        // nlohmann's object keeps its keys sorted, which gives the documented member order.
        const nlohmann::json object = {
            {"grant_type", "client_credentials"}, {"client_id", clientId}, {"client_secret", clientSecret}};
        body = object.dump();
    } catch (const nlohmann::json::exception&) {
        // Not valid UTF-8: the text itself is a secret, so only the fact is logged.
        ZLV_LOG_WARNING("Device registration request failed: %s", "credentials are not valid UTF-8");
        nonVersionedLoginFailure(callback, "Invalid client credentials");
        return;
    }
    if (!_networkCoordinator) {
        nonVersionedLoginFailure(callback, "Network coordinator is not available");
        return;
    }
    auto request = std::make_shared<__ZLVApiRequest>("/auth/token", __ZLVHttpMethod::Post, body,
                                                     __ZLVHttpTaskType::Data);
    request->setConfidential(true);
    auto onResponse = [deviceIdentifier, callback](std::shared_ptr<__ZLVApiResponse> response) {
        if (!response || !response->isSuccessful()) {
            const std::string error = response ? response->getError() : std::string("No response");
            ZLV_LOG_WARNING("Device registration request failed: %s", error.c_str());
            nonVersionedLoginFailure(callback, error);
            return;
        }
        // The body carries the access token: it is never logged.
        __ZLVJsonToUserSessionConverter converter;
        converter.setDeviceIdentifier(deviceIdentifier);
        if (!converter.convertJson(response->getBody(), ZLV::kUnset)) {
            ZLV_LOG_WARNING("Failed to parse device registration response");
            nonVersionedLoginFailure(callback, "Failed to parse device registration response");
            return;
        }
        const __ZLVUserSession session = converter.getUserSession();
        if (!session.isValid()) {
            ZLV_LOG_WARNING("Session is not valid");
            nonVersionedLoginFailure(callback, "Session is not valid");
            return;
        }
        nonVersionedLoginAnswer(callback, {true, "", std::make_shared<__ZLVUserSession>(session)});
    };
    _networkCoordinator->sendApiRequest(std::move(request), __ZLVHttpPriority::Highest, false, false,
                                        std::move(onResponse), kNonVersionedLoginRetries);
}

void __ZLVNonVersionedRequests::postAnalytics(const __ZLVAnalyticsData& analytics) const {
    for (const auto& search : analytics.getSearchData()) {
        std::string body;
        if (!reportDump(reportSearchObject(search), body,
                        "Skipping search analytics record that cannot be written: %s")) {
            continue;
        }
        reportSend(_networkCoordinator, "/mobile-sdk-analytics", std::move(body), true,
                   reportWarningHandler("Post search analytics error: %s"));
    }
    for (const auto& navigation : analytics.getPathFindingData()) {
        std::string body;
        if (!reportDump(reportNavigationObject(navigation), body,
                        "Skipping pathfinding analytics record that cannot be written: %s")) {
            continue;
        }
        reportSend(_networkCoordinator, "/mobile-sdk-analytics", std::move(body), true,
                   reportWarningHandler("Post pathfinding analytics error: %s"));
    }
}

void __ZLVNonVersionedRequests::postNativeFeaturesState(
    const std::map<__ZLVNativeFeature, __ZLVNativeFeatureState>& states) const {
    nlohmann::json object = {{"timestampEpochSeconds", reportNowSeconds()}};
    bool any = false;
    for (const auto& [feature, state] : states) {
        if (static_cast<int32_t>(feature) == 0 || static_cast<int32_t>(state) == 0) {
            continue;
        }
        object[__ZLVNativeFeatureToString(feature)] = __ZLVNativeFeatureStateToString(state);
        any = true;
    }
    std::string body;
    if (!any || !reportDump(object, body, "Cannot use dump on array. Error: %s")) {
        return;
    }
    reportSend(_networkCoordinator, "/device-permissions/", std::move(body), false,
               reportWarningHandler("Post native feature states error: %s"));
}

void __ZLVNonVersionedRequests::postGeofenceUpdate(const std::string& geofenceIdentifier,
                                                   __ZLVGeofenceEventType type) const {
    // The identifier becomes part of the path: anything but a UUID text could change its meaning.
    if (!__ZLVUuid::isValidUuidString(geofenceIdentifier, false)) {
        ZLV_LOG_WARNING("Refusing geofence update: the geofence identifier is not a UUID");
        return;
    }
    const std::string path = "/geofences/" + geofenceIdentifier + "/events/" +
                             (type == __ZLVGeofenceEventType::Enter ? "enter" : "exit");
    std::string body;
    if (!reportDump(nlohmann::json{{"timestampEpochSeconds", reportNowSeconds()}}, body,
                    "Cannot use dump on array. Error: %s")) {
        return;
    }
    reportSend(_networkCoordinator, path, std::move(body), true,
               reportWarningHandler("Post geofence update error: %s"));
}

void __ZLVNonVersionedRequests::postBeaconStatuses(
    const std::map<std::string, __ZLVMaintenanceBeaconData>& beacons) const {
    if (beacons.empty()) {
        return;
    }
    nlohmann::json array = nlohmann::json::array();
    for (const auto& [key, beacon] : beacons) {
        nlohmann::json object = nlohmann::json::object();
        object["beaconIdentifier"] = ZLV::toHexString(beacon.uniqueName, " ");
        object["minor"] = beacon.minor;
        object["major"] = beacon.major;
        object["timestampUtcEpochSeconds"] = beacon.timestamp;
        object["advertisementInterval"] = beacon.advertisementInterval;
        object["batteryLevel"] = beacon.batteryLevel;
        object["firmware"] = ZLV::toHexString(beacon.firmware, " ");
        object["txPowerLevel"] = ZLV::toHexString(beacon.txPowerLevel, "");
        to_json(object, beacon.location);
        if (beacon.detectedFrom.isGeoValid()) {
            nlohmann::json detectedFrom = nlohmann::json::object();
            to_json(detectedFrom, beacon.detectedFrom);
            object["detectedFrom"] = std::move(detectedFrom);
        } else {
            object["detectedFrom"] = nullptr;
        }
        array.push_back(std::move(object));
    }
    std::string body;
    if (!reportDump(array, body, "Cannot use dump on array. Error: %s")) {
        return;
    }
    reportSend(_networkCoordinator, "/beacons/all/statuses", std::move(body), true, reportSilentHandler());
}

size_t
__ZLVNonVersionedRequests::postSavedLocations(const std::vector<__ZLVCalculatedLocation>& locations) const {
    if (locations.empty()) {
        return 0;
    }
    const std::string deviceIdentifier =
        _networkCoordinator ? _networkCoordinator->getDeviceIdentifier() : std::string();
    if (deviceIdentifier.empty()) {
        ZLV_LOG_VERBOSE("Device identifier is not available, cannot upload positions for now");
        return 0;
    }
    nlohmann::json array = nlohmann::json::array();
    for (const auto& location : locations) {
        nlohmann::json object = nlohmann::json::object();
        object["deviceIdentifier"] = deviceIdentifier;
        object["timestampUtcEpochSeconds"] = reportSeconds(location.getTimestamp());
        const double heading = location.getHeading();
        object["rotationDegrees"] = heading == ZLV::kUnsetReal ? heading : heading * 180.0 / std::numbers::pi;
        to_json(object, static_cast<const __ZLVLocation&>(location));
        array.push_back(std::move(object));
    }
    std::string body;
    if (!reportDump(array, body, "Failed generate JSON data: `%s`") || body.empty() || body == "[]") {
        return 0;
    }
    reportSend(_networkCoordinator, "/positions", std::move(body), true, reportSilentHandler());
    return locations.size();
}

void __ZLVNonVersionedRequests::getLocationSharingLocations(
    __ZLVLocationSharingPeerType peerType, int64_t lastNSeconds,
    const std::function<void(const std::vector<__ZLVOnlineLocation>&)>& callback) const {
    std::string path = "/location-sharing/positions?lastNSeconds=" + std::to_string(lastNSeconds);
    if (peerType != __ZLVLocationSharingPeerType::Unknown) {
        path += "&peerType=";
        path += __ZLVLocationSharingPeerTypeToQueryText(peerType);
    }
    if (!_networkCoordinator) {
        ZLV_LOG_WARNING("Network coordinator is not available, cannot send %s", path.c_str());
        return;
    }
    auto onResponse = [callback](std::shared_ptr<__ZLVApiResponse> response) {
        if (!response || !response->isSuccessful()) {
            ZLV_LOG_INFO("Failed to get locations response: %s",
                         response ? response->getErrorDetail().c_str() : "no response");
            return;
        }
        const auto locations = parseOnlineLocations(response->getBody());
        if (callback) {
            callback(locations);
        }
    };
    _networkCoordinator->sendApiRequest(
        std::make_shared<__ZLVApiRequest>(path, __ZLVHttpMethod::Get, "", __ZLVHttpTaskType::Data),
        __ZLVHttpPriority::Normal, false, true, std::move(onResponse), kReportDefaultRetries);
}

std::vector<__ZLVOnlineLocation> __ZLVNonVersionedRequests::parseOnlineLocations(const std::string& text) {
    std::vector<__ZLVOnlineLocation> locations;
    try {
        const nlohmann::json reply = nlohmann::json::parse(text);
        const auto body = reply.find("body");
        if (body == reply.end()) {
            return locations;
        }
        for (const auto& entry : *body) {
            if (auto location = parseOnlineLocation(entry)) {
                locations.push_back(*location);
            }
        }
    } catch (const nlohmann::json::exception& error) {
        onlineLocationsLogFailure(text, error);
    }
    return locations;
}

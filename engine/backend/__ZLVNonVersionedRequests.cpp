#include "engine/backend/__ZLVNonVersionedRequests.h"

#include "engine/backend/__ZLVApiRequest.h"
#include "engine/backend/__ZLVApiResponse.h"
#include "engine/backend/__ZLVNetworkCoordinator.h"
#include "engine/backend/__ZLVUserSession.h"
#include "engine/content/json/__ZLVJsonToUserSessionConverter.h"
#include "engine/core/ZLVUnset.h"
#include "engine/core/__ZLVLogger.h"

#include <nlohmann/json.hpp>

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

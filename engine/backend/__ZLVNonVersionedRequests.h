#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/backend/__ZLVResult.h"

class __ZLVNetworkCoordinator;
class __ZLVUserSession;

using __ZLVDeviceRegistrationCallback =
    std::function<void(const __ZLVResult<std::shared_ptr<__ZLVUserSession>>&)>;

// The backend requests that do not depend on a content version, all sent through one network
// coordinator. Stateless besides the coordinator: every operation may run on any thread.
class __ZLVNonVersionedRequests {
public:
    explicit __ZLVNonVersionedRequests(std::shared_ptr<__ZLVNetworkCoordinator> networkCoordinator);

    // Logs the device in with the client credentials ("/auth/token") and calls `callback` once, on the
    // coordinator's queue, with the session of the reply (made for `deviceIdentifier`) or the reason of
    // the failure. The request and its reply hold secrets: neither is ever logged.
    void authenticateDevice(const std::string& deviceIdentifier, const std::string& clientId,
                            const std::string& clientSecret,
                            const __ZLVDeviceRegistrationCallback& callback) const;

private:
    std::shared_ptr<__ZLVNetworkCoordinator> _networkCoordinator;
};

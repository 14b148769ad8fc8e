#pragma once

#include <memory>
#include <string>

#include "engine/backend/__ZLVUserManagerListener.h"
#include "engine/configuration/__ZLVConfigurationManagerListener.h"

class __ZLVConcurrentDispatchQueue;
class __ZLVConfigurationManager;
class __ZLVPackageQueue;
class __ZLVTimerDispatchQueue;
class __ZLVUserManager;

// Sends the engine's backend requests: queued packages go out in dispatch cycles on the timer queue
// "NetworkCoordinatorQueue", each exchange on the concurrent queue "NetworkCoordinatorPackageDispatcher",
// whose thread count is the number of packages allowed in flight.
//
// Concurrency: the timer queue owns the coordinator's state; every operation but stop's wait runs as a
// synchronous job there (at once when called on that queue).
class __ZLVNetworkCoordinator : public __ZLVUserManagerListener,
                                public __ZLVConfigurationManagerListener,
                                public std::enable_shared_from_this<__ZLVNetworkCoordinator> {
public:
    // When `databasePath` is not empty, opens the package store there with `databaseKey` at once.
    __ZLVNetworkCoordinator(const std::string& databasePath, const std::string& baseUrl,
                            const std::string& databaseKey);
    ~__ZLVNetworkCoordinator() override;

    // Opens the persistent store of the outgoing packages in the database at `path` with `key` (32 bytes,
    // never logged). Refused while started.
    void initializeStorage(const std::string& path, const std::string& key);
    // Kept weakly; the coordinator follows its configuration changes.
    void setConfigurationManager(const std::shared_ptr<__ZLVConfigurationManager>& configurationManager);
    // Kept weakly; the coordinator follows its session and renews the login through it.
    void setUserManager(const std::shared_ptr<__ZLVUserManager>& userManager);
    // Applied to every later request; the empty text means no proxy.
    void setProxy(const std::string& proxy);
    // An empty address is refused ("Base url is empty").
    void setBaseUrl(const std::string& baseUrl);
    void setDeviceIdentifier(const std::string& deviceIdentifier);
    std::string getDeviceIdentifier() const;
    // The bearer token of authorised requests.
    void setJwtToken(const std::string& jwtToken);
    // A PEM file of the certificate authorities that backend certificates must chain to, instead of the
    // system's trust store; empty (the default) for the system's.
    void setCaCertPath(const std::string& caCertPath);

    void start();
    bool isStarted() const;
    // Returns once every exchange in flight has come back.
    void stop();
    // Ends both queues for good; only the engine root's destruction calls it.
    void stopQueues();

private:
    std::unique_ptr<__ZLVPackageQueue> _packageQueue;
    std::shared_ptr<__ZLVTimerDispatchQueue> _timerQueue;
    std::shared_ptr<__ZLVConcurrentDispatchQueue> _dispatcher;
    std::weak_ptr<__ZLVConfigurationManager> _configurationManager;
    std::weak_ptr<__ZLVUserManager> _userManager;
    bool _isStarted = false;
    std::string _baseUrl;
    std::string _proxy;
    std::string _deviceIdentifier;
    std::string _jwtToken;
    std::string _caCertPath;
};

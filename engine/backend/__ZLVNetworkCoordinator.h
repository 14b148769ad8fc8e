#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/backend/__ZLVHttpPriority.h"
#include "engine/backend/__ZLVNetworkPackage.h"
#include "engine/backend/__ZLVUserManagerListener.h"
#include "engine/configuration/__ZLVConfigurationManagerListener.h"

class __ZLVApiRequest;
class __ZLVApiResponse;
class __ZLVConcurrentDispatchQueue;
class __ZLVConfigurationManager;
class __ZLVConfigurationSection;
class __ZLVPackageQueue;
class __ZLVSerialDispatchQueue;
class __ZLVTimerDispatchQueue;
class __ZLVUserManager;
class __ZLVUserSession;

// Sends the engine's backend requests. Each request becomes a package in the package queue; on every
// tick of the timer queue "NetworkCoordinatorQueue" (one dispatch cycle) the highest-priority packages
// go out, at most one per free slot, each exchange on the concurrent queue
// "NetworkCoordinatorPackageDispatcher", whose thread count is the slot count. A result comes back to
// the timer queue: a success ends the package; a 401 holds it until a new access token arrives and runs
// the unauthorised-answer callbacks once per rejected token; an answer that will not change (see
// __ZLVNetworkPackage::shouldBeDropped) or a spent budget drops it, deleting its stored row; any other
// failure puts it on hold for one more back-off step (the flushing period) than last time.
//
// Concurrency: the timer queue owns all state; every operation but sendApiRequest (posted) and stop's
// wait runs as a synchronous job there (at once when called on that queue). Only the free-slot count is
// touched from other threads, atomically. Package callbacks run on the timer queue.
class __ZLVNetworkCoordinator : public __ZLVUserManagerListener,
                                public __ZLVConfigurationManagerListener,
                                public std::enable_shared_from_this<__ZLVNetworkCoordinator> {
public:
    using UnauthorizedResponseCallback = std::function<void(std::shared_ptr<__ZLVApiResponse>)>;

    // When `databasePath` is not empty, opens the package store there with `databaseKey` at once.
    __ZLVNetworkCoordinator(const std::string& databasePath, const std::string& baseUrl,
                            const std::string& databaseKey);
    ~__ZLVNetworkCoordinator() override;

    // Opens the persistent store of the outgoing packages in the database at `path` with `key` (32 bytes,
    // never logged). Refused while started.
    void initializeStorage(const std::string& path, const std::string& key);
    // Kept weakly; the coordinator follows its configuration changes.
    void setConfigurationManager(const std::shared_ptr<__ZLVConfigurationManager>& configurationManager);
    // Kept weakly; the coordinator follows its session, and a newly rejected access token makes it ask
    // the manager for a forced login, on a queue of its own (the login itself needs a dispatch slot).
    void setUserManager(const std::shared_ptr<__ZLVUserManager>& userManager);
    // Applied to every later request; the empty text means no proxy.
    void setProxy(const std::string& proxy);
    std::string getProxy() const;
    // An empty address is refused ("Base url is empty").
    void setBaseUrl(const std::string& baseUrl);
    void setDeviceIdentifier(const std::string& deviceIdentifier);
    std::string getDeviceIdentifier() const;
    // The bearer token of authorised requests; the one replaced becomes stale. Empty: packages that need
    // a token wait for one.
    void setJwtToken(const std::string& jwtToken);
    // A PEM file of the certificate authorities that backend certificates must chain to, instead of the
    // system's trust store; empty (the default) for the system's.
    void setCaCertPath(const std::string& caCertPath);
    // Without internet new packages wait on hold and nothing returns to the queue.
    void setHasInternet(bool hasInternet);
    bool hasInternet() const;
    void resetCounters();
    // Run, in order, with the response of each newly rejected access token.
    void addUnauthorizedResponseCallback(UnauthorizedResponseCallback callback);

    // Hands a request over (returns at once). `retries` < 0: the priority's default budget (none for a
    // persistent request). The callback runs once on the coordinator's queue with the final response.
    void sendApiRequest(std::shared_ptr<__ZLVApiRequest> request, __ZLVHttpPriority priority,
                        bool isPersistent, bool requiresAuthentication, __ZLVNetworkOnResponse callback,
                        int32_t retries);
    // A new data-manager section: a changed dispatch period changes the tick at once; a changed slot
    // count only while stopped with nothing in flight (the engine configures before it starts).
    void updateConfiguration(const std::shared_ptr<__ZLVConfigurationSection>& configuration);

    // Reloads the persistent packages and starts the dispatch cycles.
    void start();
    bool isStarted() const;
    // Ends every waiting package (stored rows stay) and returns once every exchange in flight has come
    // back. Called on the coordinator's own queue it cannot wait there and returns after the first part.
    void stop();
    // Ends both queues for good; only the engine root's destruction calls it.
    void stopQueues();

    // The exchange of one package, on a dispatcher thread. Virtual so that tests can stand in.
    virtual std::shared_ptr<__ZLVApiResponse>
    sendPackage(const std::shared_ptr<__ZLVNetworkPackage>& package);

    void onUserManagerSessionUpdated(std::shared_ptr<__ZLVUserSession> session) override;
    void onConfigurationManagerChangedGlobalConfiguration() override;

private:
    using Package = std::shared_ptr<__ZLVNetworkPackage>;

    // Expect the timer queue.
    void dispatchPackages();
    void preparePackageQueue();
    void statusReport();
    void dispatchPackage(const Package& package);
    void prepareRequest(const Package& package);
    void handleSuccess(const Package& package, const std::shared_ptr<__ZLVApiResponse>& response);
    void handleFailure(const Package& package, const std::shared_ptr<__ZLVApiResponse>& response);
    void handleUnauthorizedResponse(const Package& package,
                                    const std::shared_ptr<__ZLVApiResponse>& response);
    void schedulePackageEnqueue(const Package& package);
    void removeFromStorage(int64_t id);
    void relogin();
    void applyJwtToken(const std::string& jwtToken);
    void applyConfiguration();
    void applySection(const std::shared_ptr<__ZLVConfigurationSection>& configuration);
    int64_t flushCycles() const;
    int64_t reportInterval() const;
    bool onTimerQueue() const;

    std::unique_ptr<__ZLVPackageQueue> _packageQueue;
    std::shared_ptr<__ZLVTimerDispatchQueue> _timerQueue;
    std::shared_ptr<__ZLVConcurrentDispatchQueue> _dispatcher;
    std::shared_ptr<__ZLVSerialDispatchQueue> _reloginQueue;
    std::thread::id _timerThread;
    std::weak_ptr<__ZLVConfigurationManager> _configurationManager;
    std::weak_ptr<__ZLVUserManager> _userManager;
    std::shared_ptr<__ZLVConfigurationSection> _configuration;
    std::string _baseUrl;
    std::string _deviceIdentifier;
    std::string _jwtToken;
    std::string _caCertPath;
    std::string _proxy;
    std::vector<UnauthorizedResponseCallback> _unauthorizedResponseCallbacks;
    bool _reloginRegistered = false;
    // Every token replaced or rejected; never the current one.
    std::set<std::string> _oldTokens;
    int32_t _countPackageSlots = 0;
    std::atomic<int32_t> _freeSlots{0};
    bool _hasInternet = true;
    // 0 while stopped.
    int64_t _cycle = 0;
    int64_t _nextPackageId = 0;
    int32_t _requestsServed = 0;
    int32_t _requestsFailed = 0;
    int32_t _requestsServedInARow = 0;
    int32_t _requestsFailedInARow = 0;
    bool _badStreak = false;
};

/*
 * Queues backend requests and sends them from a limited number of dispatcher threads. Nearly all
 * state belongs to the timer queue: public calls enter it as jobs, and each tick advances a cycle
 * counter, releases packages that are due and hands one to every free slot. A dispatcher job
 * returns to the timer queue to check credentials, sends without holding that queue, then posts
 * the result back there to be completed, retried or held for a login. The cycle counter is also
 * the started flag, 0 meaning stopped. Storage must be set up before the start.
 */
#include "engine/backend/__ZLVNetworkCoordinator.h"

#include "engine/backend/__ZLVApiRequest.h"
#include "engine/backend/__ZLVApiResponse.h"
#include "engine/backend/__ZLVPackageQueue.h"
#include "engine/backend/__ZLVUserManager.h"
#include "engine/backend/__ZLVUserSession.h"
#include "engine/configuration/__ZLVConfiguration.h"
#include "engine/configuration/__ZLVConfigurationManager.h"
#include "engine/content/__ZLVDataManagerConfiguration.h"
#include "engine/core/__ZLVConcurrentDispatchQueue.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/core/__ZLVSerialDispatchQueue.h"
#include "engine/core/__ZLVTimerDispatchQueue.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <mutex>

namespace {

constexpr size_t kNetworkCoordinatorPackageLimit = 10000;

// libcurl's process-wide set-up, once per process.
void networkCoordinatorInitializeCurl() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_ALL); });
}

// Clamps in 64 bits before narrowing, so a configured 0 gives one slot and 500 gives 64; with no
// slot nothing would ever be sent.
int32_t networkCoordinatorSlotCount(const __ZLVConfigurationSection& section) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(section.getInteger("networkCoordinatorCountPackageSlots"), 1, 64));
}

// Converts a duration into ticks: 300 s at 0.5 s per tick is 600, while 0.2 s rounds to 0 and is
// raised to 1. The result must stay at least 1 because the report interval is used as a divisor.
// The negated test also catches a NaN period.
int64_t networkCoordinatorCycles(double seconds, double period) {
    if (!(period > 0.0)) {
        return 1;
    }
    return std::max<int64_t>(1, static_cast<int64_t>(std::llround(seconds / period)));
}

} // namespace

__ZLVNetworkCoordinator::__ZLVNetworkCoordinator(const std::string& databasePath, const std::string& baseUrl,
                                                 const std::string& databaseKey)
    : _packageQueue(std::make_unique<__ZLVPackageQueue>(kNetworkCoordinatorPackageLimit)),
      _configuration(std::make_shared<__ZLVDataManagerConfiguration>(false)), _baseUrl(baseUrl) {
    _countPackageSlots = networkCoordinatorSlotCount(*_configuration);
    _freeSlots = _countPackageSlots;
    const auto dispatchPeriod =
        _configuration->getDuration(_configuration->getKey("networkCoordinatorDispatchPeriod", true));
    // The tick runs only on the timer queue's worker, which ends (stopQueues) before the members do.
    _timerQueue = std::make_shared<__ZLVTimerDispatchQueue>("NetworkCoordinatorQueue", dispatchPeriod, false,
                                                            [this] { dispatchPackages(); });
    _dispatcher = std::make_shared<__ZLVConcurrentDispatchQueue>("NetworkCoordinatorPackageDispatcher",
                                                                 static_cast<unsigned>(_countPackageSlots));
    // A re-login waits for a login that itself needs a dispatch slot: it must never hold one.
    _reloginQueue = std::make_shared<__ZLVSerialDispatchQueue>("NetworkCoordinatorReloginQueue");
    // The worker records its own thread id, and the synchronous call makes sure it is known before
    // the constructor returns. stop() needs it to tell whether it would be waiting for itself.
    _timerQueue->dispatchSync([this] { _timerThread = std::this_thread::get_id(); });
    if (!databasePath.empty()) {
        initializeStorage(databasePath, databaseKey);
    }
}

__ZLVNetworkCoordinator::~__ZLVNetworkCoordinator() {
    stopQueues();
}

bool __ZLVNetworkCoordinator::onTimerQueue() const {
    return std::this_thread::get_id() == _timerThread;
}

// Refused while started, because stored packages are loaded only by start(); storage added later
// would leave its old packages unsent until the next start.
void __ZLVNetworkCoordinator::initializeStorage(const std::string& path, const std::string& key) {
    _timerQueue->dispatchSync([&] {
        if (_cycle > 0) {
            ZLV_LOG_ERROR("Trying to (re-)initialize storage while network coordinator is started, skipping");
            return;
        }
        ZLV_LOG_VERBOSE("Initializing network storage to %s", path.c_str());
        _packageQueue->initializeStorage(path, key);
    });
}

// The coordinator must already be owned by a shared pointer, since it registers itself as a
// listener; that is why this is not part of the constructor. The settings are applied at once
// rather than at the first change notice.
void __ZLVNetworkCoordinator::setConfigurationManager(
    const std::shared_ptr<__ZLVConfigurationManager>& configurationManager) {
    _timerQueue->dispatchSync([&] {
        _configurationManager = configurationManager;
        if (configurationManager) {
            configurationManager->addListener(
                std::static_pointer_cast<__ZLVConfigurationManagerListener>(shared_from_this()), _timerQueue);
            applyConfiguration();
        }
    });
}

void __ZLVNetworkCoordinator::setUserManager(const std::shared_ptr<__ZLVUserManager>& userManager) {
    _timerQueue->dispatchSync([&] {
        _userManager = userManager;
        if (userManager) {
            userManager->addListener(std::static_pointer_cast<__ZLVUserManagerListener>(shared_from_this()),
                                     _timerQueue);
        }
        // Registered once however often the user manager is replaced; otherwise one refused token
        // would start several logins. The callback reads the current manager when it runs, so it
        // need not be renewed.
        if (!_reloginRegistered) {
            _reloginRegistered = true;
            // Called on the timer queue, which ends (stopQueues) before the coordinator does.
            _unauthorizedResponseCallbacks.push_back(
                [this](std::shared_ptr<__ZLVApiResponse>) { relogin(); });
        }
    });
}

void __ZLVNetworkCoordinator::relogin() {
    // The job holds only a weak reference, so a pending login does not keep the user manager alive
    // and does nothing once it is gone.
    ZLV_LOG_INFO("Detected Unauthorized response, refreshing authentication");
    // The outcome comes back as onUserManagerSessionUpdated; the job touches no coordinator state.
    _reloginQueue->dispatch([userManager = _userManager] {
        if (const auto manager = userManager.lock()) {
            (void)manager->authenticateDevice(true);
        }
    });
}

void __ZLVNetworkCoordinator::setProxy(const std::string& proxy) {
    _timerQueue->dispatchSync([&] { _proxy = proxy; });
}

std::string __ZLVNetworkCoordinator::getProxy() const {
    std::string proxy;
    _timerQueue->dispatchSync([&] { proxy = _proxy; });
    return proxy;
}

void __ZLVNetworkCoordinator::setBaseUrl(const std::string& baseUrl) {
    // An empty address is refused and the previous one stays in force. A valid one also reaches
    // packages already queued, because the address is copied into a request just before each send.
    if (baseUrl.empty()) {
        ZLV_LOG_ERROR("Base url is empty");
        return;
    }
    ZLV_LOG_INFO("Setting base url to %s", baseUrl.c_str());
    _timerQueue->dispatchSync([&] { _baseUrl = baseUrl; });
}

void __ZLVNetworkCoordinator::setDeviceIdentifier(const std::string& deviceIdentifier) {
    _timerQueue->dispatchSync([&] { _deviceIdentifier = deviceIdentifier; });
}

std::string __ZLVNetworkCoordinator::getDeviceIdentifier() const {
    std::string deviceIdentifier;
    _timerQueue->dispatchSync([&] { deviceIdentifier = _deviceIdentifier; });
    return deviceIdentifier;
}

// Goes through the same steps as a session update, so a token set by hand also retires the one
// before it.
void __ZLVNetworkCoordinator::setJwtToken(const std::string& jwtToken) {
    _timerQueue->dispatchSync([&] { applyJwtToken(jwtToken); });
}

void __ZLVNetworkCoordinator::applyJwtToken(const std::string& jwtToken) {
    // Retires the current token before reinstating the new one, and the order matters. Going from
    // A to B leaves A retired; setting B again retires B and then takes it back. In the reverse
    // order B would stay retired and every package needing authentication would be held. An empty
    // token switches the queue's authentication hold on.
    if (!_jwtToken.empty()) {
        _oldTokens.insert(_jwtToken);
    }
    _oldTokens.erase(jwtToken);
    _jwtToken = jwtToken;
    _packageQueue->setAuthenticationHold(jwtToken.empty());
}

void __ZLVNetworkCoordinator::setCaCertPath(const std::string& caCertPath) {
    _timerQueue->dispatchSync([&] { _caCertPath = caCertPath; });
}

void __ZLVNetworkCoordinator::setHasInternet(bool hasInternet) {
    // Going offline empties the send queue into the on-hold set, and ticks release nothing from
    // there until the connection is back. Coming back resets backoffs, so packages need not sit
    // out delays built up earlier.
    _timerQueue->dispatchSync([&] {
        _hasInternet = hasInternet;
        if (hasInternet) {
            _packageQueue->resetBackoffs(static_cast<int32_t>(__ZLVHttpPriority::Normal), _cycle,
                                         flushCycles());
        } else {
            _packageQueue->allFromQueueToOnHold(_cycle, flushCycles());
        }
    });
}

bool __ZLVNetworkCoordinator::hasInternet() const {
    bool result = false;
    _timerQueue->dispatchSync([&] { result = _hasInternet; });
    return result;
}

void __ZLVNetworkCoordinator::resetCounters() {
    _timerQueue->dispatchSync([this] {
        _requestsServed = 0;
        _requestsFailed = 0;
        _requestsServedInARow = 0;
        _requestsFailedInARow = 0;
    });
}

void __ZLVNetworkCoordinator::addUnauthorizedResponseCallback(UnauthorizedResponseCallback callback) {
    _timerQueue->dispatchSync([&] { _unauthorizedResponseCallbacks.push_back(std::move(callback)); });
}

void __ZLVNetworkCoordinator::sendApiRequest(std::shared_ptr<__ZLVApiRequest> request,
                                             __ZLVHttpPriority priority, bool isPersistent,
                                             bool requiresAuthentication, __ZLVNetworkOnResponse callback,
                                             int32_t retries) {
    // Returns at once; the rest runs as one job on the timer queue, and a rejection also reaches
    // the callback there. A callback must therefore not block, or it would stop the ticks.
    _timerQueue->dispatch([this, request = std::move(request), priority, isPersistent, requiresAuthentication,
                           callback = std::move(callback), retries] {
        const std::string fullUrl = request ? request->getFullUrl(_baseUrl) : std::string();
        ZLV_LOG_VERBOSE("Request to %s", fullUrl.c_str());
        // Tested before the address, so a stopped coordinator rejects with its own reason. A null
        // request has an empty address and is caught by the next test.
        if (_cycle <= 0) {
            ZLV_LOG_INFO("NetworkCoordinator is not started, rejecting request to %s", fullUrl.c_str());
            if (callback) {
                callback(std::make_shared<__ZLVApiResponse>("Rejecting request",
                                                            "Network coordinator is not started",
                                                            __ZLVHttpResponseCode::Retryable));
            }
            return;
        }
        if (fullUrl.empty()) {
            ZLV_LOG_ERROR("Request does not include a URL - Please make sure the endpoint has been set");
            if (callback) {
                callback(std::make_shared<__ZLVApiResponse>(
                    "Invalid request - URL does not exist.",
                    "Request does not include a URL - Please make sure the endpoint has been set",
                    __ZLVHttpResponseCode::Retryable));
            }
            return;
        }
        const auto package = std::make_shared<__ZLVNetworkPackage>(
            _nextPackageId++, request, priority, isPersistent, requiresAuthentication, callback, retries);
        // Low priority never enters the send queue directly, even when online: it waits for its
        // scheduled cycle, as every package does while offline.
        if (static_cast<int32_t>(priority) > static_cast<int32_t>(__ZLVHttpPriority::Low) && _hasInternet) {
            _packageQueue->insert(package);
        } else {
            _packageQueue->putOnHold(package, package->getScheduledCycle(_cycle, flushCycles()));
        }
        // Saving after queueing is sound because ticks and results use this same queue: the
        // package cannot be sent, answered and removed from storage before it has been saved.
        if (isPersistent) {
            if (_packageQueue->isStorageInitialized()) {
                _packageQueue->saveToStorage(package);
            } else {
                ZLV_LOG_INFO("Storage is not initialized, package will not persist!");
            }
        }
    });
}

void __ZLVNetworkCoordinator::updateConfiguration(
    const std::shared_ptr<__ZLVConfigurationSection>& configuration) {
    _timerQueue->dispatchSync([&] { applySection(configuration); });
}

void __ZLVNetworkCoordinator::applySection(const std::shared_ptr<__ZLVConfigurationSection>& configuration) {
    if (!configuration) {
        return;
    }
    const auto period = [](const __ZLVConfigurationSection& section) {
        return section.getFloat("networkCoordinatorDispatchPeriod");
    };
    const int32_t slots = networkCoordinatorSlotCount(*configuration);
    if (slots != _countPackageSlots) {
        // The dispatcher's threads are the slots: they can change only while nothing is in flight.
        if (_cycle <= 0 && _freeSlots.load() == _countPackageSlots) {
            // Runs on the timer queue, so no tick can hand a package to the dispatcher while it is
            // being replaced. The slot count and the free count change together to match the new
            // threads.
            _dispatcher->stop();
            _dispatcher = std::make_shared<__ZLVConcurrentDispatchQueue>(
                "NetworkCoordinatorPackageDispatcher", static_cast<unsigned>(slots));
            _countPackageSlots = slots;
            _freeSlots = slots;
            ZLV_LOG_INFO("Changed NetworkCoordinator package slots to %d", static_cast<int>(slots));
        } else {
            ZLV_LOG_INFO("NetworkCoordinator package slots stay %d until it is stopped",
                         static_cast<int>(_countPackageSlots));
        }
    }
    // Compared with the configuration still in force, so this must come before the replacement
    // below; afterwards both sides would be equal and the timer would keep its old period.
    if (period(*configuration) != period(*_configuration)) {
        const double seconds = period(*configuration);
        _timerQueue->setTimerPeriod(
            std::chrono::duration_cast<__ZLVTime::Duration>(std::chrono::duration<double>(seconds)));
        ZLV_LOG_INFO("Changed NetworkCoordinator dispatch period to %.2f sec.", seconds);
    }
    // Flush and report intervals are worked out from this on each use, so new periods take effect
    // from the next calculation.
    _configuration = configuration;
}

// A manager that is gone, or one without a global configuration yet, leaves the current settings
// as they are.
void __ZLVNetworkCoordinator::applyConfiguration() {
    const auto manager = _configurationManager.lock();
    if (!manager) {
        return;
    }
    if (const auto global = manager->getGlobalConfiguration()) {
        applySection(global->getDataManagerConfiguration());
    }
}

void __ZLVNetworkCoordinator::onConfigurationManagerChangedGlobalConfiguration() {
    _timerQueue->dispatchSync([this] { applyConfiguration(); });
}

void __ZLVNetworkCoordinator::onUserManagerSessionUpdated(std::shared_ptr<__ZLVUserSession> session) {
    // Identifier and token change in one job, so no send can pair the device of one session with
    // the token of another. A null session clears both, and packages needing authentication then
    // wait.
    _timerQueue->dispatchSync([&] {
        _deviceIdentifier = session ? session->getDeviceIdentifier() : std::string();
        applyJwtToken(session ? session->getJwtToken() : std::string());
    });
}

int64_t __ZLVNetworkCoordinator::flushCycles() const {
    return networkCoordinatorCycles(_configuration->getFloat("networkCoordinatorFlushingPeriod"),
                                    _configuration->getFloat("networkCoordinatorDispatchPeriod"));
}

int64_t __ZLVNetworkCoordinator::reportInterval() const {
    return networkCoordinatorCycles(_configuration->getFloat("networkCoordinatorStatusReportPeriod"),
                                    _configuration->getFloat("networkCoordinatorDispatchPeriod"));
}

void __ZLVNetworkCoordinator::start() {
    ZLV_LOG_VERBOSE("Starting NetworkCoordinator");
    _timerQueue->dispatchSync([this] {
        if (_cycle > 0) {
            ZLV_LOG_VERBOSE("NetworkCoordinator is already started, will not start again");
            return;
        }
        // Must precede the first exchange; libcurl's global set-up is not safe to run from several
        // threads in every build, hence the guard behind it.
        networkCoordinatorInitializeCurl();
        _cycle = 1;
        _requestsServed = 0;
        _requestsFailed = 0;
        _requestsServedInARow = 0;
        _requestsFailedInARow = 0;
        if (_packageQueue->isStorageInitialized()) {
            _packageQueue->loadStorage(_nextPackageId);
        } else {
            ZLV_LOG_WARNING(
                "Starting network coordinator without storage initialized. Persistance is disabled");
        }
    });
    // The timer resumes only after the job above has finished, so the first tick already sees the
    // reset counters and the packages loaded from storage.
    _timerQueue->resumeTimer();
    ZLV_LOG_VERBOSE("NetworkCoordinator started");
}

bool __ZLVNetworkCoordinator::isStarted() const {
    bool started = false;
    _timerQueue->dispatchSync([&] { started = _cycle > 0; });
    return started;
}

void __ZLVNetworkCoordinator::stop() {
    int32_t slotsToWaitFor = 0;
    _timerQueue->dispatchSync([&] {
        ZLV_LOG_VERBOSE("Stopping NetworkCoordinator");
        if (_cycle <= 0) {
            ZLV_LOG_VERBOSE("NetworkCoordinator is not started, won't stop again");
            return;
        }
        // Clearing the counter first marks the coordinator as stopped: results that arrive later
        // are not put back into the queue emptied here. The slot count stays 0 when nothing was
        // started, so the wait below ends at once.
        _cycle = 0;
        _timerQueue->pauseTimer();
        _packageQueue->clear();
        slotsToWaitFor = _countPackageSlots;
    });
    if (onTimerQueue()) {
        // The results still in flight are handled by this very queue, after this job: waiting here
        // would never end.
        return;
    }
    // Results come back as jobs on the timer queue, which returns each slot after handling it.
    while (_freeSlots.load() < slotsToWaitFor) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ZLV_LOG_VERBOSE("NetworkCoordinator stopped");
}

// Each queue stops before the one it depends on. A re-login may wait for a login that needs a
// dispatcher thread, and dispatcher jobs call the timer queue synchronously, so the timer queue
// goes last.
void __ZLVNetworkCoordinator::stopQueues() {
    _reloginQueue->stop();
    _dispatcher->stop();
    _timerQueue->stop();
}

void __ZLVNetworkCoordinator::dispatchPackages() {
    // Covers a tick that was already due when the coordinator stopped.
    if (_cycle <= 0) {
        return;
    }
    preparePackageQueue();
    // With 4 free slots and 10 packages, 4 leave now and 6 wait for a later tick. The slot is
    // taken before the hand-over, and only here on the timer queue, so the count cannot fall below
    // zero.
    while (_freeSlots.load() > 0 && !_packageQueue->isEmpty()) {
        const Package package = _packageQueue->pop();
        if (!package) {
            ZLV_LOG_ERROR("Null package, this shouldn't happen");
            continue;
        }
        --_freeSlots;
        dispatchPackage(package);
    }
}

// Advances the cycle, then adjusts the waiting packages in a fixed order: end a bad streak, begin
// or continue one, release what is due.
void __ZLVNetworkCoordinator::preparePackageQueue() {
    ++_cycle;
    if (_cycle % reportInterval() == 0) {
        statusReport();
    }
    // The flag limits the reset to the end of a bad streak; without it a long run of successes
    // would reset the backoffs on every tick.
    if (_requestsServedInARow >= _configuration->getInteger("networkCoordinatorGoodStreakThreshold") &&
        _badStreak) {
        _badStreak = false;
        ZLV_LOG_INFO("GOOD STREAK! reseting backoffs");
        _packageQueue->resetBackoffs(static_cast<int32_t>(__ZLVHttpPriority::Normal), _cycle, flushCycles());
    }
    if (_requestsFailedInARow >= _configuration->getInteger("networkCoordinatorBadStreakThreshold") &&
        _packageQueue->queueSize() != 0) {
        ZLV_LOG_INFO("BAD STREAK! un-scheduling all waiting %d packages from the dispatch queue",
                     static_cast<int>(_packageQueue->queueSize()));
        _packageQueue->allFromQueueToOnHold(_cycle, flushCycles());
        _badStreak = true;
    }
    // Release comes after the bad-streak step on purpose: due packages can still go out in this
    // tick. The other way round they would be put back on hold at once, and no success could end
    // the streak.
    if (_hasInternet) {
        _packageQueue->checkOnHoldToPutOnQueue(_cycle);
    }
}

void __ZLVNetworkCoordinator::statusReport() {
    ZLV_LOG_VERBOSE(
        "Cycles: %lld, Packages in queue: %zu, Packages on hold: %zu, Packages awaiting auth: %zu, "
        "requests failed: %d, requests served: %d, requests failed in a row: %d, requests served in a "
        "row: %d",
        static_cast<long long>(_cycle), _packageQueue->queueSize(), _packageQueue->onHoldSize(),
        _packageQueue->awaitingAuthenticationSize(), _requestsFailed, _requestsServed, _requestsFailedInARow,
        _requestsServedInARow);
}

// Must run on the timer queue, which owns these values. Since it runs before every send, a retried
// package carries the current token and address rather than those of its first attempt.
void __ZLVNetworkCoordinator::prepareRequest(const Package& package) {
    const auto request = package->getRequest();
    request->setBaseUrl(_baseUrl);
    request->setDeviceIdentifier(_deviceIdentifier);
    request->setJwtToken(_jwtToken);
    request->setCaCertPath(_caCertPath);
    request->setProxy(_proxy);
}

void __ZLVNetworkCoordinator::dispatchPackage(const Package& package) {
    // Jobs capture the coordinator plainly: both queues end (stopQueues) before it does.
    _dispatcher->dispatch([this, package] {
        ZLV_LOG_VERBOSE("Trying package: %s", package->toString().c_str());
        bool passed = false;
        // Check and copy form one synchronous job, so the token that was judged is the token that
        // is sent. A package needing authentication requires a token that is not retired and a
        // device identifier.
        _timerQueue->dispatchSync([&] {
            passed = !package->requiresAuthentication() ||
                     (!_jwtToken.empty() && !_deviceIdentifier.empty() && _oldTokens.count(_jwtToken) == 0);
            if (passed) {
                prepareRequest(package);
            } else {
                ZLV_LOG_INFO("Putting package on [auth] hold: %s", package->toString().c_str());
                _packageQueue->putOnHoldForAuthorization(package);
            }
        });
        if (!passed) {
            // Nothing was sent, so no result will come back to return this slot.
            ++_freeSlots;
            return;
        }
        // The exchange may last long, so it blocks only this dispatcher thread while ticks and
        // public calls go on.
        const auto response = sendPackage(package);
        _timerQueue->dispatch([this, package, response] {
            if (response) {
                if (response->isSuccessful()) {
                    handleSuccess(package, response);
                } else {
                    handleFailure(package, response);
                }
            }
            // Returned last, after the callback has run: stop() waits for all slots, so on other
            // threads it returns only when the results in flight are fully handled.
            ++_freeSlots;
        });
    });
}

// The callback is later run without arguments, so the response is left on the package before
// either handler sees it.
std::shared_ptr<__ZLVApiResponse> __ZLVNetworkCoordinator::sendPackage(const Package& package) {
    auto response = package->getRequest()->submit();
    package->setLastResponse(response);
    return response;
}

void __ZLVNetworkCoordinator::handleSuccess(const Package& package,
                                            const std::shared_ptr<__ZLVApiResponse>& response) {
    ZLV_LOG_VERBOSE("Package successful with code %d: %s", static_cast<int>(response->getCode()),
                    package->toString().c_str());
    ++_requestsServed;
    ++_requestsServedInARow;
    _requestsFailedInARow = 0;
    // The stored copy goes before the callback runs, so code reacting to the success no longer
    // finds the package in storage.
    if (_packageQueue->isStorageInitialized()) {
        removeFromStorage(package->getId());
    }
    package->runCallback();
}

// A failed package ends in one of four ways: reported because the coordinator is stopped, held for
// a login, dropped and reported, or rescheduled. The callback runs only when the package is
// finished, so a failure that will be retried stays silent.
void __ZLVNetworkCoordinator::handleFailure(const Package& package,
                                            const std::shared_ptr<__ZLVApiResponse>& response) {
    ZLV_LOG_WARNING("Package failed with code %d (%s, %s): %s", static_cast<int>(response->getCode()),
                    response->getError().c_str(), response->getErrorDetail().c_str(),
                    package->toString().c_str());
    const bool unauthorized = response->getCode() == __ZLVHttpResponseCode::Unauthorized;
    const bool dropped = !unauthorized && package->shouldBeDropped();
    ++_requestsFailed;
    _requestsServedInARow = 0;
    if (dropped) {
        ++_requestsFailedInARow;
    }
    // Checked before any rescheduling, since stop() has already emptied the queue. Storage is not
    // touched in this branch.
    if (_cycle <= 0) {
        ZLV_LOG_INFO("Dropping package since NetworkCoordinator is stopped: %s", package->toString().c_str());
        package->runCallback();
        return;
    }
    // A 401 for a package that needs no authentication would not be helped by a login, so it
    // follows the ordinary drop or retry path.
    if (unauthorized && package->requiresAuthentication()) {
        handleUnauthorizedResponse(package, response);
        return;
    }
    if (package->shouldBeDropped()) {
        ZLV_LOG_INFO("Package dropped due to shouldBeDropped: %s", package->toString().c_str());
        // Given up for good: a stored copy would only be sent again, and refused again, at every start.
        if (_packageQueue->isStorageInitialized()) {
            removeFromStorage(package->getId());
        }
        package->runCallback();
        return;
    }
    package->updateBackoff(-1);
    schedulePackageEnqueue(package);
}

void __ZLVNetworkCoordinator::handleUnauthorizedResponse(const Package& package,
                                                         const std::shared_ptr<__ZLVApiResponse>& response) {
    // Uses the token the request was sent with, because the current one may have changed during
    // the exchange.
    const std::string token = package->getRequest()->getJwtToken();
    // Two packages sent with token A may both get a 401. The first retires A and asks for a login;
    // the second finds A retired and only goes back to the queue, where the check before sending
    // decides. So one token starts one login.
    if (_oldTokens.count(token) != 0) {
        ZLV_LOG_INFO("Package %s failed with an old access token, putting back to queue",
                     package->toString().c_str());
        _packageQueue->insert(package);
        return;
    }
    ZLV_LOG_INFO("Putting package on [auth] hold: %s", package->toString().c_str());
    // The package is held and its token retired before the callbacks run, so a callback that
    // supplies a new token at once meets a consistent state.
    _packageQueue->putOnHoldForAuthorization(package);
    _oldTokens.insert(token);
    for (const auto& callback : _unauthorizedResponseCallbacks) {
        if (callback) {
            callback(response);
        }
    }
    // The comparison protects a newer token that arrived during the exchange or from a callback;
    // only the refused one is cleared.
    if (token == _jwtToken) {
        _jwtToken.clear();
    }
}

// The release cycle is absolute, while the log also gives the distance: at cycle 100, a release at
// 108 is 8 cycles away.
void __ZLVNetworkCoordinator::schedulePackageEnqueue(const Package& package) {
    const int64_t releaseCycle = package->getScheduledCycle(_cycle, flushCycles());
    _packageQueue->putOnHold(package, releaseCycle);
    ZLV_LOG_VERBOSE("Scheduling package (%s) on cycle=%lld (%lld cycles from now)",
                    package->toString().c_str(), static_cast<long long>(releaseCycle),
                    static_cast<long long>(releaseCycle - _cycle));
}

// Called for finished packages whether or not they were persistent, so the id may be one that was
// never stored.
void __ZLVNetworkCoordinator::removeFromStorage(int64_t id) {
    ZLV_LOG_VERBOSE("Removing from storage, package id=%lld", static_cast<long long>(id));
    _packageQueue->removeFromStorage(id);
}

#include "engine/backend/__ZLVNetworkCoordinator.h"

#include "engine/backend/__ZLVPackageQueue.h"
#include "engine/backend/__ZLVUserManager.h"
#include "engine/configuration/__ZLVConfigurationManager.h"
#include "engine/content/__ZLVDataManagerConfiguration.h"
#include "engine/core/__ZLVConcurrentDispatchQueue.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/core/__ZLVTimerDispatchQueue.h"

#include <algorithm>

namespace {

constexpr size_t kPackageLimit = 10000;

} // namespace

__ZLVNetworkCoordinator::__ZLVNetworkCoordinator(const std::string& databasePath, const std::string& baseUrl,
                                                 const std::string& databaseKey)
    : _packageQueue(std::make_unique<__ZLVPackageQueue>(kPackageLimit)), _baseUrl(baseUrl) {
    const __ZLVDataManagerConfiguration configuration(true);
    const auto packageSlots = static_cast<unsigned>(
        std::max<int64_t>(1, configuration.getInteger("networkCoordinatorCountPackageSlots")));
    const auto dispatchPeriod =
        configuration.getDuration(configuration.getKey("networkCoordinatorDispatchPeriod", true));
    // The dispatch cycle comes with the package sending; until then the timer stays paused.
    _timerQueue =
        std::make_shared<__ZLVTimerDispatchQueue>("NetworkCoordinatorQueue", dispatchPeriod, false, [] {});
    _dispatcher =
        std::make_shared<__ZLVConcurrentDispatchQueue>("NetworkCoordinatorPackageDispatcher", packageSlots);
    if (!databasePath.empty()) {
        initializeStorage(databasePath, databaseKey);
    }
}

__ZLVNetworkCoordinator::~__ZLVNetworkCoordinator() {
    stopQueues();
}

void __ZLVNetworkCoordinator::initializeStorage(const std::string& path, const std::string& key) {
    _timerQueue->dispatchSync([&] {
        if (_isStarted) {
            ZLV_LOG_ERROR("Trying to (re-)initialize storage while network coordinator is started, skipping");
            return;
        }
        ZLV_LOG_VERBOSE("Initializing network storage to %s", path.c_str());
        _packageQueue->initializeStorage(path, key);
    });
}

void __ZLVNetworkCoordinator::setConfigurationManager(
    const std::shared_ptr<__ZLVConfigurationManager>& configurationManager) {
    _timerQueue->dispatchSync([&] {
        _configurationManager = configurationManager;
        if (configurationManager) {
            configurationManager->addListener(
                std::static_pointer_cast<__ZLVConfigurationManagerListener>(shared_from_this()), _timerQueue);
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
    });
}

void __ZLVNetworkCoordinator::setProxy(const std::string& proxy) {
    _timerQueue->dispatchSync([&] { _proxy = proxy; });
}

void __ZLVNetworkCoordinator::setBaseUrl(const std::string& baseUrl) {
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

void __ZLVNetworkCoordinator::setJwtToken(const std::string& jwtToken) {
    _timerQueue->dispatchSync([&] { _jwtToken = jwtToken; });
}

void __ZLVNetworkCoordinator::setCaCertPath(const std::string& caCertPath) {
    _timerQueue->dispatchSync([&] { _caCertPath = caCertPath; });
}

void __ZLVNetworkCoordinator::start() {
    ZLV_LOG_VERBOSE("Starting NetworkCoordinator");
    _timerQueue->dispatchSync([this] {
        if (_isStarted) {
            ZLV_LOG_VERBOSE("NetworkCoordinator is already started, will not start again");
            return;
        }
        if (!_packageQueue->isStorageInitialized()) {
            ZLV_LOG_WARNING(
                "Starting network coordinator without storage initialized. Persistance is disabled");
        }
        _isStarted = true;
        ZLV_LOG_VERBOSE("NetworkCoordinator started");
    });
}

bool __ZLVNetworkCoordinator::isStarted() const {
    bool started = false;
    _timerQueue->dispatchSync([&] { started = _isStarted; });
    return started;
}

void __ZLVNetworkCoordinator::stop() {
    _timerQueue->dispatchSync([this] {
        ZLV_LOG_VERBOSE("Stopping NetworkCoordinator");
        if (!_isStarted) {
            ZLV_LOG_VERBOSE("NetworkCoordinator is not started, won't stop again");
            return;
        }
        _isStarted = false;
    });
    ZLV_LOG_VERBOSE("NetworkCoordinator stopped");
}

void __ZLVNetworkCoordinator::stopQueues() {
    _dispatcher->stop();
    _timerQueue->stop();
}

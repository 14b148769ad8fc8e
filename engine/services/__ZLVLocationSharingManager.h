#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/backend/__ZLVLocationSharingPeerType.h"
#include "engine/backend/__ZLVOnlineLocation.h"
#include "engine/configuration/__ZLVConfigurationManagerListener.h"
#include "engine/core/__ZLVPeriodicManagerBase.h"
#include "engine/core/__ZLVTime.h"
#include "engine/services/__ZLVAppStateManagerListener.h"
#include "engine/services/__ZLVLocationSharingManagerListener.h"

class __ZLVAppStateManager;
class __ZLVConfigurationManager;
class __ZLVConfigurationSection;
class __ZLVDataManager;
class __ZLVDataStorage;
class __ZLVNonVersionedRequests;
class __ZLVUserManager;

// Polls the backend for the locations that peers share, only in the foreground and while
// "isSeeOtherPeopleOnlineEnabled" (section "LocationSharing" of the global configuration) is on, at
// least "onlineLocationPollFrequencyInSeconds" after the previous reply arrived, and hands every
// non-empty reply to its listeners. Outside the foreground the timer is paused: no wake-ups.
//
// Concurrency: every field is touched only on the manager queue ("LocationSharingManagerQueue"): start
// and stop (synchronous), the ticks, the configuration and app-state notifications (registered on that
// queue) and the reply continuation (posted there). The reply handler itself runs on the network
// coordinator's side and holds the manager weakly.
class __ZLVLocationSharingManager
    : public __ZLVPeriodicManagerBase<__ZLVLocationSharingManager, __ZLVLocationSharingManagerListener>,
      public __ZLVConfigurationManagerListener,
      public __ZLVAppStateManagerListener {
public:
    using OnlineLocationsHandler = std::function<void(const std::vector<__ZLVOnlineLocation>&)>;

    __ZLVLocationSharingManager(std::shared_ptr<__ZLVDataManager> dataManager,
                                std::shared_ptr<__ZLVDataStorage> dataStorage,
                                std::shared_ptr<__ZLVConfigurationManager> configurationManager,
                                std::shared_ptr<__ZLVAppStateManager> appStateManager,
                                std::weak_ptr<__ZLVUserManager> userManager);
    ~__ZLVLocationSharingManager() override;

    // Start registers with the configuration and app-state managers, takes the global section and, in
    // the foreground, resumes the timer; stop unregisters and pauses it. A second start or a stop while
    // stopped changes nothing.
    void start();
    void stop();

    // One poll request; a maximum age (seconds) of 0 or less takes "maxAgeOnlineLocationsInSeconds".
    // `handler` runs on the network coordinator's side, only for a successful reply.
    void requestOnlineLocations(__ZLVLocationSharingPeerType peerType, int64_t maxAgeSeconds,
                                const OnlineLocationsHandler& handler);

    void onTimerTick() override;
    void onConfigurationManagerChangedGlobalConfiguration() override;
    void onAppStateManagerChangedState(__ZLVAppState appState, __ZLVPerformanceMode performanceMode) override;

protected:
    // The request set the polls go through: the data manager's; null (nothing polled) without one.
    // Virtual so that tests can reach a loopback backend without a whole data manager.
    virtual const __ZLVNonVersionedRequests* getNonVersionedRequests() const;

private:
    // Expect the manager queue.
    void pollOnlineLocations();
    void takeGlobalConfiguration();
    void applyPollPeriod();
    bool isForeground() const;
    int64_t maxAgeSeconds() const;
    void advertiseOnlineLocationUpdated(const std::vector<__ZLVOnlineLocation>& locations);

    std::shared_ptr<__ZLVDataManager> _dataManager;
    std::shared_ptr<__ZLVDataStorage> _dataStorage; // held, never read
    std::shared_ptr<__ZLVConfigurationManager> _configurationManager;
    std::shared_ptr<__ZLVAppStateManager> _appStateManager;
    std::weak_ptr<__ZLVUserManager> _userManager; // held, never read
    // The arrival of the last poll reply; the epoch at first, so the first poll is due at once.
    __ZLVTime::TimePoint _lastPollTime{};
    // The defaults until start; then the global configuration's section.
    std::shared_ptr<__ZLVConfigurationSection> _configuration;
};

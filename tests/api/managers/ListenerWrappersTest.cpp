// Rules every listener wrapper keeps, one row per wrapper: nothing is converted for a delegate that does
// not implement an operation, and the wrapper of a released delegate is pruned at the next add.
#include "api/managers/ZLVListenerWrapperSet.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api/ZLVAppStateManagerDelegate.h"
#include "api/ZLVConfigurationManagerDelegate.h"
#include "api/ZLVDataManagerDelegate.h"
#include "api/ZLVGeofenceManagerDelegate.h"
#include "api/ZLVGraphManagerDelegate.h"
#include "api/ZLVObstacleManagerDelegate.h"
#include "api/ZLVPathSessionDelegate.h"
#include "api/ZLVUserManagerDelegate.h"
#include "api/managers/__ZLVAppStateManagerListenerWrapper.h"
#include "api/managers/__ZLVConfigurationManagerListenerWrapper.h"
#include "api/managers/__ZLVDataManagerListenerWrapper.h"
#include "api/managers/__ZLVGeofenceManagerListenerWrapper.h"
#include "api/managers/__ZLVGraphManagerListenerWrapper.h"
#include "api/managers/__ZLVObstacleManagerListenerWrapper.h"
#include "api/managers/__ZLVPathSessionListenerWrapper.h"
#include "api/managers/__ZLVUserManagerListenerWrapper.h"
#include "api/model/ZLVUserConverter.h"
#include "api/model/ZLVUserSession.h"
#include "engine/backend/__ZLVUserSession.h"
#include "engine/core/__ZLVAdvertiser.h"
#include "engine/model/__ZLVLiveDirection.h"
#include "engine/model/__ZLVSite.h"
#include "engine/services/__ZLVGeofence.h"
#include "engine/services/__ZLVGeofenceEvent.h"
#include "support/AllocationCounter.h"

namespace {

// The advertiser every engine manager registers wrappers with, with its entry count readable.
template <typename Listener> class Advertiser : public __ZLVAdvertiser<Listener> {
public:
    using __ZLVAdvertiser<Listener>::entryCount;
};

struct ConfigurationRow {
    using Wrapper = __ZLVConfigurationManagerListenerWrapper;
    using Listener = __ZLVConfigurationManagerListener;
    class Delegate : public ZLVConfigurationManagerDelegate {
    public:
        explicit Delegate(bool handles) : handles(handles) {}
        bool respondsTo(Operation) const override { return handles; }
        void onConfigurationManagerChangedConfiguration() override { ++calls; }
        const bool handles;
        int calls = 0;
    };
    void announce(Wrapper& wrapper) { wrapper.onConfigurationManagerChangedConfiguration(); }
    template <typename Set>
    void add(Set& set, Advertiser<Listener>& advertiser, std::shared_ptr<Delegate> delegate) {
        set.add(advertiser, std::shared_ptr<ZLVConfigurationManagerDelegate>(delegate));
    }
    std::shared_ptr<Wrapper> wrap(const std::shared_ptr<Delegate>& delegate) {
        return std::make_shared<Wrapper>(delegate);
    }
    int conversions() const { return 0; }
};

struct GraphRow {
    using Wrapper = __ZLVGraphManagerListenerWrapper;
    using Listener = __ZLVGraphManagerListener;
    class Delegate : public ZLVGraphManagerDelegate {
    public:
        explicit Delegate(bool handles) : handles(handles) {}
        bool respondsTo(Operation) const override { return handles; }
        void onGraphManagerChangedGraphForSite(const std::shared_ptr<ZLVSite>& site) override {
            calls += site ? 1 : 0;
        }
        const bool handles;
        int calls = 0;
    };
    void announce(Wrapper& wrapper) { wrapper.onGraphManagerChangedGraphForSite(site); }
    template <typename Set>
    void add(Set& set, Advertiser<Listener>& advertiser, std::shared_ptr<Delegate> delegate) {
        set.add(advertiser, std::shared_ptr<ZLVGraphManagerDelegate>(delegate));
    }
    std::shared_ptr<Wrapper> wrap(const std::shared_ptr<Delegate>& delegate) {
        return std::make_shared<Wrapper>(delegate);
    }
    int conversions() const { return 0; }
    std::shared_ptr<__ZLVSite> site = std::make_shared<__ZLVSite>(7, "seven", "Seven");
};

struct ObstacleRow {
    using Wrapper = __ZLVObstacleManagerListenerWrapper;
    using Listener = __ZLVObstacleManagerListener;
    class Delegate : public ZLVObstacleManagerDelegate {
    public:
        explicit Delegate(bool handles) : handles(handles) {}
        bool respondsTo(Operation) const override { return handles; }
        void onObstacleManagerChangedObstaclesForSite(const std::shared_ptr<ZLVSite>& site) override {
            calls += site ? 1 : 0;
        }
        const bool handles;
        int calls = 0;
    };
    void announce(Wrapper& wrapper) { wrapper.onObstacleManagerChangedObstaclesForSite(site); }
    template <typename Set>
    void add(Set& set, Advertiser<Listener>& advertiser, std::shared_ptr<Delegate> delegate) {
        set.add(advertiser, std::shared_ptr<ZLVObstacleManagerDelegate>(delegate));
    }
    std::shared_ptr<Wrapper> wrap(const std::shared_ptr<Delegate>& delegate) {
        return std::make_shared<Wrapper>(delegate);
    }
    int conversions() const { return 0; }
    std::shared_ptr<__ZLVSite> site = std::make_shared<__ZLVSite>(7, "seven", "Seven");
};

struct DataRow {
    using Wrapper = __ZLVDataManagerListenerWrapper;
    using Listener = __ZLVDataManagerListener;
    class Delegate : public ZLVDataManagerDelegate {
    public:
        explicit Delegate(bool handles) : handles(handles) {}
        bool respondsTo(Operation) const override { return handles; }
        void onDataManagerReadyForSite(const std::shared_ptr<ZLVSite>&) override { ++calls; }
        void onDataManagerStartDataManagementForSite(const std::shared_ptr<ZLVSite>&, bool) override {
            ++calls;
        }
        void onDataManagerCompleteAllForSite(const std::shared_ptr<ZLVSite>&, bool, bool,
                                             const ZLVDataTypes::ErrorMap&) override {
            ++calls;
        }
        void onDataManagerBeginProcessingDataForSite(const std::shared_ptr<ZLVSite>&, int32_t,
                                                     bool) override {
            ++calls;
        }
        void onDataManagerEndProcessingDataForSite(const std::shared_ptr<ZLVSite>&, int32_t, bool, bool,
                                                   const std::vector<std::string>&) override {
            ++calls;
        }
        const bool handles;
        int calls = 0;
    };
    void announce(Wrapper& wrapper) {
        wrapper.onDataManagerReadyForSite(site);
        wrapper.onDataManagerStartDataManagementForSite(site, true);
        wrapper.onDataManagerCompleteAllForSite(site, false, true, errors);
        wrapper.onDataManagerBeginProcessingDataForSite(site, __ZLVDataType::Graph, true);
        wrapper.onDataManagerEndProcessingDataForSite(site, __ZLVDataType::Graph, true, false, errors);
    }
    template <typename Set>
    void add(Set& set, Advertiser<Listener>& advertiser, std::shared_ptr<Delegate> delegate) {
        set.add(advertiser, std::shared_ptr<ZLVDataManagerDelegate>(delegate));
    }
    std::shared_ptr<Wrapper> wrap(const std::shared_ptr<Delegate>& delegate) {
        return std::make_shared<Wrapper>(delegate);
    }
    int conversions() const { return 0; }
    std::shared_ptr<__ZLVSite> site = std::make_shared<__ZLVSite>(7, "seven", "Seven");
    std::vector<std::string> errors{std::string(64, 'e')};
};

// The session's events, announced without a session or a path (the wrapper calls with none).
struct PathSessionRow {
    using Wrapper = __ZLVPathSessionListenerWrapper;
    using Listener = __ZLVPathSessionListener;
    class Delegate : public ZLVPathSessionDelegate {
    public:
        explicit Delegate(bool handles) : handles(handles) {}
        bool respondsTo(Operation) const override { return handles; }
        void onPathSessionCalculatedPath(const std::shared_ptr<ZLVPathSession>&,
                                         const std::shared_ptr<ZLVPath>&) override {
            ++calls;
        }
        void onPathSessionCalculatedLiveDirection(const std::shared_ptr<ZLVPathSession>&,
                                                  const std::shared_ptr<ZLVLiveDirection>&) override {
            ++calls;
        }
        void onPathSessionUpdatedState(const std::shared_ptr<ZLVPathSession>&, ZLVPathSessionState) override {
            ++calls;
        }
        const bool handles;
        int calls = 0;
    };
    void announce(Wrapper& wrapper) {
        wrapper.onPathSessionCalculatedPath(nullptr, nullptr);
        wrapper.onPathSessionCalculatedLiveDirection(nullptr, liveDirection);
        wrapper.onPathSessionUpdatedState(nullptr, __ZLVPathSessionState::Aborted);
    }
    template <typename Set>
    void add(Set& set, Advertiser<Listener>& advertiser, std::shared_ptr<Delegate> delegate) {
        set.add(advertiser, std::shared_ptr<ZLVPathSessionDelegate>(delegate));
    }
    std::shared_ptr<Wrapper> wrap(const std::shared_ptr<Delegate>& delegate) {
        return std::make_shared<Wrapper>(delegate);
    }
    int conversions() const { return 0; }
    __ZLVLiveDirection liveDirection{1, std::string(64, 'x'), 3, true, "", 5.0, 4.0, __ZLVPathDirection()};
};

struct UserRow {
    using Wrapper = __ZLVUserManagerListenerWrapper;
    using Listener = __ZLVUserManagerListener;
    class Delegate : public ZLVUserManagerDelegate {
    public:
        explicit Delegate(bool handles) : handles(handles) {}
        bool respondsTo(Operation) const override { return handles; }
        void onUserManagerSessionUpdatedTo(const std::shared_ptr<ZLVUserSession>&) override { ++calls; }
        void onUserManagerPreferredLanguageUpdatedTo(const std::optional<std::string>&) override { ++calls; }
        const bool handles;
        int calls = 0;
    };
    class Converter : public ZLVUserConverter {
    public:
        std::shared_ptr<ZLVUserSession>
        sessionFromMultiplatformSession(const std::shared_ptr<__ZLVUserSession>& session) override {
            ++conversions;
            return std::make_shared<ZLVUserSession>(session->getJwtToken(), session->getDeviceIdentifier(),
                                                    session->getDeviceIdentifier(), session->getLangCode());
        }
        int conversions = 0;
    };
    void announce(Wrapper& wrapper) {
        wrapper.onUserManagerSessionUpdated(session);
        wrapper.onUserManagerPreferredLanguageUpdated(language);
    }
    template <typename Set>
    void add(Set& set, Advertiser<Listener>& advertiser, std::shared_ptr<Delegate> delegate) {
        set.add(advertiser, std::shared_ptr<ZLVUserManagerDelegate>(delegate), converter);
    }
    std::shared_ptr<Wrapper> wrap(const std::shared_ptr<Delegate>& delegate) {
        return std::make_shared<Wrapper>(delegate, converter);
    }
    int conversions() const { return converter->conversions; }
    std::shared_ptr<Converter> converter = std::make_shared<Converter>();
    std::shared_ptr<__ZLVUserSession> session = std::make_shared<__ZLVUserSession>();
    std::string language = std::string(64, 'x'); // made before counting
};

struct GeofenceRow {
    using Wrapper = __ZLVGeofenceManagerListenerWrapper;
    using Listener = __ZLVGeofenceManagerListener;
    class Delegate : public ZLVGeofenceManagerDelegate {
    public:
        explicit Delegate(bool handles) : handles(handles) {}
        bool respondsTo(Operation) const override { return handles; }
        void onGeofenceManagerGeofenceEvent(const std::shared_ptr<ZLVGeofenceEvent>& event) override {
            calls += event ? 1 : 0;
        }
        const bool handles;
        int calls = 0;
    };
    void announce(Wrapper& wrapper) { wrapper.onGeofenceManagerGeofenceEvent(event); }
    template <typename Set>
    void add(Set& set, Advertiser<Listener>& advertiser, std::shared_ptr<Delegate> delegate) {
        set.add(advertiser, std::shared_ptr<ZLVGeofenceManagerDelegate>(delegate));
    }
    std::shared_ptr<Wrapper> wrap(const std::shared_ptr<Delegate>& delegate) {
        return std::make_shared<Wrapper>(delegate);
    }
    int conversions() const { return 0; }
    __ZLVGeofenceEvent event{std::make_shared<__ZLVGeofence>(), __ZLVGeofenceEventType::Exit, 10};
};

struct AppStateRow {
    using Wrapper = __ZLVAppStateManagerListenerWrapper;
    using Listener = __ZLVAppStateManagerListener;
    class Delegate : public ZLVAppStateManagerDelegate {
    public:
        explicit Delegate(bool handles) : handles(handles) {}
        bool respondsTo(Operation) const override { return handles; }
        void onAppStateManagerChangedState(ZLVAppState state) override {
            calls += state == ZLVAppStateBackground;
        }
        const bool handles;
        int calls = 0;
    };
    void announce(Wrapper& wrapper) {
        wrapper.onAppStateManagerChangedState(__ZLVAppState::Background, __ZLVPerformanceMode::BatterySaving);
    }
    template <typename Set>
    void add(Set& set, Advertiser<Listener>& advertiser, std::shared_ptr<Delegate> delegate) {
        set.add(advertiser, std::shared_ptr<ZLVAppStateManagerDelegate>(delegate));
    }
    std::shared_ptr<Wrapper> wrap(const std::shared_ptr<Delegate>& delegate) {
        return std::make_shared<Wrapper>(delegate);
    }
    int conversions() const { return 0; }
};

template <typename Row> void nothingIsConvertedForADelegateWithoutTheOperation() {
    Row row;
    for (const bool handles : {false, true}) {
        SCOPED_TRACE(handles ? "handles its operations" : "handles none");
        auto delegate = std::make_shared<typename Row::Delegate>(handles);
        auto wrapper = row.wrap(delegate);
        const int conversionsBefore = row.conversions();
        const int64_t allocationsBefore = threadAllocationCount();
        row.announce(*wrapper);
        const int64_t allocations = threadAllocationCount() - allocationsBefore;
        if (handles) {
            EXPECT_GT(delegate->calls, 0);
        } else {
            EXPECT_EQ(delegate->calls, 0);
            EXPECT_EQ(allocations, 0);
            EXPECT_EQ(row.conversions(), conversionsBefore);
        }
    }
}

template <typename Row> void aReleasedDelegatesWrapperIsPrunedAtTheNextAdd() {
    Row row;
    using DelegateBase =
        std::remove_reference_t<decltype(*std::declval<typename Row::Wrapper>().getListener())>;
    Advertiser<typename Row::Listener> advertiser;
    ZLVListenerWrapperSet<DelegateBase, typename Row::Wrapper> set;

    auto kept = std::make_shared<typename Row::Delegate>(true);
    row.add(set, advertiser, kept);
    row.add(set, advertiser, kept); // the very same object: refused
    EXPECT_EQ(set.size(), 1u);
    for (int i = 0; i < 100; ++i) {
        row.add(set, advertiser, std::make_shared<typename Row::Delegate>(true));
    }
    // The last released one waits for the next add or remove.
    EXPECT_EQ(set.size(), 2u);
    row.add(set, advertiser, std::make_shared<typename Row::Delegate>(true));
    set.remove(advertiser, nullptr);
    EXPECT_EQ(set.size(), 1u);
    EXPECT_EQ(advertiser.entryCount(), 1u);
    set.remove(advertiser, kept);
    EXPECT_EQ(set.size(), 0u);
    EXPECT_EQ(advertiser.entryCount(), 0u);
}

TEST(ListenerWrappersTest, EveryWrapperSkipsOperationsItsDelegateLacksAndIsPruned) {
    struct Case {
        const char* wrapper;
        std::function<void()> nothingConverted;
        std::function<void()> pruned;
    };
    const Case cases[] = {
        {"configuration", nothingIsConvertedForADelegateWithoutTheOperation<ConfigurationRow>,
         aReleasedDelegatesWrapperIsPrunedAtTheNextAdd<ConfigurationRow>},
        {"graph", nothingIsConvertedForADelegateWithoutTheOperation<GraphRow>,
         aReleasedDelegatesWrapperIsPrunedAtTheNextAdd<GraphRow>},
        {"obstacle", nothingIsConvertedForADelegateWithoutTheOperation<ObstacleRow>,
         aReleasedDelegatesWrapperIsPrunedAtTheNextAdd<ObstacleRow>},
        {"data", nothingIsConvertedForADelegateWithoutTheOperation<DataRow>,
         aReleasedDelegatesWrapperIsPrunedAtTheNextAdd<DataRow>},
        {"path session", nothingIsConvertedForADelegateWithoutTheOperation<PathSessionRow>,
         aReleasedDelegatesWrapperIsPrunedAtTheNextAdd<PathSessionRow>},
        {"user", nothingIsConvertedForADelegateWithoutTheOperation<UserRow>,
         aReleasedDelegatesWrapperIsPrunedAtTheNextAdd<UserRow>},
        {"geofence", nothingIsConvertedForADelegateWithoutTheOperation<GeofenceRow>,
         aReleasedDelegatesWrapperIsPrunedAtTheNextAdd<GeofenceRow>},
        {"app state", nothingIsConvertedForADelegateWithoutTheOperation<AppStateRow>,
         aReleasedDelegatesWrapperIsPrunedAtTheNextAdd<AppStateRow>},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wrapper);
        c.nothingConverted();
        c.pruned();
    }
}

} // namespace

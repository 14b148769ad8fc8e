// The app-state facade over a real engine app-state manager: the life-cycle notifications posted on the
// default notification centre reach the engine once each, and the states the engine derives reach the
// facade's delegates through the one conversion table.
#include "api/managers/ZLVAppStateManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "api/ZLVAppStateConverter.h"
#include "engine/configuration/__ZLVConfigurationManager.h"
#include "engine/content/__ZLVDataStorage.h"
#include "engine/core/__ZLVGlobalDispatchQueue.h"
#include "engine/services/__ZLVAppStateManager.h"
#include "platform/application/ZLVApplicationNotifications.h"
#include "platform/notifications/ZLVNotificationCenter.h"
#include "support/CallJournal.h"
#include "support/FakeSiteBuildingManager.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"
#include "support/TestWatchdog.h"

namespace {

// The engine manager, with every life-cycle event it is told noted before it handles it.
class CountingAppStateManager : public __ZLVAppStateManager {
public:
    using __ZLVAppStateManager::__ZLVAppStateManager;
    // The event is noted before the base class handles it, so told() keeps the order of arrival.
    // The lock is released before forwarding, so the engine's own handling does not run with this
    // mutex held.
    void onAppStateChanged(__ZLVNativeAppState nativeAppState) override {
        {
            std::lock_guard lock(_mutex);
            _told.push_back(static_cast<int32_t>(nativeAppState));
        }
        __ZLVAppStateManager::onAppStateChanged(nativeAppState);
    }
    // Returns a copy taken under the lock, since events may be noted on another thread while the
    // test compares the list.
    std::vector<int32_t> told() const {
        std::lock_guard lock(_mutex);
        return _told;
    }

private:
    mutable std::mutex _mutex;
    std::vector<int32_t> _told;
};

class Delegate : public ZLVAppStateManagerDelegate {
public:
    explicit Delegate(std::shared_ptr<CallJournal> journal) : _journal(std::move(journal)) {}
    // Writes the public state as a decimal string, so background appears in the journal as "3" and
    // foreground as "2".
    void onAppStateManagerChangedState(ZLVAppState state) override {
        _journal->record(std::to_string(state));
    }

private:
    std::shared_ptr<CallJournal> _journal;
};

// Each test gets its own storage file in a temporary folder and its own journal. The notification
// centre is shared by the process, so a facade that outlived its test would go on observing into
// the next one.
class ZLVAppStateManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The length is passed explicitly, so the key handed to the storage is exactly 32 bytes
        // long.
        storage->init(folder.file("zelvor-data-storage.sqlite3"),
                      std::string("app-state-facade-key-32-bytes!!!", 32));
        configurationManager = std::make_shared<__ZLVConfigurationManager>(
            storage, std::make_shared<FakeSiteBuildingManager>(), "");
    }

    std::shared_ptr<CountingAppStateManager> makeManager() {
        return std::make_shared<CountingAppStateManager>(configurationManager);
    }
    // The events posted to the engine so far have been handled, and the announcements delivered.
    static void settle(const std::shared_ptr<__ZLVAppStateManager>& manager) {
        // The order of these two waits matters. Asking for the state first lets the events ahead
        // of it be handled and their announcements queued; the empty task then waits behind those
        // announcements. The other way round, an announcement could still be on its way when the
        // journal is read.
        manager->getAppState();
        __ZLVGlobalDispatchQueue::instance().dispatchSync([] {});
    }
    static void post(const char* notification) { ZLVNotificationCenter::defaultCenter().post(notification); }

    TestWatchdog watchdog;
    TempFolder folder;
    std::shared_ptr<__ZLVDataStorage> storage = std::make_shared<__ZLVDataStorage>();
    std::shared_ptr<__ZLVConfigurationManager> configurationManager;
    std::shared_ptr<CallJournal> journal = std::make_shared<CallJournal>();
};

TEST_F(ZLVAppStateManagerTest, BackgroundThenForegroundReachTheDelegateOnceEach) {
    // Without an engine manager there is nothing to wrap, and the caller gets null instead of an
    // empty facade.
    EXPECT_EQ(ZLVAppStateManager::initWithCpp(nullptr), nullptr);
    const auto manager = makeManager();
    auto facade = ZLVAppStateManager::initWithCpp(manager);
    // Construction reported "did become active".
    EXPECT_EQ(facade->getApplicationState(), ZLVAppStateForeground);
    const auto delegate = std::make_shared<Delegate>(journal);
    // The delegate joins after the construction event, so the initial foreground state is missing
    // from the journal although told() has it.
    facade->addListener(delegate);
    {
        // The capture is limited to this block so that it counts the message of the repeated add
        // alone. The journal checks below also depend on that add being ignored: a second
        // registration would write each state twice.
        LogCapture log;
        facade->addListener(delegate);
        EXPECT_EQ(log.count("Listener already added, will not attempt to add again"), 1u);
    }
    // Observing again replaces the registrations.
    facade->registerToAppStateNotifications();
    // Two observers here would pass each background notification to the engine twice, and the list
    // of told events below would hold repeated values.
    EXPECT_EQ(ZLVNotificationCenter::defaultCenter().observerCount(
                  ZLVApplicationNotifications::kDidEnterBackground),
              1u);

    post(ZLVApplicationNotifications::kDidEnterBackground);
    settle(manager);
    EXPECT_EQ(facade->getApplicationState(), ZLVAppStateBackground);
    post(ZLVApplicationNotifications::kWillEnterForeground);
    settle(manager);
    EXPECT_EQ(journal->entries(), (std::vector<std::string>{"3", "2"}));
    // Still foreground: nothing to announce.
    post(ZLVApplicationNotifications::kWillResignActive);
    post(ZLVApplicationNotifications::kDidBecomeActive);
    settle(manager);
    // The events 4 and 2 both lead to the foreground state the engine already holds. They reach
    // the engine, but an unchanged state is not announced.
    EXPECT_EQ(journal->entries(), (std::vector<std::string>{"3", "2"}));
    // In order: 2 from construction, 3 for entering the background, 5 for coming to the
    // foreground, 4 for resigning active and 2 for becoming active again.
    EXPECT_EQ(manager->told(), (std::vector<int32_t>{2, 3, 5, 4, 2}));

    // A removed delegate hears nothing; a released facade observes nothing.
    facade->removeListener(delegate);
    post(ZLVApplicationNotifications::kDidEnterBackground);
    settle(manager);
    EXPECT_EQ(journal->entries().size(), 2u);
    // This drops the test's reference to the facade, and its registrations must go with it. The
    // engine manager stays alive in the test, so it can show whether a later notification still
    // gets through.
    facade.reset();
    post(ZLVApplicationNotifications::kWillEnterForeground);
    settle(manager);
    // The added 3 is the background event posted after the delegate was removed, which the engine
    // still had to hear. The foreground event posted after the reset would have added a 5.
    EXPECT_EQ(manager->told(), (std::vector<int32_t>{2, 3, 5, 4, 2, 3}));
    EXPECT_EQ(ZLVNotificationCenter::defaultCenter().observerCount(
                  ZLVApplicationNotifications::kDidEnterBackground),
              0u);
}

TEST_F(ZLVAppStateManagerTest, EveryNativeEventThroughTheEngineAndTheConverter) {
    // Native event -> the engine's state -> the public state a delegate hears (0 when the engine's state
    // stays Unknown or is Other).
    struct Case {
        int32_t native;
        int32_t heard; // -1: nothing announced
    };
    // The events 2, 4, 5, 7 and 8 all end as foreground. Event 6 is announced but has no public
    // counterpart, so the delegate hears 0, whereas -1, 0 and 9 announce nothing.
    const Case cases[] = {{-1, -1}, {0, -1}, {1, 1}, {2, 2}, {3, 3}, {4, 2},
                          {5, 2},   {6, 0},  {7, 2}, {8, 2}, {9, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.native);
        // Each case needs a fresh manager: events 4 and 5 give the same state in a row, and a
        // shared manager would not announce the second one.
        const auto manager = makeManager();
        const auto callJournal = std::make_shared<CallJournal>();
        const auto delegate = std::make_shared<Delegate>(callJournal);
        // The engine manager alone, without the facade's own "did become active".
        auto wrapper = std::make_shared<__ZLVAppStateManagerListenerWrapper>(delegate);
        manager->addListener(wrapper, nullptr);
        manager->onAppStateChanged(static_cast<__ZLVNativeAppState>(c.native));
        settle(manager);
        EXPECT_EQ(callJournal->entries(), c.heard < 0 ? std::vector<std::string>{}
                                                      : std::vector<std::string>{std::to_string(c.heard)});
        // The state read back cannot tell an unannounced event from event 6, because both convert
        // to 0. The journal check above separates them.
        EXPECT_EQ(ZLVAppStateConverter::appStateFromMultiplatformAppState(
                      static_cast<int32_t>(manager->getAppState())),
                  c.heard < 0 ? 0 : c.heard);
    }

    // Both directions keep what both sides name and give 0 for the rest.
    for (int32_t value = -2; value <= 9; ++value) {
        SCOPED_TRACE(value);
        // States and events have different upper bounds: 4 is kept as an event but becomes 0 as a
        // state, and 6 becomes 0 in both.
        const int32_t state = value >= 1 && value <= 3 ? value : 0;
        const int32_t event = value >= 1 && value <= 5 ? value : 0;
        EXPECT_EQ(ZLVAppStateConverter::appStateFromMultiplatformAppState(value), state);
        EXPECT_EQ(ZLVAppStateConverter::multiplatformAppStateFromAppState(value), state);
        EXPECT_EQ(ZLVAppStateConverter::nativeAppStateFromMultiplatformNativeAppState(value), event);
        EXPECT_EQ(ZLVAppStateConverter::multiplatformNativeAppStateFromNativeAppState(value), event);
    }
}

TEST_F(ZLVAppStateManagerTest, ADelegateWithoutTheOperationIsRegisteredButNeverCalled) {
    class Deaf : public ZLVAppStateManagerDelegate {
    public:
        // The delegate declares that it does not implement the operation, so the callback must be
        // skipped even though it is registered and its method exists.
        bool respondsTo(Operation) const override { return false; }
        void onAppStateManagerChangedState(ZLVAppState) override { ++calls; }
        int calls = 0;
    };
    const auto manager = makeManager();
    const auto facade = ZLVAppStateManager::initWithCpp(manager);
    const auto deaf = std::make_shared<Deaf>();
    facade->addListener(deaf);
    post(ZLVApplicationNotifications::kDidEnterBackground);
    settle(manager);
    // Shows that the event did reach the engine, so the zero calls below come from the delegate's
    // answer and not from a lost notification.
    EXPECT_EQ(facade->getApplicationState(), ZLVAppStateBackground);
    EXPECT_EQ(deaf->calls, 0);
}

} // namespace

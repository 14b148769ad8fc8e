// The geofence manager between the location data supplier, the checker and its listeners, with global
// geofencing switched at run time through the configuration manager.
#include "engine/services/__ZLVGeofenceManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/configuration/__ZLVConfiguration.h"
#include "engine/configuration/__ZLVConfigurationManager.h"
#include "engine/content/__ZLVDataStorage.h"
#include "engine/core/JsonReader.h"
#include "engine/core/ZLVUnset.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/core/__ZLVSerialDispatchQueue.h"
#include "engine/core/__ZLVTimerDispatchQueue.h"
#include "engine/input/__ZLVLocationDataSupplier.h"
#include "engine/positioning/__ZLVPositionManager.h"
#include "engine/services/__ZLVAppStateManager.h"
#include "engine/services/__ZLVGeofence.h"
#include "support/FakeSiteBuildingManager.h"
#include "support/LogCapture.h"
#include "support/ManualClock.h"
#include "support/RecordingDataManager.h"
#include "support/TempFolder.h"

namespace {

const char* const kManagerGeofenceId = "5b8f1d2e-3c4a-4b5c-9d6e-7f8091a2b3c4";

// A supplier that records the region lists it is given instead of handing them to a platform.
class RecordingLocationDataSupplier : public __ZLVLocationDataSupplier {
public:
    // The base class gets no collaborators; the tests use only the registration overridden below
    // and the listener list inherited from the base.
    RecordingLocationDataSupplier() : __ZLVLocationDataSupplier(nullptr, nullptr, nullptr) {}
    // Appends one entry per call, empty lists included, so the position in the record tells which
    // switch of global geofencing caused it.
    void registerToGeofenceEvents(const std::vector<__ZLVGeofenceServiceEvent>& regions) override {
        std::lock_guard lock(_mutex);
        _registered.push_back(regions);
    }
    // Returns a copy made under the lock, so a test can index it while another thread registers
    // more regions.
    std::vector<std::vector<__ZLVGeofenceServiceEvent>> registered() {
        std::lock_guard lock(_mutex);
        return _registered;
    }
    // Plays the platform reporting a crossing. The event names the stored geofence by its
    // identifier and leaves the circle at its default. The callback captures the event by value,
    // so it does not depend on this call's locals.
    void cross(__ZLVGeofenceEventType type, int64_t time) {
        __ZLVGeofenceServiceEvent event;
        event.identifier = __ZLVUuid(kManagerGeofenceId);
        event.type = type;
        event.timestamp = time;
        advertiseToAllListeners([event](const std::shared_ptr<__ZLVLocationDataListener>& listener) {
            listener->onLocationDataSupplierReceivedGeofenceEvent(event);
        });
    }

private:
    std::mutex _mutex;
    std::vector<std::vector<__ZLVGeofenceServiceEvent>> _registered;
};

// Writes every kind of callback into one list of strings, so a single comparison checks both what
// arrived and in which order. An entry at time 1100 becomes "Enter@1100".
class RecordingGeofenceListener : public __ZLVGeofenceManagerListener {
public:
    void onGeofenceManagerGeofenceEvent(const __ZLVGeofenceEvent& event) override {
        std::lock_guard lock(_mutex);
        _seen.push_back(__ZLVGeofenceEventTypeToString(event.getType()) + "@" +
                        std::to_string(event.getTimestamp()));
    }
    void onGeofenceManagerUpdatedGeofences() override {
        std::lock_guard lock(_mutex);
        _seen.push_back("updated");
    }
    void onGeofenceManagerChangedGeofenceStates() override {
        std::lock_guard lock(_mutex);
        _seen.push_back("states");
    }
    // Reads and empties the list under one lock, so each call returns just what came since the
    // call before and no callback is lost in between.
    std::vector<std::string> take() {
        std::lock_guard lock(_mutex);
        return std::exchange(_seen, {});
    }

private:
    std::mutex _mutex;
    std::vector<std::string> _seen;
};

// The minimum level is global to the logger, so the destructor puts the default back even when a
// failed ASSERT leaves the test early.
struct VerboseGeofenceLogging {
    VerboseGeofenceLogging() { __ZLVLogger::setMinimumLevel(__ZLVLogger::kVerbose); }
    ~VerboseGeofenceLogging() { __ZLVLogger::setMinimumLevel(__ZLVLogger::kDefaultMinimumLevel); }
};

class GeofenceManagerTest : public ::testing::Test {
protected:
    // Builds from the bottom up: the storage is opened and filled before the two managers receive
    // it. The geofence manager is not started here, so each test chooses when that happens.
    void SetUp() override {
        storage->init(folder.file("zelvor-data-storage.sqlite3"),
                      std::string("geofence-manager-key-32-bytes!!!", 32));
        // With no site, building or level among its properties this is a global geofence, the kind
        // that the global switch governs.
        const JsonDocument document(std::string(R"({"type": "Feature", "geometry": {"type": "Point",
            "coordinates": [14.5, 46.05], "radius": 100}, "properties": {"fid": ")") +
                                    kManagerGeofenceId + R"(", "typeCode": "geofence", "name": "Plaza"}})");
        ASSERT_TRUE(document.ok());
        storage->setGeofences(ZLV::kUnset, {std::make_shared<__ZLVGeofence>(document.root())});
        configurationManager = std::make_shared<__ZLVConfigurationManager>(
            storage, std::make_shared<FakeSiteBuildingManager>(), "");
        // The position and app state managers are empty weak pointers, which leaves the supplier
        // as the only source of crossings.
        manager = std::make_shared<__ZLVGeofenceManager>(
            storage, dataManager, configurationManager, std::weak_ptr<__ZLVPositionManager>(),
            std::weak_ptr<__ZLVAppStateManager>(), nullptr, supplier);
        manager->addListener(listener, listenerQueue);
    }
    // Also runs after a test that has already stopped the manager, so stopping twice has to be
    // harmless.
    void TearDown() override { manager->stop(); }

    // Each call passes a new set of overrides in which only this item is set. A failed ASSERT
    // leaves this helper but not the test that called it.
    void switchGlobalGeofencing(bool on) {
        auto overrides = std::make_shared<__ZLVConfiguration>(true);
        ASSERT_TRUE(
            overrides->getGeofenceManagerConfiguration()->setBoolean("isGlobalGeofencingEnabled", on, false));
        configurationManager->updateRuntimeConfiguration(overrides);
    }

    // What reached the listener so far: the manager's queue, then the checker's, then the listener's
    // have run every job posted to them before.
    std::vector<std::string> heard() {
        // The three waits follow the path of an event. Waiting for the listener's queue first
        // would miss a callback that an earlier queue has yet to post.
        manager->getQueue()->dispatchSync([] {});
        // Called for its wait on the checker's queue; the result is not needed.
        manager->getInsideGeofences();
        listenerQueue->dispatchSync([] {});
        return listener->take();
    }

    // Members are destroyed in reverse order, so the manager goes first, and the clock and the
    // folder with the database file outlive everything declared after them.
    ManualClock clock;
    TempFolder folder;
    std::shared_ptr<__ZLVDataStorage> storage = std::make_shared<__ZLVDataStorage>();
    std::shared_ptr<__ZLVConfigurationManager> configurationManager;
    std::shared_ptr<RecordingDataManager> dataManager = std::make_shared<RecordingDataManager>();
    std::shared_ptr<RecordingLocationDataSupplier> supplier =
        std::make_shared<RecordingLocationDataSupplier>();
    std::shared_ptr<RecordingGeofenceListener> listener = std::make_shared<RecordingGeofenceListener>();
    std::shared_ptr<__ZLVSerialDispatchQueue> listenerQueue =
        std::make_shared<__ZLVSerialDispatchQueue>("GeofenceListener");
    std::shared_ptr<__ZLVGeofenceManager> manager;
};

TEST_F(GeofenceManagerTest, CrossingsFollowTheGlobalSwitch) {
    VerboseGeofenceLogging verbose;
    LogCapture log;
    manager->start();

    // Off by default: the crossing is dropped.
    supplier->cross(__ZLVGeofenceEventType::Enter, 1000);
    EXPECT_TRUE(heard().empty());
    EXPECT_TRUE(log.contains("Outdoor Geofencing is not enabled, skipping checking location"));

    // Switched on at run time: the regions go to the supplier, and a crossing reaches the listener.
    switchGlobalGeofencing(true);
    // Switching announces the new set of geofences but no change of state, as nobody has crossed
    // anything yet.
    EXPECT_EQ(heard(), (std::vector<std::string>{"updated"}));
    ASSERT_EQ(supplier->registered().size(), 1u);
    ASSERT_EQ(supplier->registered()[0].size(), 1u);
    EXPECT_EQ(supplier->registered()[0][0].identifier, __ZLVUuid(kManagerGeofenceId));
    EXPECT_NEAR(supplier->registered()[0][0].geoCircle.getRadius(), 100, 1e-9);

    supplier->cross(__ZLVGeofenceEventType::Enter, 1100);
    // The event itself comes before the notice that states have changed.
    EXPECT_EQ(heard(), (std::vector<std::string>{"Enter@1100", "states"}));
    ASSERT_EQ(manager->getInsideGeofences().size(), 1u);
    EXPECT_EQ(manager->getGlobalGeofences().size(), 1u);
    // The inside state is not visible on the object handed out here: it still reads as outside
    // although the inside list already holds one geofence.
    EXPECT_FALSE(manager->getGlobalGeofences()[0]->isInside());

    // Switched off: the supplier is told an empty list, and crossings are dropped again.
    switchGlobalGeofencing(false);
    EXPECT_EQ(heard(), (std::vector<std::string>{"updated"}));
    ASSERT_EQ(supplier->registered().size(), 2u);
    EXPECT_TRUE(supplier->registered()[1].empty());
    // Without this, the message left by the first dropped crossing would satisfy the last check.
    log.clear();
    supplier->cross(__ZLVGeofenceEventType::Exit, 1200);
    EXPECT_TRUE(heard().empty());
    EXPECT_TRUE(log.contains("Outdoor Geofencing is not enabled, skipping checking location"));
}

TEST_F(GeofenceManagerTest, StartStopAndReset) {
    VerboseGeofenceLogging verbose;
    LogCapture log;
    // Stopping a manager that was never started does nothing and logs nothing.
    manager->stop();
    EXPECT_FALSE(log.contains("GeofenceManager stopped"));
    // Reloading from storage does not depend on the manager being started.
    manager->resetCache();
    EXPECT_TRUE(log.contains("Loading geofences from storage for site=-999999"));

    manager->start();
    EXPECT_TRUE(log.contains("GeofenceManager initialized"));
    manager->start();
    EXPECT_TRUE(log.contains("GeofenceManager already started, won't start again"));
    switchGlobalGeofencing(true);
    // Takes the "updated" caused by the switch, so that the empty result further down speaks for
    // the crossing alone.
    heard();

    // Stopped, the manager no longer hears the supplier.
    manager->stop();
    EXPECT_TRUE(log.contains("GeofenceManager stopped"));
    log.clear();
    supplier->cross(__ZLVGeofenceEventType::Enter, 1000);
    EXPECT_TRUE(heard().empty());
    // Global geofencing is still on, so a missing notification alone would not tell why; the
    // missing log line shows that the event did not even reach the check.
    EXPECT_FALSE(log.contains("Geofencing checking service event"));
}

TEST_F(GeofenceManagerTest, RechecksRunWhileStarted) {
    manager->start();
    switchGlobalGeofencing(true);
    // The manual clock counts microseconds and events carry seconds. Starting from the clock's own
    // time keeps the crossings comparable with the time that the recheck reads later.
    const auto now = static_cast<int64_t>(clock.systemMicroseconds() / 1'000'000);
    supplier->cross(__ZLVGeofenceEventType::Enter, now);
    supplier->cross(__ZLVGeofenceEventType::Exit, now + 10);
    // The exit follows the entry by only 10 s, so it is held back and just the entry is heard.
    EXPECT_EQ(heard(), (std::vector<std::string>{"updated", "Enter@" + std::to_string(now), "states"}));

    // The held-back exit is reported by the first tick one period (60 s) on.
    clock.advance(61'000'000);
    std::vector<std::string> later;
    // The tick runs on a thread of its own in real time, so the loop looks again every
    // millisecond, up to 5000 times, and ends at the first callback.
    for (int i = 0; i < 5000 && later.empty(); ++i) {
        listenerQueue->dispatchSync([] {});
        later = listener->take();
        if (later.empty()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // The exit carries the time of the recheck, 61 s after the start, and not that of the crossing
    // at 10 s.
    EXPECT_EQ(later, (std::vector<std::string>{"Exit@" + std::to_string(now + 61), "states"}))
        << "no recheck within 5 s";
}

} // namespace

// The configuration manager over real stored layers: an enciphered cache database in a temporary
// folder, a base configuration file beside it, a site index and a data manager filled by the test.
#include "engine/configuration/__ZLVConfigurationManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/configuration/__ZLVConfiguration.h"
#include "engine/content/__ZLVDataStorage.h"
#include "engine/core/JsonReader.h"
#include "engine/core/__ZLVFileHelper.h"
#include "engine/core/__ZLVGlobalDispatchQueue.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/core/__ZLVSerialDispatchQueue.h"
#include "support/ConfigurationManagerFixture.h"
#include "support/FakeSiteBuildingManager.h"
#include "support/LogCapture.h"
#include "support/RecordingDataManager.h"
#include "support/TempFolder.h"

namespace {

using namespace ConfigurationManagerFixture;

// The item every layer sets (catalogue default 900), and one only the base file sets (default 3).
const std::string kLayeredItem = "dataCacheMaxAgeSeconds";
const std::string kBaseOnlyItem = "closestPathCalculationLimit";

// Lowers the log threshold for the length of a scope, so that checks on low-level messages can see
// them. The destructor restores the default level even when an ASSERT leaves the test early, which
// keeps later tests unaffected.
struct VerboseLogging {
    VerboseLogging() { __ZLVLogger::setMinimumLevel(__ZLVLogger::kVerbose); }
    ~VerboseLogging() { __ZLVLogger::setMinimumLevel(__ZLVLogger::kDefaultMinimumLevel); }
};

// Builds a run-time override in which only the layered item is written. The other items stay
// unwritten, and that matters: updating and withdrawing act on written items, not on the defaults
// the configuration also carries. The false lets the setter write items that are not public.
ConfigurationPointer overrides(int32_t layered) {
    auto configuration = std::make_shared<__ZLVConfiguration>(true);
    EXPECT_TRUE(configuration->getDataManagerConfiguration()->setInteger(kLayeredItem, layered, false));
    return configuration;
}

int64_t layered(const ConfigurationPointer& configuration) {
    return configuration->getDataManagerConfiguration()->getInteger(kLayeredItem);
}

// Reads the item that tells whether the base file took part in a merge: 9 when the file's value
// shows, 3 when only the catalogue default is left.
int64_t baseOnly(const ConfigurationPointer& configuration) {
    return configuration->getPathManagerConfiguration()->getInteger(kBaseOnlyItem);
}

// The value of the layered item names the layer it came from: 1 for the base file, 2 for the
// stored global layer, 3 for site 10, 4 for building 100. Building 101 has no layer of its own and
// reads 3. Building 200 belongs to a site without a layer and reads 2. An override of 5 beats them
// all.
TEST_F(ConfigurationManagerTest, EachLayerWinsOverTheOnesBeforeIt) {
    storeLayers();
    manager = makeManager();
    const struct {
        const char* scope;
        int32_t building;   // -999999: the global configuration
        int64_t stored;     // with the stored layers
        int64_t overridden; // with a run-time override of 5
        int64_t baseAlone;  // after the stored layers are gone
    } cases[] = {
        {"building layer", 100, 4, 5, 1},
        {"site layer", 101, 3, 5, 1},
        {"global layer (site without its own)", 200, 2, 5, 1},
        {"global configuration", kUnset, 2, 5, 1},
    };
    // The global configuration has its own getter, so the unset building number in the table
    // selects that one. Asking getConfiguration for it would log a complaint about the number.
    const auto configurationOf = [&](int32_t building) {
        return building == kUnset ? manager->getGlobalConfiguration() : manager->getConfiguration(building);
    };
    for (const auto& c : cases) {
        EXPECT_EQ(layered(configurationOf(c.building)), c.stored) << c.scope;
        EXPECT_EQ(baseOnly(configurationOf(c.building)), 9) << c.scope;
        EXPECT_EQ(configurationOf(c.building)
                      ->getPathManagerConfiguration()
                      ->getInteger("pathSmoothingIterationCount"),
                  5)
            << c.scope << ": an item no layer sets keeps its catalogue default";
    }
    manager->updateRuntimeConfiguration(overrides(5));
    for (const auto& c : cases) {
        EXPECT_EQ(layered(configurationOf(c.building)), c.overridden) << c.scope;
    }
    // Overrides stay in force; without them and the stored layers the base file's value shows.
    storage->clearConfiguration();
    // Clearing the storage does not touch merges already cached, so the reset is needed before the
    // lower layers can show.
    manager->resetCache();
    EXPECT_EQ(layered(manager->getConfiguration(100)), 5);
    // Overrides live in the manager they were given to, not in the storage. A second manager over
    // the same storage and base file therefore shows what is left without them, which is the base
    // value 1.
    auto unoverridden =
        std::make_shared<TestableConfigurationManager>(storage, siteBuildingManager, basePath);
    for (const auto& c : cases) {
        EXPECT_EQ(layered(c.building == kUnset ? unoverridden->getGlobalConfiguration()
                                               : unoverridden->getConfiguration(c.building)),
                  c.baseAlone)
            << c.scope;
    }
}

TEST_F(ConfigurationManagerTest, ABuildingsConfigurationIsCachedUntilReset) {
    storeLayers();
    manager = makeManager();
    const auto first = manager->getConfiguration(100);
    EXPECT_EQ(manager->getConfiguration(100), first);
    EXPECT_EQ(dataManager->buildingsAsked(), std::vector<int32_t>{100}); // asked on the miss only

    // Writes to the storage behind the manager's back. Nothing tells the manager, so it goes on
    // serving 4 until the reset and reads 7 only then.
    storage->setBuildingConfiguration(10, 100, stored(7, 10, 100));
    EXPECT_EQ(layered(manager->getConfiguration(100)), 4); // still the cached merge
    manager->resetCache();
    const auto second = manager->getConfiguration(100);
    // first still holds the old object, so its address cannot have been reused and the comparison
    // really shows a new merge.
    EXPECT_NE(second, first);
    EXPECT_EQ(layered(second), 7);
}

TEST_F(ConfigurationManagerTest, UnknownBuildingGivesTheGlobalConfigurationAndCachesNothing) {
    storeLayers();
    manager = makeManager();
    LogCapture log;
    // Comparing pointers shows that the fallback is the global configuration object itself and not
    // an equal copy.
    EXPECT_EQ(manager->getConfiguration(kUnset), manager->getGlobalConfiguration());
    EXPECT_TRUE(log.contains("Given buildingId is invalid, returning global configuration"));
    EXPECT_EQ(manager->getConfiguration(103), manager->getGlobalConfiguration());
    EXPECT_TRUE(
        log.contains("siteId resolved from buildingId = 103 is invalid, returning global configuration"));
    // Both fallbacks happen before any merge starts, so the data manager is not told of a building
    // whose site is unknown.
    EXPECT_TRUE(dataManager->buildingsAsked().empty());

    // Once its site is known the building gets its merge: nothing was cached for it before.
    siteBuildingManager->addSite(10, {100, 101, 102, 103});
    const auto merged = manager->getConfiguration(103);
    EXPECT_NE(merged, manager->getGlobalConfiguration());
    // Building 103 has no layer of its own, so after joining site 10 it gets that site's value 3.
    // A cached fallback would still read 2.
    EXPECT_EQ(layered(merged), 3);
}

TEST_F(ConfigurationManagerTest, ConfigurationsOfASiteAreKeyedByBuilding) {
    storeLayers();
    manager = makeManager();
    const auto configurations = manager->getConfigurations(10);
    ASSERT_EQ(configurations.size(), 3u);
    EXPECT_EQ(layered(configurations.at(100)), 4);
    EXPECT_EQ(layered(configurations.at(101)), 3);
    EXPECT_EQ(layered(configurations.at(102)), 3);
    // The same object comes back from both calls, so asking for a whole site and asking for one
    // building share the cache.
    EXPECT_EQ(configurations.at(101), manager->getConfiguration(101));

    LogCapture log;
    EXPECT_TRUE(manager->getConfigurations(99).empty());
    EXPECT_TRUE(log.contains("Cannot get configurations, site with id 99 does not exist"));
}

TEST_F(ConfigurationManagerTest, RuntimeOverridesAccumulateAndAnUnchangedOneAdvertisesNothing) {
    manager = makeManager();
    // advertised() gives the notifications counted since its last call, first those for the global
    // configuration, then those for a changed configuration. Calling it here discards what setting
    // up the manager produced, so the counts below start from zero.
    advertised();
    VerboseLogging verbose;
    LogCapture log;

    manager->updateRuntimeConfiguration(overrides(5));
    EXPECT_TRUE(log.contains("Runtime configuration is updated"));
    EXPECT_EQ(advertised(), std::make_pair(1, 1));

    // This is a new object with the same content. The manager has to compare values, not pointers,
    // to find that nothing changed.
    manager->updateRuntimeConfiguration(overrides(5));
    EXPECT_TRUE(log.contains("Runtime configuration did not change, won't advertise a change"));
    EXPECT_EQ(advertised(), std::make_pair(0, 0));

    // A later override of another item leaves the first one set.
    auto other = std::make_shared<__ZLVConfiguration>(true);
    ASSERT_TRUE(other->getPathManagerConfiguration()->setInteger(kBaseOnlyItem, 4, false));
    manager->updateRuntimeConfiguration(other);
    // The second update wrote only the other item, so 5 survives beside the new 4. Had the update
    // replaced the earlier overrides, the base file's 1 would show here.
    EXPECT_EQ(layered(manager->getConfiguration(100)), 5);
    EXPECT_EQ(baseOnly(manager->getConfiguration(100)), 4);
    EXPECT_EQ(advertised(), std::make_pair(1, 1));

    manager->updateRuntimeConfiguration(nullptr);
    EXPECT_TRUE(log.contains("Input configuration is null, won't change runtime configuration"));
    EXPECT_EQ(advertised(), std::make_pair(0, 0));
}

TEST_F(ConfigurationManagerTest, AWithdrawnOverrideLetsTheLayersBelowDecideAgain) {
    storeLayers();
    manager = makeManager();
    auto both = overrides(5);
    ASSERT_TRUE(both->getPathManagerConfiguration()->setInteger(kBaseOnlyItem, 4, false));
    manager->updateRuntimeConfiguration(both);
    ASSERT_EQ(layered(manager->getConfiguration(100)), 5);
    advertised();
    LogCapture log;

    // Only the item written counts, not its value; the other override stays.
    manager->withdrawRuntimeConfiguration(overrides(77));
    // The argument says 77 while 5 was in force, and the override goes all the same. Building 100
    // falls back to its own layer, 4, and the global configuration to 2. The item that was not
    // named keeps its override of 4 instead of the base file's 9.
    EXPECT_EQ(advertised(), std::make_pair(1, 1));
    EXPECT_EQ(layered(manager->getConfiguration(100)), 4);
    EXPECT_EQ(layered(manager->getGlobalConfiguration()), 2);
    EXPECT_EQ(baseOnly(manager->getConfiguration(100)), 4);

    // A layer below that changed meanwhile decides: the stored layers gone, the base file's value.
    manager->updateRuntimeConfiguration(overrides(6));
    storage->clearConfiguration();
    manager->resetCache();
    // The update and the reset above have advertised changes of their own. They are taken off the
    // count here so that the (1, 1) below belongs to the withdrawal alone, which moves the global
    // value from 6 to 1.
    advertised();
    manager->withdrawRuntimeConfiguration(overrides(6));
    EXPECT_EQ(layered(manager->getGlobalConfiguration()), 1);
    EXPECT_EQ(advertised(), std::make_pair(1, 1));

    // Withdrawing what is not overridden changes and advertises nothing; an empty one only logs.
    manager->withdrawRuntimeConfiguration(overrides(6));
    // The previous withdrawal already removed this item, so a repeated one must be harmless and
    // silent.
    EXPECT_EQ(advertised(), std::make_pair(0, 0));
    manager->withdrawRuntimeConfiguration(nullptr);
    EXPECT_TRUE(log.contains("Input configuration is null, won't change runtime configuration"));
    EXPECT_EQ(advertised(), std::make_pair(0, 0));

    // A later override of the withdrawn item is in force again.
    manager->updateRuntimeConfiguration(overrides(8));
    // Withdrawing does not block the item for later: the next update sets it like a first one.
    EXPECT_EQ(layered(manager->getGlobalConfiguration()), 8);
}

TEST_F(ConfigurationManagerTest, ResetAlwaysAdvertisesAndTheGlobalChangeOnlyWhenThereIsOne) {
    manager = makeManager();
    advertised();
    {
        VerboseLogging verbose;
        LogCapture log;
        manager->resetCache();
        EXPECT_TRUE(log.contains("Global configuration did not change, won't advertise a change"));
        // Nothing changed in the layers, so the global count stays at 0. The other count is 1
        // because a reset drops the merged buildings, and listeners must ask for them again.
        EXPECT_EQ(advertised(), std::make_pair(0, 1));
    }
    storage->setGlobalConfiguration(stored(6, kUnset, kUnset));
    manager->resetCache();
    // The stored global layer now lifts the value from the base file's 1 to 6, so this reset
    // reports both kinds of change.
    EXPECT_EQ(advertised(), std::make_pair(1, 1));
    EXPECT_EQ(layered(manager->getGlobalConfiguration()), 6);
}

TEST_F(ConfigurationManagerTest, ListenersAreCalledOnTheirOwnQueues) {
    manager = makeManager();
    advertised();
    auto withoutQueue = std::make_shared<RecordingListener>();
    // A listener added without a queue is called on the global dispatch queue.
    manager->addListener(withoutQueue, nullptr);

    storage->setGlobalConfiguration(stored(6, kUnset, kUnset));
    manager->resetCache();
    advertised();
    // Runs an empty task synchronously behind the callbacks already queued there. When it returns
    // they have run, and the recorded threads can be read without a race.
    __ZLVGlobalDispatchQueue::instance().dispatchSync([] {});

    // Two entries are expected for each listener, one for the global change and one for the
    // configuration change, both from the thread of the queue it was registered with.
    const std::vector<std::thread::id> onListenerQueue(2, threadOf(*listenerQueue));
    const std::vector<std::thread::id> onGlobalQueue(2, threadOf(__ZLVGlobalDispatchQueue::instance()));
    EXPECT_EQ(listener->threads(), onListenerQueue);
    EXPECT_EQ(withoutQueue->threads(), onGlobalQueue);
}

// A listener told of a change asks again from its own queue and gets the new configuration.
TEST_F(ConfigurationManagerTest, AListenerMayAskAgainFromItsCallback) {
    class AskingListener : public __ZLVConfigurationManagerListener {
    public:
        // The listener keeps only a weak pointer, so being registered with the manager cannot keep
        // that manager alive through a cycle.
        explicit AskingListener(std::weak_ptr<__ZLVConfigurationManager> manager)
            : _manager(std::move(manager)) {}
        void onConfigurationManagerChangedConfiguration() override {
            if (auto manager = _manager.lock()) {
                seen = layered(manager->getConfiguration(101));
            }
        }
        // Written on the listener queue and read by the test thread, hence atomic.
        std::atomic<int64_t> seen{0};

    private:
        std::weak_ptr<__ZLVConfigurationManager> _manager;
    };
    storeLayers();
    manager = makeManager();
    auto asking = std::make_shared<AskingListener>(manager);
    manager->addListener(asking, listenerQueue);
    // Puts building 101 in the cache with value 3. The callback must then see 8, which shows that
    // the old merge is dropped before listeners are told; otherwise they would fetch the stale
    // one.
    EXPECT_EQ(layered(manager->getConfiguration(101)), 3);

    manager->updateRuntimeConfiguration(overrides(8));
    // Called for its waiting and not for its counts: the callback has to have run on the listener
    // queue before seen is read.
    advertised();
    EXPECT_EQ(asking->seen, 8);
}

TEST_F(ConfigurationManagerTest, OnlyASuccessfulConfigurationStepDropsTheCache) {
    storeLayers();
    manager = makeManager();
    const auto cached = manager->getConfiguration(100);
    advertised();

    // Changes a stored layer first, so there is something new to pick up. The steps below must
    // still leave the cache alone, since either their type or their outcome is not the right one.
    storage->setSiteConfiguration(10, stored(30, 10, kUnset));
    const struct {
        const char* step;
        __ZLVDataType dataType;
        bool successful;
    } ignored[] = {{"failed Configuration step", __ZLVDataType::Configuration, false},
                   {"another content type", __ZLVDataType::Sites, true},
                   {"feature types", __ZLVDataType::FeatureType, true}};
    // Each ignored step is checked twice: nothing is advertised, and building 100 is still the
    // very same cached object.
    for (const auto& step : ignored) {
        dataManager->announceEndProcessing(10, step.dataType, step.successful);
        EXPECT_EQ(advertised(), std::make_pair(0, 0)) << step.step;
        EXPECT_EQ(manager->getConfiguration(100), cached) << step.step;
    }

    storage->setGlobalConfiguration(stored(20, kUnset, kUnset));
    storage->setBuildingConfiguration(20, 200, stored(40, 20, 200));
    dataManager->announceEndProcessing(10, __ZLVDataType::Configuration, true);
    // One successful step is announced once for each kind, although three layers changed in the
    // storage before it.
    EXPECT_EQ(advertised(), std::make_pair(1, 1));
    EXPECT_EQ(layered(manager->getConfiguration(101)), 30);
    EXPECT_EQ(layered(manager->getConfiguration(200)), 40); // whichever site the step was for
    EXPECT_EQ(layered(manager->getGlobalConfiguration()), 20);
}

// A merge that read its layers before a reset must not be cached after it.
TEST_F(ConfigurationManagerTest, AMergeOverlappingAResetIsNotCached) {
    manager = makeManager();
    // The hook runs again for later merges, so it must act only once. Resetting on each of them
    // would keep every merge out of the cache, and the last comparison of this test would fail.
    std::atomic<bool> once{false};
    dataManager->setOnBuildingChanged([&](int32_t) {
        // Runs inside the merge, after it took the base configuration: a new base file arrives and
        // the cache is reset, as the engine root does when its parameters change.
        if (!once.exchange(true)) {
            writeBase(documentWith(7));
            // These calls enter the manager from inside its own merge, so a merge must not hold a
            // lock that they need, or this test would hang.
            manager->setBaseConfigurationFile(basePath, true);
            manager->resetCache();
        }
    });
    // The first caller still gets the merge it started, with the old base value 1. It must not be
    // stored, because the reset came after its layers were read. The second call merges anew and
    // reads 7.
    EXPECT_EQ(layered(manager->getConfiguration(101)), 1); // merged with the base it started from
    EXPECT_EQ(layered(manager->getConfiguration(101)), 7); // not served from the cache
    // With no further reset in between, the merge is cached now, so both calls return one object.
    EXPECT_EQ(manager->getConfiguration(101), manager->getConfiguration(101));
    // The hook refers to the local flag by reference, and the data manager outlives this function
    // body, so it is removed before the flag goes away.
    dataManager->setOnBuildingChanged(nullptr);
}

TEST_F(ConfigurationManagerTest, BaseConfigurationFileFailuresKeepThePreviousBase) {
    const struct {
        const char* file;
        const char* contents; // nullptr: no such file
        // Decides only how loudly a failure is reported. Required or not, a file that cannot be
        // used leaves the previous base in force.
        bool required;
        std::vector<std::string> logged;
        std::vector<std::string> notLogged;
    } cases[] = {
        {"missing.json",
         nullptr,
         true,
         {"Base configuration file not found, but it is required for operation"},
         {}},
        {"missing.json", nullptr, false, {}, {"Base configuration file not found"}},
        {"empty.json",
         "",
         true,
         {"Configuration file is empty: ", "Failed to load base configuration file contents"},
         {}},
        {"empty.json",
         "",
         false,
         {"Configuration file is empty: "},
         {"Failed to load base configuration file contents"}},
        {"broken.json",
         R"({"dataManagerConfiguration":)",
         true,
         {R"(Given JSON is not OK! {"dataManagerConfiguration":)",
          "Failed to load base configuration file contents"},
         {}},
        {"array.json",
         "[1, 2]",
         true,
         {"An exception occurred while parsing base configuration: err_json_format",
          "Failed to load base configuration file contents"},
         {}},
        {"array.json",
         "[1, 2]",
         false,
         {"An exception occurred while parsing base configuration"},
         {"Failed to load base configuration file contents"}},
    };
    manager = makeManager();
    advertised();
    for (const auto& c : cases) {
        const std::string path = folder.file(c.file);
        if (c.contents != nullptr) {
            ASSERT_TRUE(__ZLVFileHelper::createFile(path, c.contents));
        }
        LogCapture log;
        manager->setBaseConfigurationFile(path, c.required);
        // Without this reset a cached merge could hide a base that had been lost. The fresh merge
        // has to read 1 from the base that was kept.
        manager->resetCache();
        for (const auto& line : c.logged) {
            EXPECT_TRUE(log.contains(line)) << c.file << " required=" << c.required << ": " << line;
        }
        for (const auto& line : c.notLogged) {
            EXPECT_FALSE(log.contains(line)) << c.file << " required=" << c.required << ": " << line;
        }
        EXPECT_EQ(layered(manager->getGlobalConfiguration()), 1) << c.file;
        EXPECT_EQ(layered(manager->getConfiguration(101)), 1) << c.file;
        // The failed file advertises nothing by itself. The single configuration change comes from
        // the reset, and the global value is the same as before.
        EXPECT_EQ(advertised(), std::make_pair(0, 1)) << c.file;
    }
    VerboseLogging verbose;
    LogCapture log;
    // An empty path is ignored without a message, even when the file is required. The verbose
    // level is set so that a message of low importance would be caught too.
    manager->setBaseConfigurationFile("", true);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(ConfigurationManagerTest, ANewBaseIsAdvertisedOnlyWhenOtherLayersMakeADifference) {
    manager = makeManager();
    advertised();
    writeBase(documentWith(11));
    manager->setBaseConfigurationFile(basePath, true);
    // With the base as the only layer, moving from 1 to 11 is not advertised, although the getter
    // returns the new value at once. Code that needs listeners to hear of a new base file must
    // follow with resetCache, which always advertises.
    EXPECT_EQ(advertised(), std::make_pair(0, 0));
    EXPECT_EQ(layered(manager->getGlobalConfiguration()), 11);

    storage->setGlobalConfiguration(stored(2, kUnset, kUnset));
    writeBase(documentWith(12));
    manager->setBaseConfigurationFile(basePath, true);
    // The stored global layer is picked up while the new base is applied, so the global value goes
    // from 11 to 2 and that is advertised. The second count stays at 0 because there was no reset.
    // The 12 from the file is hidden by the stored 2.
    EXPECT_EQ(advertised(), std::make_pair(1, 0));
    EXPECT_EQ(layered(manager->getGlobalConfiguration()), 2);
}

TEST_F(ConfigurationManagerTest, AStoppedQueueServesTheCacheOnly) {
    manager = makeManager();
    const auto cached = manager->getConfiguration(100);
    manager->stopQueue();
    EXPECT_EQ(manager->getConfiguration(100), cached);
    // Building 101 was never merged, and a stopped manager starts no new merge, so the result is
    // null. Callers have to allow for that after stopQueue.
    EXPECT_FALSE(manager->getConfiguration(101));
    manager->updateRuntimeConfiguration(overrides(5));
    // An update after the stop has no effect: the global configuration can still be read but keeps
    // the base value 1.
    EXPECT_EQ(layered(manager->getGlobalConfiguration()), 1);
}

// Readers, base files, resets and run-time updates on several threads (run under ThreadSanitizer).
// Once an update has returned, the global configuration never shows older overrides again: no
// rebuild on another thread that read older layers may replace a newer result.
TEST_F(ConfigurationManagerTest, AnOverrideOnceInForceStaysInForce) {
    storeLayers();
    manager = makeManager();
    std::atomic<int> lastDone{0};
    std::atomic<bool> done{false};
    std::thread reader([&] {
        while (!done) {
            // The finished value must be read before the configuration. In the other order an
            // update could complete in between and make a correct older reading look wrong. The
            // configuration may already be newer than this value, hence at least and not equal.
            const int atLeast = lastDone;
            EXPECT_GE(layered(manager->getGlobalConfiguration()), atLeast);
            // A reset may drop the cache at any moment, but a reader must still get a
            // configuration and never null while the queue is running.
            EXPECT_TRUE(manager->getConfiguration(101));
        }
    });
    // The engine root's part: a base file and a reset on every change of its parameters.
    std::thread resetter([&] {
        while (!done) {
            manager->setBaseConfigurationFile(basePath, true);
            manager->resetCache();
        }
    });
    constexpr int kLast = 15;
    // The values only rise, so a reading below the last finished one can only come from older
    // layers. They start at 2, the value of the stored global layer, so even the first override
    // does not lower the reading.
    for (int value = 2; value <= kLast; ++value) {
        manager->updateRuntimeConfiguration(overrides(value));
        // Set only after the update has returned, since the promise to readers begins there and
        // not when the update starts.
        lastDone = value;
    }
    done = true;
    reader.join();
    resetter.join();
    // After both threads have ended the last override must have survived all the resets, also for
    // building 100, whose own stored layer says 4.
    EXPECT_EQ(layered(manager->getGlobalConfiguration()), kLast);
    EXPECT_EQ(layered(manager->getConfiguration(100)), kLast);
}

} // namespace

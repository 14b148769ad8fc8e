// The configuration manager facade over a real configuration manager (stored layers in an enciphered
// cache database, a base file), and over the engine root on the sample mall served by the development
// backend: merged configurations, run-time overrides and their announcements.
#include "api/managers/ZLVConfigurationManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "api/ZLVConfiguration.h"
#include "api/ZLVConfigurationManagerDelegate.h"
#include "api/ZLVMutableConfiguration.h"
#include "engine/content/__ZLVDataManager.h"
#include "engine/content/__ZLVDataManagerListener.h"
#include "engine/core/ZLVUnset.h"
#include "engine/core/__ZLVGlobalDispatchQueue.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/core/__ZLVSerialDispatchQueue.h"
#include "engine/core/__Zelvor.h"
#include "engine/model/__ZLVSite.h"
#include "support/ConfigurationManagerFixture.h"
#include "support/ConfigurationPropertyRows.h"
#include "support/LogCapture.h"
#include "support/SampleSiteContent.h"
#include "support/TempFolder.h"
#include "tools/dev-backend/DevelopmentBackend.h"

namespace {

using namespace ConfigurationManagerFixture;

// Queues an empty task and waits for it, so announcements queued earlier on the global queue have
// been delivered on return. It says nothing about work still waiting on other queues.
void flushGlobalQueue() {
    __ZLVGlobalDispatchQueue::instance().dispatchSync([] {});
}

// Learns the thread by running a task on the queue. Writing to the local through a reference is
// fine because dispatchSync returns only after the task has run.
std::thread::id globalQueueThread() {
    std::thread::id id;
    __ZLVGlobalDispatchQueue::instance().dispatchSync([&] { id = std::this_thread::get_id(); });
    return id;
}

// Counts its calls, with the thread of each, and reads the facade's global arrival threshold inside the
// callback (through a weak reference: the facade holds its delegates weakly too).
class CountingDelegate : public ZLVConfigurationManagerDelegate {
public:
    // The facade is read before the lock is taken, so no call into it happens while this mutex is
    // held. The thread and the value are stored under one lock, so equal indexes in the two lists
    // belong to the same call. The value stays 0 when there is no facade to read.
    void onConfigurationManagerChangedConfiguration() override {
        float read = 0;
        if (const auto facade = _facade.lock()) {
            read = facade->globalConfiguration()->pathManagerConfiguration()->arrivalThreshold();
        }
        std::lock_guard lock(_mutex);
        _threads.push_back(std::this_thread::get_id());
        _readInside.push_back(read);
        _changed.notify_all();
    }
    // Sets the reference without locking, so it has to be called before the delegate is added and
    // callbacks can start on another thread.
    void readThrough(const std::shared_ptr<ZLVConfigurationManager>& facade) { _facade = facade; }
    int calls() const {
        std::lock_guard lock(_mutex);
        return static_cast<int>(_threads.size());
    }
    std::vector<std::thread::id> threads() const {
        std::lock_guard lock(_mutex);
        return _threads;
    }
    std::vector<float> readInside() const {
        std::lock_guard lock(_mutex);
        return _readInside;
    }
    // Waits up to 60 seconds for at least `count` calls and returns false on a timeout. Having
    // more calls also satisfies it, so a test that wants an exact number must still flush the
    // queue and check calls().
    bool awaitCalls(int count) {
        std::unique_lock lock(_mutex);
        return _changed.wait_for(lock, std::chrono::seconds(60),
                                 [&] { return static_cast<int>(_threads.size()) >= count; });
    }

private:
    std::weak_ptr<ZLVConfigurationManager> _facade;
    mutable std::mutex _mutex;
    std::condition_variable _changed;
    std::vector<std::thread::id> _threads;
    std::vector<float> _readInside;
};

// Implements nothing.
class SilentDelegate : public ZLVConfigurationManagerDelegate {
public:
    bool respondsTo(Operation) const override { return false; }
    void onConfigurationManagerChangedConfiguration() override { ++calls; }
    // Atomic because a mistaken callback would arrive on the queue's thread while the test thread
    // reads the counter.
    std::atomic<int> calls{0};
};

class ZLVConfigurationManagerFacadeTest : public ConfigurationManagerTest {
protected:
    void SetUp() override {
        // The engine's "did not change" lines are verbose.
        __ZLVLogger::setMinimumLevel(__ZLVLogger::kVerbose);
        // The base fixture comes first, since makeManager() builds on what it prepares. The facade
        // is linked to the delegate before the delegate is added, and the final flush lets
        // anything already queued pass before a test begins counting.
        ConfigurationManagerTest::SetUp();
        manager = makeManager();
        facade = ZLVConfigurationManager::initWithCpp(manager);
        ASSERT_TRUE(facade);
        delegate->readThrough(facade);
        facade->addListener(delegate);
        flushGlobalQueue();
    }
    // The level is a static setting of the logger, so leaving it verbose would carry over to the
    // tests that follow in the same process.
    void TearDown() override { __ZLVLogger::setMinimumLevel(__ZLVLogger::kDefaultMinimumLevel); }

    std::shared_ptr<ZLVConfigurationManager> facade;
    std::shared_ptr<CountingDelegate> delegate = std::make_shared<CountingDelegate>();
};

// Follows one override from the mutable object through the engine to the delegate and both kinds
// of lookup, then checks that updates without effect stay silent.
TEST_F(ZLVConfigurationManagerFacadeTest, AnArrivalThresholdOverrideIsAnnouncedOnceAndAppliedOnce) {
    const auto before = facade->globalConfiguration();
    const float catalogueThreshold = before->pathManagerConfiguration()->arrivalThreshold();
    // The override has to differ from the value in force. If the threshold were already 6, the
    // update would change nothing and no announcement would come.
    ASSERT_NE(catalogueThreshold, 6.0f);

    const auto overrides = ZLVMutableConfiguration::init();
    overrides->pathManagerConfiguration()->setArrivalThreshold(6);
    const auto written = overrides->pathManagerConfiguration();
    // One setter was called, and all three spellings read 6 because they are names for the same
    // stored item.
    EXPECT_EQ(written->arrivalThreshold(), 6.0f);
    EXPECT_EQ(written->arrivalThresholdInMeters(), 6.0f);
    EXPECT_EQ(written->arrivalThresholdInMetres(), 6.0f);

    facade->updateRuntimeConfiguration(overrides);
    flushGlobalQueue();
    EXPECT_EQ(delegate->calls(), 1);
    // On the process-wide queue, where the facade may be asked again and already shows the override.
    ASSERT_EQ(delegate->threads().size(), 1u);
    // The callback must run on the global queue's thread and not on the thread that called the
    // update.
    EXPECT_EQ(delegate->threads()[0], globalQueueThread());
    // The value was read inside the callback, so the merged configuration must already be in place
    // when the announcement goes out.
    EXPECT_EQ(delegate->readInside(), std::vector<float>{6.0f});

    const auto after = facade->globalConfiguration();
    // A run-time override lies above the stored layers, so it must show in the global
    // configuration and in a building's configuration alike.
    for (const auto& path : {after->pathManagerConfiguration(),
                             facade->configurationForBuilding(100)->pathManagerConfiguration()}) {
        EXPECT_EQ(path->arrivalThreshold(), 6.0f);
        EXPECT_EQ(path->arrivalThresholdInMeters(), 6.0f);
        EXPECT_EQ(path->arrivalThresholdInMetres(), 6.0f);
    }
    // An object obtained before keeps its values; the two differ only where the override wrote.
    EXPECT_EQ(before->pathManagerConfiguration()->arrivalThreshold(), catalogueThreshold);
    // Compares each generated property before and after, leaving out those backed by the
    // overridden item. The filter uses the item and not the property name, because several
    // properties can read one item.
    for (const auto& row : configuration_rows::kGeneratedRows) {
        if (std::string(row.item) != "arrivalThresholdInMetres") {
            EXPECT_EQ(row.read(*before), row.read(*after)) << row.section << "." << row.property;
        }
    }

    // The same object again, and one in which nothing was written: no change, nobody told.
    for (const auto& again : {overrides, ZLVMutableConfiguration::init()}) {
        // A new capture for each round keeps the expected count at 1. The first round repeats
        // values already in force, and the second brings an object with no values, which must not
        // be taken as a request to clear the earlier override.
        LogCapture log;
        facade->updateRuntimeConfiguration(again);
        flushGlobalQueue();
        EXPECT_EQ(log.count("Runtime configuration did not change, won't advertise a change"), 1u);
        EXPECT_EQ(delegate->calls(), 1);
    }
    // Nothing at all.
    LogCapture log;
    // Null is turned away with its own message and must leave the override in force rather than
    // reset it.
    facade->updateRuntimeConfiguration(nullptr);
    flushGlobalQueue();
    EXPECT_EQ(log.count("Input configuration is null, won't change runtime configuration"), 1u);
    EXPECT_EQ(delegate->calls(), 1);
    // `after` was taken before the three updates without effect, so equality here shows that none
    // of them replaced the merged configuration.
    EXPECT_EQ(facade->globalConfiguration()->multiplatformConfiguration(),
              after->multiplatformConfiguration());
}

TEST_F(ZLVConfigurationManagerFacadeTest, LaterOverridesKeepTheEarlierOnesInForce) {
    const auto beacon = ZLVMutableConfiguration::init();
    // Each of the two objects writes one item and leaves the other unwritten. Both values are
    // exact in binary, so comparing floats for equality is sound.
    beacon->positionManagerConfiguration()->setBeaconSilenceTimeInSeconds(3.5f);
    facade->updateRuntimeConfiguration(beacon);
    const auto gps = ZLVMutableConfiguration::init();
    gps->positionManagerConfiguration()->setGpsSilenceTimeInSeconds(7.25f);
    facade->updateRuntimeConfiguration(gps);
    flushGlobalQueue();

    // Each update changed one value, so each is announced once.
    EXPECT_EQ(delegate->calls(), 2);
    const auto position = facade->globalConfiguration()->positionManagerConfiguration();
    // The second object never mentioned the beacon time. Had it replaced the first instead of
    // being merged with it, this value would have fallen back.
    EXPECT_EQ(position->beaconSilenceTimeInSeconds(), 3.5f);
    EXPECT_EQ(position->gpsSilenceTimeInSeconds(), 7.25f);
}

TEST_F(ZLVConfigurationManagerFacadeTest, BuildingsReadTheirLayersAndUnknownOnesTheGlobalConfiguration) {
    storeLayers();
    // The layers are written to the storage behind the manager's back, so its cached
    // configurations must be dropped before a lookup can show them.
    manager->resetCache();
    flushGlobalQueue();
    const auto global = facade->globalConfiguration();
    // The three results differ on purpose: 2 globally, 4 for building 100 and 3 for building 101.
    // A building lookup that wrongly fell back to the global configuration would give 2.
    EXPECT_EQ(global->dataManagerConfiguration()->dataCacheMaxAgeSeconds(), 2);
    EXPECT_EQ(facade->configurationForBuilding(100)->dataManagerConfiguration()->dataCacheMaxAgeSeconds(), 4);
    EXPECT_EQ(facade->configurationForBuilding(101)->dataManagerConfiguration()->dataCacheMaxAgeSeconds(), 3);

    {
        LogCapture log;
        // An unset id is turned away before any site is looked up. The result is still a usable
        // configuration, equal to the global one in each generated property.
        const auto unset = facade->configurationForBuilding(ZLV::kUnset);
        EXPECT_EQ(log.count("Given buildingId is invalid, returning global configuration"), 1u);
        ASSERT_TRUE(unset);
        for (const auto& row : configuration_rows::kGeneratedRows) {
            EXPECT_EQ(row.read(*unset), row.read(*global)) << row.section << "." << row.property;
        }
    }
    LogCapture log;
    // This id is well formed but belongs to no known site, so the lookup fails one step later than
    // for the unset id and logs a different message. The caller gets the global value 2 here too.
    const auto unknown = facade->configurationForBuilding(999);
    EXPECT_EQ(log.count("siteId resolved from buildingId = 999 is invalid, returning global configuration"),
              1u);
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->dataManagerConfiguration()->dataCacheMaxAgeSeconds(), 2);
}

TEST_F(ZLVConfigurationManagerFacadeTest, DelegatesAreAddedOnceAndOnlyThoseImplementingTheOperationHear) {
    LogCapture log;
    // SetUp has already added this delegate, so this is the repeated add.
    facade->addListener(delegate);
    EXPECT_EQ(log.count("Listener already added, will not attempt to add again"), 1u);

    const auto silent = std::make_shared<SilentDelegate>();
    auto released = std::make_shared<CountingDelegate>();
    facade->addListener(silent);
    facade->addListener(released);
    // The facade holds its delegates weakly, so this destroys the delegate while its registration
    // may remain. The announcement that follows has to pass over it.
    released.reset();
    // Resetting the cache is announced like a change, which makes it a simple trigger for these
    // checks.
    manager->resetCache();
    flushGlobalQueue();
    EXPECT_EQ(delegate->calls(), 1);
    EXPECT_EQ(silent->calls, 0);

    facade->removeListener(delegate);
    manager->resetCache();
    flushGlobalQueue();
    // The second reset would have raised the count to 2 if the removal had not taken effect.
    EXPECT_EQ(delegate->calls(), 1);
    EXPECT_EQ(ZLVConfigurationManager::initWithCpp(nullptr), nullptr);
}

// ---- The sample mall served by the development backend ------------------------------------------------

const std::string kSampleSite = std::string(ZELVOR_SOURCE_DIR) + "/resources/sample-site";
constexpr int32_t kSampleMall = 1;
// Identifiers used in the sample content: building 10 belongs to site 1.
constexpr int32_t kSampleMallBuilding = 10;

// The online phases that have completed, by site.
class OnlinePhases : public __ZLVDataManagerListener {
public:
    // Completions of the offline phase are dropped, so await() counts results that came through
    // the backend. A null site is noted under the unset id, which is also the id used to load the
    // data that belongs to no site.
    void onDataManagerCompleteAllForSite(std::shared_ptr<__ZLVSite> site, bool isSuccessful, bool online,
                                         const std::vector<std::string>&) override {
        if (!online) {
            return;
        }
        std::lock_guard lock(_mutex);
        _completed.push_back({site ? site->getInternalIdentifier() : ZLV::kUnset, isSuccessful});
        _changed.notify_all();
    }
    // Waits for the `n`th completion of `siteId` (counting from one); true when it succeeded.
    bool await(int32_t siteId, size_t n) {
        // The whole list is scanned at each wake-up, so a completion that arrived before the wait
        // still counts. With completions for unset, 1 and unset, asking for the second unset one
        // returns the flag of the third entry. False means either a failed phase or 120 seconds
        // without the completion.
        std::unique_lock lock(_mutex);
        bool successful = false;
        _changed.wait_for(lock, std::chrono::seconds(120), [&] {
            size_t seen = 0;
            for (const auto& [site, ok] : _completed) {
                if (site == siteId && ++seen == n) {
                    successful = ok;
                    return true;
                }
            }
            return false;
        });
        return successful;
    }

private:
    std::mutex _mutex;
    std::condition_variable _changed;
    std::vector<std::pair<int32_t, bool>> _completed;
};

std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Replaces the first occurrence only. If the text is missing, the assertion leaves this helper
// before anything is written, so the file stays as it was.
void replaceIn(const std::filesystem::path& path, const std::string& from, const std::string& to) {
    std::string text = readText(path);
    const auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from << " not in " << path;
    text.replace(at, from.size(), to);
    // The temporary stream is closed at the end of this statement, so the new text is on disk
    // before the backend is asked for it.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

TEST(ZLVConfigurationManagerSampleMallTest, ABuildingReadsTheSitesValuesAndAChangeArrivesAfterTheNextSync) {
    TempFolder folder;
    const std::filesystem::path content = folder.file("content");
    // The backend serves a copy because the test edits the content later, and the files in the
    // source tree must stay unchanged.
    std::filesystem::copy(kSampleSite + "/content", content, std::filesystem::copy_options::recursive);

    DevelopmentBackend::Options served;
    served.contentFolder = content.string();
    served.clientId = "zelvor-configuration-test";
    served.clientSecret = "configuration-test-secret";
    DevelopmentBackend backend(served);
    std::string error;
    ASSERT_TRUE(backend.start(error)) << error;

    __ZelvorParams params;
    params.internalFilesPath = folder.file("files");
    params.resourcesFolder = kSampleSite;
    // The address is read after the backend has started.
    params.baseUrl = backend.baseUrl();
    params.clientIdentifier = served.clientId;
    // The credentials are stored under the environment the parameters already carry, and must
    // match the id and secret given to the backend above.
    params.loginCredentials[params.environment] = served.clientSecret;
    std::mutex mutex;
    std::condition_variable changed;
    bool running = false;
    // The flag latches: once Running has been reached, a later state does not clear it. The mutex,
    // condition and flag are declared before the engine and so are destroyed after it, which keeps
    // these references valid for callbacks during shutdown.
    params.onStateChanged = [&](__ZelvorState reached) {
        std::lock_guard lock(mutex);
        running = running || reached == __ZelvorState::Running;
        changed.notify_all();
    };
    auto engine = std::make_unique<__Zelvor>("configuration-test");
    engine->setParams(params);
    engine->start();
    {
        std::unique_lock lock(mutex);
        ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(120), [&] { return running; }));
    }
    const auto phases = std::make_shared<OnlinePhases>();
    const auto phaseQueue = std::make_shared<__ZLVSerialDispatchQueue>("OnlinePhases");
    // The listener is added before the loads are requested, so that their completions cannot be
    // missed.
    engine->getDataManager()->addListener(phases, phaseQueue);
    engine->getDataManager()->loadDataForSite(ZLV::kUnset, false);
    engine->getDataManager()->loadDataForSite(kSampleMall, false);
    // The data without a site and the data of the mall complete separately. Both are needed before
    // a building's configuration can be compared.
    ASSERT_TRUE(phases->await(ZLV::kUnset, 1));
    ASSERT_TRUE(phases->await(kSampleMall, 1));

    const auto facade = ZLVConfigurationManager::initWithCpp(engine->getConfigurationManager());
    const auto global = facade->globalConfiguration();
    const auto building = facade->configurationForBuilding(kSampleMallBuilding);
    ASSERT_TRUE(global && building);
    // What the sample site sets: globally, and for its building.
    EXPECT_FALSE(global->dataManagerConfiguration()->isBeaconStatusesUploadEnabled());
    const auto uuids = global->sdkConfiguration()->uuids();
    ASSERT_EQ(uuids.size(), 1u);
    EXPECT_EQ(uuids.begin()->toString(), "ff1059f6-d42a-5249-bfe6-6b1256474d6a");
    // The first three names read one item, so the sample site really sets two items for its
    // building. The comparison below skips these four properties.
    const std::set<std::string> setForTheBuilding{"arrivalThreshold", "arrivalThresholdInMeters",
                                                  "arrivalThresholdInMetres", "beaconPowerLevel"};
    EXPECT_EQ(building->pathManagerConfiguration()->arrivalThresholdInMetres(), 3.0f);
    EXPECT_EQ(building->positionManagerConfiguration()->beaconPowerLevel(), 4);
    // Elsewhere the building reads what the global configuration does, and that the catalogue's default.
    const auto catalogues = std::make_shared<__ZLVConfiguration>(false);
    for (const auto& row : configuration_rows::kGeneratedRows) {
        if (setForTheBuilding.contains(row.property)) {
            continue;
        }
        SCOPED_TRACE(std::string(row.section) + "." + row.property);
        EXPECT_EQ(row.read(*building), row.read(*global));
    }
    // The skipped properties still need a check on the global side: a value set for the building
    // must not leak into the global configuration. The cast brings the catalogue's value to the
    // facade's float type before comparing.
    EXPECT_EQ(
        global->pathManagerConfiguration()->arrivalThresholdInMetres(),
        static_cast<float>(catalogues->getPathManagerConfiguration()->getFloat("arrivalThresholdInMetres")));
    EXPECT_EQ(global->positionManagerConfiguration()->beaconPowerLevel(),
              catalogues->getPositionManagerConfiguration()->getInteger("beaconPowerLevel"));

    // The backend's site configuration changes; a delegate hears of it once, after the next sync. (The
    // building lookup above ran on the manager's queue behind the first sync's jobs, whose announcements
    // are out before the delegate comes.)
    flushGlobalQueue();
    // Added after the flush, so announcements from the first sync are not counted as the change
    // made below.
    const auto delegate = std::make_shared<CountingDelegate>();
    facade->addListener(delegate);
    // Adds a value to the site layer only. It leaves the global layer and the building's layer
    // alone, which the final checks rely on.
    replaceIn(content / "configurations.json", R"("siteConfiguration":{"poiManagerConfiguration":{}})",
              R"("siteConfiguration":{"positionManagerConfiguration":{"beaconSilenceTimeInSeconds":9.5}})");
    // The version must rise together with the content, since it is what marks the stored
    // configuration as out of date for the next sync.
    replaceIn(content / "versions.json", "\"configuration\":" + std::to_string(kSampleContentVersion),
              "\"configuration\":" + std::to_string(kNewerThanSampleContent));
    // Editing the served files is not noticed by itself; a sync has to fetch them.
    EXPECT_EQ(delegate->calls(), 0);
    engine->getDataManager()->loadDataForSite(ZLV::kUnset, false);
    // Counted from one since the listener was added, so 2 is the completion of the load just
    // requested and not the one awaited earlier.
    ASSERT_TRUE(phases->await(ZLV::kUnset, 2));
    // The completion and the announcement travel on different queues, so the phase being over does
    // not mean the delegate has been called.
    ASSERT_TRUE(delegate->awaitCalls(1));
    // A building lookup runs on the manager's queue, behind what the sync left there.
    const auto rebuilt = facade->configurationForBuilding(kSampleMallBuilding);
    flushGlobalQueue();
    // awaitCalls() accepts extra calls. This check, after both queues have been worked off, rules
    // out a second announcement.
    EXPECT_EQ(delegate->calls(), 1);
    // The new site value and the building's own power level of 4 appear together, because the
    // layers are merged item by item.
    EXPECT_EQ(rebuilt->positionManagerConfiguration()->beaconSilenceTimeInSeconds(), 9.5f);
    EXPECT_EQ(rebuilt->positionManagerConfiguration()->beaconPowerLevel(), 4);
    EXPECT_NE(facade->globalConfiguration()->positionManagerConfiguration()->beaconSilenceTimeInSeconds(),
              9.5f);
    // The building object obtained before the sync is a snapshot and keeps its old value.
    EXPECT_NE(building->positionManagerConfiguration()->beaconSilenceTimeInSeconds(), 9.5f);

    // The listener is removed and the engine stopped while the listener, its queue and the backend
    // still exist.
    engine->getDataManager()->removeListener(phases);
    engine->stop();
}

} // namespace

// The geofence facade over a real engine geofence manager fed by a real position manager, on the sample
// mall's stored geofences: positions pushed from outside enter and leave a level geofence, and the
// delegate hears it as public events on the process-wide queue.
#include "api/managers/ZLVGeofenceManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "api/model/ZLVGeofence.h"
#include "api/model/ZLVGeofenceEvent.h"
#include "api/model/ZLVLevel.h"
#include "api/model/ZLVLocation.h"
#include "engine/configuration/__ZLVConfigurationManager.h"
#include "engine/content/__ZLVDataStorage.h"
#include "engine/core/ZLVUnset.h"
#include "engine/core/__ZLVGlobalDispatchQueue.h"
#include "engine/core/__ZLVTime.h"
#include "engine/model/__ZLVBuilding.h"
#include "engine/model/__ZLVCalculatedLocation.h"
#include "engine/model/__ZLVLevel.h"
#include "engine/model/__ZLVSite.h"
#include "engine/positioning/__ZLVPositionManager.h"
#include "engine/services/__ZLVAppStateManager.h"
#include "engine/services/__ZLVGeofenceManager.h"
#include "support/CallJournal.h"
#include "support/FakeSiteBuildingManager.h"
#include "support/LogCapture.h"
#include "support/ManualClock.h"
#include "support/RecordingDataManager.h"
#include "support/SampleMallGeofences.h"
#include "support/TempFolder.h"
#include "support/TestWatchdog.h"

namespace {

// A point inside "Atrium F1" (level 1) and one in a corridor of the same level outside every geofence
// of the site.
constexpr double kAtriumLatitude = 30.2931028, kAtriumLongitude = 120.0755558;
constexpr double kCorridorLatitude = 30.2925, kCorridorLongitude = 120.0745;
// Whole seconds. The clock takes this value times 1,000,000, while push takes seconds; at this
// size a double holds whole seconds exactly, so event dates can be compared with plain equality.
constexpr int64_t kStartSeconds = 1'700'000'000;

// Keeps each event twice: the object itself for checks on its content, and a journal line for
// checks on order, count and calling thread. Callbacks arrive on another thread than the test's,
// so the list is guarded.
class Delegate : public ZLVGeofenceManagerDelegate {
public:
    explicit Delegate(std::shared_ptr<CallJournal> journal) : _journal(std::move(journal)) {}
    // The inner block releases the lock before the journal is called, so the two are not nested. A
    // journal line is the title, a space and the type number: entering "Atrium F1" gives "Atrium
    // F1 0", leaving it "Atrium F1 1".
    void onGeofenceManagerGeofenceEvent(const std::shared_ptr<ZLVGeofenceEvent>& event) override {
        {
            std::lock_guard lock(_mutex);
            _events.push_back(event);
        }
        _journal->record(event->geofence()->title() + " " + std::to_string(event->type()));
    }
    // Returns a copy taken under the lock. A caller must copy an element out, as a reference into
    // the temporary would dangle after the statement.
    std::vector<std::shared_ptr<ZLVGeofenceEvent>> events() const {
        std::lock_guard lock(_mutex);
        return _events;
    }

private:
    std::shared_ptr<CallJournal> _journal;
    mutable std::mutex _mutex;
    std::vector<std::shared_ptr<ZLVGeofenceEvent>> _events;
};

class ZLVGeofenceManagerTest : public ::testing::Test {
protected:
    // Order counts: the geofences are stored first, then the managers are built over that storage,
    // and the facade wraps a manager that is already started.
    void SetUp() override {
        storage->init(folder.file("zelvor-data-storage.sqlite3"),
                      std::string("geofence-facade-key-32-bytes!!!!", 32));
        // Global geofences belong to no site and are stored under ZLV::kUnset; the level geofences
        // go under the mall's own identifier.
        ASSERT_TRUE(storage->setGeofences(ZLV::kUnset, sample_mall::globalGeofences()));
        ASSERT_TRUE(storage->setGeofences(sample_mall::kSiteId, sample_mall::siteGeofences()));
        configurationManager = std::make_shared<__ZLVConfigurationManager>(
            storage, std::make_shared<FakeSiteBuildingManager>(), "");
        // The null argument is the site manager's place, so this manager cannot resolve level
        // numbers to level objects. The last test passes a real one there and compares.
        manager = std::make_shared<__ZLVGeofenceManager>(
            storage, dataManager, configurationManager, positionManager,
            std::weak_ptr<__ZLVAppStateManager>(), nullptr, std::weak_ptr<__ZLVLocationDataSupplier>());
        manager->start();
        facade = ZLVGeofenceManager::initWithCpp(manager);
    }
    // The geofence manager, which consumes positions, ends before the position manager that feeds
    // it. Each is stopped before its queue is.
    void TearDown() override {
        manager->stop();
        manager->stopQueue();
        positionManager->stop();
        positionManager->stopQueue();
    }

    // The position manager publishes an indoor location on level 1 of the mall at `seconds`.
    void push(double latitude, double longitude, int64_t seconds) {
        // The level is fixed at 1, so moving between the two test points changes the coordinates
        // alone and an exit cannot come from a change of floor.
        __ZLVCalculatedLocation location(
            __ZLVLocation(__ZLVGeoPoint(latitude, longitude), 1, sample_mall::kSiteId,
                          sample_mall::kBuildingId),
            __ZLVCalculatedLocationType::Indoor, __ZLVCalculatedLocationState::Active,
            __ZLVCalculatedLocation::Accuracy(3), __ZLVCalculatedLocation::Heading(0),
            __ZLVCalculatedLocation::HeadingAccuracy(0.1), __ZLVHeadingAccuracyClass::High);
        // The time comes from the argument, not from the manual clock, which stays at the start
        // time. The entry event's date is later expected to equal this value.
        location.setTimestamp(__ZLVTime::toTimePoint(static_cast<double>(seconds)));
        // The effects of feeding a location arrive through several queues, so checking straight
        // after this call would race with them. The waits below follow the same path, one stage
        // after another.
        positionManager->feedExternalCalculatedLocation(location);
        // The position manager's job, then the checker's (the inside list waits for its queue), then the
        // notifications they posted.
        positionManager->getQueue()->dispatchSync([] {});
        manager->getInsideGeofences();
        __ZLVGlobalDispatchQueue::instance().dispatchSync([] {});
    }

    // Keeps the order of the list, so a comparison also checks the order.
    static std::vector<std::string> titles(const ZLVGeofenceManagerInterface::GeofenceList& list) {
        std::vector<std::string> result;
        for (const auto& geofence : list) {
            result.push_back(geofence->title());
        }
        return result;
    }

    TestWatchdog watchdog;
    // No timer of the engine runs on its own: no recheck replays a position behind the test's back.
    ManualClock clock{kStartSeconds * 1'000'000};
    TempFolder folder;
    std::shared_ptr<__ZLVDataStorage> storage = std::make_shared<__ZLVDataStorage>();
    std::shared_ptr<RecordingDataManager> dataManager = std::make_shared<RecordingDataManager>();
    // Both suppliers are expired weak pointers and the other collaborators are null, so positions
    // come from push alone.
    std::shared_ptr<__ZLVPositionManager> positionManager = std::make_shared<__ZLVPositionManager>(
        std::weak_ptr<__ZLVLocationDataSupplier>(), std::weak_ptr<__ZLVSensorDataSupplier>(), nullptr,
        nullptr, nullptr, nullptr, nullptr);
    // These three stay null until SetUp, because they are to be built over storage that already
    // holds the geofences.
    std::shared_ptr<__ZLVConfigurationManager> configurationManager;
    std::shared_ptr<__ZLVGeofenceManager> manager;
    std::shared_ptr<ZLVGeofenceManager> facade;
    // Delegates of one test share this journal, so an event that reaches a delegate which should
    // hear nothing shows up as an extra line.
    std::shared_ptr<CallJournal> journal = std::make_shared<CallJournal>();
};

// One visit from start to end: nothing inside, an entry, the geofence listed as inside, an exit,
// nothing inside again. After each push the event and the inside list must agree.
TEST_F(ZLVGeofenceManagerTest, AnExternalLocationEntersAndLeavesALevelGeofence) {
    EXPECT_EQ(ZLVGeofenceManager::initWithCpp(nullptr), nullptr);
    const auto delegate = std::make_shared<Delegate>(journal);
    facade->addListener(delegate);
    EXPECT_TRUE(facade->getInsideGeofences().empty());

    push(kAtriumLatitude, kAtriumLongitude, kStartSeconds + 10);
    // The whole journal is compared, so an event for another geofence at this position would fail
    // here too. The assertion is fatal because the next line reads the first event.
    ASSERT_EQ(journal->entries(), std::vector<std::string>{"Atrium F1 0"});
    const auto entry = delegate->events().front();
    EXPECT_EQ(entry->type(), ZLVGeofenceEventTypeEnter);
    EXPECT_EQ(entry->date(), static_cast<double>(kStartSeconds + 10));
    EXPECT_EQ(entry->geofence()->type(), ZLVGeofenceTypeLevel);
    const auto inside = facade->getInsideGeofences();
    ASSERT_EQ(inside.size(), 1u);
    // Compares the geofences by value, not by address: the list and the event need not share one
    // object.
    EXPECT_TRUE(*inside[0] == *entry->geofence());
    EXPECT_TRUE(inside[0]->containsCoordinate({kAtriumLatitude, kAtriumLongitude}));

    // Past the ignore period after the entry, the corridor leaves it.
    push(kCorridorLatitude, kCorridorLongitude, kStartSeconds + 100);
    // The pushes are 90 seconds apart, from +10 to +100. The journal is cumulative, so the entry
    // line stays in front.
    EXPECT_EQ(journal->entries(), (std::vector<std::string>{"Atrium F1 0", "Atrium F1 1"}));
    EXPECT_EQ(delegate->events().back()->type(), ZLVGeofenceEventTypeExit);
    EXPECT_TRUE(*delegate->events().back()->geofence() == *entry->geofence());
    EXPECT_TRUE(facade->getInsideGeofences().empty());

    // Every event came on the process-wide queue.
    std::thread::id global;
    // Capturing the local by reference is sound because the call returns only after the job has
    // run.
    __ZLVGlobalDispatchQueue::instance().dispatchSync([&global] { global = std::this_thread::get_id(); });
    for (const auto& thread : journal->threads()) {
        EXPECT_EQ(thread, global);
    }
}

// Two subjects in one test: what the list calls return, then which delegates are told about an
// entry.
TEST_F(ZLVGeofenceManagerTest, TheStoredListsAreTheArchivesAndDelegatesFollowTheWrapperRules) {
    // Fresh models on every call, equal to the archive's records in the archive's order.
    const auto global = facade->getGlobalGeofences();
    const auto level = facade->getLevelGeofences(sample_mall::kSiteId);
    const auto archiveGlobal = sample_mall::globalGeofences();
    const auto archiveLevel = sample_mall::siteGeofences();
    // Equal sizes are required before the loops, which index the archive lists with the facade's
    // positions.
    ASSERT_EQ(global.size(), archiveGlobal.size());
    ASSERT_EQ(level.size(), archiveLevel.size());
    for (size_t i = 0; i < global.size(); ++i) {
        EXPECT_TRUE(*global[i] == *ZLVGeofence::initWithGeofence(archiveGlobal[i]));
        EXPECT_EQ(global[i]->type(), ZLVGeofenceTypeGlobal);
    }
    for (size_t i = 0; i < level.size(); ++i) {
        EXPECT_TRUE(*level[i] == *ZLVGeofence::initWithGeofence(archiveLevel[i]));
    }
    EXPECT_EQ(titles(global), std::vector<std::string>{"Sample Mall"});
    const auto again = facade->getGlobalGeofences();
    // Addresses differ while the values on the next line match, so callers must compare geofences
    // by value, not by pointer.
    EXPECT_NE(again[0].get(), global[0].get());
    EXPECT_TRUE(*again[0] == *global[0]);
    // A site without stored geofences gives an empty list.
    EXPECT_TRUE(facade->getLevelGeofences(99).empty());

    // Added twice: one registration and one info line; a delegate without the operation, a released one
    // and a removed one hear nothing.
    const auto delegate = std::make_shared<Delegate>(journal);
    // Counts calls in a plain integer without a lock. The test reads it after push has waited for
    // the notification queue, so the read does not race with a callback.
    class Deaf : public ZLVGeofenceManagerDelegate {
    public:
        bool respondsTo(Operation) const override { return false; }
        void onGeofenceManagerGeofenceEvent(const std::shared_ptr<ZLVGeofenceEvent>&) override { ++calls; }
        int calls = 0;
    };
    const auto deaf = std::make_shared<Deaf>();
    auto released = std::make_shared<Delegate>(journal);
    const auto removed = std::make_shared<Delegate>(journal);
    {
        // The capture is confined to this block, so the single expected line comes from the second
        // of these two calls.
        LogCapture log;
        facade->addListener(delegate);
        facade->addListener(delegate);
        EXPECT_EQ(log.count("Listener already added, will not attempt to add again"), 1u);
    }
    facade->addListener(deaf);
    facade->addListener(released);
    facade->addListener(removed);
    facade->removeListener(removed);
    facade->removeListener(std::make_shared<Delegate>(journal)); // never added: nothing
    // Drops the test's only reference. If the registration kept the delegate alive, it would add a
    // second line to the journal on the next entry.
    released.reset();

    push(kAtriumLatitude, kAtriumLongitude, kStartSeconds + 10);
    // One line accounts for several rules at once: a double registration, a released delegate
    // still called or a removed one still called would each repeat it.
    EXPECT_EQ(journal->entries(), std::vector<std::string>{"Atrium F1 0"});
    EXPECT_EQ(deaf->calls, 0);
    EXPECT_TRUE(removed->events().empty());
}

// A level geofence's location names its level, so a caller can place a position on it (the debug entry
// does); the stored rows carry identifiers only.
TEST_F(ZLVGeofenceManagerTest, LevelGeofencesComeWithTheLevelsTheSiteManagerKnows) {
    const auto sites = std::make_shared<FakeSiteBuildingManager>();
    // The site is created with a single building, so the first one is the mall's. Levels 1 and 2
    // are added to it below; other level numbers stay unknown to this site manager.
    const auto building =
        sites->addSite(sample_mall::kSiteId, {sample_mall::kBuildingId})->getBuildings().front();
    for (const int32_t index : {1, 2}) {
        building->addLevel(
            std::make_shared<__ZLVLevel>(index, "L" + std::to_string(index), "", building, ""));
    }
    // Shares the fixture's storage and differs in having a site manager, so any difference in the
    // levels comes from that. It is never started: reading stored geofences does not need it
    // running, and TearDown has nothing to stop for it.
    const auto withSites = ZLVGeofenceManager::initWithCpp(std::make_shared<__ZLVGeofenceManager>(
        storage, dataManager, configurationManager, positionManager, std::weak_ptr<__ZLVAppStateManager>(),
        sites, std::weak_ptr<__ZLVLocationDataSupplier>()));

    const auto archive = sample_mall::siteGeofences();
    const auto level = withSites->getLevelGeofences(sample_mall::kSiteId);
    ASSERT_EQ(level.size(), archive.size());
    size_t known = 0;
    for (size_t i = 0; i < level.size(); ++i) {
        // The expectation follows the archive's own level number at the same position, which
        // relies on the facade keeping the stored order.
        const int32_t index = archive[i]->getLocation().getLevelIndex();
        const auto on = level[i]->location()->level();
        SCOPED_TRACE(level[i]->title());
        if (index == 1 || index == 2) {
            ++known;
            ASSERT_TRUE(on);
            EXPECT_EQ(on->index(), index);
            EXPECT_TRUE(level[i]->location()->building());
        } else {
            EXPECT_FALSE(on) << "a level the site manager does not know";
        }
        // A resolved level or building must not affect equality: the enriched geofence still
        // equals one made straight from the archive's record.
        EXPECT_TRUE(*level[i] == *ZLVGeofence::initWithGeofence(archive[i])) << "the same geofence";
    }
    // Guards against a loop that passes without meeting levels 1 or 2, which would leave the level
    // checks unexercised.
    EXPECT_EQ(known, 3u) << "Atrium F1, Atrium F2 and UNIQLO";
    // Without a site manager the identifiers stay alone.
    for (const auto& geofence : facade->getLevelGeofences(sample_mall::kSiteId)) {
        EXPECT_FALSE(geofence->location()->level());
    }
}

} // namespace

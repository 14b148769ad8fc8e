// The site manager facade over a real site-building manager and a real cache database: delegates hear
// of rebuilds on the process-wide queue, once each, until removed or released.
#include "api/managers/ZLVSiteManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "api/ZLVSiteManagerDelegate.h"
#include "api/model/ZLVBuilding.h"
#include "api/model/ZLVLevel.h"
#include "api/model/ZLVMappedBeacon.h"
#include "api/model/ZLVSite.h"
#include "engine/content/__ZLVDataStorage.h"
#include "engine/core/ZLVUnset.h"
#include "engine/core/__ZLVGlobalDispatchQueue.h"
#include "engine/model/__ZLVBuilding.h"
#include "engine/model/__ZLVLevel.h"
#include "engine/model/__ZLVMappedBeacon.h"
#include "engine/model/__ZLVSite.h"
#include "engine/model/__ZLVSiteBuildingManager.h"
#include "support/BeaconFixtures.h"
#include "support/CallJournal.h"
#include "support/LogCapture.h"
#include "support/RecordingDataManager.h"
#include "support/TempFolder.h"
#include "support/TestWatchdog.h"

namespace {

// Runs one facade over a storage, manager and journal that are built afresh for each fixture test.
// A rebuild stores a new site list and resets the cache, which posts an announcement to the global
// queue, where a delegate writes its name into the journal. That happens on another thread, so a
// test has to flush the queue before it reads the journal. The lookup and beacon tests store
// hand-built records instead, reset the cache themselves and compare the facade's answers with
// literal identifiers.
class Delegate : public ZLVSiteManagerDelegate {
public:
    Delegate(std::shared_ptr<CallJournal> journal, std::string name)
        : _journal(std::move(journal)), _name(std::move(name)) {}
    void onSiteManagerDataChanged() override { _journal->record(_name); }

private:
    // Shared by the delegates of a test and by mark(), so that a single list shows the order of
    // announcements and markers.
    std::shared_ptr<CallJournal> _journal;
    std::string _name;
};

// Overrides nothing, because the count comes from what addListener returns and not from calls to
// the listener.
class CountingEngineListener : public __ZLVSiteBuildingManagerListener {};

class ZLVSiteManagerTest : public ::testing::Test {
protected:
    // Stores a list that differs from the last one, so that the manager rebuilds and announces it.
    void rebuild() {
        // Counts up before use: the first rebuild stores site 1 as "site-1", the second site 2 as
        // "site-2", so no list equals the one before.
        ++_nextSite;
        storage->setSites(
            {std::make_shared<__ZLVSite>(_nextSite, "site-" + std::to_string(_nextSite), "Site")});
        manager->resetCache();
    }
    // The announcements posted so far have run (resetCache returns after posting them).
    static void flush() {
        // The empty task queues behind the announcements and dispatchSync waits for it, so they
        // have run once it returns. This relies on the queue running its tasks in order.
        __ZLVGlobalDispatchQueue::instance().dispatchSync([] {});
    }
    // Posts a marker onto the process-wide queue, behind what is queued there.
    void mark(const std::string& marker) {
        // The task gets its own copy of the journal pointer, so it doesn't depend on the fixture
        // still being there when it runs.
        __ZLVGlobalDispatchQueue::dispatch([journal = journal, marker] { journal->record(marker); });
    }
    // The engine's registrations, read by registering and removing a probe.
    size_t engineRegistrations() {
        const auto probe = std::make_shared<CountingEngineListener>();
        // The second part of the result is the number of registrations including the probe: with
        // one live delegate it is 2, and 2 - 1 = 1 is returned. The probe is taken out again so
        // that a later call doesn't count it.
        const size_t withProbe = manager->addListener(probe, nullptr).second;
        manager->removeListener(probe);
        return withProbe - 1;
    }

    // Members are built in this order and destroyed in reverse. The watchdog comes first so that
    // it covers the setup and teardown of the rest, and the folder, storage, manager and facade
    // follow because each is needed by a later one.
    TestWatchdog watchdog;
    TempFolder folder;
    std::shared_ptr<__ZLVDataStorage> storage =
        beacon_fixtures::openStorage(folder.file("zelvor-data-storage-facade.sqlite3"));
    std::shared_ptr<RecordingDataManager> dataManager = std::make_shared<RecordingDataManager>();
    std::shared_ptr<__ZLVSiteBuildingManager> manager =
        std::make_shared<__ZLVSiteBuildingManager>(storage, dataManager);
    std::shared_ptr<ZLVSiteManager> facade = ZLVSiteManager::initWithCpp(manager);
    std::shared_ptr<CallJournal> journal = std::make_shared<CallJournal>();

private:
    int32_t _nextSite = 0;
};

TEST_F(ZLVSiteManagerTest, ADelegateAddedTwiceIsRegisteredOnceAndHearsOnTheGlobalQueueInOrder) {
    // Kept in a local for the whole test, since the facade doesn't keep a delegate alive.
    auto delegate = std::make_shared<Delegate>(journal, "changed");
    LogCapture log;
    facade->addListener(delegate);
    facade->addListener(delegate);
    const auto lines = log.lines();
    // Also makes sure that the loop below meets a matching line; with none it would pass without
    // checking anything.
    ASSERT_EQ(log.count("Listener already added, will not attempt to add again"), 1u);
    for (const auto& line : lines) {
        if (line.find("Listener already added") != std::string::npos) {
            EXPECT_NE(line.find("[Z++][ZLVSiteManager::addListener:"), std::string::npos) << line;
            EXPECT_NE(line.find("[\xE2\x84\xB9\xEF\xB8\x8Finfo]"), std::string::npos) << line;
        }
    }
    EXPECT_EQ(engineRegistrations(), 1u);

    rebuild();
    // Posted from the thread that rebuilds, right after the first announcement and before the next
    // two, so its place in the journal shows that announcements are neither merged nor delayed.
    mark("first marker");
    rebuild();
    rebuild();
    mark("second marker");
    flush();
    EXPECT_EQ(journal->entries(),
              (std::vector<std::string>{"changed", "first marker", "changed", "changed", "second marker"}));
    std::thread::id globalThread;
    // Capturing by reference is fine here because dispatchSync returns only after the task has
    // run.
    __ZLVGlobalDispatchQueue::instance().dispatchSync([&] { globalThread = std::this_thread::get_id(); });
    for (const auto& thread : journal->threads()) {
        EXPECT_EQ(thread, globalThread);
    }
    // Without this, a queue that ran its tasks directly on the caller's thread would pass the loop
    // above too.
    EXPECT_NE(globalThread, std::this_thread::get_id());
}

TEST_F(ZLVSiteManagerTest, RemovedAndReleasedDelegatesHearNothing) {
    auto removed = std::make_shared<Delegate>(journal, "removed");
    auto released = std::make_shared<Delegate>(journal, "released");
    auto staying = std::make_shared<Delegate>(journal, "staying");
    // Implements nothing: it can be added and removed and receives nothing.
    auto silent = std::make_shared<ZLVSiteManagerDelegate>();
    // The braced list holds copies of the pointers, but only until the loop ends. After that,
    // released.reset() drops the last strong reference this test has.
    for (const auto& delegate : {removed, released, staying}) {
        facade->addListener(delegate);
    }
    facade->addListener(silent);
    rebuild();
    flush();
    // Three entries for four registrations, as the silent delegate writes nothing.
    EXPECT_EQ(journal->entries().size(), 3u);

    // Started after the adds and read before the next rebuild, so that only what the removals log
    // is judged.
    LogCapture log;
    facade->removeListener(removed);
    facade->removeListener(removed); // a second time: nothing, silently
    facade->removeListener(std::make_shared<Delegate>(journal, "never added"));
    facade->removeListener(silent);
    EXPECT_TRUE(log.lines().empty());
    released.reset();
    rebuild();
    flush();
    const auto entries = journal->entries();
    // Skips the three entries of the first rebuild and compares only what the second one added.
    EXPECT_EQ(std::vector<std::string>(entries.begin() + 3, entries.end()),
              std::vector<std::string>{"staying"});

    // Added again after removal: a new registration that hears the next rebuild once.
    facade->addListener(removed);
    rebuild();
    flush();
    // 3 from the first rebuild, 1 from the second and 2 from the third, which both "staying" and
    // "removed" hear.
    EXPECT_EQ(journal->entries().size(), 6u);
}

TEST_F(ZLVSiteManagerTest, AnnouncementsQueuedForARemovedDelegateAreDropped) {
    // Stays alive to the end, so an empty journal can only come from the removal and not from the
    // delegate's release.
    auto delegate = std::make_shared<Delegate>(journal, "changed");
    facade->addListener(delegate);
    // Hold the global queue so the announcement waits there while the delegate is removed.
    std::mutex gate;
    // Locked before the task is posted, so that the task has to block on it and hold up everything
    // queued behind.
    std::unique_lock hold(gate);
    __ZLVGlobalDispatchQueue::dispatch([&gate] { std::lock_guard wait(gate); });
    rebuild();
    facade->removeListener(delegate);
    // Has to come after the removal, or the announcement could run too early, and before flush(),
    // which would otherwise wait forever behind the blocked task.
    hold.unlock();
    flush();
    EXPECT_TRUE(journal->entries().empty());
}

TEST_F(ZLVSiteManagerTest, AThousandAddAndReleaseCyclesLeaveNoRegistrationBehind) {
    for (int i = 0; i < 1000; ++i) {
        // The temporary pointer dies with the statement, so each turn leaves a registration whose
        // delegate is already gone. If those were kept, the count below would be 1001 and not 1.
        facade->addListener(std::make_shared<Delegate>(journal, "released"));
    }
    auto live = std::make_shared<Delegate>(journal, "live");
    facade->addListener(live);
    EXPECT_EQ(engineRegistrations(), 1u);
    rebuild();
    flush();
    EXPECT_EQ(journal->entries(), std::vector<std::string>{"live"});
}

// ---- Lookups and mapped beacons ----------------------------------------------------------------------

// A site with buildings (identifier, external identifier) of levels 1 and 2 each.
std::shared_ptr<__ZLVSite> siteFacadeSite(int32_t id, const std::string& externalId,
                                          const std::vector<std::pair<int32_t, std::string>>& buildings) {
    auto site = std::make_shared<__ZLVSite>(id, externalId, "Site " + std::to_string(id));
    for (const auto& [buildingId, buildingExternalId] : buildings) {
        // A building doesn't keep its site alive, nor a level its building. The caller has to hold
        // the returned site, or the parents vanish from under their children.
        auto building = std::make_shared<__ZLVBuilding>(buildingId, buildingExternalId, "Building", site);
        for (const int32_t index : {1, 2}) {
            building->addLevel(std::make_shared<__ZLVLevel>(index, "", "", building, ""));
        }
        site->addBuilding(building);
    }
    return site;
}

// The beacons of a list as "site/building/level/minor" texts, in order.
std::vector<std::string> siteFacadeBeacons(const ZLVSiteManager::MappedBeaconList& beacons) {
    std::vector<std::string> texts;
    for (const auto& beacon : beacons) {
        texts.push_back(std::to_string(beacon->siteId()) + "/" + std::to_string(beacon->buildingId()) + "/" +
                        std::to_string(beacon->levelIndex()) + "/" + std::to_string(beacon->minor()));
    }
    // Sorts as text, so the tests don't depend on the order the storage returns. Expected lists
    // must be written in text order, where "0/3/1/8" comes before "12/3/1/1".
    std::sort(texts.begin(), texts.end());
    return texts;
}

// Matches the level's own index, not its position in the list, and gives null if no level has it.
std::shared_ptr<ZLVLevel> siteFacadeLevel(const std::shared_ptr<ZLVBuilding>& building, int32_t index) {
    for (const auto& level : building->levels()) {
        if (level->index() == index) {
            return level;
        }
    }
    return nullptr;
}

TEST_F(ZLVSiteManagerTest, LookupsAnswerNewModelsOfTheStoredSitesAndNoneForWhatNoSiteCarries) {
    EXPECT_TRUE(facade->sites().empty());
    // A site with an empty external identifier is not found by the empty text.
    storage->setSites(
        {siteFacadeSite(12, "mall", {{3, "north"}, {4, ""}}), siteFacadeSite(13, "", {{5, "east"}})});
    manager->resetCache();

    std::vector<int32_t> listed;
    for (const auto& site : facade->sites()) {
        listed.push_back(site->internalIdentifier());
    }
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<int32_t>{12, 13}));

    struct Case {
        std::string name;
        std::shared_ptr<ZLVSite> site;
        int32_t expected; // ZLV::kUnset: none
    };
    // The lookups run while the table is built; the loop below only checks their results.
    const std::vector<Case> sites{
        {"internal 12", facade->siteWithInternalIdentifier(12), 12},
        {"internal 13", facade->siteWithInternalIdentifier(13), 13},
        {"external mall", facade->siteWithExternalIdentifier("mall"), 12},
        {"unknown internal", facade->siteWithInternalIdentifier(14), ZLV::kUnset},
        {"unset internal", facade->siteWithInternalIdentifier(ZLV::kUnset), ZLV::kUnset},
        {"empty external", facade->siteWithExternalIdentifier(""), ZLV::kUnset},
        {"external of another case", facade->siteWithExternalIdentifier("MALL"), ZLV::kUnset},
        {"a building's external", facade->siteWithExternalIdentifier("north"), ZLV::kUnset},
    };
    for (const auto& c : sites) {
        SCOPED_TRACE(c.name);
        if (c.expected == ZLV::kUnset) {
            EXPECT_EQ(c.site, nullptr);
        } else {
            ASSERT_NE(c.site, nullptr);
            EXPECT_EQ(c.site->internalIdentifier(), c.expected);
        }
    }
    struct BuildingCase {
        std::string name;
        std::shared_ptr<ZLVBuilding> building;
        int32_t expected;
        // Read only when a building is expected, so the 0 in the other rows is never compared.
        int32_t expectedSite;
    };
    // Building 4 is stored with an empty external identifier, so the "empty external" row has a
    // record that a plain text comparison would find.
    const std::vector<BuildingCase> buildings{
        {"internal 3", facade->buildingWithInternalIdentifier(3), 3, 12},
        {"internal 5", facade->buildingWithInternalIdentifier(5), 5, 13},
        {"external east", facade->buildingWithExternalIdentifier("east"), 5, 13},
        {"unknown internal", facade->buildingWithInternalIdentifier(6), ZLV::kUnset, 0},
        {"unset internal", facade->buildingWithInternalIdentifier(ZLV::kUnset), ZLV::kUnset, 0},
        {"empty external", facade->buildingWithExternalIdentifier(""), ZLV::kUnset, 0},
        {"a site's external", facade->buildingWithExternalIdentifier("mall"), ZLV::kUnset, 0},
    };
    for (const auto& c : buildings) {
        SCOPED_TRACE(c.name);
        if (c.expected == ZLV::kUnset) {
            EXPECT_EQ(c.building, nullptr);
        } else {
            ASSERT_NE(c.building, nullptr);
            EXPECT_EQ(c.building->internalIdentifier(), c.expected);
            ASSERT_NE(c.building->site(), nullptr);
            EXPECT_EQ(c.building->site()->internalIdentifier(), c.expectedSite);
        }
    }

    // Two lookups: two objects, equal, over the engine's one record.
    const auto first = facade->siteWithInternalIdentifier(12);
    const auto second = facade->siteWithInternalIdentifier(12);
    // Compares the pointers, the next line the values. Equal models must also hash alike, or
    // unordered containers would miss them.
    EXPECT_NE(first, second);
    EXPECT_EQ(*first, *second);
    EXPECT_EQ(std::hash<ZLVSite>()(*first), std::hash<ZLVSite>()(*second));
    EXPECT_EQ(first->cppSite(), second->cppSite());
}

TEST_F(ZLVSiteManagerTest, BeaconQueriesFilterBySiteBuildingAndLevelTogetherAndNeverGuessAMissingParent) {
    // Site 0 holds beacons too: a query that read a missing parent as identifier 0 would find them.
    std::vector<std::shared_ptr<__ZLVMappedBeacon>> beacons;
    uint16_t minor = 0;
    for (const auto& [site, building, level] : std::vector<std::tuple<int32_t, int32_t, int32_t>>{
             {12, 3, 1}, {12, 3, 1}, {12, 3, 2}, {12, 4, 1}, {13, 5, 1}, {0, 0, 1}, {0, 0, 2}, {0, 3, 1}}) {
        beacon_fixtures::MappedBeaconSpec spec;
        spec.site = site;
        spec.building = building;
        spec.level = level;
        // Numbers the beacons 1 to 8 in list order, which tells apart the two on 12/3/1: the third
        // entry, {12, 3, 2}, reads "12/3/2/3".
        spec.minor = ++minor;
        beacons.push_back(beacon_fixtures::mappedBeacon(spec));
    }
    // Stops the test on failure, because the checks for empty results would pass on an empty
    // storage.
    ASSERT_TRUE(storage->setMappedBeacons(beacons));
    storage->setSites(
        {siteFacadeSite(12, "mall", {{3, "north"}, {4, "south"}}), siteFacadeSite(13, "", {{5, ""}})});
    manager->resetCache();
    auto site = facade->siteWithInternalIdentifier(12);
    auto north = facade->buildingWithInternalIdentifier(3);
    auto south = facade->buildingWithInternalIdentifier(4);
    ASSERT_TRUE(site && north && south);

    using Texts = std::vector<std::string>;
    EXPECT_EQ(
        siteFacadeBeacons(facade->mappedBeacons()),
        (Texts{"0/0/1/6", "0/0/2/7", "0/3/1/8", "12/3/1/1", "12/3/1/2", "12/3/2/3", "12/4/1/4", "13/5/1/5"}));
    EXPECT_EQ(siteFacadeBeacons(facade->mappedBeaconsForSite(site)),
              (Texts{"12/3/1/1", "12/3/1/2", "12/3/2/3", "12/4/1/4"}));
    // "0/3/1/8" is left out although its building is also 3: the building's site has to match as
    // well.
    EXPECT_EQ(siteFacadeBeacons(facade->mappedBeaconsForBuilding(north)),
              (Texts{"12/3/1/1", "12/3/1/2", "12/3/2/3"}));
    // Level 1 of the north building: not level 1 of the south one, nor building 3 of site 0.
    EXPECT_EQ(siteFacadeBeacons(facade->mappedBeaconsForLevel(siteFacadeLevel(north, 1))),
              (Texts{"12/3/1/1", "12/3/1/2"}));
    EXPECT_EQ(siteFacadeBeacons(facade->mappedBeaconsForLevel(siteFacadeLevel(south, 1))),
              (Texts{"12/4/1/4"}));
    // The level exists, but none of the eight beacons is on it.
    EXPECT_TRUE(facade->mappedBeaconsForLevel(siteFacadeLevel(south, 2)).empty());

    // No argument, and parents the engine no longer holds: nothing, whatever site 0 has.
    EXPECT_TRUE(facade->mappedBeaconsForSite(nullptr).empty());
    EXPECT_TRUE(facade->mappedBeaconsForBuilding(nullptr).empty());
    EXPECT_TRUE(facade->mappedBeaconsForLevel(nullptr).empty());
    auto orphanSite = std::make_shared<__ZLVSite>(0, "", "");
    auto orphanBuilding = std::make_shared<__ZLVBuilding>(0, "", "", orphanSite);
    auto orphanLevel = std::make_shared<__ZLVLevel>(1, "", "", orphanBuilding, "");
    const auto buildingModel = ZLVBuilding::initWithBuilding(orphanBuilding);
    const auto levelModel = ZLVLevel::initWithLevel(orphanLevel);
    // The control for the checks that follow: the same level model finds a beacon while its
    // parents live, so the empty answers afterwards come from the lost parent.
    EXPECT_EQ(siteFacadeBeacons(facade->mappedBeaconsForLevel(levelModel)),
              (Texts{"0/0/1/6"})); // parents alive
    orphanSite.reset();
    EXPECT_TRUE(facade->mappedBeaconsForBuilding(buildingModel).empty());
    EXPECT_TRUE(facade->mappedBeaconsForLevel(levelModel).empty());
    orphanBuilding.reset();
    EXPECT_TRUE(facade->mappedBeaconsForLevel(levelModel).empty());
    // A level kept from before a reload that dropped its site: its building went with the old records.
    const auto keptLevel = siteFacadeLevel(north, 2);
    EXPECT_EQ(siteFacadeBeacons(facade->mappedBeaconsForLevel(keptLevel)), (Texts{"12/3/2/3"}));
    // Lets go of the models first, so that they can't keep the old records alive across the
    // reload.
    site.reset();
    north.reset();
    south.reset();
    storage->setSites({siteFacadeSite(13, "", {{5, ""}})});
    manager->resetCache();
    // Confirms the precondition of the last check. Only the sites were replaced, so beacon
    // "12/3/2/3" is still stored and must not be returned.
    ASSERT_EQ(keptLevel->building(), nullptr);
    EXPECT_TRUE(facade->mappedBeaconsForLevel(keptLevel).empty());
}

TEST_F(ZLVSiteManagerTest, BeaconQueriesOfAStorageThatIsNotOpenAreEmpty) {
    // Never initialised, unlike the fixture's storage, so it has no database to read from.
    const auto closed = std::make_shared<__ZLVDataStorage>();
    const auto closedFacade =
        ZLVSiteManager::initWithCpp(std::make_shared<__ZLVSiteBuildingManager>(closed, dataManager));
    EXPECT_TRUE(closedFacade->mappedBeacons().empty());
    EXPECT_TRUE(closedFacade->sites().empty());
}

TEST(ZLVSiteManagerFacadeTest, NoFacadeWithoutAManager) {
    // The facade itself is null, so a caller has to check the result before using it.
    EXPECT_EQ(ZLVSiteManager::initWithCpp(nullptr), nullptr);
}

} // namespace

/*
 * Runs the point-of-interest manager against a real enciphered store in a temporary folder, with
 * controllable doubles for content events, position, distance, configuration and sites. Tests
 * write records to the store and then query: the first query for a site loads and indexes it, and
 * later ones answer from memory until an event, a reset, a stop or a changed setting drops the
 * site. Overwriting the store and checking which version comes back shows whether a reload took
 * place. Results also reach a listener, possibly on another thread, so tests wait for it with a
 * bound.
 */
#include "engine/poi/__ZLVPoiManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <fstream>
#include <limits>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/configuration/__ZLVConfiguration.h"
#include "engine/configuration/__ZLVConfigurationManager.h"
#include "engine/content/__ZLVDataStorage.h"
#include "engine/core/JsonReader.h"
#include "engine/core/ZLVUnset.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/core/__ZLVValue.h"
#include "engine/model/__ZLVBuilding.h"
#include "engine/model/__ZLVCalculatedLocation.h"
#include "engine/model/__ZLVLevel.h"
#include "engine/model/__ZLVSite.h"
#include "engine/poi/__ZLVPoi.h"
#include "engine/poi/__ZLVPoiContainer.h"
#include "engine/poi/__ZLVPoiGroup.h"
#include "engine/poi/__ZLVPoiSearchIndex.h"
#include "engine/poi/__ZLVPoiSearcher.h"
#include "engine/poi/__ZLVTranslatorSimple.h"
#include "engine/positioning/__ZLVPositionManager.h"
#include "engine/routing/__ZLVPathManager.h"
#include "support/FakeSiteBuildingManager.h"
#include "support/LogCapture.h"
#include "support/PoiFixtures.h"
#include "support/RecordingDataManager.h"
#include "support/SettablePositionManager.h"
#include "support/TempFolder.h"

namespace {

using PoiList = std::vector<std::shared_ptr<__ZLVPoi>>;

// The explicit length makes the constructor read exactly 32 characters, so the literal must never
// become shorter than that.
const std::string kPoiManagerTestKey("poi-manager-test-key-of-32-bytes", 32);
constexpr int32_t kMallSite = 1;
constexpr int32_t kMallBuilding = 10;
constexpr int32_t kFixtureSite = 12;
// The building search for "bak" further down finds a record made without a building, so this has
// to match the building that PoiFixtures gives by default.
constexpr int32_t kFixtureBuilding = 3;
// Points of interest in this building have no distance the path manager can give.
constexpr int32_t kUnreachableBuilding = 99;

// The real estimate, counted; the unset answer for the unreachable building and NaN for level 7.
class PoiManagerTestPathManager : public __ZLVPathManager {
public:
    // Null collaborators are enough as long as the inherited estimate needs none of them.
    PoiManagerTestPathManager() : __ZLVPathManager(nullptr, nullptr, nullptr, nullptr, {}) {}

    // The special cases look at the second place only, so they work as long as the caller passes
    // the user first and the record second. The call is counted before an answer is chosen, so
    // unset and NaN answers count too.
    double getApproximateDistance(const __ZLVLocation& first, const __ZLVLocation& second) const override {
        ++_calls;
        if (second.getBuildingId() == kUnreachableBuilding) {
            return ZLV::kUnsetReal;
        }
        if (second.getLevelIndex() == 7) {
            // NaN compares false with every number. Under a plain less-than it would seem equal to
            // all the others, which breaks the ordering that std::sort requires, so the manager
            // has to treat it separately.
            return std::numeric_limits<double>::quiet_NaN();
        }
        return __ZLVPathManager::getApproximateDistance(first, second);
    }
    size_t calls() const { return _calls; }

private:
    // Mutable because the override is const, and atomic because several threads sort groups, and
    // so ask for distances, at the same time.
    mutable std::atomic<size_t> _calls{0};
};

// The global configuration handed out is the one the test set.
class PoiManagerTestConfigurationManager : public __ZLVConfigurationManager {
public:
    PoiManagerTestConfigurationManager() : __ZLVConfigurationManager(nullptr, nullptr, "") {}

    // Only stores the pointer and tells nobody. A test must call
    // onConfigurationManagerChangedConfiguration itself for the manager to take up the new
    // setting.
    void setGlobal(const ConfigurationPointer& configuration) {
        std::lock_guard lock(_mutex);
        _global = configuration;
    }
    // The lock allows a read from another thread during setGlobal. The pointer is returned by
    // value, so the caller's configuration stays alive even when it is replaced meanwhile.
    ConfigurationPointer getGlobalConfiguration() const override {
        std::lock_guard lock(_mutex);
        return _global;
    }

private:
    mutable std::mutex _mutex;
    // Starts as a real object, so a manager created in SetUp has a configuration to read before
    // any test sets one.
    ConfigurationPointer _global = std::make_shared<__ZLVConfiguration>(false);
};

// Records the notifications; waits for them with a bound.
class PoiManagerTestListener : public __ZLVPoiManagerListener {
public:
    // Text searches are expected with a container and an invalid fid, a failed lookup by fid with
    // a null container.
    struct Searched {
        std::shared_ptr<__ZLVPoiContainer> container;
        __ZLVUuid fid;
        std::string text;
    };

    void onPoiManagerChangedPoisForSite(std::shared_ptr<__ZLVSite> site) override {
        std::lock_guard lock(_mutex);
        // A null site is recorded as unset instead of being dereferenced, so the notification
        // still counts.
        _changedSites.push_back(site ? site->getInternalIdentifier() : ZLV::kUnset);
        _changed.notify_all();
    }
    void onPoiManagerUpdatedSearchedPoi(std::shared_ptr<__ZLVPoiContainer> container, __ZLVUuid fid,
                                        std::string text) override {
        std::lock_guard lock(_mutex);
        _searched.push_back({std::move(container), fid, std::move(text)});
        _changed.notify_all();
    }

    // The first `count` searched notifications; fails the test after 5 s without them.
    std::vector<Searched> waitForSearched(size_t count) {
        // The predicate is checked before sleeping, so notifications that came before the call
        // count, and waking up early does no harm. The mutex is released while waiting, which lets
        // deliveries go on. The result is a copy of everything recorded so far: it can hold more
        // than count entries, or fewer after a timeout.
        std::unique_lock lock(_mutex);
        EXPECT_TRUE(
            _changed.wait_for(lock, std::chrono::seconds(5), [&] { return _searched.size() >= count; }))
            << "waited for " << count << " searched notifications, got " << _searched.size();
        return _searched;
    }
    std::vector<int32_t> waitForChangedSites(size_t count) {
        std::unique_lock lock(_mutex);
        EXPECT_TRUE(
            _changed.wait_for(lock, std::chrono::seconds(5), [&] { return _changedSites.size() >= count; }))
            << "waited for " << count << " changed sites, got " << _changedSites.size();
        return _changedSites;
    }
    // Does not wait: it tells only what has arrived so far.
    size_t searchedCount() {
        std::lock_guard lock(_mutex);
        return _searched.size();
    }
    size_t changedCount() {
        std::lock_guard lock(_mutex);
        return _changedSites.size();
    }

private:
    std::mutex _mutex;
    std::condition_variable _changed;
    std::vector<int32_t> _changedSites;
    std::vector<Searched> _searched;
};

// SetUp stores the result of one call, and tests compare identifiers and whole records with the
// result of another. The sample must therefore have the same content every time.
PoiList poiManagerMallPois() {
    return PoiFixtures::sampleMallPois();
}

// A user standing at the point, in the fixture building on level 0.
__ZLVCalculatedLocation poiManagerUserAt(double lat, double lon) {
    __ZLVCalculatedLocation location(__ZLVGeoPoint(lat, lon));
    location.setSiteId(kFixtureSite);
    location.setBuildingId(kFixtureBuilding);
    location.setLevelIndex(0);
    return location;
}

// Keeps the order of the groups, so a comparison with the result checks ranking as well as
// grouping. The container must not be null.
std::vector<std::string> poiManagerGroupTitles(const std::shared_ptr<__ZLVPoiContainer>& container) {
    std::vector<std::string> titles;
    for (const auto& group : container->getPoiGroupList()) {
        titles.push_back(group->getTitle());
    }
    return titles;
}

class PoiManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Tests assert on messages of low severity, so everything is let through. The level is set
        // through a static call and would outlast the test, which is why TearDown puts the default
        // back.
        __ZLVLogger::setMinimumLevel(__ZLVLogger::kVerbose);
        storage->init(folder.file("zelvor-data-storage-poi.sqlite3"), kPoiManagerTestKey);
        mallSite = siteBuildingManager->addSite(kMallSite, {kMallBuilding});
        const auto mallBuilding = mallSite->getBuildings().front();
        // Loading attaches to each record the level with its index, and the first test checks
        // this. The order matters as well: a later test takes the front level and expects -1.
        for (const int32_t index : {-1, 1, 2, 3, 4}) {
            mallBuilding->addLevel(std::make_shared<__ZLVLevel>(index, "", "", mallBuilding, ""));
        }
        // Two buildings, 3 and 4, are enough to check the order by building. The unreachable
        // building is deliberately not among them.
        fixtureSite = siteBuildingManager->addSite(kFixtureSite, {kFixtureBuilding, 4});
        // Only stored here. The manager reads it at the first query for the mall, so a test can
        // still replace content before that.
        storage->setPois(kMallSite, poiManagerMallPois());
        manager = makeManager(positionManager);
        manager->addListener(listener, nullptr);
    }

    void TearDown() override { __ZLVLogger::setMinimumLevel(__ZLVLogger::kDefaultMinimumLevel); }

    // The position is a parameter so that a test can pass an empty weak pointer and get a manager
    // without one. Everything else is shared with the fixture's own manager, including the store
    // and the distance counter.
    std::shared_ptr<__ZLVPoiManager> makeManager(const std::weak_ptr<__ZLVPositionManager>& position) {
        return std::make_shared<__ZLVPoiManager>(storage, dataManager, std::weak_ptr<__ZLVUserManager>(),
                                                 configurationManager, siteBuildingManager, position,
                                                 pathManager);
    }

    // Members are destroyed in reverse order of declaration. The folder comes first so that it
    // goes last, after the manager and the storage that keeps its file there.
    TempFolder folder;
    LogCapture log;
    std::shared_ptr<__ZLVDataStorage> storage = std::make_shared<__ZLVDataStorage>();
    std::shared_ptr<RecordingDataManager> dataManager = std::make_shared<RecordingDataManager>();
    std::shared_ptr<PoiManagerTestConfigurationManager> configurationManager =
        std::make_shared<PoiManagerTestConfigurationManager>();
    std::shared_ptr<FakeSiteBuildingManager> siteBuildingManager =
        std::make_shared<FakeSiteBuildingManager>();
    std::shared_ptr<SettablePositionManager> positionManager = std::make_shared<SettablePositionManager>();
    std::shared_ptr<PoiManagerTestPathManager> pathManager = std::make_shared<PoiManagerTestPathManager>();
    std::shared_ptr<PoiManagerTestListener> listener = std::make_shared<PoiManagerTestListener>();
    std::shared_ptr<__ZLVSite> mallSite;
    std::shared_ptr<__ZLVSite> fixtureSite;
    std::shared_ptr<__ZLVPoiManager> manager;
};

TEST_F(PoiManagerTest, LoadsTheMallFromTheEncipheredCacheAndIndexesIt) {
    const PoiList stored = poiManagerMallPois();
    // This query triggers the load; the lookups and lists below are then answered from memory.
    ASSERT_TRUE(manager->hasContentForSite(kMallSite));
    EXPECT_TRUE(log.contains("Loading pois for siteId = 1"));

    EXPECT_EQ(manager->getAllPoiTypes(mallSite), (std::vector<std::string>{"rest-area", "shop", "washroom"}));
    for (const auto& poi : {stored.front(), stored.back()}) {
        const auto byFid = manager->getPoiWithFid(mallSite, poi->getFid());
        ASSERT_TRUE(byFid);
        // Compares contents, since the record read back from the store is a different object from
        // the one made here.
        EXPECT_EQ(*byFid, *poi);
        const auto byEid = manager->getPoiWithEid(mallSite, poi->getEid());
        EXPECT_EQ(byEid, byFid); // the same shared record
        // Locations were completed with site, building and level.
        const __ZLVLocation location = byFid->getLocation();
        // Asserted, not just expected, because the next line dereferences the level.
        ASSERT_TRUE(location.getLevel());
        EXPECT_EQ(location.getLevel()->getIndex(), location.getLevelIndex());
        EXPECT_EQ(location.getSite(), mallSite);
    }
    // Listed in normalised title order, every stored point of interest once.
    const PoiList listed = manager->getPois(mallSite, {}, false)->getPois();
    ASSERT_EQ(listed.size(), stored.size());
    // Starts at 1 to compare each record with the one before it. Equal titles are allowed, since
    // the mall has several washrooms.
    for (size_t i = 1; i < listed.size(); ++i) {
        EXPECT_LE(listed[i - 1]->getNormalizedTitle(false), listed[i]->getNormalizedTitle(false));
    }
    // The site was read once, then answered from the indexes; each query asked for a refresh.
    EXPECT_EQ(log.count("Loading pois for siteId = 1"), 1u);
    EXPECT_FALSE(dataManager->sitesLoaded().empty());
    EXPECT_EQ(dataManager->sitesLoaded().front(), std::make_pair(kMallSite, true));
}

TEST_F(PoiManagerTest, TypesDeduplicateByNormalisedFormAndSortByByteValue) {
    // Indexing follows title order: Alpha, Beta, Delta, Gamma. Alpha takes E1 first and Delta then
    // overwrites it, so E1 leads to Delta although Delta is stored first. "Cafe" and "café" share
    // one normalised form, so only the spelling met first is kept. By byte value 'S' (83) comes
    // before 'a' (97), which puts "Shop" ahead of "atm".
    storage->setPois(kFixtureSite, {PoiFixtures::make({"Delta", "atm", 46.05, 14.5, 3, 0, R"("eid": "E1")"}),
                                    PoiFixtures::make({"Alpha", "Cafe", 46.05, 14.5, 3, 0, R"("eid": "E1")"}),
                                    PoiFixtures::make({"Beta", "café"}),
                                    PoiFixtures::make({"Gamma", "Shop", 46.05, 14.5, 3, 0, R"("eid": "")"})});
    // "Cafe" (Alpha) comes first in title order; upper case sorts before lower case.
    EXPECT_EQ(manager->getAllPoiTypes(fixtureSite), (std::vector<std::string>{"Cafe", "Shop", "atm"}));
    EXPECT_EQ(log.count("Poi with duplicate eid='E1' in site 12, will overwrite previously indexed poi"), 1u);
    const auto byEid = manager->getPoiWithEid(fixtureSite, "E1");
    ASSERT_TRUE(byEid);
    EXPECT_EQ(byEid->getTitle(false), "Delta");
    // The empty external identifier is never indexed.
    EXPECT_FALSE(manager->getPoiWithEid(fixtureSite, ""));
    EXPECT_TRUE(log.contains("Poi with eid='' could not be found in site=12"));
}

TEST_F(PoiManagerTest, UnsetOrEmptySitesAreNotLoaded) {
    EXPECT_FALSE(manager->hasContentForSite(ZLV::kUnset));
    EXPECT_TRUE(log.contains("Input siteId is invalid, won't check for loaded pois"));
    EXPECT_FALSE(manager->hasContentForSite(kFixtureSite));
    EXPECT_TRUE(log.contains("No pois found in storage for siteId = 12"));
    EXPECT_TRUE(manager->getPois(fixtureSite, {}, false)->getPois().empty());
    EXPECT_TRUE(log.contains("Pois are not loaded for site=12"));
    // The answers differ in kind for a site without content: the lookup by name gives null, while
    // getPois above gives an empty container. Callers must check this one before using it.
    EXPECT_FALSE(manager->getPoisWithName(fixtureSite, "Washroom"));

    // A search of a site that cannot be loaded: empty, timed, not announced.
    const auto container = manager->searchPois(fixtureSite, "caf", {}, false);
    ASSERT_TRUE(container);
    EXPECT_TRUE(container->getPoiGroupList().empty());
    EXPECT_TRUE(log.contains("Search took "));
    // Empty query and null site: nothing, not even the timing.
    log.clear();
    EXPECT_TRUE(manager->searchPois(mallSite, "", {}, false)->getPoiGroupList().empty());
    EXPECT_TRUE(
        manager->searchPois(std::shared_ptr<__ZLVSite>(), "caf", {}, false)->getPoiGroupList().empty());
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(listener->searchedCount(), 0u);

    // Null arguments answer null with their warnings.
    EXPECT_FALSE(manager->getPois(std::shared_ptr<__ZLVSite>(), {}, false));
    EXPECT_TRUE(log.contains("Site is null, cannot get pois"));
    EXPECT_FALSE(manager->getPois(std::shared_ptr<__ZLVBuilding>(), {}, false));
    EXPECT_TRUE(log.contains("building is null, cannot get pois"));
    // A level that exists but has no building is refused in the same way as a null level.
    EXPECT_FALSE(manager->getPois(std::make_shared<__ZLVLevel>(), {}, false));
    EXPECT_TRUE(log.contains("level or doesn't have a building is null, cannot get pois"));
    EXPECT_FALSE(manager->getPoisWithName(std::shared_ptr<__ZLVLevel>(), "x"));
    EXPECT_TRUE(log.contains("level is null, cannot get pois"));
    // Types come back by value, so a null site gives an empty list here and not a null pointer.
    EXPECT_TRUE(manager->getAllPoiTypes(nullptr).empty());
    EXPECT_TRUE(log.contains("site is null, cannot get poi types"));
}

TEST_F(PoiManagerTest, ContentEventsReloadOrDropAndNotify) {
    // Subscribes the manager to content events. Without it the announcements below would not reach
    // it, as the part after stop shows.
    manager->start();
    storage->setPois(kFixtureSite, {PoiFixtures::make({"First", "shop"})});
    // Brings "First" into memory, so the event below has something old to replace.
    ASSERT_TRUE(manager->hasContentForSite(kFixtureSite));

    // Loaded at once: content stored after the event is not seen until the next event.
    storage->setPois(kFixtureSite, {PoiFixtures::make({"Second", "shop"})});
    dataManager->announceEndProcessing(kFixtureSite, __ZLVDataType::Poi, true);
    // This wait also orders the test: once the notification is here, the reload has already read
    // "Second", so "Third" cannot slip into it.
    EXPECT_EQ(listener->waitForChangedSites(1), std::vector<int32_t>{kFixtureSite});
    storage->setPois(kFixtureSite, {PoiFixtures::make({"Third", "shop"})});
    EXPECT_EQ(poiManagerGroupTitles(manager->getPois(fixtureSite, {}, false)),
              std::vector<std::string>{"Second"});

    // Lazily: the event only drops the site; the next query reads what is stored then.
    manager->setShouldLoadContentLazily(true);
    dataManager->announceEndProcessing(kFixtureSite, __ZLVDataType::Poi, true);
    // Here the wait makes sure the site has been dropped before the query. Otherwise the query
    // could still be answered with "Second" from memory.
    EXPECT_EQ(listener->waitForChangedSites(2).size(), 2u);
    storage->setPois(kFixtureSite, {PoiFixtures::make({"Fourth", "shop"})});
    EXPECT_EQ(poiManagerGroupTitles(manager->getPois(fixtureSite, {}, false)),
              std::vector<std::string>{"Fourth"});

    // Failed steps and other content types change nothing and notify nobody.
    storage->setPois(kFixtureSite, {PoiFixtures::make({"Fifth", "shop"})});
    dataManager->announceEndProcessing(kFixtureSite, __ZLVDataType::Poi, false);
    dataManager->announceEndProcessing(kFixtureSite, __ZLVDataType::Geofence, true);
    manager->getShouldLoadContentLazily(); // the events ran before this job
    EXPECT_EQ(listener->changedCount(), 2u);
    // "Fifth" is already in the store, so getting "Fourth" proves that neither event dropped the
    // loaded site.
    EXPECT_EQ(poiManagerGroupTitles(manager->getPois(fixtureSite, {}, false)),
              std::vector<std::string>{"Fourth"});

    // After stop the indexes are gone and no event arrives; queries still load.
    manager->stop();
    dataManager->announceEndProcessing(kFixtureSite, __ZLVDataType::Poi, true);
    EXPECT_EQ(poiManagerGroupTitles(manager->getPois(fixtureSite, {}, false)),
              std::vector<std::string>{"Fifth"});
    EXPECT_EQ(listener->changedCount(), 2u);
}

TEST_F(PoiManagerTest, SiteChangesAndTheLanguageSettingDropTheIndexes) {
    manager->start();
    storage->setPois(kFixtureSite, {PoiFixtures::make({"First", "shop"})});
    ASSERT_TRUE(manager->hasContentForSite(kFixtureSite));
    // Kept to compare pointers later: an unchanged setting must leave this very object in place.
    const auto searcher = manager->getSearcher();
    // The default language is included here, and its texts are matched by predicates of their own.
    // With the setting off the counts halve, from 8 to 4 and from 6 to 3.
    EXPECT_EQ(searcher->getPrimaryPredicates().size(), 8u);
    EXPECT_EQ(searcher->getSecondaryPredicates().size(), 6u);

    // The same setting: the site stays loaded and the searcher stays.
    storage->setPois(kFixtureSite, {PoiFixtures::make({"Second", "shop"})});
    manager->onConfigurationManagerChangedConfiguration();
    EXPECT_EQ(manager->getSearcher(), searcher);
    // The store already holds "Second". The old title shows that a configuration event without a
    // relevant change does not cost a reload.
    EXPECT_EQ(poiManagerGroupTitles(manager->getPois(fixtureSite, {}, false)),
              std::vector<std::string>{"First"});

    // Turned off: a searcher with 4 title and 3 other predicates, every site dropped.
    const JsonDocument document(
        R"({"poiManagerConfiguration": {"shouldIncludeDefaultLanguageInPoiResults": false}})");
    ASSERT_TRUE(document.ok());
    configurationManager->setGlobal(
        std::make_shared<__ZLVConfiguration>(document.root(), ZLV::kUnset, ZLV::kUnset));
    manager->onConfigurationManagerChangedConfiguration();
    EXPECT_EQ(manager->getSearcher()->getPrimaryPredicates().size(), 4u);
    EXPECT_EQ(manager->getSearcher()->getSecondaryPredicates().size(), 3u);
    EXPECT_EQ(manager->getSearcher()->getMaxRank(), 8);
    EXPECT_EQ(poiManagerGroupTitles(manager->getPois(fixtureSite, {}, false)),
              std::vector<std::string>{"Second"});

    // The site index changed: dropped, nobody told.
    storage->setPois(kFixtureSite, {PoiFixtures::make({"Third", "shop"})});
    manager->onSiteBuildingManagerDataChanged();
    EXPECT_EQ(poiManagerGroupTitles(manager->getPois(fixtureSite, {}, false)),
              std::vector<std::string>{"Third"});
    // Covers the whole test: dropping a site for a new setting or a new site index is not
    // announced as a content change.
    EXPECT_EQ(listener->changedCount(), 0u);
}

// Three cafés at 10, 20 and 30 m north of the user (the middle one twice, as one group), a café whose
// distance is unset and one whose distance is not a number.
PoiList poiManagerCafes() {
    // One degree of latitude is about 111195 m, so 30 * metre is about 0.00027 degrees. The two
    // cafés without a distance stand on the user's own coordinates: if their missing distance went
    // unnoticed and the positions were used, they would come first at 0 m.
    const double metre = 1.0 / 111195.0; // degrees of latitude
    return {
        PoiFixtures::make({"Cafe Far", "cafe", 46.05 + 30 * metre, 14.5}),
        PoiFixtures::make({"Cafe Lost", "cafe", 46.05, 14.5, kUnreachableBuilding, 0}),
        PoiFixtures::make({"Cafe Mid", "cafe", 46.05 + 20 * metre, 14.5}),
        PoiFixtures::make({"Cafe Mid", "cafe", 46.05 + 25 * metre, 14.5}),
        PoiFixtures::make({"Cafe Near", "cafe", 46.05 + 10 * metre, 14.5}),
        PoiFixtures::make({"Cafe Void", "cafe", 46.05, 14.5, kFixtureBuilding, 7}),
        PoiFixtures::make({"Bakery", "shop"}),
    };
}

TEST_F(PoiManagerTest, SearchRanksGroupsByDistanceAndNotifiesOnce) {
    storage->setPois(kFixtureSite, poiManagerCafes());
    // Must come before the search, which ranks by the last valid location known at that time.
    positionManager->setLastValid(poiManagerUserAt(46.05, 14.5));

    const auto container = manager->searchPois(fixtureSite, "caf", {}, false);
    // One bucket (title starts with "caf"), closest first; no distance sorts last, never first.
    const std::vector<std::string> titles = poiManagerGroupTitles(container);
    // Seven records give five groups: the bakery does not match "caf", and the two "Cafe Mid"
    // records share a group. The assertion also guards the begin() + 3 below.
    ASSERT_EQ(titles.size(), 5u);
    // Only the three groups with a distance have a fixed order. The two without one take the last
    // places, in an order that is left unchecked.
    EXPECT_EQ(std::vector<std::string>(titles.begin(), titles.begin() + 3),
              (std::vector<std::string>{"Cafe Near", "Cafe Mid", "Cafe Far"}));
    EXPECT_EQ(container->getPoiGroupList()[1]->getPois().size(), 2u);

    const auto searched = listener->waitForSearched(1);
    ASSERT_EQ(searched.size(), 1u);
    // The listener gets the same object that the caller received, not a second container with
    // equal content.
    EXPECT_EQ(searched[0].container, container);
    EXPECT_FALSE(searched[0].fid.isValid());
    EXPECT_EQ(searched[0].text, "caf");
    EXPECT_TRUE(log.contains("Search took "));

    // An empty result is announced too.
    EXPECT_TRUE(manager->searchPois(fixtureSite, "zzzz", {}, false)->getPoiGroupList().empty());
    EXPECT_EQ(listener->waitForSearched(2)[1].text, "zzzz");

    // A building search, filtered by type, is announced without timing.
    log.clear();
    // The front building is 3, where the bakery is. The filter "SHOP" matches the type "shop", so
    // case does not matter in type filters.
    const auto building = fixtureSite->getBuildings().front();
    EXPECT_EQ(poiManagerGroupTitles(manager->searchPois(building, "bak", {"SHOP"}, false)),
              std::vector<std::string>{"Bakery"});
    // Means something only because the log was cleared just before: the site searches above had
    // written such lines.
    EXPECT_FALSE(log.contains("Search took "));
    EXPECT_EQ(listener->waitForSearched(3)[2].text, "bak");
}

TEST_F(PoiManagerTest, TheSearchIndexIsBuiltAfterTheLoadAndAgainAfterEveryKindOfChange) {
    storage->setPois(kFixtureSite, {PoiFixtures::make({"Bakery", "shop", 46.05, 14.5, 3, 0,
                                                       R"("description": "Fresh bread")"}),
                                    PoiFixtures::make({"Bank", "service"})});
    // Loads the site, after which the index is built separately. Searches do not have to wait for
    // it, since they can scan the loaded records.
    ASSERT_TRUE(manager->hasContentForSite(kFixtureSite));
    const auto titles = [&](const std::string& query) {
        return poiManagerGroupTitles(manager->searchPois(fixtureSite, query, {}, false));
    };
    using Titles = std::vector<std::string>;
    // The index in place and current; the scan answered until then, the index answers the same.
    const auto waitForCurrentIndex = [&] {
        // With true the call is expected to wait for a pending build and return the finished
        // index; with false, used further down, it tells what is there now.
        const auto index = manager->getSearchIndex(kFixtureSite, true);
        // The null check comes first, so a missing index fails the expectation without a crash.
        // The pointer is returned all the same, and callers that dereference it assert it
        // themselves.
        EXPECT_TRUE(index && index->isCurrent());
        return index;
    };
    auto index = waitForCurrentIndex();
    ASSERT_TRUE(index);
    EXPECT_EQ(index->size(), 2u);
    EXPECT_EQ(titles("baker"), Titles{"Bakery"});
    // Matches through the description "Fresh bread", so the index has to cover more than titles.
    EXPECT_EQ(titles("bread"), Titles{"Bakery"});
    // Searching leaves a current index alone: the same pointer comes back and nothing is rebuilt.
    EXPECT_EQ(manager->getSearchIndex(kFixtureSite, true), index);

    // A property change of a loaded record: found at once (by the scan), then by a new index.
    const auto bakery =
        index->getPois()[0]->getTitle(false) == "Bakery" ? index->getPois()[0] : index->getPois()[1];
    // The index shares its records with the manager, so this changes what the manager itself
    // searches. The index is out of date from here on.
    bakery->setProperty("name", __ZLVValue("Pastry Shop"));
    EXPECT_FALSE(index->isCurrent());
    EXPECT_EQ(titles("pastry"), Titles{"Pastry Shop"});
    // A search that still used the stale index would find the old title here and miss the new one
    // above.
    EXPECT_EQ(titles("bakery"), Titles{});
    const auto afterProperty = waitForCurrentIndex();
    // A stale index is replaced by a new object, not updated in place, so comparing pointers shows
    // that a rebuild took place.
    EXPECT_NE(afterProperty, index);
    EXPECT_EQ(titles("pastry"), Titles{"Pastry Shop"});
    EXPECT_EQ(titles("bakery"), Titles{});

    // A language change of any translator: the translated texts may differ, so the index is stale.
    __ZLVTranslatorSimple().onUserManagerPreferredLanguageUpdated("de");
    // The translator above is a temporary that was never handed to the manager. The index turns
    // stale all the same, so language changes are tracked across translators and not for one
    // instance.
    EXPECT_FALSE(afterProperty->isCurrent());
    EXPECT_EQ(titles("bank"), Titles{"Bank"});
    const auto afterLanguage = waitForCurrentIndex();
    EXPECT_NE(afterLanguage, afterProperty);
    EXPECT_EQ(titles("bank"), Titles{"Bank"});

    // New content: the records are read again and indexed again.
    storage->setPois(kFixtureSite, {PoiFixtures::make({"Pharmacy", "service"})});
    manager->resetCache(kFixtureSite);
    // The reset removes the index together with the records. There is none to return until a query
    // loads the site again.
    EXPECT_EQ(manager->getSearchIndex(kFixtureSite, false), nullptr);
    // This query reads the new content and so makes the next build possible. Whether the scan or
    // the index answers, the result must be the same.
    EXPECT_EQ(titles("pharm"), Titles{"Pharmacy"});
    EXPECT_EQ(titles("bank"), Titles{});
    const auto afterContent = waitForCurrentIndex();
    ASSERT_TRUE(afterContent);
    EXPECT_EQ(afterContent->size(), 1u);
    EXPECT_EQ(titles("pharm"), Titles{"Pharmacy"});
    EXPECT_EQ(titles("bank"), Titles{});
}

TEST_F(PoiManagerTest, ProximitySortPutsUnknownDistancesLast) {
    storage->setPois(kFixtureSite, poiManagerCafes());
    positionManager->setLastValid(poiManagerUserAt(46.05, 14.5));

    const auto sorted = manager->getPois(fixtureSite, {"cafe"}, true);
    std::vector<std::string> titles;
    for (const auto& poi : sorted->getPois()) {
        titles.push_back(poi->getTitle(false));
    }
    ASSERT_EQ(titles.size(), 6u);
    // Four records have a distance: 10, 20, 25 and 30 m, with "Cafe Mid" at both 20 and 25. The
    // two without one follow, in an order left unchecked.
    EXPECT_EQ(std::vector<std::string>(titles.begin(), titles.begin() + 4),
              (std::vector<std::string>{"Cafe Near", "Cafe Mid", "Cafe Mid", "Cafe Far"}));
    // Six records but five groups, because both "Cafe Mid" records belong together. The flat list
    // keeps them apart.
    EXPECT_EQ(poiManagerGroupTitles(sorted).size(), 5u);
}

TEST_F(PoiManagerTest, ContainerGroupsShareOneGuardedDistanceMemo) {
    PoiList pois;
    // A step of 0.0001 degrees is about 11 m, with kiosks going north and stands going south.
    // Distances within a group therefore all differ, and for kiosks the order by distance is also
    // the order by latitude.
    for (int i = 0; i < 40; ++i) {
        pois.push_back(PoiFixtures::make({"Kiosk", "shop", 46.05 + i * 0.0001, 14.5}));
        pois.push_back(PoiFixtures::make({"Stand", "shop", 46.05 - i * 0.0001, 14.5}));
    }
    storage->setPois(kFixtureSite, pois);
    positionManager->setLastValid(poiManagerUserAt(46.05, 14.5));
    // Passing false leaves the groups unsorted. Distances are needed only when getSortedPois is
    // first called on a group.
    const auto container = manager->getPois(fixtureSite, {}, false);
    const auto groups = container->getPoiGroupList();
    ASSERT_EQ(groups.size(), 2u);

    // Both groups sort at once on several threads, sharing the memo; the groups have no member in
    // common, so each distance is computed exactly once.
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i) {
        // Threads 0 and 2 take one group, 1 and 3 the other. That puts two threads on the single
        // sort of a group and two groups on the shared memo at once. The counter i is copied
        // because the loop goes on changing it; groups outlives the threads, which are joined
        // below.
        threads.emplace_back([&groups, i] { groups[i % 2]->getSortedPois(); });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    // There are 80 records and so 80 calls. Without the memo each comparison would ask for its
    // distances again and the count would go well past that. It is read after the joins, when no
    // sort is running.
    EXPECT_EQ(pathManager->calls(), pois.size());
    // Groups follow title order, so "Kiosk" comes before "Stand". The sort has already been done,
    // and this call only returns its result.
    const PoiList kiosks = groups[0]->getSortedPois();
    for (size_t i = 1; i < kiosks.size(); ++i) {
        EXPECT_LT(kiosks[i - 1]->getLocation().getLat(), kiosks[i]->getLocation().getLat());
    }
}

TEST_F(PoiManagerTest, WithoutAPositionListsWarnAndKeepTheBuildingOrder) {
    // Building 4 is stored before building 3, so finding 3 in front cannot be a leftover of the
    // storage order.
    storage->setPois(kFixtureSite, {PoiFixtures::make({"Kiosk", "shop", 46.05, 14.5, 4, 0}),
                                    PoiFixtures::make({"Kiosk", "shop", 46.06, 14.5, 3, 0})});
    // No valid location.
    auto container = manager->getPois(fixtureSite, {}, true);
    EXPECT_TRUE(log.contains("Tried to sort pois by distance but no valid location is available"));
    ASSERT_EQ(container->getPoiGroupList().size(), 1u);
    auto members = container->getPoiGroupList().front()->getSortedPois();
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(members[0]->getLocation().getBuildingId(), 3);

    // No position manager at all.
    std::shared_ptr<__ZLVPoiManager> alone = makeManager({});
    // This manager has its own indexes and loads the site again from the shared store.
    container = alone->getPois(fixtureSite, {}, true);
    EXPECT_TRUE(log.contains("Tried to sort pois by distance but position manager is not available"));
    members = container->getPoiGroupList().front()->getSortedPois();
    EXPECT_EQ(members[0]->getLocation().getBuildingId(), 3);
    // A search says nothing about the missing position.
    log.clear();
    EXPECT_EQ(poiManagerGroupTitles(alone->searchPois(fixtureSite, "kiosk", {}, false)),
              std::vector<std::string>{"Kiosk"});
    EXPECT_FALSE(log.contains("Tried to sort pois"));
    // Both managers share this path manager, so zero means that neither asked for a distance while
    // there was no position to measure from.
    EXPECT_EQ(pathManager->calls(), 0u);
}

TEST_F(PoiManagerTest, IdentifierLookupsAreAnnounced) {
    const auto known = poiManagerMallPois().front();
    // Taken from a record that is made but never stored, so the identifier is valid and yet absent
    // from the mall.
    const __ZLVUuid unknown = PoiFixtures::make({"Nowhere", "shop"})->getFid();
    EXPECT_FALSE(manager->getPoiWithFid(mallSite, unknown));
    EXPECT_TRUE(log.contains("Poi with fid=" + unknown.toString() + " could not be found in site=1"));
    EXPECT_FALSE(manager->getPoiWithEid(mallSite, "no-such-eid"));
    EXPECT_TRUE(manager->getPoiWithEid(mallSite, known->getEid()));

    // Three lookups give three notifications in the order of the calls, whether or not they found
    // anything.
    const auto searched = listener->waitForSearched(3);
    ASSERT_EQ(searched.size(), 3u);
    EXPECT_FALSE(searched[0].container);
    EXPECT_EQ(searched[0].fid, unknown);
    // A lookup by fid has no text of its own to report, so this fixed marker is sent in its place.
    EXPECT_EQ(searched[0].text, "<last>");
    EXPECT_FALSE(searched[1].fid.isValid());
    EXPECT_EQ(searched[1].text, "no-such-eid");
    // A successful lookup by eid also reports the fid of the record it found, while the failed one
    // above leaves the fid invalid.
    EXPECT_EQ(searched[2].fid, known->getFid());
    EXPECT_EQ(searched[2].text, known->getEid());

    // A null site is neither answered nor announced.
    EXPECT_FALSE(manager->getPoiWithFid(nullptr, unknown));
    EXPECT_FALSE(manager->getPoiWithEid(nullptr, "x"));
    // Waits for its turn behind work already queued. An announcement caused by the two calls above
    // would have arrived by the time of the count.
    manager->getShouldLoadContentLazily();
    EXPECT_EQ(listener->searchedCount(), 3u);
}

TEST_F(PoiManagerTest, ListsFilterByBuildingLevelTypeAndName) {
    const auto building = mallSite->getBuildings().front();
    const auto level = building->getLevels().front(); // -1
    const PoiList onLevel = manager->getPois(level, {}, false)->getPois();
    // Without this the loop below would pass on an empty list and prove nothing.
    ASSERT_FALSE(onLevel.empty());
    for (const auto& poi : onLevel) {
        EXPECT_EQ(poi->getLocation().getLevelIndex(), -1);
    }
    // The mall has a single building, so the list for the building must contain every stored
    // record.
    EXPECT_EQ(manager->getPois(building, {}, false)->getPois().size(), poiManagerMallPois().size());
    // "Rest-Area" matches the type code rest-area as written; "rest area" its normalised form.
    const size_t restAreas = manager->getPois(mallSite, {"Rest-Area"}, false)->getPois().size();
    // Rules out that the two filters agree merely because neither finds anything.
    EXPECT_GT(restAreas, 0u);
    EXPECT_EQ(manager->getPois(mallSite, {"rest area"}, false)->getPois().size(), restAreas);

    const auto washrooms = manager->getPoisWithName(mallSite, "Washroom");
    ASSERT_TRUE(washrooms);
    ASSERT_EQ(washrooms->getPoiGroupList().size(), 1u);
    EXPECT_GT(washrooms->getPoiGroupList().front()->getPois().size(), 1u);
    // Names are matched with their case, unlike the type filter. A name that matches nothing in a
    // loaded site gives an empty container, not null.
    EXPECT_TRUE(manager->getPoisWithName(mallSite, "washroom")->getPoiGroupList().empty());
    EXPECT_EQ(manager->getPoisWithName(level, "Washroom")->getPoiGroupList().size(), 1u);

    // A building whose site is gone lists nothing (not null).
    const auto orphan = std::make_shared<__ZLVBuilding>(kMallBuilding, "", "Orphan", nullptr);
    const auto container = manager->getPois(orphan, {}, false);
    ASSERT_TRUE(container);
    EXPECT_TRUE(container->getPois().empty());
}

} // namespace

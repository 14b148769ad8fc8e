// The POI manager facade over a real engine POI manager holding the sample mall in an enciphered cache
// database: searches, lookups and listings answer what the engine answers, as public models, and
// delegates hear once per successful content update.
#include "api/managers/ZLVPoiManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "api/ZLVPoiManagerDelegate.h"
#include "api/model/ZLVBuilding.h"
#include "api/model/ZLVLevel.h"
#include "api/model/ZLVPoi.h"
#include "api/model/ZLVPoiContainer.h"
#include "api/model/ZLVSite.h"
#include "engine/backend/__ZLVUserManager.h"
#include "engine/backend/__ZLVUserSession.h"
#include "engine/configuration/__ZLVConfiguration.h"
#include "engine/configuration/__ZLVConfigurationManager.h"
#include "engine/content/__ZLVDataStorage.h"
#include "engine/core/JsonReader.h"
#include "engine/core/__ZLVGlobalDispatchQueue.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/model/__ZLVBuilding.h"
#include "engine/model/__ZLVCalculatedLocation.h"
#include "engine/model/__ZLVLevel.h"
#include "engine/model/__ZLVSite.h"
#include "engine/poi/__ZLVPoi.h"
#include "engine/poi/__ZLVPoiContainer.h"
#include "engine/poi/__ZLVPoiGroup.h"
#include "engine/poi/__ZLVPoiManager.h"
#include "engine/routing/__ZLVPathManager.h"
#include "support/FakeSiteBuildingManager.h"
#include "support/LogCapture.h"
#include "support/PoiFixtures.h"
#include "support/RecordingDataManager.h"
#include "support/SettablePositionManager.h"
#include "support/TempFolder.h"
#include "support/TestTokens.h"
#include "support/TestWatchdog.h"

namespace {

using EnginePoiList = std::vector<std::shared_ptr<__ZLVPoi>>;

// The length is passed explicitly, so the literal and the count have to be changed together; a
// count beyond the literal would read past its end.
const std::string kPoiFacadeKey("poi-facade-test-key-of-32-bytes!", 32);
constexpr int32_t kMallSite = 1;
constexpr int32_t kMallBuilding = 10;

// The global configuration is an empty one: every POI setting at its default.
class PoiFacadeConfigurationManager : public __ZLVConfigurationManager {
public:
    PoiFacadeConfigurationManager() : __ZLVConfigurationManager(nullptr, nullptr, "") {}
    // The same object is returned on each call, so the settings stay fixed for the whole test. The
    // base is built without collaborators, as this is the part the tests need from it.
    ConfigurationPointer getGlobalConfiguration() const override { return _global; }

private:
    const ConfigurationPointer _global = std::make_shared<__ZLVConfiguration>(false);
};

// Counts the announcements with the site and the thread they came on; waits for them with a bound.
class PoiFacadeDelegate : public ZLVPoiManagerDelegate {
public:
    // A missing site is noted as 0, so it shows up as a wrong number in the comparison with the
    // mall's id and does not crash the queue's thread.
    void onPoiManagerChangedPoisForSite(const std::shared_ptr<ZLVSite>& site) override {
        std::lock_guard lock(_mutex);
        _sites.push_back(site ? site->internalIdentifier() : 0);
        // Sites and threads are appended under one lock, so the two lists have the same length and
        // entries at the same index belong together.
        _threads.push_back(std::this_thread::get_id());
        _changed.notify_all();
    }
    // Returns everything received so far, not only `count` entries, so comparing the result with
    // an exact list also reveals surplus announcements that have already come in. After 30 seconds
    // the wait fails the test and returns what there is.
    std::vector<int32_t> waitForSites(size_t count) {
        std::unique_lock lock(_mutex);
        // The condition is checked before the first wait as well as after each wake-up, so an
        // announcement that arrived before the call is not missed and a spurious wake-up does no
        // harm.
        EXPECT_TRUE(_changed.wait_for(lock, std::chrono::seconds(30), [&] { return _sites.size() >= count; }))
            << "waited for " << count << " announcements, got " << _sites.size();
        return _sites;
    }
    std::vector<std::thread::id> threads() {
        std::lock_guard lock(_mutex);
        return _threads;
    }

private:
    std::mutex _mutex;
    std::condition_variable _changed;
    std::vector<int32_t> _sites;
    std::vector<std::thread::id> _threads;
};

// The mall's points of interest as the content file holds them.
EnginePoiList poiFacadeMallPois() {
    return PoiFixtures::sampleMallPois();
}

// Gives the engine objects behind the public models, in listing order. Comparing two such lists
// compares pointers, so equality means the same objects in the same sequence, not merely equal
// contents.
EnginePoiList poiFacadeRecords(const std::shared_ptr<ZLVPoiContainer>& container) {
    EnginePoiList records;
    for (const auto& poi : container->pois()) {
        records.push_back(poi->cppPoi());
    }
    return records;
}

// What a public container should list for an engine container: every group's members, group after group.
EnginePoiList poiFacadeEngineRecords(const std::shared_ptr<__ZLVPoiContainer>& container) {
    EnginePoiList records;
    for (const auto& group : container->getPoiGroupList()) {
        // The members are held in a local so that begin and end in the insertion belong to the
        // same list.
        const auto members = group->getSortedPois();
        records.insert(records.end(), members.begin(), members.end());
    }
    return records;
}

// Great-circle distance in metres (haversine), independent of the engine's geodesy.
double poiFacadeDistance(double lat1, double lon1, double lat2, double lon2) {
    // The formula needs radians. One degree of latitude gives 2 * 6371008.8 * asin(sin(0.5
    // degrees)), about 111,195 m. The tests use only the order of these distances, so the small
    // difference between a sphere and an ellipsoid does not matter.
    constexpr double kRadians = M_PI / 180.0;
    const double dLat = (lat2 - lat1) * kRadians;
    const double dLon = (lon2 - lon1) * kRadians;
    const double a = std::sin(dLat / 2) * std::sin(dLat / 2) + std::cos(lat1 * kRadians) *
                                                                   std::cos(lat2 * kRadians) *
                                                                   std::sin(dLon / 2) * std::sin(dLon / 2);
    return 2 * 6371008.8 * std::asin(std::sqrt(a));
}

class ZLVPoiManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        __ZLVLogger::setMinimumLevel(__ZLVLogger::kVerbose);
        // Storage comes first and the engine last: the points, the places and the session must all
        // be there before the engine is created and started.
        storage->init(folder.file("zelvor-data-storage-poi-facade.sqlite3"), kPoiFacadeKey);
        engineSite = siteBuildingManager->addSite(kMallSite, {kMallBuilding});
        building = engineSite->getBuildings().front();
        // There is no level 0, so an index is not a position in the list. These are the five
        // levels the washroom search expects to find.
        for (const int32_t index : {-1, 1, 2, 3, 4}) {
            building->addLevel(std::make_shared<__ZLVLevel>(index, "", "", building, ""));
        }
        storage->setPois(kMallSite, mallPois);
        // A device logged in earlier: its stored session is taken up, so language switches are announced.
        auto session = std::make_shared<__ZLVUserSession>();
        session->setJwtToken(TestTokens::unsignedToken(4102444800)); // 2100-01-01
        session->setLangCode("en");
        storage->setUserSession(session);
        ASSERT_TRUE(userManager->getUserSession());
        userManager->setPreferredLanguage("en");
        // The language change is announced over the global queue. Draining it here means the
        // announcement has gone by before the engine exists, so it cannot disturb the first test
        // steps.
        flushGlobalQueue();
        engine = std::make_shared<__ZLVPoiManager>(storage, dataManager, userManager, configurationManager,
                                                   siteBuildingManager, positionManager, pathManager);
        engine->start();
        // The facade shares the engine that the listing test also asks directly, so both answer
        // from the same loaded content.
        facade = ZLVPoiManager::initWithCpp(engine);
        site = ZLVSite::initWithSite(engineSite);
    }
    void TearDown() override {
        // The engine is stopped while the storage and managers it was given are still alive; the
        // members are destroyed only after this.
        engine->stop();
        __ZLVLogger::setMinimumLevel(__ZLVLogger::kDefaultMinimumLevel);
    }

    // What was posted to the process-wide queue so far (announcements, language updates) has run.
    static void flushGlobalQueue() {
        __ZLVGlobalDispatchQueue::instance().dispatchSync([] {});
    }
    // Searches by the level's own index and gives null when the building has no such level.
    std::shared_ptr<ZLVLevel> level(int32_t index) {
        for (const auto& record : building->getLevels()) {
            if (record->getIndex() == index) {
                return ZLVLevel::initWithLevel(record);
            }
        }
        return nullptr;
    }
    // The content file's record of the point of interest named `name` (the first one).
    std::shared_ptr<__ZLVPoi> stored(const std::string& name) {
        for (const auto& poi : mallPois) {
            // Titles are not unique, as every washroom has the same one, so this gives the first
            // in file order. An unknown name fails the test and names the culprit.
            if (poi->getTitle(false) == name) {
                return poi;
            }
        }
        ADD_FAILURE() << name;
        return nullptr;
    }

    TestWatchdog watchdog;
    // The folder is declared before the storage and so destroyed after it: the database file is
    // not removed while the storage object still exists.
    TempFolder folder;
    // The same records are stored in SetUp and used for the expectations, so counts are taken from
    // the content and need no change when the mall does.
    const EnginePoiList mallPois = poiFacadeMallPois();
    std::shared_ptr<__ZLVDataStorage> storage = std::make_shared<__ZLVDataStorage>();
    std::shared_ptr<RecordingDataManager> dataManager = std::make_shared<RecordingDataManager>();
    std::shared_ptr<__ZLVUserManager> userManager =
        std::make_shared<__ZLVUserManager>(nullptr, storage, nullptr);
    std::shared_ptr<PoiFacadeConfigurationManager> configurationManager =
        std::make_shared<PoiFacadeConfigurationManager>();
    std::shared_ptr<FakeSiteBuildingManager> siteBuildingManager =
        std::make_shared<FakeSiteBuildingManager>();
    // It has no position until a test sets one. The listing test depends on that when it asks for
    // sorting without a place to sort from.
    std::shared_ptr<SettablePositionManager> positionManager = std::make_shared<SettablePositionManager>();
    // Built without collaborators and never started here; the POI manager merely needs one to be
    // constructed.
    std::shared_ptr<__ZLVPathManager> pathManager = std::make_shared<__ZLVPathManager>(
        nullptr, nullptr, nullptr, nullptr, std::weak_ptr<__ZLVPositionManager>());
    std::shared_ptr<__ZLVSite> engineSite;
    std::shared_ptr<__ZLVBuilding> building;
    std::shared_ptr<__ZLVPoiManager> engine;
    std::shared_ptr<ZLVPoiManager> facade;
    std::shared_ptr<ZLVSite> site;
};

TEST_F(ZLVPoiManagerTest, SearchFindsByFirstLettersBySecondLanguageKeywordAndByType) {
    ASSERT_TRUE(facade->hasContentForSite(site));
    EXPECT_FALSE(facade->hasContentForSite(nullptr));

    LogCapture log;
    // The text is only the beginning of the name, so the match is on first letters, and the shop
    // has to be in the first group.
    const auto byLetters = facade->searchPoisInSite(site, "yongh");
    ASSERT_TRUE(byLetters);
    ASSERT_FALSE(byLetters->groups().empty());
    EXPECT_EQ(byLetters->groups().front()->groupName(), "yonghuichaoshi");
    EXPECT_EQ(byLetters->groups().front()->poiList().front()->cppPoi()->getFid(),
              stored("yonghuichaoshi")->getFid());
    // A search that is carried out logs this line once. The test for blank texts uses its absence
    // as proof that no search ran.
    EXPECT_EQ(log.count("Search took"), 1u);

    // A keyword of the second language finds its point of interest only once the language is switched.
    const auto supermarket = stored("yonghuichaoshi")->getFid();
    // Compares identifiers, not titles, because the title of the same shop changes with the
    // language.
    const auto contains = [&supermarket](const std::shared_ptr<ZLVPoiContainer>& container) {
        return std::any_of(container->pois().begin(), container->pois().end(),
                           [&](const auto& poi) { return poi->cppPoi()->getFid() == supermarket; });
    };
    EXPECT_FALSE(contains(facade->searchPoisInSite(site, "超市")));
    userManager->setPreferredLanguage("zh");
    // The engine learns of the new language through the global queue, so without this wait the
    // search could still run on the English texts.
    flushGlobalQueue();
    const auto inChinese = facade->searchPoisInSite(site, "超市");
    EXPECT_TRUE(contains(inChinese));
    ASSERT_FALSE(inChinese->groups().empty());
    EXPECT_EQ(inChinese->groups().front()->groupName(), "永辉超市");
    userManager->setPreferredLanguage("en");
    // Back to English before the type search, so that it runs under the language set in SetUp.
    flushGlobalQueue();

    // A type text: the washrooms of every level, in groups.
    size_t storedWashrooms = 0;
    std::set<int32_t> storedLevels;
    for (const auto& poi : mallPois) {
        if (poi->getTypeCode() == "washroom") {
            ++storedWashrooms;
            storedLevels.insert(poi->getLocation().getLevelIndex());
        }
    }
    const auto washrooms = facade->searchPoisInSite(site, "washroom");
    size_t found = 0;
    std::set<int32_t> levels;
    for (const auto& group : washrooms->groups()) {
        for (const auto& poi : group->poiList()) {
            // The text search may also return other things, so only points of the washroom type
            // are counted against the stored number.
            if (poi->typeCode() == "washroom") {
                ++found;
                levels.insert(poi->cppPoi()->getLocation().getLevelIndex());
            }
        }
    }
    EXPECT_EQ(found, storedWashrooms);
    EXPECT_EQ(levels, storedLevels);
    EXPECT_EQ(levels.size(), 5u);
    // Fewer groups than points shows that at least one group holds several washrooms, so they are
    // not listed one by one.
    EXPECT_LT(washrooms->groups().size(), washrooms->pois().size());
    const auto inBuilding = facade->searchPoiInBuilding(ZLVBuilding::initWithBuilding(building), "washroom");
    // The site has a single building, so the search in it must give the same objects in the same
    // order as the search in the site.
    EXPECT_EQ(poiFacadeRecords(inBuilding), poiFacadeRecords(washrooms));
}

TEST_F(ZLVPoiManagerTest, EmptyOrBlankTextsAndMissingPlacesGiveEmptyContainersWithoutSearching) {
    ASSERT_TRUE(facade->hasContentForSite(site));
    LogCapture log;
    // Nothing, one blank, and a mix of blanks and a tab: text that is only white space has to be
    // treated as empty.
    for (const char* text : {"", " ", " \t  "}) {
        const auto result = facade->searchPoisInSite(site, text);
        ASSERT_TRUE(result) << '"' << text << '"';
        EXPECT_TRUE(result->groups().empty());
        EXPECT_TRUE(result->pois().empty());
        const auto inBuilding = facade->searchPoiInBuilding(ZLVBuilding::initWithBuilding(building), text);
        ASSERT_TRUE(inBuilding);
        EXPECT_TRUE(inBuilding->pois().empty());
    }
    // Searches answer a missing place with an empty container, unlike the listings and name
    // lookups in the tests below, which return null. A caller may walk a search result without a
    // null check, but not the others.
    const auto nowhere = facade->searchPoisInSite(nullptr, "washroom");
    ASSERT_TRUE(nowhere);
    EXPECT_TRUE(nowhere->pois().empty());
    ASSERT_TRUE(facade->searchPoiInBuilding(nullptr, "washroom"));
    // One count covers all the calls above, for the blank texts as well as the missing places.
    EXPECT_EQ(log.count("Search took"), 0u);
}

TEST_F(ZLVPoiManagerTest, LookupsByIdentifierNameAndExternalIdentifier) {
    const auto record = stored("yonghuichaoshi");
    std::string upper = record->getFid().toString();
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return std::toupper(c); });
    for (const std::string& text : {record->getFid().toString(), upper}) {
        const auto poi = facade->poisForSiteWithIdentifier(site, text);
        ASSERT_TRUE(poi) << text;
        // Whichever letter case was asked for, the identifier comes back in the engine's own
        // spelling.
        EXPECT_EQ(poi->identifier(), record->getFid().toString());
        EXPECT_EQ(poi->title(), "yonghuichaoshi");
    }
    {
        LogCapture log;
        EXPECT_EQ(facade->poisForSiteWithIdentifier(site, "not-an-identifier"), nullptr);
        EXPECT_TRUE(log.contains("Trying to parse invalid uuid"));
        // One character too many makes a valid identifier invalid; the text is not cut to length
        // and matched anyway.
        EXPECT_EQ(facade->poisForSiteWithIdentifier(site, upper + "0"), nullptr);
        EXPECT_EQ(facade->poisForSiteWithIdentifier(nullptr, upper), nullptr);
    }
    const auto byEid = facade->poisForSiteWithExternalIdentifier(site, record->getEid());
    ASSERT_TRUE(byEid);
    EXPECT_EQ(byEid->identifier(), record->getFid().toString());
    EXPECT_EQ(facade->poisForSiteWithExternalIdentifier(site, "no-such-eid"), nullptr);

    // Names match exactly: letter case and blanks count.
    const auto washrooms = facade->poisForSiteWithName(site, "Washroom");
    ASSERT_TRUE(washrooms);
    ASSERT_FALSE(washrooms->pois().empty());
    for (const auto& poi : washrooms->pois()) {
        EXPECT_EQ(poi->title(), "Washroom");
    }
    // Each of these differs from the stored name by letter case or one blank only. The answer is
    // an empty container, so null is left to mean that there was no site.
    for (const char* near : {"washroom", " Washroom", "Washroom ", "WASHROOM"}) {
        const auto none = facade->poisForSiteWithName(site, near);
        ASSERT_TRUE(none) << near;
        EXPECT_TRUE(none->pois().empty()) << near;
        EXPECT_TRUE(none->groups().empty()) << near;
    }
    const auto onLevel = facade->poisForLevelWithName(level(3), "Washroom");
    ASSERT_TRUE(onLevel);
    EXPECT_FALSE(onLevel->pois().empty());
    // Washrooms exist on other levels too, so the level's list must be strictly shorter than the
    // site's; equal sizes would mean the level was ignored.
    EXPECT_LT(onLevel->pois().size(), washrooms->pois().size());
    EXPECT_EQ(
        facade->poisForBuildingWithName(ZLVBuilding::initWithBuilding(building), "Washroom")->pois().size(),
        washrooms->pois().size());
    EXPECT_EQ(facade->poisForSiteWithName(nullptr, "Washroom"), nullptr);
}

TEST_F(ZLVPoiManagerTest, ListingsAreTheEnginesInTheEnginesOrder) {
    const auto modelBuilding = ZLVBuilding::initWithBuilding(building);
    struct Case {
        const char* name;
        std::shared_ptr<ZLVPoiContainer> fromFacade;
        std::shared_ptr<__ZLVPoiContainer> fromEngine;
    };
    const std::vector<std::string> types{"washroom", "rest-area"};
    // Each row asks the facade and the engine the same question. All the calls are made while the
    // table is built, before the first comparison.
    const Case cases[] = {
        {"site", facade->poisForSite(site), engine->getPois(engineSite, {}, false)},
        {"site, types", facade->poisForSite(site, types), engine->getPois(engineSite, types, false)},
        {"building", facade->poisForBuilding(modelBuilding), engine->getPois(building, {}, false)},
        {"building, types", facade->poisForBuilding(modelBuilding, types),
         engine->getPois(building, types, false)},
        {"level", facade->poisForLevel(level(2)), engine->getPois(level(2)->cppLevel(), {}, false)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.fromFacade && c.fromEngine);
        EXPECT_EQ(poiFacadeRecords(c.fromFacade), poiFacadeEngineRecords(c.fromEngine));
        // The sizes are asserted before the loop, so an index from the facade's groups is also
        // valid for the engine's.
        ASSERT_EQ(c.fromFacade->groups().size(), c.fromEngine->getPoiGroupList().size());
        for (size_t g = 0; g < c.fromFacade->groups().size(); ++g) {
            EXPECT_EQ(c.fromFacade->groups()[g]->groupName(), c.fromEngine->getPoiGroupList()[g]->getTitle());
        }
    }
    EXPECT_EQ(poiFacadeRecords(facade->poisForSite(site)).size(), mallPois.size());
    // An empty list of types means no filter, not a filter that lets nothing through.
    EXPECT_EQ(poiFacadeRecords(facade->poisForSite(site, {})), poiFacadeRecords(facade->poisForSite(site)));
    EXPECT_EQ(facade->poiTypesForSite(site), engine->getAllPoiTypes(engineSite));
    const auto siteTypes = facade->poiTypesForSite(site);
    // The line above compares the order with the engine's; the set here fixes only which types the
    // content has.
    EXPECT_EQ(std::set<std::string>(siteTypes.begin(), siteTypes.end()),
              (std::set<std::string>{"rest-area", "shop", "washroom"}));
    EXPECT_TRUE(facade->poiTypesForSite(nullptr).empty());

    LogCapture log;
    // A null place gives null, not an empty container, so a caller can tell a missing place from
    // one without points.
    EXPECT_EQ(facade->poisForSite(nullptr), nullptr);
    EXPECT_EQ(facade->poisForBuilding(nullptr), nullptr);
    EXPECT_EQ(facade->poisForLevel(nullptr), nullptr);
    EXPECT_TRUE(log.contains("Site is null, cannot get pois"));
    // Sorting asked for without a position: the order as it was, and one warning.
    log.clear();
    // No position has been set in this test. Sorting must then leave the list unchanged, with
    // nothing dropped, and warn once for the call, not once per group.
    EXPECT_EQ(poiFacadeRecords(facade->poisForSite(site, {}, true)),
              poiFacadeRecords(facade->poisForSite(site)));
    EXPECT_EQ(log.count("Tried to sort pois by distance but no valid location is available"), 1u);
}

TEST_F(ZLVPoiManagerTest, AGroupSortedByProximityListsItsNearestMemberFirst) {
    const double userLat = 30.2941;
    const double userLon = 120.0752;
    __ZLVCalculatedLocation user(__ZLVGeoPoint(userLat, userLon));
    // The location is first made from coordinates alone, so site, building and level are filled in
    // here to put the user on the level being listed.
    user.setSiteId(kMallSite);
    user.setBuildingId(kMallBuilding);
    user.setLevelIndex(3);
    // Both the current and the last valid position are set, so the result does not depend on which
    // of them the engine sorts by.
    positionManager->setCurrent(user);
    positionManager->setLastValid(user);

    const auto container = facade->poisForLevel(level(3), {"washroom"}, true);
    ASSERT_TRUE(container);
    // A single type on a single level must form one group; the order checked below is the order
    // within it.
    ASSERT_EQ(container->groups().size(), 1u);
    const auto& members = container->groups().front()->poiList();
    // With five members a chance order would be sorted in only 1 of 120 cases, so the check below
    // says something about the sorting.
    ASSERT_GE(members.size(), 5u);
    std::vector<double> distances;
    for (const auto& poi : members) {
        const __ZLVGeoPoint point = poi->cppPoi()->getLocation().getGeoPoint();
        distances.push_back(poiFacadeDistance(userLat, userLon, point.getLat(), point.getLon()));
    }
    EXPECT_TRUE(std::is_sorted(distances.begin(), distances.end()));
    // A list of equal distances would count as sorted too. This makes sure there was a real
    // difference to sort by.
    EXPECT_LT(distances.front(), distances.back());
}

TEST_F(ZLVPoiManagerTest, DelegatesHearOncePerSuccessfulUpdateOnTheGlobalQueue) {
    ASSERT_TRUE(facade->hasContentForSite(site));
    const auto delegate = std::make_shared<PoiFacadeDelegate>();
    {
        LogCapture log;
        facade->addListener(delegate);
        // If the second add took effect, the first update would bring two announcements and the
        // count of two at the end would not hold.
        facade->addListener(delegate);
        EXPECT_EQ(log.count("Listener already added, will not attempt to add again"), 1u);
    }
    dataManager->announceEndProcessing(kMallSite, __ZLVDataType::Poi, true);
    // The first announcement is awaited before the next events are sent, so it cannot be confused
    // with a later one.
    EXPECT_EQ(delegate->waitForSites(1), std::vector<int32_t>{kMallSite});
    // A failed update, then a search and lookups, then a successful update: one more announcement only.
    dataManager->announceEndProcessing(kMallSite, __ZLVDataType::Poi, false);
    // The answers are not used. These calls are here to show that asking for content does not
    // announce a change of it.
    facade->searchPoisInSite(site, "washroom");
    facade->poisForSiteWithIdentifier(site, stored("Washroom")->getFid().toString());
    facade->poisForSiteWithExternalIdentifier(site, stored("Washroom")->getEid());
    dataManager->announceEndProcessing(kMallSite, __ZLVDataType::Poi, true);
    EXPECT_EQ(delegate->waitForSites(2), (std::vector<int32_t>{kMallSite, kMallSite}));
    // Every event has been handled once the engine answers again, and its announcements delivered once
    // the process-wide queue is drained: still two.
    ASSERT_TRUE(facade->hasContentForSite(site));
    flushGlobalQueue();
    EXPECT_EQ(delegate->threads().size(), 2u);
    std::thread::id globalThread;
    // The thread of the global queue is found by running a job on it. Announcements must have come
    // on that thread, so delegates are not called on the engine's own.
    __ZLVGlobalDispatchQueue::instance().dispatchSync([&] { globalThread = std::this_thread::get_id(); });
    for (const auto& thread : delegate->threads()) {
        EXPECT_EQ(thread, globalThread);
    }

    // Removed: nothing more. A delegate that implements nothing is never called.
    facade->removeListener(delegate);
    const auto silent = std::make_shared<ZLVPoiManagerDelegate>();
    // The base delegate can be used as it is because its methods have empty defaults. This update
    // then checks that such a listener causes no trouble.
    facade->addListener(silent);
    dataManager->announceEndProcessing(kMallSite, __ZLVDataType::Poi, true);
    // The reload after the update is done once the site answers again.
    ASSERT_TRUE(facade->hasContentForSite(site));
    flushGlobalQueue();
    // Still the two from before the removal: the third successful update did not reach the removed
    // delegate.
    EXPECT_EQ(delegate->threads().size(), 2u);
}

TEST(ZLVPoiManagerFacadeTest, NoFacadeWithoutAManager) {
    // Creating a facade from null gives null, so a facade that exists has an engine manager behind
    // it.
    EXPECT_EQ(ZLVPoiManager::initWithCpp(nullptr), nullptr);
}

} // namespace

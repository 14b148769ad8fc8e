// The analytics manager against a real storage file and the loopback backend: search and navigation
// tracking, the upload at stop, position saving and geofence event uploads as the switches allow.
#include "engine/services/__ZLVAnalyticsManager.h"

#include "engine/model/__ZLVLocation.h"
#include "engine/routing/__ZLVPath.h"
#include "engine/routing/__ZLVPathSession.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/configuration/__ZLVConfiguration.h"
#include "engine/configuration/__ZLVConfigurationManager.h"
#include "engine/configuration/__ZLVConfigurationSection.h"
#include "engine/content/__ZLVDataStorage.h"
#include "engine/core/JsonReader.h"
#include "engine/core/__ZLVTime.h"
#include "engine/model/__ZLVCalculatedLocation.h"
#include "engine/model/__ZLVGeoPoint.h"
#include "engine/poi/__ZLVPoi.h"
#include "engine/poi/__ZLVPoiContainer.h"
#include "engine/services/__ZLVAppStateManager.h"
#include "engine/services/__ZLVGeofence.h"
#include "engine/services/__ZLVGeofenceEvent.h"
#include "support/FakeSiteBuildingManager.h"
#include "support/ManualClock.h"
#include "support/PoiFixtures.h"
#include "support/ReportBackend.h"
#include "support/TempFolder.h"

namespace {

const char* const kAnalyticsGeofenceId = "5b8f1d2e-3c4a-4b5c-9d6e-7f8091a2b3c4";

// The real manager whose uploads go to the loopback backend's request set.
class LoopbackAnalyticsManager : public __ZLVAnalyticsManager {
public:
    LoopbackAnalyticsManager(std::shared_ptr<__ZLVDataStorage> storage,
                             std::shared_ptr<__ZLVConfigurationManager> configurationManager,
                             const __ZLVNonVersionedRequests* requests,
                             std::shared_ptr<__ZLVAppStateManager> appStateManager = nullptr)
        : __ZLVAnalyticsManager(nullptr, std::move(storage), std::move(configurationManager),
                                std::move(appStateManager), nullptr, nullptr, nullptr, nullptr),
          _requests(requests) {}

protected:
    const __ZLVNonVersionedRequests* getNonVersionedRequests() const override { return _requests; }

private:
    const __ZLVNonVersionedRequests* _requests;
};

// An application that stays in the foreground.
class ForegroundAppStateManager : public __ZLVAppStateManager {
public:
    explicit ForegroundAppStateManager(std::shared_ptr<__ZLVConfigurationManager> configurationManager)
        : __ZLVAppStateManager(std::move(configurationManager)) {}
    __ZLVAppState getAppState() const override { return __ZLVAppState::Foreground; }
};

std::shared_ptr<__ZLVGeofence> analyticsGeofence(const std::string& location) {
    const std::string text = std::string(R"({"type": "Feature", "geometry": {"type": "Point",
        "coordinates": [14.5, 46.05], "radius": 20}, "properties": {"fid": ")") +
                             kAnalyticsGeofenceId + R"(", "typeCode": "zone")" + location + "}}";
    const JsonDocument document(text);
    EXPECT_TRUE(document.ok()) << text;
    return std::make_shared<__ZLVGeofence>(document.root());
}

class AnalyticsManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        storage->init(folder.file("zelvor-data-storage.sqlite3"),
                      std::string("analytics-manager-key-32-bytes!!", 32));
        configurationManager = std::make_shared<__ZLVConfigurationManager>(
            storage, std::make_shared<FakeSiteBuildingManager>(), "");
        manager =
            std::make_shared<LoopbackAnalyticsManager>(storage, configurationManager, reports.requests());
    }
    void TearDown() override { manager->stop(); }

    // Runtime overrides: each entry is (section, key, value).
    void configure(const std::vector<std::tuple<std::string, std::string, bool>>& switches) {
        auto overrides = std::make_shared<__ZLVConfiguration>(true);
        for (const auto& [section, key, value] : switches) {
            const auto target = section == "AnalyticsManager"  ? overrides->getAnalyticsConfiguration()
                                : section == "LocationSharing" ? overrides->getLocationSharingConfiguration()
                                                               : overrides->getGeofenceManagerConfiguration();
            ASSERT_TRUE(target->setBoolean(key, value, false)) << key;
        }
        configurationManager->updateRuntimeConfiguration(overrides);
    }

    static std::shared_ptr<__ZLVPoiContainer> result(const std::vector<std::shared_ptr<__ZLVPoi>>& pois) {
        return std::make_shared<__ZLVPoiContainer>(pois);
    }

    static std::vector<nlohmann::json> bodies(const std::vector<LoopbackBackend::RecordedRequest>& requests,
                                              const std::string& path) {
        std::vector<nlohmann::json> found;
        for (const auto& request : requests) {
            if (request.path == path) {
                found.push_back(nlohmann::json::parse(request.body, nullptr, false));
            }
        }
        return found;
    }

    // A test's manual time; first, so that it outlives every thread that may wait on it.
    std::optional<ManualClock> clock;
    TempFolder folder;
    ReportBackend reports;
    std::shared_ptr<__ZLVDataStorage> storage = std::make_shared<__ZLVDataStorage>();
    std::shared_ptr<__ZLVConfigurationManager> configurationManager;
    std::shared_ptr<LoopbackAnalyticsManager> manager;
};

TEST_F(AnalyticsManagerTest, TypedSearchPickAndNavigationUploadAtStopInOrder) {
    configure({{"AnalyticsManager", "isEnabled", true}});
    manager->start();
    const auto cafe = PoiFixtures::make({"Cafe", "food"});
    const auto bakery = PoiFixtures::make({"Bakery", "food"});
    manager->updateSearchedPoi(result({cafe, bakery}), __ZLVUuid(), "c");
    manager->updateSearchedPoi(result({cafe, bakery}), __ZLVUuid(), "ca");
    manager->updateSearchedPoi(result({cafe}), __ZLVUuid(), "caf");
    manager->updateSearchedPoi(nullptr, cafe->getFid(), "<last>");
    // Starts at the real clocks and moves only the wall clock, so the network coordinator's schedule (on
    // the monotonic clock) is where it was once the real clocks are back.
    clock.emplace(__ZLVTime::nowInMilliseconds() * 1000, __ZLVTime::steadyMicroseconds());
    manager->onNavigationStarted(cafe->getFid());
    clock->stepSystemClock(65'700'000);
    manager->onNavigationArrived(cafe->getFid());
    clock->uninstall();

    const auto stored = storage->getAnalytics();
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->getSearchData().size(), 1u);
    EXPECT_EQ(stored->getSearchData()[0].getInput(), "caf");
    EXPECT_TRUE(stored->getSearchData()[0].isSuccessfulSearch());
    EXPECT_EQ(stored->getSearchData()[0].getResults(), std::vector<__ZLVUuid>{cafe->getFid()});
    ASSERT_EQ(stored->getPathFindingData().size(), 1u);
    EXPECT_TRUE(stored->getPathFindingData()[0].isComplete());
    EXPECT_EQ(stored->getPathFindingData()[0].getDurationSeconds(), 65);
    EXPECT_EQ(stored->getPathFindingData()[0].getSearchInput(), "caf");

    manager->stop();
    // One request per entry; the network coordinator may send them in any order.
    auto sent = bodies(reports.await(2), "/api/v8/mobile-sdk-analytics");
    ASSERT_EQ(sent.size(), 2u);
    if (sent[0].value("action", "") != "Browse") {
        std::swap(sent[0], sent[1]);
    }
    EXPECT_EQ(sent[0].value("action", ""), "Browse");
    EXPECT_EQ(sent[0].value("keyword", ""), "caf");
    EXPECT_EQ(sent[0].value("poiIdentifier", ""), cafe->getFid().toString());
    EXPECT_EQ(sent[1].value("action", ""), "NavigationComplete");
    EXPECT_EQ(sent[1].value("actionDurationSeconds", -1), 65);
    EXPECT_EQ(sent[1].value("keyword", ""), "caf");
    EXPECT_FALSE(storage->getAnalytics()) << "the stored record goes with the upload";
}

// Sessions to points of interest are followed through their states; other destinations are not.
TEST_F(AnalyticsManagerTest, PathSessionsToPointsOfInterestAreRecorded) {
    configure({{"AnalyticsManager", "isEnabled", true}});
    manager->start();
    const auto sessionTo = [](const std::shared_ptr<__ZLVLocationAware>& destination) {
        auto path = std::make_shared<__ZLVPath>(nullptr);
        path->setDestination(destination);
        return std::make_shared<__ZLVPathSession>(nullptr, path, __ZLVPathSession::Configurations{}, nullptr);
    };
    const auto cafe = PoiFixtures::make({"Cafe", "food"});
    const auto bakery = PoiFixtures::make({"Bakery", "food"});
    const auto toCafe = sessionTo(cafe);
    manager->onPathManagerStartedPathSession(toCafe);
    manager->onPathSessionUpdatedState(toCafe, __ZLVPathSessionState::Arrived);
    const auto toBakery = sessionTo(bakery);
    manager->onPathManagerStartedPathSession(toBakery);
    manager->onPathSessionUpdatedState(toBakery, __ZLVPathSessionState::Failed); // ignored
    manager->onPathSessionUpdatedState(toBakery, __ZLVPathSessionState::Aborted);
    manager->onPathManagerStartedPathSession(sessionTo(std::make_shared<__ZLVLocation>()));

    const auto stored = storage->getAnalytics();
    ASSERT_TRUE(stored);
    const auto navigations = stored->getPathFindingData();
    ASSERT_EQ(navigations.size(), 2u);
    EXPECT_EQ(navigations[0].getPoiIdentifier(), cafe->getFid());
    EXPECT_TRUE(navigations[0].isComplete());
    EXPECT_EQ(navigations[1].getPoiIdentifier(), bakery->getFid());
    EXPECT_FALSE(navigations[1].isComplete());
    manager->stop();
}

TEST_F(AnalyticsManagerTest, OnlyALookupWithTheOpenSearchTextIsAPick) {
    configure({{"AnalyticsManager", "isEnabled", true}});
    manager->start();
    const auto cafe = PoiFixtures::make({"Cafe", "food"});
    manager->updateSearchedPoi(result({cafe}), __ZLVUuid(), "abc");
    // A lookup by external identifier: same length, other text.
    manager->updateSearchedPoi(nullptr, cafe->getFid(), "xyz");
    const auto stored = storage->getAnalytics();
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->getSearchData().size(), 1u);
    EXPECT_EQ(stored->getSearchData()[0].getInput(), "abc");
    EXPECT_FALSE(stored->getSearchData()[0].isSuccessfulSearch());

    // The search was closed all the same: the next text opens an entry of its own.
    manager->updateSearchedPoi(result({cafe}), __ZLVUuid(), "de");
    EXPECT_EQ(storage->getAnalytics()->getSearchData().size(), 2u);
}

TEST_F(AnalyticsManagerTest, TypingErasingAndNewSearchesGiveTheirEntries) {
    configure({{"AnalyticsManager", "isEnabled", true}});
    const auto cafe = PoiFixtures::make({"Cafe", "food"});
    const struct {
        const char* name;
        std::vector<std::string> typed;
        std::vector<std::string> entries;
    } cases[] = {
        {"each text extends the one before", {"t", "te", "tea"}, {"tea"}},
        // The first erasing step keeps the longer text as an entry of its own; typing on overwrites it.
        {"erasing then typing on", {"caf", "cafe", "caf", "ca", "cab"}, {"cafe", "cab"}},
        {"a text that does not continue the open one", {"tea", "cof"}, {"tea", "cof"}},
        {"a shorter text that is no prefix", {"tea", "c"}, {"tea", "c"}},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        manager->start(); // a fresh session: the record of the last one goes with the flush
        for (const auto& text : entry.typed) {
            manager->updateSearchedPoi(result({cafe}), __ZLVUuid(), text);
        }
        const auto stored = storage->getAnalytics();
        ASSERT_TRUE(stored);
        std::vector<std::string> inputs;
        for (const auto& search : stored->getSearchData()) {
            inputs.push_back(search.getInput());
        }
        EXPECT_EQ(inputs, entry.entries);
        // Closes the open search, so the next case starts with none.
        manager->updateSearchedPoi(nullptr, cafe->getFid(), "<last>");
        manager->stop();
    }
}

TEST_F(AnalyticsManagerTest, UploadedNavigationsAreNotUploadedAgain) {
    configure({{"AnalyticsManager", "isEnabled", true}});
    const auto cafe = PoiFixtures::make({"Cafe", "food"});
    manager->start();
    manager->onNavigationStarted(cafe->getFid());
    manager->onNavigationArrived(cafe->getFid());
    manager->stop();
    reports.await(1);

    manager->start();
    manager->updateSearchedPoi(result({cafe}), __ZLVUuid(), "tea");
    manager->stop();
    const auto sent = bodies(reports.await(2), "/api/v8/mobile-sdk-analytics");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].value("action", ""), "NavigationComplete");
    EXPECT_EQ(sent[1].value("action", ""), "Search");
    EXPECT_FALSE(reports.backend().waitForRequests(3, std::chrono::milliseconds(300)));
}

TEST_F(AnalyticsManagerTest, DisabledRecordsNothingButUploadsAStoredRecordAtStart) {
    __ZLVAnalyticsData earlier;
    earlier.addPoiSearchData("left over", false, __ZLVCalculatedLocation(), {});
    storage->setAnalytics(std::make_shared<__ZLVAnalyticsData>(earlier));

    manager->start();
    const auto sent = bodies(reports.await(1), "/api/v8/mobile-sdk-analytics");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].value("keyword", ""), "left over");

    manager->updateSearchedPoi(result({PoiFixtures::make({"Cafe", "food"})}), __ZLVUuid(), "caf");
    EXPECT_FALSE(storage->getAnalytics());
}

TEST_F(AnalyticsManagerTest, LocationsAreSavedAsTheSwitchesAllow) {
    auto outdoor = __ZLVCalculatedLocation(__ZLVGeoPoint(46.05, 14.5));
    const struct {
        bool onSite;
        bool offSite;
        size_t saved;
    } cases[] = {{false, false, 0}, {true, false, 0}, {false, true, 1}};
    for (const auto& entry : cases) {
        storage->clearSavedLocations();
        configure({{"LocationSharing", "shouldUploadLocationDataOnSite", entry.onSite},
                   {"LocationSharing", "shouldUploadLocationDataOffSite", entry.offSite}});
        manager->onPositionManagerCalculatedLocation(outdoor);
        EXPECT_EQ(storage->getSavedLocations().size(), entry.saved)
            << "on-site " << entry.onSite << ", off-site " << entry.offSite;
    }

    manager->start(); // uploads what is saved
    const auto sent = bodies(reports.await(1), "/api/v8/positions");
    EXPECT_EQ(sent.size(), 1u);
    EXPECT_TRUE(storage->getSavedLocations().empty());
}

TEST_F(AnalyticsManagerTest, InTheForegroundAConfigurationChangeUploadsAtOnce) {
    manager->stop();
    manager = std::make_shared<LoopbackAnalyticsManager>(
        storage, configurationManager, reports.requests(),
        std::make_shared<ForegroundAppStateManager>(configurationManager));
    configure({{"LocationSharing", "shouldUploadLocationDataOffSite", true}});
    manager->start();
    // Saved after the start's upload: the interval (20 s) has not passed since.
    manager->onPositionManagerCalculatedLocation(__ZLVCalculatedLocation(__ZLVGeoPoint(46.05, 14.5)));
    EXPECT_FALSE(reports.backend().waitForRequests(1, std::chrono::milliseconds(200)));

    configure({{"LocationSharing", "shouldUploadLocationDataOffSite", true},
               {"LocationSharing", "shouldUploadLocationDataOnSite", true}});
    const auto sent = bodies(reports.await(1), "/api/v8/positions");
    EXPECT_EQ(sent.size(), 1u);
}

TEST_F(AnalyticsManagerTest, LevelGeofenceEventPostedOnlyWithTheLevelSwitch) {
    reports.backend().respond(
        "POST", std::string("/api/v8/geofences/") + kAnalyticsGeofenceId + "/events/enter", 200, "{}");
    configure({{"Geofence", "shouldUploadLevelGeofenceStateUpdates", true}});
    const auto level = analyticsGeofence(R"(, "sid": 12, "bid": 3, "lvl": 1)");
    const auto global = analyticsGeofence("");
    ASSERT_EQ(level->getType(), __ZLVGeofence::kLevelGeofence);
    ASSERT_EQ(global->getType(), __ZLVGeofence::kGlobalGeofence);

    manager->onGeofenceManagerGeofenceEvent(__ZLVGeofenceEvent(global, __ZLVGeofenceEventType::Enter, 1));
    manager->onGeofenceManagerGeofenceEvent(__ZLVGeofenceEvent(level, __ZLVGeofenceEventType::Enter, 2));
    const auto requests = reports.await(1);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, std::string("/api/v8/geofences/") + kAnalyticsGeofenceId + "/events/enter");
    EXPECT_FALSE(reports.backend().waitForRequests(2, std::chrono::milliseconds(300)));
}

} // namespace

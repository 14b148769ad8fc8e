// The geofence checker over the enciphered cache: geofences stored with the typed accessors of the data
// storage, positions and platform crossings turned into entries and exits, reloads, rechecks and the
// choice of regions to monitor.
#include "engine/services/__ZLVGeofenceChecker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <numbers>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/configuration/__ZLVConfiguration.h"
#include "engine/configuration/__ZLVConfigurationManager.h"
#include "engine/content/__ZLVDataStorage.h"
#include "engine/core/JsonReader.h"
#include "engine/core/ZLVDeviceInformation.h"
#include "engine/core/ZLVUnset.h"
#include "engine/core/__ZLVTime.h"
#include "engine/core/__ZLVTimerDispatchQueue.h"
#include "engine/model/__ZLVSite.h"
#include "engine/services/__ZLVGeofence.h"
#include "support/FakeSiteBuildingManager.h"
#include "support/LogCapture.h"
#include "support/ManualClock.h"
#include "support/RecordingDataManager.h"
#include "support/TempFolder.h"

namespace {

constexpr double kCheckerMetresPerDegree = 111195.0;
constexpr double kCheckerLatitude = 46.05, kCheckerLongitude = 14.5;

// A point `north` and `east` metres from the test's origin.
__ZLVGeoPoint checkerPoint(double north, double east = 0) {
    return __ZLVGeoPoint(kCheckerLatitude + north / kCheckerMetresPerDegree,
                         kCheckerLongitude + east / (kCheckerMetresPerDegree *
                                                     std::cos(kCheckerLatitude * std::numbers::pi / 180)));
}

std::string uuidText(int n) {
    char text[40];
    std::snprintf(text, sizeof text, "00000000-0000-4000-8000-%012d", n);
    return text;
}

std::shared_ptr<__ZLVGeofence> readGeofence(const std::string& text) {
    const JsonDocument document(text);
    EXPECT_TRUE(document.ok()) << text;
    return std::make_shared<__ZLVGeofence>(document.root());
}

// A square of `half` metres each side of the point, on a level of a building of a site.
std::shared_ptr<__ZLVGeofence> levelSquare(int id, double north, double east, double half, int32_t site,
                                           int32_t building, int32_t level) {
    std::string ring;
    const double corners[5][2] = {{-half, -half}, {-half, half}, {half, half}, {half, -half}, {-half, -half}};
    for (const auto& corner : corners) {
        const __ZLVGeoPoint p = checkerPoint(north + corner[0], east + corner[1]);
        ring += (ring.empty() ? "" : ", ") + std::string("[") + std::to_string(p.getLon()) + ", " +
                std::to_string(p.getLat()) + "]";
    }
    return readGeofence(R"({"type": "Feature", "geometry": {"type": "Polygon", "coordinates": [[)" + ring +
                        R"(]]}, "properties": {"fid": ")" + uuidText(id) +
                        R"(", "typeCode": "geofence", "sid": )" + std::to_string(site) + R"(, "bid": )" +
                        std::to_string(building) + R"(, "lvl": )" + std::to_string(level) +
                        R"(, "name": "square )" + std::to_string(id) + R"("}})");
}

// A global circle of `radius` metres.
std::shared_ptr<__ZLVGeofence> globalCircle(int id, double north, double east, double radius) {
    const __ZLVGeoPoint centre = checkerPoint(north, east);
    char coordinates[80];
    std::snprintf(coordinates, sizeof coordinates, "[%.9f, %.9f]", centre.getLon(), centre.getLat());
    return readGeofence(R"({"type": "Feature", "geometry": {"type": "Point", "coordinates": )" +
                        std::string(coordinates) + R"(, "radius": )" + std::to_string(radius) +
                        R"(}, "properties": {"fid": ")" + uuidText(id) + R"(", "typeCode": "geofence"}})");
}

__ZLVCalculatedLocation located(const __ZLVGeoPoint& point, int32_t site, int32_t building, int32_t level,
                                double accuracy, double seconds) {
    __ZLVCalculatedLocation location(
        __ZLVLocation(point, level, site, building), __ZLVCalculatedLocationType::Indoor,
        __ZLVCalculatedLocationState::Active, __ZLVCalculatedLocation::Accuracy(accuracy),
        __ZLVCalculatedLocation::Heading(0), __ZLVCalculatedLocation::HeadingAccuracy(0.1),
        __ZLVHeadingAccuracyClass::High);
    location.setTimestamp(__ZLVTime::toTimePoint(seconds));
    return location;
}

// (identifier number, type, time) of one reported event.
struct Reported {
    int id;
    __ZLVGeofenceEventType type;
    int64_t time;
    bool operator==(const Reported&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Reported& r) {
    return out << "{" << r.id << ", " << __ZLVGeofenceEventTypeToString(r.type) << ", " << r.time << "}";
}

int idNumber(const __ZLVUuid& uuid) {
    return std::stoi(uuid.toString().substr(24));
}

// Sets the platform name for the test's lifetime.
class PlatformName {
public:
    explicit PlatformName(const std::string& name) : _previous(ZLV::getPlatformName()) {
        ZLV::setPlatformName(name);
    }
    ~PlatformName() { ZLV::setPlatformName(_previous); }

private:
    std::string _previous;
};

class GeofenceCheckerTest : public ::testing::Test {
protected:
    void SetUp() override {
        storage->init(folder.file("zelvor-data-storage.sqlite3"),
                      std::string("geofence-checker-key-32-bytes!!!", 32));
        ASSERT_TRUE(storage->isInitialized());
        configurationManager = std::make_shared<__ZLVConfigurationManager>(
            storage, std::make_shared<FakeSiteBuildingManager>(), "");
    }

    // Overrides items of the "Geofence" section (before or after the checker exists).
    void configure(const std::function<void(__ZLVConfigurationSection&)>& set) {
        auto overrides = std::make_shared<__ZLVConfiguration>(true);
        set(*overrides->getGeofenceManagerConfiguration());
        configurationManager->updateRuntimeConfiguration(overrides);
    }

    void makeChecker() {
        checker = std::make_shared<__ZLVGeofenceChecker>(storage, configurationManager, dataManager);
        checker->setOnGeofenceEvent([this](const __ZLVGeofenceEvent& event) {
            std::lock_guard lock(mutex);
            events.push_back(
                {idNumber(event.getGeofence()->getFid()), event.getType(), event.getTimestamp()});
        });
        checker->setOnGeofencesToRegister([this](const __ZLVGeofenceChecker::RegionList& list) {
            std::lock_guard lock(mutex);
            registrations.push_back(list);
        });
        checker->setOnInsideGeofencesChanged([this] {
            std::lock_guard lock(mutex);
            ++insideChanges;
        });
        configurationManager->addListener(checker, checker->getQueue());
    }

    std::vector<Reported> takeEvents() {
        checker->getInsideGeofences(); // every job handed to the checker so far has run
        std::lock_guard lock(mutex);
        return std::exchange(events, {});
    }

    static std::vector<int> ids(const __ZLVGeofenceChecker::RegionList& regions) {
        std::vector<int> result;
        for (const auto& region : regions) {
            result.push_back(idNumber(region.identifier));
        }
        return result;
    }

    void TearDown() override {
        if (checker) {
            checker->stop();
        }
    }

    // The recheck timer never falls due by itself: the tests call the recheck with their own times.
    ManualClock clock;
    TempFolder folder;
    std::shared_ptr<__ZLVDataStorage> storage = std::make_shared<__ZLVDataStorage>();
    std::shared_ptr<__ZLVConfigurationManager> configurationManager;
    std::shared_ptr<RecordingDataManager> dataManager = std::make_shared<RecordingDataManager>();
    std::shared_ptr<__ZLVGeofenceChecker> checker;

    std::mutex mutex;
    std::vector<Reported> events;
    std::vector<__ZLVGeofenceChecker::RegionList> registrations;
    int insideChanges = 0;
};

TEST_F(GeofenceCheckerTest, PositionsEnterAndExitWithWholeSecondTimes) {
    storage->setGeofences(12, {levelSquare(1, 0, 0, 10, 12, 3, 1), levelSquare(2, 100, 0, 10, 12, 3, 1)});
    makeChecker();
    checker->loadGeofences(ZLV::kUnset, 0);

    checker->checkLocation(located(checkerPoint(0), 12, 3, 1, 5, 1000.7));
    EXPECT_EQ(takeEvents(), (std::vector<Reported>{{1, __ZLVGeofenceEventType::Enter, 1000}}));
    ASSERT_EQ(checker->getInsideGeofences().size(), 1u);
    // The same place on another level is outside.
    checker->checkLocation(located(checkerPoint(0), 12, 3, 2, 5, 1040.2));
    checker->checkLocation(located(checkerPoint(100), 12, 3, 1, 5, 1080.9));
    EXPECT_EQ(takeEvents(), (std::vector<Reported>{{1, __ZLVGeofenceEventType::Exit, 1040},
                                                   {2, __ZLVGeofenceEventType::Enter, 1080}}));
    {
        std::lock_guard lock(mutex);
        EXPECT_EQ(insideChanges, 3);
    }
    // A content refresh of the global content follows every accepted position.
    EXPECT_EQ(dataManager->sitesLoaded().size(), 3u);
    EXPECT_EQ(dataManager->sitesLoaded().front(), std::make_pair(ZLV::kUnset, true));
}

TEST_F(GeofenceCheckerTest, AccuracyAtTheLimitIsRefused) {
    storage->setGeofences(12, {levelSquare(1, 0, 0, 10, 12, 3, 1)});
    makeChecker();
    LogCapture log;
    checker->checkLocation(located(checkerPoint(0), 12, 3, 1, ZLV::kUnsetReal, 1000));
    EXPECT_TRUE(log.contains("Ignoring location with invalid accuracy"));
    checker->checkLocation(located(checkerPoint(0), 12, 3, 1, 1000, 1000));
    EXPECT_TRUE(
        log.contains("Ignoring location due to bad accuracy - 1000.000000 meters vs 1000.000000 required"));
    EXPECT_TRUE(takeEvents().empty());
    checker->checkLocation(located(checkerPoint(0), 12, 3, 1, 999, 1000));
    EXPECT_EQ(takeEvents(), (std::vector<Reported>{{1, __ZLVGeofenceEventType::Enter, 1000}}));
}

TEST_F(GeofenceCheckerTest, SiteChangesReloadsAndRemovals) {
    storage->setGeofences(12, {levelSquare(1, 0, 0, 10, 12, 3, 1), levelSquare(2, 50, 0, 10, 12, 3, 1)});
    storage->setGeofences(13, {levelSquare(3, 0, 0, 10, 13, 4, 1)});
    makeChecker();

    checker->checkLocation(located(checkerPoint(0), 12, 3, 1, 5, 1000));
    EXPECT_EQ(takeEvents(), (std::vector<Reported>{{1, __ZLVGeofenceEventType::Enter, 1000}}));

    // A content update reloads the site and keeps the state: no second entry.
    dataManager->addListener(checker, checker->getQueue());
    dataManager->announceEndProcessing(12, __ZLVDataType::Geofence, true);
    checker->checkLocation(located(checkerPoint(0), 12, 3, 1, 5, 1010));
    EXPECT_TRUE(takeEvents().empty());
    EXPECT_EQ(checker->getInsideGeofences().size(), 1u);

    // Moving to another site leaves the old site's level geofences at the location's time.
    checker->checkLocation(located(checkerPoint(0), 13, 4, 1, 5, 1100));
    EXPECT_EQ(takeEvents(), (std::vector<Reported>{{1, __ZLVGeofenceEventType::Exit, 1100},
                                                   {3, __ZLVGeofenceEventType::Enter, 1100}}));
    // Back on the first site, a position outside its geofences does not report the exit again.
    checker->checkLocation(located(checkerPoint(25), 12, 3, 1, 5, 1200));
    EXPECT_EQ(takeEvents(), (std::vector<Reported>{{3, __ZLVGeofenceEventType::Exit, 1200}}));

    // A geofence that a content update removes while entered is left.
    checker->checkLocation(located(checkerPoint(50), 12, 3, 1, 5, 1300));
    EXPECT_EQ(takeEvents(), (std::vector<Reported>{{2, __ZLVGeofenceEventType::Enter, 1300}}));
    storage->setGeofences(12, {levelSquare(1, 0, 0, 10, 12, 3, 1)});
    checker->loadGeofences(12, 1400);
    EXPECT_EQ(takeEvents(), (std::vector<Reported>{{2, __ZLVGeofenceEventType::Exit, 1400}}));
    EXPECT_TRUE(checker->getInsideGeofences().empty());
}

TEST_F(GeofenceCheckerTest, PlatformCrossingsAndTheirRechecks) {
    PlatformName platform("iOS");
    storage->setGeofences(ZLV::kUnset, {globalCircle(7, 0, 0, 100)});
    configure([](__ZLVConfigurationSection& section) {
        ASSERT_TRUE(section.setBoolean("isGlobalGeofencingEnabled", true, false));
    });
    makeChecker();
    checker->loadGeofences(ZLV::kUnset, 0);

    // On "iOS" global geofencing relies on the platform: positions decide nothing for global geofences.
    checker->checkLocation(located(checkerPoint(0), ZLV::kUnset, ZLV::kUnset, ZLV::kUnset, 5, 900));
    EXPECT_TRUE(takeEvents().empty());

    __ZLVGeofenceServiceEvent crossing;
    crossing.identifier = __ZLVUuid(uuidText(7));
    crossing.timestamp = 1000;
    checker->checkGeofenceServiceEvent(crossing, false);
    crossing.type = __ZLVGeofenceEventType::Exit;
    crossing.timestamp = 1010;
    checker->checkGeofenceServiceEvent(crossing, false);
    EXPECT_EQ(takeEvents(), (std::vector<Reported>{{7, __ZLVGeofenceEventType::Enter, 1000}}));
    checker->recheckLatestEvents(1039);
    EXPECT_TRUE(takeEvents().empty());
    checker->recheckLatestEvents(1040);
    EXPECT_EQ(takeEvents(), (std::vector<Reported>{{7, __ZLVGeofenceEventType::Exit, 1040}}));
    checker->recheckLatestEvents(1100);
    EXPECT_TRUE(takeEvents().empty());
    // Only the two crossings asked for a content refresh; rechecks never do.
    EXPECT_EQ(dataManager->sitesLoaded().size(), 3u);

    LogCapture log;
    crossing.identifier = __ZLVUuid(uuidText(99));
    checker->checkGeofenceServiceEvent(crossing, false);
    EXPECT_TRUE(log.contains("Failed to find geofence with id " + uuidText(99)));
}

TEST_F(GeofenceCheckerTest, ElsewherePositionsDecideGlobalGeofences) {
    PlatformName platform("Linux");
    storage->setGeofences(ZLV::kUnset, {globalCircle(7, 0, 0, 100)});
    configure([](__ZLVConfigurationSection& section) {
        ASSERT_TRUE(section.setBoolean("isGlobalGeofencingEnabled", true, false));
    });
    makeChecker();
    checker->loadGeofences(ZLV::kUnset, 0);
    checker->checkLocation(located(checkerPoint(0), ZLV::kUnset, ZLV::kUnset, ZLV::kUnset, 5, 1000));
    EXPECT_EQ(takeEvents(), (std::vector<Reported>{{7, __ZLVGeofenceEventType::Enter, 1000}}));
    // Left outside four times its size; a recheck replays the latest position at the tick's time.
    checker->checkLocation(located(checkerPoint(1000), ZLV::kUnset, ZLV::kUnset, ZLV::kUnset, 5, 1010));
    EXPECT_TRUE(takeEvents().empty());
    checker->recheckLatestEvents(1040);
    EXPECT_EQ(takeEvents(), (std::vector<Reported>{{7, __ZLVGeofenceEventType::Exit, 1040}}));
}

TEST_F(GeofenceCheckerTest, RegionsToMonitor) {
    PlatformName platform("iOS");
    // Twelve eligible circles 1 to 12 km north, numbered so that identifier order and distance order differ.
    std::vector<std::shared_ptr<__ZLVGeofence>> global;
    for (int k = 1; k <= 12; ++k) {
        global.push_back(globalCircle(100 - k, k * 1000.0, 0, 50));
    }
    global.push_back(globalCircle(5, 10, 0, 0));     // radius 0: never
    global.push_back(globalCircle(6, 60000, 0, 50)); // beyond 50 km and three radii: never
    storage->setGeofences(ZLV::kUnset, global);
    storage->setGeofences(12, {levelSquare(1, 0, 0, 10, 12, 3, 1)}); // level geofences: never
    makeChecker();
    checker->loadGeofences(12, 0);

    const __ZLVCalculatedLocation here(checkerPoint(0));
    // The 10 nearest (1 to 10 km: identifiers 99 down to 90), sorted by identifier.
    EXPECT_EQ(ids(checker->getGeofencesToRegister(here)),
              (std::vector<int>{90, 91, 92, 93, 94, 95, 96, 97, 98, 99}));
    // Without a point: the first ten with a positive radius in identifier order.
    EXPECT_EQ(ids(checker->getGeofencesToRegister(__ZLVCalculatedLocation())),
              (std::vector<int>{6, 88, 89, 90, 91, 92, 93, 94, 95, 96}));

    // Fewer candidates than N: all of them; a circle of 30 km 60 km away is one.
    storage->setGeofences(ZLV::kUnset, {globalCircle(3, 60000, 0, 30000), globalCircle(2, 100, 0, 50),
                                        globalCircle(4, 10, 0, 0)});
    checker->loadGeofences(12, 0);
    EXPECT_EQ(ids(checker->getGeofencesToRegister(here)), (std::vector<int>{2, 3}));
}

TEST_F(GeofenceCheckerTest, RegionsHandedOverWhenTheyChange) {
    PlatformName platform("iOS");
    storage->setGeofences(ZLV::kUnset, {globalCircle(2, 100, 0, 50), globalCircle(3, 3000, 0, 50)});
    makeChecker();
    checker->loadGeofences(ZLV::kUnset, 0);
    const auto registered = [this] {
        checker->getInsideGeofences();
        std::lock_guard lock(mutex);
        return registrations;
    };
    // Global geofencing off: nothing to hand over for the first position.
    checker->checkLocation(located(checkerPoint(0), ZLV::kUnset, ZLV::kUnset, ZLV::kUnset, 5, 1000));
    EXPECT_TRUE(registered().empty());

    configure([](__ZLVConfigurationSection& section) {
        ASSERT_TRUE(section.setBoolean("isGlobalGeofencingEnabled", true, false));
    });
    ASSERT_EQ(registered().size(), 1u);
    EXPECT_EQ(ids(registered()[0]), (std::vector<int>{2, 3}));
    // A change that leaves the switch alone hands over nothing; a small move neither.
    configure([](__ZLVConfigurationSection& section) {
        ASSERT_TRUE(section.setFloat("geofenceRecheckingPeriodInSeconds", 30, false));
    });
    checker->checkLocation(located(checkerPoint(500), ZLV::kUnset, ZLV::kUnset, ZLV::kUnset, 5, 1010));
    EXPECT_EQ(registered().size(), 1u);
    // Switched off: the empty list.
    configure([](__ZLVConfigurationSection& section) {
        ASSERT_TRUE(section.setBoolean("isGlobalGeofencingEnabled", false, false));
    });
    ASSERT_EQ(registered().size(), 2u);
    EXPECT_TRUE(registered()[1].empty());
}

TEST_F(GeofenceCheckerTest, RechecksStayPausedWhilePaused) {
    storage->setGeofences(ZLV::kUnset, {globalCircle(7, 0, 0, 100)});
    makeChecker();
    checker->loadGeofences(ZLV::kUnset, 0);
    EXPECT_FALSE(checker->getQueue()->isTimerPaused());
    checker->pauseRechecks();
    // Neither a position nor a crossing restarts the ticks of a paused checker.
    checker->checkLocation(located(checkerPoint(0), ZLV::kUnset, ZLV::kUnset, ZLV::kUnset, 5, 1000));
    __ZLVGeofenceServiceEvent crossing;
    crossing.identifier = __ZLVUuid(uuidText(7));
    crossing.timestamp = 1010;
    checker->checkGeofenceServiceEvent(crossing, false);
    EXPECT_TRUE(checker->getQueue()->isTimerPaused());
    checker->resumeRechecks();
    EXPECT_FALSE(checker->getQueue()->isTimerPaused());
    checker->checkLocation(located(checkerPoint(0), ZLV::kUnset, ZLV::kUnset, ZLV::kUnset, 5, 1020));
    EXPECT_FALSE(checker->getQueue()->isTimerPaused());
}

TEST_F(GeofenceCheckerTest, UnusableRecheckPeriodsAreRefused) {
    configure([](__ZLVConfigurationSection& section) {
        ASSERT_TRUE(section.setFloat("geofenceRecheckingPeriodInSeconds", -5, false));
    });
    LogCapture log;
    makeChecker();
    EXPECT_TRUE(log.contains("Ignoring geofence rechecking period -5.000000"));
    configure([](__ZLVConfigurationSection& section) {
        ASSERT_TRUE(section.setFloat("geofenceRecheckingPeriodInSeconds",
                                     std::numeric_limits<double>::infinity(), false));
    });
    checker->getInsideGeofences();
    EXPECT_TRUE(log.contains("Ignoring geofence rechecking period inf"));
}

// The geofences of one content file of the sample site, each feature read by the geofence's own reader.
std::vector<std::shared_ptr<__ZLVGeofence>> sampleSiteGeofences(const std::string& relativePath) {
    std::ifstream file(std::string(ZELVOR_SOURCE_DIR) + "/resources/sample-site/content/" + relativePath);
    std::stringstream text;
    text << file.rdbuf();
    const JsonDocument document(text.str());
    EXPECT_TRUE(document.ok()) << relativePath;
    std::vector<std::shared_ptr<__ZLVGeofence>> geofences;
    if (!document.ok() || document.root().getTag() != JSON_OBJECT) {
        return geofences;
    }
    for (JsonEntry* member = document.root().toNode(); member; member = member->next) {
        if (std::string(member->key) == "features" && member->value.getTag() == JSON_ARRAY) {
            for (JsonEntry* feature = member->value.toNode(); feature; feature = feature->next) {
                geofences.push_back(std::make_shared<__ZLVGeofence>(feature->value));
            }
        }
    }
    return geofences;
}

TEST_F(GeofenceCheckerTest, SimulatedWalkThroughTheSampleMall) {
    const auto siteGeofences = sampleSiteGeofences("1/geofences.json");
    ASSERT_EQ(siteGeofences.size(), 6u);
    storage->setGeofences(1, siteGeofences);
    storage->setGeofences(ZLV::kUnset, sampleSiteGeofences("geofences.json"));
    makeChecker();
    std::vector<std::pair<std::string, Reported>> walked;
    checker->setOnGeofenceEvent([&](const __ZLVGeofenceEvent& event) {
        walked.push_back({event.getGeofence()->getTitle(), {0, event.getType(), event.getTimestamp()}});
    });

    // Along level 1 of building 10 at a metre a second: from the west into the atrium, on into UNIQLO
    // and out to the south-east. The crossings below come from a plain even-odd test on the raw degrees
    // of the two outlines at the same points: the atrium is entered at step 57 and left at step 83, UNIQLO
    // entered at 79 and left at 142. The atrium is left 26 s after its entry, within the 30 s suppression
    // period, so its exit comes with the first position 30 s after leaving; UNIQLO's comes at once.
    const double way[4][2] = {
        {120.0748, 30.29309}, {120.07552755, 30.29309037}, {120.07588226, 30.2927488}, {120.0766, 30.2924}};
    const double metresPerLatitude = 111195.0;
    const double metresPerLongitude = 111195.0 * std::cos(30.293 * std::numbers::pi / 180);
    std::vector<__ZLVGeoPoint> points;
    for (int leg = 0; leg < 3; ++leg) {
        const double* a = way[leg];
        const double* b = way[leg + 1];
        const int steps = static_cast<int>(
            std::hypot((b[0] - a[0]) * metresPerLongitude, (b[1] - a[1]) * metresPerLatitude));
        for (int k = 0; k < steps; ++k) {
            const double t = static_cast<double>(k) / steps;
            points.emplace_back(a[1] + t * (b[1] - a[1]), a[0] + t * (b[0] - a[0]));
        }
    }
    points.emplace_back(way[3][1], way[3][0]);
    ASSERT_EQ(points.size(), 200u);
    for (size_t i = 0; i < points.size(); ++i) {
        checker->checkLocation(located(points[i], 1, 10, 1, 3, 1000.0 + static_cast<double>(i)));
    }
    checker->getInsideGeofences();
    const std::vector<std::pair<std::string, Reported>> expected = {
        {"Atrium F1", {0, __ZLVGeofenceEventType::Enter, 1057}},
        {"UNIQLO", {0, __ZLVGeofenceEventType::Enter, 1079}},
        {"Atrium F1", {0, __ZLVGeofenceEventType::Exit, 1113}},
        {"UNIQLO", {0, __ZLVGeofenceEventType::Exit, 1142}},
    };
    EXPECT_EQ(walked, expected);
    EXPECT_TRUE(checker->getInsideGeofences().empty());
}

} // namespace

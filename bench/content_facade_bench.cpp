// The public content facades' reads of the cache database. First, the mapped beacons of one level of the
// sample mall (286 of its 1,628) through the site facade, which asks the enciphered cache database and
// wraps each record in a public model, beside the least any such read does: one prepared select of the
// same rows from a plain SQLite file and the deserialisation of each row's bytes. Second, a site's 2,000
// obstacle polygons through the obstacle facade (the engine manager holds them; the facade copies each
// into its own model), beside one prepared select of the site's row from a plain SQLite file and the
// deserialisation of its 2,000 records.
#include "api/managers/ZLVObstacleManager.h"
#include "api/managers/ZLVSiteManager.h"
#include "api/model/ZLVLevel.h"
#include "api/model/ZLVMappedBeacon.h"
#include "api/model/ZLVObstacle.h"
#include "engine/content/__ZLVDataStorage.h"
#include "engine/core/JsonReader.h"
#include "engine/core/ZLVSerialization.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/model/__ZLVBuilding.h"
#include "engine/model/__ZLVLevel.h"
#include "engine/model/__ZLVMappedBeacon.h"
#include "engine/model/__ZLVObstacle.h"
#include "engine/model/__ZLVSite.h"
#include "engine/model/__ZLVSiteBuildingManager.h"
#include "engine/routing/__ZLVObstacleManager.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Measures what the public facades add to reading beacons and obstacles, by running each read
// beside a bare SQLite select with deserialisation. ContentBenchStore writes the same records to
// the engine's storage and to a plain file, builds the managers over the storage and checks that
// the record counts agree. The benchmarks share that one store, which is built on first use,
// before any timed loop, and removes its folder when destroyed. Failures during the set-up throw,
// so no timing starts on a store that is only partly filled.
constexpr int32_t kContentBenchSite = 1;
constexpr int32_t kContentBenchBuilding = 10;
constexpr int32_t kContentBenchLevel = 1;
constexpr int kContentBenchObstacles = 2000;
constexpr int kContentBenchObstacleLevels = 5;

using BeaconList = std::vector<std::shared_ptr<__ZLVMappedBeacon>>;

// The plain file's blobs are written with the engine's own serialiser, so reading them back must
// deserialise into the same type that was passed here, shared_ptr included.
template <class Value> std::string contentBenchBytes(const Value& value) {
    std::stringstream stream;
    ZLV::serialize(stream, value);
    return stream.str();
}

// Walks the top-level members of the JSON as a linked list and makes one beacon from each entry
// under "features"; other members are ignored.
BeaconList contentBenchMallBeacons() {
    std::ifstream file(std::string(ZELVOR_SOURCE_DIR) + "/resources/sample-site/content/beacons.json");
    std::stringstream text;
    text << file.rdbuf();
    const JsonDocument document(text.str());
    BeaconList beacons;
    for (const JsonEntry* member = document.root().toNode(); member; member = member->next) {
        if (std::string(member->key) == "features") {
            for (const JsonEntry* feature = member->value.toNode(); feature; feature = feature->next) {
                beacons.push_back(std::make_shared<__ZLVMappedBeacon>(feature->value));
            }
        }
    }
    // With no beacons, the two sides could still agree on a count of zero in the store's check, so
    // an empty list has to stop the run here.
    if (beacons.empty()) {
        throw std::runtime_error("cannot read the sample mall's beacons");
    }
    return beacons;
}

// 2,000 squares of about 5 m, spread over five levels of one building, typed "wall".
std::vector<__ZLVObstacle> contentBenchObstacles() {
    std::vector<__ZLVObstacle> obstacles;
    obstacles.reserve(kContentBenchObstacles);
    for (int i = 0; i < kContentBenchObstacles; ++i) {
        // Squares stand 1e-4 degrees apart and are 5e-5 wide, so they never touch: 50 columns by
        // 40 rows. For i = 123 the column is 23 and the row 2, giving west 120.0723 and south
        // 30.2902, on level 123 % 5 = 3.
        const double west = 120.07 + (i % 50) * 1e-4;
        const double south = 30.29 + (i / 50) * 1e-4;
        char feature[640];
        // snprintf cuts the text at the buffer's size instead of overrunning it, so a longer
        // template needs a larger buffer. The first corner is repeated as the fifth point to close
        // the ring, and i + 1 padded to 12 digits gives each obstacle its own fid.
        std::snprintf(feature, sizeof feature,
                      R"({"type": "Feature", "geometry": {"type": "Polygon", "coordinates": [[[%.6f, %.6f],)"
                      R"( [%.6f, %.6f], [%.6f, %.6f], [%.6f, %.6f], [%.6f, %.6f]]]}, "properties": {)"
                      R"("fid": "00000000-0000-4000-8000-%012d", "typeCode": "wall", "sid": %d, "bid": %d,)"
                      R"( "lvl": %d}})",
                      west, south, west + 5e-5, south, west + 5e-5, south + 5e-5, west, south + 5e-5, west,
                      south, i + 1, kContentBenchSite, kContentBenchBuilding,
                      i % kContentBenchObstacleLevels);
        const JsonDocument document(feature);
        if (!document.ok()) {
            throw std::runtime_error("cannot read a generated obstacle");
        }
        obstacles.emplace_back(document.root());
    }
    return obstacles;
}

// The same rows in a plain SQLite file, in the cache database's layout, read with prepared statements.
class ContentBenchPlainDatabase {
public:
    // Expects a path with no earlier database, since CREATE TABLE fails on a table that exists.
    // The tables must be there before any statement on them is prepared, and the two selects are
    // compiled once here so that the timed reads pay just for running them.
    ContentBenchPlainDatabase(const std::string& path, const BeaconList& beacons,
                              const std::vector<__ZLVObstacle>& obstacles) {
        if (sqlite3_open(path.c_str(), &_db) != SQLITE_OK) {
            throw std::runtime_error("cannot open the plain database");
        }
        // This table has no index, so a select for one level scans the rows of all levels. In the
        // obstacles table siteId is the row's own key, and the row is found directly.
        exec("CREATE TABLE mappedBeacons (siteId INTEGER, buildingId INTEGER, level INTEGER, data BLOB)");
        exec("CREATE TABLE obstacles (siteId INTEGER PRIMARY KEY, data BLOB)");
        // One transaction around all the inserts; otherwise SQLite would commit each row
        // separately, which is far slower.
        exec("BEGIN");
        sqlite3_stmt* insert = prepare("INSERT INTO mappedBeacons VALUES (?, ?, ?, ?)");
        for (const auto& beacon : beacons) {
            const auto location = beacon->getLocation();
            const std::string bytes = contentBenchBytes(beacon);
            sqlite3_bind_int(insert, 1, location.getSiteId());
            sqlite3_bind_int(insert, 2, location.getBuildingId());
            sqlite3_bind_int(insert, 3, location.getLevelIndex());
            // SQLITE_TRANSIENT makes SQLite take its own copy. The binding outlives the reset in
            // step(), while bytes is destroyed at the end of each pass.
            sqlite3_bind_blob(insert, 4, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
            step(insert);
        }
        sqlite3_finalize(insert);
        insert = prepare("INSERT INTO obstacles VALUES (?, ?)");
        // All of a site's obstacles go into one blob in one row, which is why obstacles() steps
        // its select only once.
        const std::string bytes = contentBenchBytes(obstacles);
        sqlite3_bind_int(insert, 1, kContentBenchSite);
        sqlite3_bind_blob(insert, 2, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
        step(insert);
        sqlite3_finalize(insert);
        exec("COMMIT");
        _beacons = prepare("SELECT data FROM mappedBeacons WHERE siteId=? AND buildingId=? AND level=?");
        _obstacles = prepare("SELECT data FROM obstacles WHERE siteId=?");
    }
    // Statements go first: sqlite3_close refuses to close a connection that still has unfinalised
    // ones. Finalising a null statement does nothing.
    ~ContentBenchPlainDatabase() {
        sqlite3_finalize(_beacons);
        sqlite3_finalize(_obstacles);
        sqlite3_close(_db);
    }

    // The reset has to come before the binds, because SQLite rejects a bind on a statement that
    // has been stepped and not reset. A record that does not deserialise is left out, so the
    // result can be shorter than the number of matching rows.
    BeaconList beacons(int32_t site, int32_t building, int32_t level) {
        sqlite3_reset(_beacons);
        sqlite3_bind_int(_beacons, 1, site);
        sqlite3_bind_int(_beacons, 2, building);
        sqlite3_bind_int(_beacons, 3, level);
        BeaconList read;
        while (sqlite3_step(_beacons) == SQLITE_ROW) {
            std::stringstream stream(blob(_beacons));
            std::shared_ptr<__ZLVMappedBeacon> beacon;
            if (ZLV::deserialize(stream, beacon) && beacon) {
                read.push_back(std::move(beacon));
            }
        }
        return read;
    }

    // Returns an empty list for a site without a row. The statement stays on its row after the
    // single step, until the next call resets it.
    std::vector<__ZLVObstacle> obstacles(int32_t site) {
        sqlite3_reset(_obstacles);
        sqlite3_bind_int(_obstacles, 1, site);
        std::vector<__ZLVObstacle> read;
        if (sqlite3_step(_obstacles) == SQLITE_ROW) {
            std::stringstream stream(blob(_obstacles));
            ZLV::deserialize(stream, read);
        }
        return read;
    }

private:
    // Copies the column out, since SQLite's pointer is valid only until the next step or reset. An
    // empty blob comes back as null with length 0, and the "" stands in because a string must not
    // be built from a null pointer.
    static std::string blob(sqlite3_stmt* statement) {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(statement, 0));
        return std::string(data ? data : "", static_cast<size_t>(sqlite3_column_bytes(statement, 0)));
    }
    void exec(const char* sql) {
        if (sqlite3_exec(_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
            throw std::runtime_error(sqlite3_errmsg(_db));
        }
    }
    // The caller owns the returned statement and must finalise it.
    sqlite3_stmt* prepare(const char* sql) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(_db, sql, -1, &statement, nullptr) != SQLITE_OK) {
            throw std::runtime_error(sqlite3_errmsg(_db));
        }
        return statement;
    }
    // For statements that return no rows: anything but SQLITE_DONE throws, a row included. The
    // reset readies the statement for the next record but keeps its old bindings, so the caller
    // binds every parameter again.
    void step(sqlite3_stmt* statement) {
        if (sqlite3_step(statement) != SQLITE_DONE) {
            throw std::runtime_error(sqlite3_errmsg(_db));
        }
        sqlite3_reset(statement);
    }

    sqlite3* _db = nullptr;
    // Each statement carries its own position and bindings, so two reads of the same kind on one
    // object must not overlap.
    sqlite3_stmt* _beacons = nullptr;
    sqlite3_stmt* _obstacles = nullptr;
};

// The mall's beacons and the 2,000 obstacles in an enciphered cache database, the engine managers and
// facades over it, and the plain file beside it.
struct ContentBenchStore {
    // Fills both databases from the same two lists, then sets up the managers and the level object
    // that the benchmarks query. The folder is emptied first because files left by an interrupted
    // run would make the plain file's CREATE TABLE fail.
    ContentBenchStore() {
        __ZLVLogger::setMinimumLevel(__ZLVLogger::kError);
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        const BeaconList beacons = contentBenchMallBeacons();
        const std::vector<__ZLVObstacle> obstacles = contentBenchObstacles();
        // The length is passed explicitly, so the key text and the 32 must change together.
        storage->init((folder / "zelvor-data-storage-content-bench.sqlite3").string(),
                      std::string("content-facade-bench-key-32-byte", 32));
        if (!storage->setMappedBeacons(beacons) || !storage->setObstacles(kContentBenchSite, obstacles)) {
            throw std::runtime_error("cannot store the content");
        }
        plain = std::make_unique<ContentBenchPlainDatabase>((folder / "plain.sqlite3").string(), beacons,
                                                            obstacles);

        // The weak_ptr is empty and locks to null, so this manager is given the storage but no
        // data manager; the obstacle manager below is set up the same way.
        siteManager = ZLVSiteManager::initWithCpp(
            std::make_shared<__ZLVSiteBuildingManager>(storage, std::weak_ptr<__ZLVDataManager>()));
        // Site and building are kept as members, so they live as long as the store, whatever kind
        // of reference the level and the building hold to them.
        site = std::make_shared<__ZLVSite>(kContentBenchSite, "mall", "Mall");
        building = std::make_shared<__ZLVBuilding>(kContentBenchBuilding, "main", "Main", site);
        const auto record = std::make_shared<__ZLVLevel>(kContentBenchLevel, "F1", "Floor 1", building, "");
        building->addLevel(record);
        site->addBuilding(building);
        level = ZLVLevel::initWithLevel(record);

        obstacleEngine = std::make_shared<__ZLVObstacleManager>(storage, std::weak_ptr<__ZLVDataManager>());
        obstacleManager = ZLVObstacleManager::initWithCpp(obstacleEngine);
        // Compares counts, not contents: obstacles with the 2,000 generated, beacons with the
        // plain file's answer for the same site, building and level. These are also the first
        // reads through the facades, so anything done only on a first read stays out of the
        // timings.
        if (!obstacleManager->hasContentForSite(kContentBenchSite) ||
            obstacleManager->obstaclesForSite(kContentBenchSite).size() !=
                static_cast<size_t>(kContentBenchObstacles) ||
            siteManager->mappedBeaconsForLevel(level).size() !=
                plain->beacons(kContentBenchSite, kContentBenchBuilding, kContentBenchLevel).size()) {
            throw std::runtime_error("the facades and the plain file disagree");
        }
    }
    // Members are destroyed only after this body, too late for remove_all, so the managers and the
    // plain file are released by hand. The storage is closed after the managers that use it and
    // before its file is deleted, which some platforms refuse while a file is open.
    ~ContentBenchStore() {
        obstacleManager.reset();
        obstacleEngine.reset();
        siteManager.reset();
        plain.reset();
        storage->closeDB();
        std::filesystem::remove_all(folder);
    }

    // The name is fixed, so a new run finds and clears what an earlier one left behind.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "zelvor-content-facade-bench";
    std::shared_ptr<__ZLVDataStorage> storage = std::make_shared<__ZLVDataStorage>();
    std::unique_ptr<ContentBenchPlainDatabase> plain;
    std::shared_ptr<ZLVSiteManager> siteManager;
    std::shared_ptr<__ZLVSite> site;
    std::shared_ptr<__ZLVBuilding> building;
    std::shared_ptr<ZLVLevel> level;
    std::shared_ptr<__ZLVObstacleManager> obstacleEngine;
    std::shared_ptr<ZLVObstacleManager> obstacleManager;
};

// The library may call a benchmark function several times while it settles the iteration count;
// the static keeps the store from being rebuilt each time. If the constructor throws, the next
// call tries again.
ContentBenchStore& contentBenchStore() {
    static ContentBenchStore store;
    return store;
}

void BM_MappedBeaconsForLevelThroughTheFacade(benchmark::State& state) {
    auto& store = contentBenchStore();
    size_t beacons = 0;
    for (auto _ : state) {
        beacons = store.siteManager->mappedBeaconsForLevel(store.level).size();
        benchmark::DoNotOptimize(beacons);
    }
    // One item is one beacon: at 286 beacons a call, 1,000 iterations count as 286,000 items. The
    // count comes from the last pass, which is enough because every pass asks for the same level.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(beacons));
    state.SetLabel(std::to_string(beacons) + " beacons");
}

void BM_MappedBeaconsPlainSelectAndDeserialise(benchmark::State& state) {
    auto& store = contentBenchStore();
    size_t beacons = 0;
    for (auto _ : state) {
        // The time includes building and freeing the list of beacons, as it does in the facade's
        // benchmark.
        beacons = store.plain->beacons(kContentBenchSite, kContentBenchBuilding, kContentBenchLevel).size();
        benchmark::DoNotOptimize(beacons);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(beacons));
    state.SetLabel(std::to_string(beacons) + " beacons");
}

void BM_ObstaclesForSiteThroughTheFacade(benchmark::State& state) {
    auto& store = contentBenchStore();
    size_t obstacles = 0;
    for (auto _ : state) {
        // Only the size is kept, but the facade still has to make the whole list, and its
        // destruction is timed too.
        obstacles = store.obstacleManager->obstaclesForSite(kContentBenchSite).size();
        benchmark::DoNotOptimize(obstacles);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(obstacles));
    state.SetLabel(std::to_string(obstacles) + " obstacles");
}

void BM_ObstaclesPlainSelectAndDeserialise(benchmark::State& state) {
    auto& store = contentBenchStore();
    size_t obstacles = 0;
    for (auto _ : state) {
        // Each pass reads the one row and deserialises the full blob again; nothing is kept
        // between passes.
        obstacles = store.plain->obstacles(kContentBenchSite).size();
        benchmark::DoNotOptimize(obstacles);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(obstacles));
    state.SetLabel(std::to_string(obstacles) + " obstacles");
}

} // namespace

// Each facade read is followed by its plain reference, both in microseconds, so neighbouring lines
// of the report compare directly. Registering a benchmark does not build the store; running one
// does.
BENCHMARK(BM_MappedBeaconsForLevelThroughTheFacade)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MappedBeaconsPlainSelectAndDeserialise)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ObstaclesForSiteThroughTheFacade)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ObstaclesPlainSelectAndDeserialise)->Unit(benchmark::kMicrosecond);

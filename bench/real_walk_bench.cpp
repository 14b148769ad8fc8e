// Positioning accuracy on the real phone walks of tests/fixtures/real-walks (twenty walks of the sample
// site's mall, with every beacon advertisement heard and 50 Hz motion): each walk is replayed through the
// position manager as a platform layer would hand it over (the phone's rotation vector as the attitude,
// north-referenced; the readings of database beacons as beacon data at the database's point and level;
// the sample site's walls and graph; catalogue defaults), from the walk's first sample on, with fusion on
// and with fusion off. Every published indoor position is written in the trace's clock and scored by the
// fixture's own scorer (score_baseline.py, python3), which also computes the reference: the weighted
// centroid of the last 2 s of readings. The program ends with one table, over all walks and per floor:
// coverage (truth rows with a position at most 2 s old), mean, median and 90th-percentile error, and the
// share of positions on the walk's floor. The time per iteration is that of twenty walks on a clock that
// only moves when told, so it says little.
#include "engine/core/__ZLVClock.h"
#include "engine/model/__ZLVCalculatedLocation.h"
#include "tests/support/PositionWalkRun.h"
#include "tests/support/RealWalks.h"
#include "tools/walk-simulator/PacedClock.h"
#include "tools/walk-simulator/SampleMall.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

const real_walks::Fixture& realWalkFixture() {
    static const real_walks::Fixture fixture(real_walks::defaultFolder(), sample_mall::kSiteId,
                                             sample_mall::kBuildingId);
    return fixture;
}

const std::vector<sample_mall::Beacon>& realWalkOutline() {
    static const std::vector<sample_mall::Beacon> beacons = sample_mall::beacons();
    return beacons;
}

// ZELVOR_REAL_WALKS_OUTPUT names a folder that keeps the positions written for the scorer; otherwise
// they go to a temporary folder removed at the end.
const char* realWalkKeptOutput() {
    return std::getenv("ZELVOR_REAL_WALKS_OUTPUT");
}

std::filesystem::path realWalkWorkFolder() {
    static const std::filesystem::path folder =
        realWalkKeptOutput()
            ? std::filesystem::path(realWalkKeptOutput())
            : std::filesystem::temp_directory_path() / ("zelvor-real-walks-" + std::to_string(::getpid()));
    return folder;
}

// The scorer's figures for one set of positions: "all" and one entry per floor label.
std::map<std::string, nlohmann::json> realWalkFigures;
std::map<std::string, std::map<std::string, nlohmann::json>> realWalkTables; // engine -> rows

// Runs python3 on the fixture's scorer with `arguments` (paths of our own making) and reads its JSON.
nlohmann::json runRealWalkScorer(const std::string& arguments) {
    const std::string command =
        "python3 '" + (realWalkFixture().folder() / "score_baseline.py").string() + "' " + arguments;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        return {};
    }
    std::string output;
    char buffer[4096];
    while (const size_t read = std::fread(buffer, 1, sizeof buffer, pipe)) {
        output.append(buffer, read);
    }
    ::pclose(pipe);
    return nlohmann::json::parse(output, nullptr, false);
}

// Replays one walk and writes every published indoor position to `out` as the scorer reads it.
void replayRealWalk(const real_walks::Walk& walk, bool fusion, const std::filesystem::path& storage,
                    std::ofstream& out, uint64_t& missedMoves) {
    std::filesystem::remove_all(storage);
    std::filesystem::create_directories(storage);
    int64_t clockMilliseconds = walk.firstMilliseconds;
    walk_simulator::PacedClock clock(clockMilliseconds * 1000);
    {
        walk_simulator::PositionManagerRig rig(realWalkOutline(), fusion, (storage / "cache.db").string());
        size_t sample = 0;
        size_t reading = 0;
        size_t delivered = 0;
        while (sample < walk.samples.size() || reading < walk.readings.size()) {
            const int64_t sampleTime =
                sample < walk.samples.size()
                    ? walk.samples[sample].getTimestamp().time_since_epoch().count() / 1000
                    : INT64_MAX;
            const int64_t readingTime =
                reading < walk.readings.size() ? walk.readings[reading].milliseconds : INT64_MAX;
            const int64_t next = std::min(sampleTime, readingTime);
            if (next > clockMilliseconds) {
                clock.advance((next - clockMilliseconds) * 1000);
                clockMilliseconds = next;
            }
            if (readingTime <= sampleTime) {
                const real_walks::Reading& r = walk.readings[reading++];
                rig.hearBeacon(r.key->major, r.key->minor, r.beacon->uuid, r.rssi, r.beacon->location);
            } else {
                rig.feelMotion(walk.samples[sample++]);
            }
            // Lets the engines' timer threads keep pace with the clock.
            if (++delivered % 8 == 0) {
                rig.settle();
            }
        }
        rig.settle();
        out << "t_ms,floor,lat,lon\n";
        char line[128];
        for (const __ZLVCalculatedLocation& location : rig.published()) {
            if (location.getType() != __ZLVCalculatedLocationType::Indoor) {
                continue;
            }
            std::snprintf(line, sizeof line, "%lld,%d,%.8f,%.8f\n",
                          static_cast<long long>(location.getTimestamp().time_since_epoch().count() / 1000),
                          location.getLevelIndex(), location.getLat(), location.getLon());
            out << line;
        }
    }
    missedMoves += clock.missedMoves();
}

void reportRealWalkRow(benchmark::State& state, const nlohmann::json& row) {
    for (const char* key : {"coverage", "mean_m", "median_m", "p90_m", "floor_accuracy"}) {
        if (row.contains(key)) {
            state.counters[key] = row[key].get<double>();
        }
    }
}

void BM_RealWalks(benchmark::State& state) {
    const bool fusion = state.range(0) != 0;
    const std::string name = fusion ? "engine, fusion on" : "engine, fusion off";
    const auto estimates = realWalkWorkFolder() / (fusion ? "fusion-on" : "fusion-off");
    uint64_t missedMoves = 0;
    for (auto _ : state) {
        std::filesystem::remove_all(estimates);
        for (const real_walks::Walk& walk : realWalkFixture().walks()) {
            std::filesystem::create_directories(estimates / walk.floorLabel);
            std::ofstream out(estimates / walk.floorLabel / (walk.trace + ".csv"));
            replayRealWalk(walk, fusion, realWalkWorkFolder() / "storage", out, missedMoves);
        }
    }
    const nlohmann::json scored = runRealWalkScorer("--score '" + estimates.string() + "'");
    if (!scored.is_object()) {
        state.SkipWithError("the scorer gave no figures (is python3 installed?)");
        return;
    }
    auto& rows = realWalkTables[name];
    rows["all"] = scored["all_epochs"];
    for (const auto& [floor, row] : scored["per_floor"].items()) {
        rows[floor] = row;
    }
    reportRealWalkRow(state, rows["all"]);
    state.counters["missed_clock_moves"] = static_cast<double>(missedMoves);
}

// The reference: the scorer's weighted centroid of the database beacons heard in the last 2 s.
void BM_WeightedCentroidReference(benchmark::State& state) {
    nlohmann::json baseline;
    for (auto _ : state) {
        baseline = runRealWalkScorer("");
    }
    if (!baseline.is_object()) {
        state.SkipWithError("the scorer gave no figures (is python3 installed?)");
        return;
    }
    auto& rows = realWalkTables["weighted centroid, 2 s (reference)"];
    rows["all"] = baseline["beacon_wcl_all_epochs"];
    for (const auto& [floor, row] : baseline["beacon_wcl_per_floor"].items()) {
        rows[floor] = row;
    }
    reportRealWalkRow(state, rows["all"]);
}

std::string realWalkCell(const nlohmann::json& row, const char* key, bool percent) {
    if (!row.contains(key)) {
        return "-";
    }
    char text[32];
    const double value = row[key].get<double>();
    std::snprintf(text, sizeof text, percent ? "%.1f %%" : "%.1f m", percent ? value * 100.0 : value);
    return text;
}

void printRealWalkTable() {
    std::printf("\n| over the real walks | rows | coverage | mean | median | p90 | floor |\n");
    std::printf("|---|---|---|---|---|---|---|\n");
    std::vector<std::string> floors{"all"};
    for (const auto& walk : realWalkFixture().walks()) {
        if (std::find(floors.begin(), floors.end(), walk.floorLabel) == floors.end()) {
            floors.push_back(walk.floorLabel);
        }
    }
    for (const std::string& floor : floors) {
        for (const auto& [engine, rows] : realWalkTables) {
            const auto found = rows.find(floor);
            if (found == rows.end()) {
                continue;
            }
            const nlohmann::json& row = found->second;
            std::printf(
                "| %s, %s | %d | %s | %s | %s | %s | %s |\n", floor.c_str(), engine.c_str(),
                row.value("epochs", 0), realWalkCell(row, "coverage", true).c_str(),
                realWalkCell(row, "mean_m", false).c_str(), realWalkCell(row, "median_m", false).c_str(),
                realWalkCell(row, "p90_m", false).c_str(), realWalkCell(row, "floor_accuracy", true).c_str());
        }
    }
}

} // namespace

BENCHMARK(BM_RealWalks)->ArgName("fusion")->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_WeightedCentroidReference)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printRealWalkTable();
    std::filesystem::remove_all(realWalkWorkFolder() / "storage");
    if (!realWalkKeptOutput()) {
        std::filesystem::remove_all(realWalkWorkFolder());
    }
    return 0;
}

// Positioning accuracy on the real phone walks of tests/fixtures/real-walks (twenty walks of the sample
// site's mall, with every beacon advertisement heard and 50 Hz motion): each walk is replayed through the
// position manager as a platform layer would hand it over (the phone's rotation vector as the attitude,
// north-referenced; the readings of database beacons as beacon data at the database's point and level;
// the sample site's walls and graph; catalogue defaults), from the walk's first sample on, with fusion on
// and with fusion off. Every published indoor position is written in the trace's clock and scored by the
// fixture's own scorer (score_baseline.py, python3), which also computes the reference: the weighted
// centroid of the last 2 s of readings. The program ends with one table, over all walks and per floor:
// coverage (truth rows with a position at most 2 s old), mean, median and 90th-percentile error, and the
// share of positions on the walk's floor. A second table compares fusion on and off on the truth rows
// where both publish, and counts apart the rows fusion covers while the raw engine has none.
//
// ZELVOR_REAL_WALKS_SET, a JSON object of position-manager values ({"fusionDistanceSigma": 8}), is laid
// over the catalogue for every replay. ZELVOR_REAL_WALKS_SWEEP, a JSON object of candidate lists
// ({"fusionDistanceSigma": [5, 20]}, one value at a time) or an array of candidate objects
// ([{"fusionDistanceSigma": 5, "fusionObstacleWeightMultiplier": 0.5}]), replays fusion on once per
// candidate and prints the leave-one-floor-out figures: for each floor, the candidate (or the
// catalogue's values) with the lowest mean error where both publish over the other floors' rows, and
// what it gives on the floor left out. Unset, the candidate is the normal density in place of the
// catalogue's heavy-tailed weight, so every run prints the leave-one-floor-out figures;
// "[]" replays no candidate. Each written position carries its published accuracy in a fifth column
// (the scorer reads the first four). The time per iteration is that of twenty walks on a clock that
// only moves when told, so it says little; the engines' timer threads may miss a move of that clock on a
// loaded machine (missed_clock_moves), so two runs differ by a few tenths of a metre.
#include "engine/configuration/__ZLVConfigurationSection.h"
#include "engine/core/JsonReader.h"
#include "engine/core/__ZLVClock.h"
#include "engine/model/__ZLVCalculatedLocation.h"
#include "tests/support/PositionWalkRun.h"
#include "tests/support/RealWalks.h"
#include "tools/walk-simulator/PacedClock.h"
#include "tools/walk-simulator/SampleMall.h"

#include <algorithm>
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

// The scorer's figures for one set of positions: engine -> "all" and one entry per floor label.
using RealWalkRows = std::map<std::string, nlohmann::json>;
std::map<std::string, RealWalkRows> realWalkTables;

// Where each engine's positions were written.
const char* const kRealWalkFusionOn = "engine, fusion on";
const char* const kRealWalkFusionOff = "engine, fusion off";
std::map<std::string, std::filesystem::path> realWalkEstimates;

// The values ZELVOR_REAL_WALKS_SET lays over the catalogue (the empty object when unset).
const std::string& realWalkOverrides() {
    static const std::string overrides =
        std::getenv("ZELVOR_REAL_WALKS_SET") ? std::getenv("ZELVOR_REAL_WALKS_SET") : std::string("{}");
    return overrides;
}

// One replay's values: the common overrides, then `candidate` (a JSON object) over them.
struct RealWalkSettings {
    std::string candidate = "{}";
    void apply(__ZLVConfigurationSection& section) const {
        for (const std::string* text : {&realWalkOverrides(), &candidate}) {
            const JsonDocument document(*text);
            if (!document.ok() || !section.loadFromJson(document.root())) {
                std::fprintf(stderr, "real_walk_bench: cannot apply %s\n", text->c_str());
                std::exit(2);
            }
        }
    }
};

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
void replayRealWalk(const real_walks::Walk& walk, bool fusion, const RealWalkSettings& settings,
                    const std::filesystem::path& storage, std::ofstream& out, uint64_t& missedMoves) {
    std::filesystem::remove_all(storage);
    std::filesystem::create_directories(storage);
    int64_t clockMilliseconds = walk.firstMilliseconds;
    walk_simulator::PacedClock clock(clockMilliseconds * 1000);
    {
        walk_simulator::PositionManagerRig rig(
            realWalkOutline(), fusion, (storage / "cache.db").string(),
            [&settings](__ZLVConfigurationSection& section) { settings.apply(section); });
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
        // The scorer reads the first four columns; the accuracy is for people comparing it with the error.
        out << "t_ms,floor,lat,lon,accuracy\n";
        char line[160];
        for (const __ZLVCalculatedLocation& location : rig.published()) {
            if (location.getType() != __ZLVCalculatedLocationType::Indoor) {
                continue;
            }
            std::snprintf(line, sizeof line, "%lld,%d,%.8f,%.8f,%.2f\n",
                          static_cast<long long>(location.getTimestamp().time_since_epoch().count() / 1000),
                          location.getLevelIndex(), location.getLat(), location.getLon(),
                          location.getAccuracy());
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

// The scorer's figures for `estimates`, on every row or, with `other`, on the rows `other` covers
// (`where` "--where-covered") or leaves uncovered ("--where-uncovered"); no figures when it fails.
bool scoreRealWalks(const std::filesystem::path& estimates, RealWalkRows& rows,
                    const std::filesystem::path& other = {}, const char* where = "") {
    std::string arguments = "--score '" + estimates.string() + "'";
    if (!other.empty()) {
        arguments += std::string(" ") + where + " '" + other.string() + "'";
    }
    const nlohmann::json scored = runRealWalkScorer(arguments);
    if (!scored.is_object()) {
        return false;
    }
    rows["all"] = scored["all_epochs"];
    for (const auto& [floor, row] : scored["per_floor"].items()) {
        rows[floor] = row;
    }
    return true;
}

// Replays every walk into `estimates`.
void replayRealWalks(bool fusion, const RealWalkSettings& settings, const std::filesystem::path& estimates,
                     uint64_t& missedMoves) {
    std::filesystem::remove_all(estimates);
    for (const real_walks::Walk& walk : realWalkFixture().walks()) {
        std::filesystem::create_directories(estimates / walk.floorLabel);
        std::ofstream out(estimates / walk.floorLabel / (walk.trace + ".csv"));
        replayRealWalk(walk, fusion, settings, realWalkWorkFolder() / "storage", out, missedMoves);
    }
}

void BM_RealWalks(benchmark::State& state) {
    const bool fusion = state.range(0) != 0;
    const std::string name = fusion ? kRealWalkFusionOn : kRealWalkFusionOff;
    const auto estimates = realWalkWorkFolder() / (fusion ? "fusion-on" : "fusion-off");
    uint64_t missedMoves = 0;
    for (auto _ : state) {
        replayRealWalks(fusion, RealWalkSettings{}, estimates, missedMoves);
    }
    if (!scoreRealWalks(estimates, realWalkTables[name])) {
        state.SkipWithError("the scorer gave no figures (is python3 installed?)");
        return;
    }
    realWalkEstimates[name] = estimates;
    reportRealWalkRow(state, realWalkTables[name]["all"]);
    state.counters["missed_clock_moves"] = static_cast<double>(missedMoves);
}

// The candidates of ZELVOR_REAL_WALKS_SWEEP, each a JSON object of one value.
std::vector<std::string> realWalkCandidates() {
    // Unset, the sweep asks whether the heavy-tailed weight is worth keeping against the normal density.
    const char* sweep = std::getenv("ZELVOR_REAL_WALKS_SWEEP");
    if (!sweep) {
        sweep = R"([{"fusionDistanceDegreesOfFreedom": 0}])";
    }
    std::vector<std::string> candidates;
    const nlohmann::json parsed = nlohmann::json::parse(sweep, nullptr, false);
    if (parsed.is_array()) {
        for (const auto& candidate : parsed) {
            if (!candidate.is_object()) {
                std::fprintf(stderr,
                             "real_walk_bench: a candidate of ZELVOR_REAL_WALKS_SWEEP is not an object\n");
                std::exit(2);
            }
            candidates.push_back(candidate.dump());
        }
        return candidates;
    }
    if (!parsed.is_object()) {
        std::fprintf(stderr, "real_walk_bench: ZELVOR_REAL_WALKS_SWEEP is not a JSON object or array\n");
        std::exit(2);
    }
    for (const auto& [key, values] : parsed.items()) {
        for (const auto& value : values.is_array() ? values : nlohmann::json::array({values})) {
            candidates.push_back(nlohmann::json{{key, value}}.dump());
        }
    }
    return candidates;
}

// Fusion on with one candidate of the sweep laid over the catalogue.
std::map<std::string, std::filesystem::path> realWalkSweepEstimates;
void BM_RealWalksCandidate(benchmark::State& state, const std::string& candidate) {
    const auto estimates = realWalkWorkFolder() / ("sweep-" + std::to_string(realWalkSweepEstimates.size()));
    uint64_t missedMoves = 0;
    for (auto _ : state) {
        replayRealWalks(true, RealWalkSettings{candidate}, estimates, missedMoves);
    }
    RealWalkRows rows;
    if (!scoreRealWalks(estimates, rows)) {
        state.SkipWithError("the scorer gave no figures (is python3 installed?)");
        return;
    }
    realWalkSweepEstimates[candidate] = estimates;
    reportRealWalkRow(state, rows["all"]);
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

std::vector<std::string> realWalkFloors() {
    std::vector<std::string> floors{"all"};
    for (const auto& walk : realWalkFixture().walks()) {
        if (std::find(floors.begin(), floors.end(), walk.floorLabel) == floors.end()) {
            floors.push_back(walk.floorLabel);
        }
    }
    return floors;
}

// One line of figures over `row`'s rows, the share of `allRows` they are beside.
void printRealWalkRestrictedRow(const std::string& label, const nlohmann::json& row, int allRows) {
    const int rows = row.value("epochs", 0);
    const int covered = static_cast<int>(std::lround(rows * row.value("coverage", 0.0)));
    char share[32];
    std::snprintf(share, sizeof share, "%.1f %%", allRows > 0 ? 100.0 * covered / allRows : 0.0);
    std::printf("| %s | %d | %s | %s | %s | %s | %s |\n", label.c_str(), covered, share,
                realWalkCell(row, "mean_m", false).c_str(), realWalkCell(row, "median_m", false).c_str(),
                realWalkCell(row, "p90_m", false).c_str(), realWalkCell(row, "floor_accuracy", true).c_str());
}

// Fusion on (`onEstimates`) against fusion off where both publish, and fusion on where fusion off has
// none.
struct RealWalkComparison {
    RealWalkRows on;
    RealWalkRows off;
    RealWalkRows onAlone;
};
bool compareRealWalks(const std::filesystem::path& onEstimates, RealWalkComparison& comparison) {
    const std::filesystem::path& offEstimates = realWalkEstimates[kRealWalkFusionOff];
    return scoreRealWalks(onEstimates, comparison.on, offEstimates, "--where-covered") &&
           scoreRealWalks(offEstimates, comparison.off, onEstimates, "--where-covered") &&
           scoreRealWalks(onEstimates, comparison.onAlone, offEstimates, "--where-uncovered");
}

void printRealWalkComparison() {
    if (!realWalkEstimates.count(kRealWalkFusionOn) || !realWalkEstimates.count(kRealWalkFusionOff)) {
        return;
    }
    RealWalkComparison comparison;
    if (!compareRealWalks(realWalkEstimates[kRealWalkFusionOn], comparison)) {
        std::printf("\nthe scorer gave no figures for the rows where both publish\n");
        return;
    }
    std::printf(
        "\n| where both publish, and fusion's extra rows | rows | of all rows | mean | median | p90 | "
        "floor |\n");
    std::printf("|---|---|---|---|---|---|---|\n");
    for (const std::string& floor : realWalkFloors()) {
        const int allRows = realWalkTables[kRealWalkFusionOn][floor].value("epochs", 0);
        printRealWalkRestrictedRow(floor + ", fusion on, both publish", comparison.on[floor], allRows);
        printRealWalkRestrictedRow(floor + ", fusion off, both publish", comparison.off[floor], allRows);
        printRealWalkRestrictedRow(floor + ", fusion on, fusion off has none", comparison.onAlone[floor],
                                   allRows);
    }
}

// Leave-one-floor-out: for each floor, the setting with the lowest mean error where both publish over
// the other floors' rows (row-weighted), and its figures on the floor left out beside the catalogue's.
void printRealWalkLeaveOneFloorOut() {
    if (realWalkSweepEstimates.empty() || !realWalkEstimates.count(kRealWalkFusionOn) ||
        !realWalkEstimates.count(kRealWalkFusionOff)) {
        return;
    }
    std::map<std::string, RealWalkComparison> settings; // "catalogue" or a candidate
    if (!compareRealWalks(realWalkEstimates[kRealWalkFusionOn], settings["catalogue"])) {
        return;
    }
    for (const auto& [candidate, estimates] : realWalkSweepEstimates) {
        if (!compareRealWalks(estimates, settings[candidate])) {
            return;
        }
    }
    std::vector<std::string> floors = realWalkFloors();
    floors.erase(floors.begin());
    const auto rowsOf = [](const nlohmann::json& row) {
        return row.value("epochs", 0) * row.value("coverage", 0.0);
    };
    std::printf("\n| each setting where both publish (fusion on / off) | floor | mean | p90 | level |\n");
    std::printf("|---|---|---|---|---|\n");
    for (const auto& [name, comparison] : settings) {
        for (const std::string& floor : realWalkFloors()) {
            const nlohmann::json& on = comparison.on.at(floor);
            const nlohmann::json& off = comparison.off.at(floor);
            std::printf("| %s | %s | %s / %s | %s / %s | %s / %s |\n", name.c_str(), floor.c_str(),
                        realWalkCell(on, "mean_m", false).c_str(), realWalkCell(off, "mean_m", false).c_str(),
                        realWalkCell(on, "p90_m", false).c_str(), realWalkCell(off, "p90_m", false).c_str(),
                        realWalkCell(on, "floor_accuracy", true).c_str(),
                        realWalkCell(off, "floor_accuracy", true).c_str());
        }
    }
    std::printf(
        "\n| left out | chosen on the others | mean there (catalogue) | p90 there (catalogue) | fusion "
        "off there (mean / p90) |\n");
    std::printf("|---|---|---|---|---|\n");
    for (const std::string& leftOut : floors) {
        std::string chosen;
        double best = 0.0;
        for (const auto& [name, comparison] : settings) {
            double errorSum = 0.0;
            double rowSum = 0.0;
            for (const std::string& floor : floors) {
                const nlohmann::json& row = comparison.on.at(floor);
                if (floor != leftOut && row.contains("mean_m")) {
                    errorSum += row["mean_m"].get<double>() * rowsOf(row);
                    rowSum += rowsOf(row);
                }
            }
            const double mean = rowSum > 0.0 ? errorSum / rowSum : 0.0;
            if (chosen.empty() || mean < best) {
                chosen = name;
                best = mean;
            }
        }
        const nlohmann::json& there = settings[chosen].on.at(leftOut);
        const nlohmann::json& catalogue = settings["catalogue"].on.at(leftOut);
        const nlohmann::json& off = settings[chosen].off.at(leftOut);
        std::printf(
            "| %s | %s | %s (%s) | %s (%s) | %s / %s |\n", leftOut.c_str(), chosen.c_str(),
            realWalkCell(there, "mean_m", false).c_str(), realWalkCell(catalogue, "mean_m", false).c_str(),
            realWalkCell(there, "p90_m", false).c_str(), realWalkCell(catalogue, "p90_m", false).c_str(),
            realWalkCell(off, "mean_m", false).c_str(), realWalkCell(off, "p90_m", false).c_str());
    }
}

void printRealWalkTable() {
    std::printf("\n| over the real walks | rows | coverage | mean | median | p90 | floor |\n");
    std::printf("|---|---|---|---|---|---|---|\n");
    const std::vector<std::string> floors = realWalkFloors();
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
    for (const std::string& candidate : realWalkCandidates()) {
        benchmark::RegisterBenchmark(("BM_RealWalksCandidate/" + candidate).c_str(), BM_RealWalksCandidate,
                                     candidate)
            ->Iterations(1)
            ->Unit(benchmark::kSecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printRealWalkTable();
    printRealWalkComparison();
    printRealWalkLeaveOneFloorOut();
    std::filesystem::remove_all(realWalkWorkFolder() / "storage");
    if (!realWalkKeptOutput()) {
        std::filesystem::remove_all(realWalkWorkFolder());
    }
    return 0;
}

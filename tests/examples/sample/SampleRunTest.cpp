// The sample program's main job, run in-process as the program runs it, on the virtual clock, with a
// shorter route walk: what it prints, in which order and how often. The content files of the sample site
// are the oracle of the cache table; the README's answers are the oracle of --search and --route.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "examples/sample/SampleOptions.h"
#include "examples/sample/SampleOutput.h"
#include "examples/sample/SampleRun.h"
#include "support/TempFolder.h"
#include "tools/walk-simulator/WalkSimulator.h"

#include "../RecordedSampleOutput.h"

namespace {

const std::string kSampleRunSite = std::string(ZELVOR_SOURCE_DIR) + "/resources/sample-site";

std::vector<RecordedLine> ofKind(const std::vector<RecordedLine>& lines, SampleLineKind kind) {
    std::vector<RecordedLine> found;
    std::copy_if(lines.begin(), lines.end(), std::back_inserter(found),
                 [kind](const RecordedLine& line) { return line.kind == kind; });
    return found;
}

// The index of the first line of `kind` whose text holds `part`; lines.size() when none does.
size_t indexOf(const std::vector<RecordedLine>& lines, SampleLineKind kind, const std::string& part = "") {
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].kind == kind && lines[i].text.find(part) != std::string::npos) {
            return i;
        }
    }
    return lines.size();
}

size_t lastIndexOf(const std::vector<RecordedLine>& lines, SampleLineKind kind) {
    for (size_t i = lines.size(); i > 0; --i) {
        if (lines[i - 1].kind == kind) {
            return i - 1;
        }
    }
    return lines.size();
}

// The walk's second a walk line starts with ("   3.1 s  ...").
double secondOf(const std::string& text) {
    return std::strtod(text.c_str(), nullptr);
}

size_t featureCount(const std::string& relativePath) {
    std::ifstream file(kSampleRunSite + "/content/" + relativePath);
    return nlohmann::json::parse(file).at("features").size();
}

SampleOptions sampleRunOptions(const TempFolder& folder) {
    SampleCommand command = parseSampleCommand({});
    EXPECT_TRUE(command.options);
    SampleOptions options = command.options.value_or(SampleOptions{});
    options.files = folder.file("files");
    options.backendPort = 0; // beside a sample program the machine may run
    return options;
}

TEST(SampleRunTest, TheMainJobPrintsStatesContentTheCacheAndARouteWalkInOrder) {
    const TempFolder folder;
    SampleOptions options = sampleRunOptions(folder);
    ASSERT_TRUE(options.walk);
    ASSERT_FALSE(options.realTime);
    // Shorter than the program's own walk: from the shop with a geofence up the stairs to level 2.
    options.walkFrom = "UNIQLO";
    options.walkTo = "OPPO";
    RecordedOutput output;
    ASSERT_EQ(runSample(options, output), 0);
    const auto lines = output.lines();

    // States: the start's three, then Off when the run stops, then the closing line.
    std::vector<std::string> states;
    for (const auto& line : ofKind(lines, SampleLineKind::State)) {
        states.push_back(line.text);
    }
    EXPECT_EQ(states,
              (std::vector<std::string>{"Zelvor sample: state Configuring",
                                        "Zelvor sample: state Registering", "Zelvor sample: state Running",
                                        "Zelvor sample: state Off", "Zelvor sample: finished in state Off"}));

    // Content: both phases of the global content and of the mall, all after Running and before the table.
    const size_t running = indexOf(lines, SampleLineKind::State, "Running");
    const size_t table = indexOf(lines, SampleLineKind::Cache, "the enciphered cache holds");
    ASSERT_LT(table, lines.size());
    for (const char* expected :
         {"content global content: offline phase complete", "content global content: online phase complete",
          "content site 1 (Sample Mall): graph stored from archive", "content site 1 (Sample Mall): ready",
          "content site 1 (Sample Mall): online phase complete"}) {
        SCOPED_TRACE(expected);
        const size_t at = indexOf(lines, SampleLineKind::Content, expected);
        EXPECT_LT(running, at);
        EXPECT_LT(at, table);
    }
    EXPECT_LT(lastIndexOf(lines, SampleLineKind::Content), table);

    // The table, against the content files.
    const std::regex row(R"(^  site 1 \(Sample Mall\) +(\d+) +(\d+) +(\d+) +(\d+) +(yes|no) +(\d+)$)");
    std::smatch cells;
    const auto cache = ofKind(lines, SampleLineKind::Cache);
    const auto found = std::find_if(cache.begin(), cache.end(), [&](const RecordedLine& line) {
        return std::regex_match(line.text, cells, row);
    });
    ASSERT_NE(found, cache.end());
    std::regex_match(found->text, cells, row);
    EXPECT_EQ(cells[1], "5");
    EXPECT_EQ(std::stoul(cells[2]), featureCount("1/pois.json"));
    EXPECT_EQ(std::stoul(cells[3]), featureCount("beacons.json"));
    EXPECT_GT(std::stoul(cells[4]), 0u);
    EXPECT_EQ(cells[5], "yes");
    EXPECT_EQ(std::stoul(cells[6]), featureCount("1/geofences.json"));
    EXPECT_NE(indexOf(lines, SampleLineKind::Cache, "levels B1 F1 F2 F3 F4"), lines.size());
    EXPECT_NE(indexOf(lines, SampleLineKind::Cache,
                      "global geofences: " + std::to_string(featureCount("geofences.json"))),
              lines.size());

    // The walk: its heading after the table, then positions about once a second.
    const size_t heading =
        indexOf(lines, SampleLineKind::Walk, "walking from UNIQLO (level 1) to OPPO (level 2)");
    ASSERT_LT(table, heading);
    const auto positions = ofKind(lines, SampleLineKind::Position);
    ASSERT_GE(positions.size(), 60u);
    const size_t firstPosition = indexOf(lines, SampleLineKind::Position);
    EXPECT_LT(heading, firstPosition);
    for (size_t i = 1; i < positions.size(); ++i) {
        EXPECT_GT(secondOf(positions[i].text), secondOf(positions[i - 1].text)) << positions[i].text;
    }

    // Geofences, each entry and exit once: the mall's own with the first position, then the shop's.
    std::map<std::string, std::vector<size_t>> geofences;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].kind == SampleLineKind::Geofence) {
            geofences[lines[i].text.substr(lines[i].text.find("geofence "))].push_back(i);
        }
    }
    for (const auto& [event, at] : geofences) {
        EXPECT_EQ(at.size(), 1u) << event;
    }
    ASSERT_EQ(geofences["geofence Enter: Sample Mall"].size(), 1u);
    ASSERT_EQ(geofences["geofence Enter: UNIQLO"].size(), 1u);
    ASSERT_EQ(geofences["geofence Exit: UNIQLO"].size(), 1u);
    EXPECT_NEAR(secondOf(lines[geofences["geofence Enter: Sample Mall"][0]].text),
                secondOf(positions[0].text), 1.0);
    EXPECT_LT(geofences["geofence Enter: UNIQLO"][0], geofences["geofence Exit: UNIQLO"][0]);
    EXPECT_EQ(geofences.count("geofence Exit: Sample Mall"), 0u); // the walk stays in the mall

    // Guidance: one route shown, directions, the stairs, the level change to level 2, the arrival.
    const auto routes = ofKind(lines, SampleLineKind::Route);
    ASSERT_EQ(routes.size(), 1u);
    EXPECT_NE(routes[0].text.find("to OPPO"), std::string::npos);
    EXPECT_LT(firstPosition, indexOf(lines, SampleLineKind::Route));
    EXPECT_GE(ofKind(lines, SampleLineKind::Direction).size(), 3u);
    const size_t stairs = indexOf(lines, SampleLineKind::Direction, "Take Stairs up to F2");
    const size_t upstairs = indexOf(lines, SampleLineKind::LevelChange, "now on level 2");
    const size_t arrival = indexOf(lines, SampleLineKind::Arrival, "arrived at OPPO");
    EXPECT_LT(stairs, upstairs);
    EXPECT_LT(geofences["geofence Exit: UNIQLO"][0], upstairs);
    EXPECT_LT(upstairs, arrival);
    EXPECT_EQ(ofKind(lines, SampleLineKind::Arrival).size(), 1u);
    EXPECT_LT(arrival, lines.size());

    // The summary after the walk, with the counts it heard.
    const auto summary = ofKind(lines, SampleLineKind::Summary);
    ASSERT_GE(summary.size(), 2u);
    EXPECT_LT(arrival, indexOf(lines, SampleLineKind::Summary));
    EXPECT_NE(summary[0].text.find(std::to_string(positions.size()) + " positions"), std::string::npos);
    EXPECT_NE(summary[0].text.find("90th percentile"), std::string::npos);
    EXPECT_NE(summary[1].text.find("2 geofence entries and 1 exit, arrived"), std::string::npos)
        << summary[1].text;

    // No secret or token on any line: no run of 64 hexadecimal digits (the run's client secret) and no
    // JSON web token.
    const std::regex secretLike("[0-9a-f]{64}|eyJ[A-Za-z0-9_-]+\\.");
    for (const auto& line : lines) {
        EXPECT_FALSE(std::regex_search(line.text, secretLike)) << line.text;
    }
}

TEST(SampleRunTest, AWalkCutShortReportsTheDistanceWalked) {
    const TempFolder folder;
    SampleOptions options = sampleRunOptions(folder);
    options.walkFrom = "UNIQLO";
    options.walkTo = "OPPO";
    RecordedOutput output;
    // Stopped (as by a signal) once a position of the walk's 20th second is printed: far from OPPO.
    options.interrupted = [&output] {
        const auto positions = ofKind(output.lines(), SampleLineKind::Position);
        return !positions.empty() && secondOf(positions.back().text) >= 20.0;
    };
    EXPECT_EQ(runSample(options, output), 1);
    const auto lines = output.lines();

    const auto summary = ofKind(lines, SampleLineKind::Summary);
    ASSERT_GE(summary.size(), 2u);
    const std::regex timeLine(R"(^Zelvor sample: \d+ positions? in (\d+) s \(walk cut short\);.*)");
    std::smatch time;
    ASSERT_TRUE(std::regex_match(summary[0].text, time, timeLine)) << summary[0].text;
    const std::regex lengthLine(R"(^Zelvor sample: route (\d+) m, walked (\d+) m; .*, did not arrive$)");
    std::smatch lengths;
    ASSERT_TRUE(std::regex_match(summary[1].text, lengths, lengthLine)) << summary[1].text;
    const double seconds = std::stod(time[1]);
    const double route = std::stod(lengths[1]);
    const double walked = std::stod(lengths[2]);
    EXPECT_GE(seconds, 20.0);
    // The walker walks at most at walking pace (plus the rounding of the two printed figures), and
    // the walk was stopped well before its end.
    EXPECT_GT(walked, 0.0);
    EXPECT_LE(walked, (seconds + 0.5) * walk_simulator::kWalkingSpeed + 0.5);
    EXPECT_LT(walked, route - 10.0);
    EXPECT_NE(indexOf(lines, SampleLineKind::Note, "stopping on signal"), lines.size());
}

TEST(SampleRunTest, SearchAndRouteStartTheLibraryAndPrintOnlyTheirAnswer) {
    // (command line, the answer the README shows)
    const std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> cases = {
        {{"--search", "caf"},
         {"1 kind of place for \"caf\" in the sample mall:",
          "  STARBUCKS COFFEE                 shop       level  1      68 m",
          "  STARBUCKS COFFEE                 shop       level  1      98 m",
          "  STARBUCKS COFFEE                 shop       level  2     158 m"}},
        {{"--route", "MISSSIXTY", "--to", "ejams"},
         {"From MISSSIXTY (level 1) to ejams (level 2): 130 m, about 3 min",
          "   1. after   57 m ( 57 s): Take Elevator up to F2", "   2. after    5 m ( 35 s): Turn Left",
          "   3. after   56 m ( 56 s): Turn Right", "   4. after   12 m ( 12 s): Destination"}},
        // Place names compare without case, as the search's words do; the answer names the places.
        {{"--route", "misssixty", "--to", "EJAMS"},
         {"From MISSSIXTY (level 1) to ejams (level 2): 130 m, about 3 min",
          "   1. after   57 m ( 57 s): Take Elevator up to F2", "   2. after    5 m ( 35 s): Turn Left",
          "   3. after   56 m ( 56 s): Turn Right", "   4. after   12 m ( 12 s): Destination"}},
        {{"--search", "xyzzy"}, {"0 kinds of place for \"xyzzy\" in the sample mall."}},
    };
    for (const auto& [arguments, answer] : cases) {
        SCOPED_TRACE(arguments.front());
        const TempFolder folder;
        const SampleCommand command = parseSampleCommand(arguments);
        ASSERT_TRUE(command.options);
        SampleOptions options = *command.options;
        options.files = folder.file("files");
        options.backendPort = 0;
        RecordedOutput output;
        ASSERT_EQ(runSample(options, output), 0);
        std::vector<std::string> printed;
        for (const auto& line : output.lines()) {
            printed.push_back(line.text);
        }
        EXPECT_EQ(printed, answer);
    }
}

TEST(SampleRunTest, TheCommandLineChoosesTheRun) {
    struct Case {
        std::vector<std::string> arguments;
        bool accepted;
        bool walk;
        bool realTime;
        ZLVLoggerLevel logLevel;
        std::string error = {}; // the mistake's text, when checked
    };
    const Case cases[] = {
        {{}, true, true, false, ZLVLoggerLevel::Error},
        {{"--real-time"}, true, true, true, ZLVLoggerLevel::Error},
        {{"--base-url", "https://backend.example", "--seconds", "5"},
         true,
         false,
         false,
         ZLVLoggerLevel::Info},
        {{"--files", "/tmp/x", "--log-level", "warning"}, true, false, false, ZLVLoggerLevel::Warning},
        {{"--search", "caf"}, true, false, false, ZLVLoggerLevel::Error},
        {{"--real-time", "--seconds", "5"}, false, false, false, ZLVLoggerLevel::Info},
        {{"--route", "MISSSIXTY"}, false, false, false, ZLVLoggerLevel::Info},
        {{"--seconds", "five"}, false, false, false, ZLVLoggerLevel::Info},
        {{"--environment", "staging"}, false, false, false, ZLVLoggerLevel::Info},
        {{"--files"}, false, false, false, ZLVLoggerLevel::Info, "--files needs a value"},
        {{"--bogus"}, false, false, false, ZLVLoggerLevel::Info, "unknown option: --bogus"},
        {{"--bogus", "caf"}, false, false, false, ZLVLoggerLevel::Info, "unknown option: --bogus"},
        {{"--search", "caf", "--bogus"},
         false,
         false,
         false,
         ZLVLoggerLevel::Info,
         "unknown option: --bogus"},
        {{"--environment", "staging"},
         false,
         false,
         false,
         ZLVLoggerLevel::Info,
         "unknown value of --environment: staging"},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const auto& argument : c.arguments) {
            line += argument + " ";
        }
        SCOPED_TRACE(line);
        const SampleCommand command = parseSampleCommand(c.arguments);
        ASSERT_EQ(command.options.has_value(), c.accepted) << command.error;
        if (!c.accepted) {
            EXPECT_FALSE(command.error.empty());
            if (!c.error.empty()) {
                EXPECT_EQ(command.error, c.error);
            }
            continue;
        }
        EXPECT_EQ(command.options->walk, c.walk);
        EXPECT_EQ(command.options->realTime, c.realTime);
        EXPECT_EQ(command.options->logLevel, c.logLevel);
    }
}

} // namespace

#pragma once

// The sample program's options, read from its command line (see printSampleUsage).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "api/ZLVLogger.h"

struct SampleOptions {
    // The library's own files; by default "zelvor-sample" under the system's temporary folder.
    std::string files;
    // The folder holding the offline content archive; by default the repository's sample site.
    std::string resources;
    // Whether the library starts from the sample site's offline archive (in `resources`); without it every
    // piece of content, the configuration too, comes from the backend.
    bool offlineArchive = true;
    // A backend of one's own; none: the development backend serves the sample site in-process.
    std::optional<std::string> baseUrl;
    std::string client = "zelvor-sample";
    // The in-process backend's port (0: any free one). The library names its cache after the backend's
    // address, so with a fixed port every run reuses what the runs before it stored.
    int backendPort = 8381;
    // 1 Development, 2 QA, 3 PreProduction, 4 Production.
    int32_t environment = 4;
    std::string language;
    std::optional<std::string> proxy;
    ZLVLoggerLevel logLevel = ZLVLoggerLevel::Info;
    bool logLevelGiven = false;
    // Stop after this many seconds; none: run until a signal.
    std::optional<int64_t> seconds;
    std::optional<std::string> search;
    std::optional<std::string> routeFrom;
    std::optional<std::string> routeTo;
    // The run without arguments: content, cache table and the route walk, then stop.
    bool walk = false;
    // Play the walk at its own pace on the real clock instead of the virtual clock.
    bool realTime = false;
    // The walk's two places, by title, and the seed of its simulated readings. The default walk starts
    // in the shop that has a geofence of its own, crosses the ground floor's atrium and rides a lift to
    // level 2.
    std::string walkFrom = "UNIQLO";
    std::string walkTo = "ejams";
    uint32_t walkSeed = 29;
    // Whether to stop at once (a signal came); never set: run on.
    std::function<bool()> interrupted;
};

// What the command line asked for: options to run with, the usage, or a mistake (with its text).
struct SampleCommand {
    std::optional<SampleOptions> options;
    bool help = false;
    std::string error;
};

SampleCommand parseSampleCommand(const std::vector<std::string>& arguments);
std::string sampleUsage();

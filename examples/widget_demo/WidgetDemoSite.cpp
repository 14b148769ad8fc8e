#include "examples/widget_demo/WidgetDemoSite.h"

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <regex>
#include <sstream>
#include <system_error>

namespace {

// The style address as the site's configuration writes it (the backend fills in its own address).
constexpr const char* kStyleAddress = "\"styleJsonUrl\":\"{developmentBackendAddress}/map/style.json\"";
constexpr const char* kNoStyleAddress = "\"styleJsonUrl\":\"\"";
// The mall's own files (its site's identifier is 1; its one building, 10, holds the whole graph) and an
// empty graph, which the library stores as a site without a walkable graph.
constexpr const char* kGraphs = "1/graphs.json";
constexpr const char* kSiteVersions = "1/versions.json";
constexpr const char* kGlobalVersions = "versions.json";
constexpr const char* kNoGraph = "{\"features\":[],\"type\":\"FeatureCollection\"}";
// The global configuration's opening, and augmented reality switched on there (the site's own
// configuration leaves it to the library's default: off).
constexpr const char* kGlobalConfiguration = "\"globalConfiguration\":{";
constexpr const char* kAugmentedRealityOn = "\"augmentingRealityConfiguration\":{\"isEnabled\":true},";

bool readText(const std::filesystem::path& file, std::string& text) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream read;
    read << in.rdbuf();
    text = read.str();
    return static_cast<bool>(in);
}

bool writeText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

// Writes `text` to `file` of `content`, then puts the version named `key` one up in each of `versions`
// (the library fetches what changed): the newer version never names older content. False, with `error`
// set, when a file could not be read or written or names no such version.
bool publish(const std::filesystem::path& content, const char* file, const std::string& text,
             const std::string& key, std::initializer_list<const char*> versions, std::string& error) {
    if (!writeText(content / file, text)) {
        error = "cannot write " + (content / file).string();
        return false;
    }
    const std::regex version("\"" + key + "\":([0-9]+)");
    for (const char* listing : versions) {
        std::string listed;
        if (!readText(content / listing, listed)) {
            error = "cannot read " + (content / listing).string();
            return false;
        }
        std::smatch found;
        if (!std::regex_search(listed, found, version)) {
            error = (content / listing).string() + " names no " + key + " version";
            return false;
        }
        const long next = std::stol(found[1].str()) + 1;
        listed.replace(static_cast<size_t>(found.position(0)), static_cast<size_t>(found.length(0)),
                       "\"" + key + "\":" + std::to_string(next));
        if (!writeText(content / listing, listed)) {
            error = "cannot write " + (content / listing).string();
            return false;
        }
    }
    return true;
}

} // namespace

bool WidgetDemoSite::prepare(const std::string& source, const std::string& folder, std::string& error) {
    _folder = folder;
    std::error_code failure;
    for (const char* part : {"content", "map"}) {
        std::filesystem::create_directories(std::filesystem::path(folder) / part, failure);
        std::filesystem::copy(std::filesystem::path(source) / part, std::filesystem::path(folder) / part,
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing,
                              failure);
        if (failure) {
            error = "cannot copy the sample site's " + std::string(part) + ": " + failure.message();
            return false;
        }
    }
    const auto content = std::filesystem::path(folder) / "content";
    const auto configuration = content / "configurations.json";
    if (!readText(configuration, _configuration)) {
        error = "cannot read " + configuration.string();
        return false;
    }
    const size_t global = _configuration.find(kGlobalConfiguration);
    if (global == std::string::npos) {
        error = configuration.string() + " has no global configuration to switch augmented reality on in";
        return false;
    }
    _configuration.insert(global + std::string(kGlobalConfiguration).size(), kAugmentedRealityOn);
    const size_t at = _configuration.find(kStyleAddress);
    if (at == std::string::npos) {
        error = configuration.string() + " names no style address to withhold";
        return false;
    }
    std::string withheld = _configuration;
    withheld.replace(at, std::string(kStyleAddress).size(), kNoStyleAddress);
    if (!writeText(configuration, withheld)) {
        error = "cannot write " + configuration.string();
        return false;
    }
    if (!readText(content / kGraphs, _graphs) || _graphs.empty()) {
        error = "cannot read the mall's graph " + (content / kGraphs).string();
        return false;
    }
    if (!writeText(content / kGraphs, kNoGraph)) {
        error = "cannot write " + (content / kGraphs).string();
        return false;
    }
    return true;
}

bool WidgetDemoSite::publishStyleAddress(std::string& error) {
    return publish(std::filesystem::path(_folder) / "content", "configurations.json", _configuration,
                   "configuration", {kGlobalVersions}, error);
}

bool WidgetDemoSite::publishGraph(std::string& error) {
    // The global listing repeats each site's versions: both name the newer one.
    return publish(std::filesystem::path(_folder) / "content", kGraphs, _graphs, "graph",
                   {kSiteVersions, kGlobalVersions}, error);
}

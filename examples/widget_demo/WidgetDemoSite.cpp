#include "examples/widget_demo/WidgetDemoSite.h"

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <system_error>

namespace {

// The style address as the site's configuration writes it (the backend fills in its own address).
constexpr const char* kStyleAddress = "\"styleJsonUrl\":\"{developmentBackendAddress}/map/style.json\"";
constexpr const char* kNoStyleAddress = "\"styleJsonUrl\":\"\"";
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
    const auto configuration = std::filesystem::path(folder) / "content" / "configurations.json";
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
    return true;
}

bool WidgetDemoSite::publishStyleAddress(std::string& error) {
    const auto content = std::filesystem::path(_folder) / "content";
    std::string versions;
    if (!readText(content / "versions.json", versions)) {
        error = "cannot read the site's versions";
        return false;
    }
    // The global configuration's version, one up: the library fetches what changed.
    static const std::regex configurationVersion("\"configuration\":([0-9]+)");
    std::smatch found;
    if (!std::regex_search(versions, found, configurationVersion)) {
        error = "the site's versions name no configuration version";
        return false;
    }
    const long next = std::stol(found[1].str()) + 1;
    versions.replace(static_cast<size_t>(found.position(0)), static_cast<size_t>(found.length(0)),
                     "\"configuration\":" + std::to_string(next));
    if (!writeText(content / "configurations.json", _configuration) ||
        !writeText(content / "versions.json", versions)) {
        error = "cannot write the site's configuration";
        return false;
    }
    return true;
}

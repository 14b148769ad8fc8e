/*
 * Keeps one record of facts about the running application for the whole process. The paths and
 * arguments start from what the Linux system and the environment report, and setters can replace
 * them. One mutex guards the fields, and getters return copies, so a caller never holds a
 * reference into guarded state.
 */
#include "platform/application/ZLVApplicationInfo.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

namespace {

// The link leads to the running executable: /opt/demo/bin/app gives /opt/demo/bin. If it cannot be
// read, the current directory stands in.
std::string programFolder() {
    std::error_code error;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string(".") : program.parent_path().string();
}

// An unset and an empty HOME are treated alike: both give /Documents.
std::string homeDocuments() {
    const char* home = std::getenv("HOME");
    const std::string folder = home != nullptr && *home != '\0' ? home : "";
    return folder + "/Documents";
}

// The process's arguments as the system keeps them: each ends with a zero byte.
std::vector<std::string> applicationLaunchArguments() {
    // Read to the end of the stream, because files under /proc report no useful size in advance.
    std::ifstream file("/proc/self/cmdline", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<std::string> arguments;
    size_t start = 0;
    // Empty arguments are kept: the bytes a, 0, 0, b, 0 give "a", "" and "b", and the last zero
    // byte adds no further entry.
    while (start < bytes.size()) {
        size_t end = bytes.find('\0', start);
        // A last argument without its zero byte runs to the end of the data.
        if (end == std::string::npos) {
            end = bytes.size();
        }
        arguments.push_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    return arguments;
}

} // namespace

ZLVApplicationInfo& ZLVApplicationInfo::shared() {
    // Built at the first call; the language makes concurrent first calls wait for that one
    // construction.
    static ZLVApplicationInfo info;
    return info;
}

ZLVApplicationInfo::ZLVApplicationInfo()
    : _bundlePath(programFolder()), _documentsPath(homeDocuments()),
      _launchArguments(applicationLaunchArguments()) {}

std::vector<std::string> ZLVApplicationInfo::backgroundModes() const {
    // The lock is held until the returned copy is made.
    std::lock_guard lock(_mutex);
    return _backgroundModes;
}

void ZLVApplicationInfo::setBackgroundModes(std::vector<std::string> modes) {
    std::lock_guard lock(_mutex);
    _backgroundModes = std::move(modes);
}

std::string ZLVApplicationInfo::bluetoothAlwaysUsageDescription() const {
    std::lock_guard lock(_mutex);
    return _bluetoothAlwaysUsageDescription;
}

void ZLVApplicationInfo::setBluetoothAlwaysUsageDescription(std::string text) {
    std::lock_guard lock(_mutex);
    _bluetoothAlwaysUsageDescription = std::move(text);
}

std::string ZLVApplicationInfo::bundlePath() const {
    std::lock_guard lock(_mutex);
    return _bundlePath;
}

void ZLVApplicationInfo::setBundlePath(std::string path) {
    std::lock_guard lock(_mutex);
    _bundlePath = std::move(path);
}

std::string ZLVApplicationInfo::documentsPath() const {
    std::lock_guard lock(_mutex);
    return _documentsPath;
}

void ZLVApplicationInfo::setDocumentsPath(std::string path) {
    std::lock_guard lock(_mutex);
    _documentsPath = std::move(path);
}

std::vector<std::string> ZLVApplicationInfo::launchArguments() const {
    std::lock_guard lock(_mutex);
    return _launchArguments;
}

void ZLVApplicationInfo::setLaunchArguments(std::vector<std::string> arguments) {
    std::lock_guard lock(_mutex);
    _launchArguments = std::move(arguments);
}

#include "platform/application/ZLVApplicationInfo.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

namespace {

std::string programFolder() {
    std::error_code error;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string(".") : program.parent_path().string();
}

std::string homeDocuments() {
    const char* home = std::getenv("HOME");
    const std::string folder = home != nullptr && *home != '\0' ? home : "";
    return folder + "/Documents";
}

} // namespace

ZLVApplicationInfo& ZLVApplicationInfo::shared() {
    static ZLVApplicationInfo info;
    return info;
}

ZLVApplicationInfo::ZLVApplicationInfo() : _bundlePath(programFolder()), _documentsPath(homeDocuments()) {}

std::vector<std::string> ZLVApplicationInfo::backgroundModes() const {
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

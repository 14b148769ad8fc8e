#include "ui/kit/ZLVViewAssets.h"

#include "platform/application/ZLVApplicationInfo.h"

#include <filesystem>
#include <mutex>
#include <system_error>

#ifndef ZELVOR_INSTALLED_VIEW_ASSETS
#define ZELVOR_INSTALLED_VIEW_ASSETS ""
#endif

namespace {

std::mutex& pathMutex() {
    static std::mutex mutex;
    return mutex;
}

std::optional<std::string>& chosenPath() {
    static std::optional<std::string> path; // guarded by pathMutex()
    return path;
}

bool isFolder(const std::string& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::is_directory(path, error);
}

// A file name of its own: nothing that reaches another folder.
bool isPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

} // namespace

std::optional<std::string> ZLVViewAssets::bundlePath() {
    {
        std::lock_guard lock(pathMutex());
        if (chosenPath()) {
            return isFolder(*chosenPath()) ? chosenPath() : std::nullopt;
        }
    }
    const std::string beside = ZLVApplicationInfo::shared().bundlePath() + "/" + kBundleName;
    if (isFolder(beside)) {
        return beside;
    }
    const std::string installed = ZELVOR_INSTALLED_VIEW_ASSETS;
    if (isFolder(installed)) {
        return installed;
    }
    return std::nullopt;
}

void ZLVViewAssets::setBundlePath(std::optional<std::string> path) {
    std::lock_guard lock(pathMutex());
    chosenPath() = std::move(path);
}

std::optional<std::string> ZLVViewAssets::pathForResource(const std::string& name, const std::string& type,
                                                          const std::string& subfolder) {
    const auto bundle = bundlePath();
    if (!bundle || !isPlainName(name)) {
        return std::nullopt;
    }
    std::string path = *bundle + "/";
    if (!subfolder.empty()) {
        path += subfolder + "/";
    }
    path += type.empty() ? name : name + "." + type;
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return std::nullopt;
    }
    return path;
}

std::optional<std::string> ZLVViewAssets::pathForFolder(const std::string& name, const std::string& type) {
    const auto bundle = bundlePath();
    if (!bundle || !isPlainName(name)) {
        return std::nullopt;
    }
    const std::string path = *bundle + "/" + name + "." + type;
    if (!isFolder(path)) {
        return std::nullopt;
    }
    return path;
}

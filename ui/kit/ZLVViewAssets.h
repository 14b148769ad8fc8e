#pragma once

#include <optional>
#include <string>

// Where the screens' resources lie: the folder "ZelvorViewAssets.bundle" (string tables, fonts, images,
// animations), made from the source tree's resources/ folder and installed with the package under
// <prefix>/share/zelvor/ZelvorViewAssets.bundle.
//
// The folder in use is the first of:
// 1. the one the application set (setBundlePath);
// 2. "ZelvorViewAssets.bundle" in the application's bundle folder (ZLVApplicationInfo::bundlePath, the
//    running program's folder by default): an application that ships the folder beside its program;
// 3. the installed folder of the prefix the library was configured for.
// None when none of them is a folder. Nothing is cached: a folder that appears later is found.
//
// Safe from any thread.
class ZLVViewAssets {
public:
    static constexpr const char* kBundleName = "ZelvorViewAssets.bundle";

    static std::optional<std::string> bundlePath();
    // None goes back to the search above.
    static void setBundlePath(std::optional<std::string> path);
    // The file `name`.`type` under `subfolder` of the folder in use ("" for its top), when it is a
    // regular file; a name with a "/" (or "." or "..") is refused. Subfolders are the library's own.
    static std::optional<std::string> pathForResource(const std::string& name, const std::string& type,
                                                      const std::string& subfolder = "");
    // The folder `name`.`type` of the folder in use, when it is a folder.
    static std::optional<std::string> pathForFolder(const std::string& name, const std::string& type);

    ZLVViewAssets() = delete;
};

#pragma once

#include <mutex>
#include <string>
#include <vector>

// What the application declares about itself and where its folders are, as settings of the platform
// layer (the host application, or a test, sets them):
// - background modes ("UIBackgroundModes"), such as "location"; none by default;
// - the Bluetooth usage text ("NSBluetoothAlwaysUsageDescription"); empty by default;
// - the bundle path: the folder of the running program by default;
// - the documents path: "Documents" in the user's home folder (HOME) by default;
// - the launch arguments: those the process was started with, the program first, by default.
//
// Safe from any thread.
class ZLVApplicationInfo {
public:
    // The application's own settings.
    static ZLVApplicationInfo& shared();

    ZLVApplicationInfo();

    std::vector<std::string> backgroundModes() const;
    void setBackgroundModes(std::vector<std::string> modes);
    std::string bluetoothAlwaysUsageDescription() const;
    void setBluetoothAlwaysUsageDescription(std::string text);
    std::string bundlePath() const;
    void setBundlePath(std::string path);
    std::string documentsPath() const;
    void setDocumentsPath(std::string path);
    std::vector<std::string> launchArguments() const;
    void setLaunchArguments(std::vector<std::string> arguments);

private:
    mutable std::mutex _mutex; // guards every field
    std::vector<std::string> _backgroundModes;
    std::string _bluetoothAlwaysUsageDescription;
    std::string _bundlePath;
    std::string _documentsPath;
    std::vector<std::string> _launchArguments;
};

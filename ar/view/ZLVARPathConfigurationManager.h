#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ar/view/ZLVARPathConfiguration.h"
#include "ar/view/ZLVARViewDebugPathMode.h"

// The looks of the AR path shipped in the view assets (ZLVViewAssets): the property list
// "ar-assets/ARPathConfigurations.plist", whose root array holds one dictionary per configuration. A
// manager reads the file at construction, picks the current configuration (the first named
// "hexagons-arrows-coins", else the first of the file, else an all-default one named "Unknown" with no
// layers) and posts "ARPathConfigurationChanged" and "ARPathDebugModeChanged" on the default
// notification centre (no sender) when the current configuration or the debug mode changes. Nothing is
// kept between runs.
//
// The AR view makes a manager of its own; the debug tools, the path layout and the editor share
// `shared`. Main thread only (no lock); posts run on the writer's thread.
class ZLVARPathConfigurationManager {
public:
    static constexpr const char* kFolder = "ar-assets";
    static constexpr const char* kFileName = "ARPathConfigurations";
    static constexpr const char* kFileType = "plist";
    static constexpr const char* kPreferredName = "hexagons-arrows-coins";
    static constexpr const char* kConfigurationChanged = "ARPathConfigurationChanged";
    static constexpr const char* kDebugModeChanged = "ARPathDebugModeChanged";

    // The process-wide manager, made once on first use (from any thread) and never released.
    static ZLVARPathConfigurationManager& shared();

    // Reads the file; debug mode none, automatic path off.
    ZLVARPathConfigurationManager();
    ZLVARPathConfigurationManager(const ZLVARPathConfigurationManager&) = delete;
    ZLVARPathConfigurationManager& operator=(const ZLVARPathConfigurationManager&) = delete;

    // The configurations of the shipped file, in file order; none when the view assets, the file or its
    // root array cannot be read. Root entries that are not dictionaries are skipped.
    static std::vector<std::shared_ptr<ZLVARPathConfiguration>> loadConfigurations();

    const std::shared_ptr<ZLVARPathConfiguration>& currentConfiguration() const {
        return _currentConfiguration;
    }
    // Posts kConfigurationChanged unless `configuration` is the very object already current (another
    // object of the same name counts as a change).
    void setCurrentConfiguration(std::shared_ptr<ZLVARPathConfiguration> configuration);
    ZLVARViewDebugPathMode debugPathMode() const { return _debugPathMode; }
    // Posts kDebugModeChanged when the mode differs from the current one.
    void setDebugPathMode(ZLVARViewDebugPathMode mode);
    bool isAutoPathOn() const { return _isAutoPathOn; }
    void setIsAutoPathOn(bool isOn) { _isAutoPathOn = isOn; }
    const std::vector<std::shared_ptr<ZLVARPathConfiguration>>& configurations() const {
        return _configurations;
    }

private:
    explicit ZLVARPathConfigurationManager(
        std::vector<std::shared_ptr<ZLVARPathConfiguration>> configurations);

    ZLVARViewDebugPathMode _debugPathMode = ZLVARViewDebugPathMode::none;
    bool _isAutoPathOn = false;
    std::shared_ptr<ZLVARPathConfiguration> _currentConfiguration;
    const std::vector<std::shared_ptr<ZLVARPathConfiguration>> _configurations;
};

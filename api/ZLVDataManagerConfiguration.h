#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "api/ZLVConfigurationProperties.h"

class __ZLVConfigurationSection;

// The application's read-only view of one engine "DataManager" section. It holds no values: every getter
// reads the engine item of its own name on every call and converts it (ZLVConfigurationProperties), so
// an object shows exactly the section it was made over. Any thread may read it.
class ZLVDataManagerConfiguration {
public:
    // A view over `configuration`, which it keeps alive; empty for an empty section.
    static std::shared_ptr<ZLVDataManagerConfiguration>
    initWithMultiplatformConfiguration(std::shared_ptr<__ZLVConfigurationSection> configuration);

    ZLV_DATA_MANAGER_CONFIGURATION_ROWS(ZLV_CONFIGURATION_DECLARE_GETTER)

protected:
    explicit ZLVDataManagerConfiguration(std::shared_ptr<__ZLVConfigurationSection> configuration);

    const std::shared_ptr<__ZLVConfigurationSection> _configuration;
};

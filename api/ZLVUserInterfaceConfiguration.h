#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "api/ZLVConfigurationProperties.h"

class __ZLVConfigurationSection;

// The application's read-only view of one engine "UserInterface" section. It holds no values: every getter
// reads the engine item of its own name on every call and converts it (ZLVConfigurationProperties), so
// an object shows exactly the section it was made over. Any thread may read it.
class ZLVUserInterfaceConfiguration {
public:
    // A view over `configuration`, which it keeps alive; empty for an empty section.
    static std::shared_ptr<ZLVUserInterfaceConfiguration>
    initWithMultiplatformConfiguration(std::shared_ptr<__ZLVConfigurationSection> configuration);

    ZLV_USER_INTERFACE_CONFIGURATION_ROWS(ZLV_CONFIGURATION_DECLARE_GETTER)

protected:
    explicit ZLVUserInterfaceConfiguration(std::shared_ptr<__ZLVConfigurationSection> configuration);

    const std::shared_ptr<__ZLVConfigurationSection> _configuration;
};

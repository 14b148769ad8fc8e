/*
 * Makes the path manager's configuration view over an engine section, and lets the rows macro
 * generate the getter definitions from one list.
 */
#include "api/ZLVPathManagerConfiguration.h"

#include <utility>

#include "engine/configuration/__ZLVConfigurationSection.h"

std::shared_ptr<ZLVPathManagerConfiguration> ZLVPathManagerConfiguration::initWithMultiplatformConfiguration(
    std::shared_ptr<__ZLVConfigurationSection> configuration) {
    // Tested before the view is built, so a view made here has a section to read.
    if (!configuration) {
        return nullptr;
    }
    return std::shared_ptr<ZLVPathManagerConfiguration>(
        new ZLVPathManagerConfiguration(std::move(configuration)));
}

ZLVPathManagerConfiguration::ZLVPathManagerConfiguration(
    std::shared_ptr<__ZLVConfigurationSection> configuration)
    : _configuration(std::move(configuration)) {}

// clang-format off
ZLV_PATH_MANAGER_CONFIGURATION_ROWS(ZLV_CONFIGURATION_DEFINE_GETTER)
// clang-format on

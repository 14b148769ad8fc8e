/*
 * Makes the position manager's configuration view from an engine section, with getter definitions
 * generated by the rows macro.
 */
#include "api/ZLVPositionManagerConfiguration.h"

#include <utility>

#include "engine/configuration/__ZLVConfigurationSection.h"

std::shared_ptr<ZLVPositionManagerConfiguration>
ZLVPositionManagerConfiguration::initWithMultiplatformConfiguration(
    std::shared_ptr<__ZLVConfigurationSection> configuration) {
    // Without a section there is no view at all, so callers test the returned pointer once and not
    // each getter.
    if (!configuration) {
        return nullptr;
    }
    return std::shared_ptr<ZLVPositionManagerConfiguration>(
        new ZLVPositionManagerConfiguration(std::move(configuration)));
}

ZLVPositionManagerConfiguration::ZLVPositionManagerConfiguration(
    std::shared_ptr<__ZLVConfigurationSection> configuration)
    : _configuration(std::move(configuration)) {}

// clang-format off
ZLV_POSITION_MANAGER_CONFIGURATION_ROWS(ZLV_CONFIGURATION_DEFINE_GETTER)
// clang-format on

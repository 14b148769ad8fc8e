#include "api/ZLVAppStateManagerConfiguration.h"

#include <utility>

#include "engine/configuration/__ZLVConfigurationSection.h"

std::shared_ptr<ZLVAppStateManagerConfiguration>
ZLVAppStateManagerConfiguration::initWithMultiplatformConfiguration(
    std::shared_ptr<__ZLVConfigurationSection> configuration) {
    if (!configuration) {
        return nullptr;
    }
    return std::shared_ptr<ZLVAppStateManagerConfiguration>(
        new ZLVAppStateManagerConfiguration(std::move(configuration)));
}

ZLVAppStateManagerConfiguration::ZLVAppStateManagerConfiguration(
    std::shared_ptr<__ZLVConfigurationSection> configuration)
    : _configuration(std::move(configuration)) {}

// clang-format off
ZLV_APP_STATE_MANAGER_CONFIGURATION_ROWS(ZLV_CONFIGURATION_DEFINE_GETTER)
// clang-format on

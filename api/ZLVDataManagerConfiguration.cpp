#include "api/ZLVDataManagerConfiguration.h"

#include <utility>

#include "engine/configuration/__ZLVConfigurationSection.h"

std::shared_ptr<ZLVDataManagerConfiguration> ZLVDataManagerConfiguration::initWithMultiplatformConfiguration(
    std::shared_ptr<__ZLVConfigurationSection> configuration) {
    if (!configuration) {
        return nullptr;
    }
    return std::shared_ptr<ZLVDataManagerConfiguration>(
        new ZLVDataManagerConfiguration(std::move(configuration)));
}

ZLVDataManagerConfiguration::ZLVDataManagerConfiguration(
    std::shared_ptr<__ZLVConfigurationSection> configuration)
    : _configuration(std::move(configuration)) {}

// clang-format off
ZLV_DATA_MANAGER_CONFIGURATION_ROWS(ZLV_CONFIGURATION_DEFINE_GETTER)
// clang-format on

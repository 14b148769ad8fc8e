#include "api/ZLVLocationSharingConfiguration.h"

#include <utility>

#include "engine/configuration/__ZLVConfigurationSection.h"

std::shared_ptr<ZLVLocationSharingConfiguration>
ZLVLocationSharingConfiguration::initWithMultiplatformConfiguration(
    std::shared_ptr<__ZLVConfigurationSection> configuration) {
    if (!configuration) {
        return nullptr;
    }
    return std::shared_ptr<ZLVLocationSharingConfiguration>(
        new ZLVLocationSharingConfiguration(std::move(configuration)));
}

ZLVLocationSharingConfiguration::ZLVLocationSharingConfiguration(
    std::shared_ptr<__ZLVConfigurationSection> configuration)
    : _configuration(std::move(configuration)) {}

// clang-format off
ZLV_LOCATION_SHARING_CONFIGURATION_ROWS(ZLV_CONFIGURATION_DEFINE_GETTER)
// clang-format on

#include "api/ZLVGeofenceManagerConfiguration.h"

#include <utility>

#include "engine/configuration/__ZLVConfigurationSection.h"

std::shared_ptr<ZLVGeofenceManagerConfiguration>
ZLVGeofenceManagerConfiguration::initWithMultiplatformConfiguration(
    std::shared_ptr<__ZLVConfigurationSection> configuration) {
    if (!configuration) {
        return nullptr;
    }
    return std::shared_ptr<ZLVGeofenceManagerConfiguration>(
        new ZLVGeofenceManagerConfiguration(std::move(configuration)));
}

ZLVGeofenceManagerConfiguration::ZLVGeofenceManagerConfiguration(
    std::shared_ptr<__ZLVConfigurationSection> configuration)
    : _configuration(std::move(configuration)) {}

// clang-format off
ZLV_GEOFENCE_MANAGER_CONFIGURATION_ROWS(ZLV_CONFIGURATION_DEFINE_GETTER)
// clang-format on

/*
 * Makes the writable geofence view over an engine section and generates its setters from the
 * section's row table.
 */
#include "api/ZLVMutableGeofenceManagerConfiguration.h"

#include <utility>

#include "engine/configuration/__ZLVConfigurationSection.h"

std::shared_ptr<ZLVMutableGeofenceManagerConfiguration>
ZLVMutableGeofenceManagerConfiguration::initWithMultiplatformConfiguration(
    std::shared_ptr<__ZLVConfigurationSection> configuration) {
    // Null in, null out: a caller that may pass an empty section has to check the result before
    // using it.
    if (!configuration) {
        return nullptr;
    }
    return std::shared_ptr<ZLVMutableGeofenceManagerConfiguration>(
        new ZLVMutableGeofenceManagerConfiguration(std::move(configuration)));
}

ZLVMutableGeofenceManagerConfiguration::ZLVMutableGeofenceManagerConfiguration(
    std::shared_ptr<__ZLVConfigurationSection> configuration)
    : ZLVGeofenceManagerConfiguration(std::move(configuration)) {}

// clang-format off
ZLV_GEOFENCE_MANAGER_CONFIGURATION_ROWS(ZLV_CONFIGURATION_DEFINE_SETTER)
// clang-format on

/*
 * Makes the writable point-of-interest view over an engine section, its setters coming from the
 * section's row table.
 */
#include "api/ZLVMutablePoiManagerConfiguration.h"

#include <utility>

#include "engine/configuration/__ZLVConfigurationSection.h"

std::shared_ptr<ZLVMutablePoiManagerConfiguration>
ZLVMutablePoiManagerConfiguration::initWithMultiplatformConfiguration(
    std::shared_ptr<__ZLVConfigurationSection> configuration) {
    // No section means no view, rather than a view whose base holds a null pointer.
    if (!configuration) {
        return nullptr;
    }
    return std::shared_ptr<ZLVMutablePoiManagerConfiguration>(
        new ZLVMutablePoiManagerConfiguration(std::move(configuration)));
}

ZLVMutablePoiManagerConfiguration::ZLVMutablePoiManagerConfiguration(
    std::shared_ptr<__ZLVConfigurationSection> configuration)
    : ZLVPoiManagerConfiguration(std::move(configuration)) {}

// clang-format off
ZLV_POI_MANAGER_CONFIGURATION_ROWS(ZLV_CONFIGURATION_DEFINE_SETTER)
// clang-format on

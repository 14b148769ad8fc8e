/*
 * Makes the writable location-sharing view over an engine section, its setters expanded from the
 * section's row table.
 */
#include "api/ZLVMutableLocationSharingConfiguration.h"

#include <utility>

#include "engine/configuration/__ZLVConfigurationSection.h"

std::shared_ptr<ZLVMutableLocationSharingConfiguration>
ZLVMutableLocationSharingConfiguration::initWithMultiplatformConfiguration(
    std::shared_ptr<__ZLVConfigurationSection> configuration) {
    if (!configuration) {
        return nullptr;
    }
    return std::shared_ptr<ZLVMutableLocationSharingConfiguration>(
        new ZLVMutableLocationSharingConfiguration(std::move(configuration)));
}

// The section goes straight to the read-only base class, and nothing else is set up here.
ZLVMutableLocationSharingConfiguration::ZLVMutableLocationSharingConfiguration(
    std::shared_ptr<__ZLVConfigurationSection> configuration)
    : ZLVLocationSharingConfiguration(std::move(configuration)) {}

// clang-format off
ZLV_LOCATION_SHARING_CONFIGURATION_ROWS(ZLV_CONFIGURATION_DEFINE_SETTER)
// clang-format on

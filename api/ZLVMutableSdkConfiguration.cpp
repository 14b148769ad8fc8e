/*
 * Makes the writable SDK view over an engine section, with setters expanded from the section's row
 * table.
 */
#include "api/ZLVMutableSdkConfiguration.h"

#include <utility>

#include "engine/configuration/__ZLVConfigurationSection.h"

std::shared_ptr<ZLVMutableSdkConfiguration> ZLVMutableSdkConfiguration::initWithMultiplatformConfiguration(
    std::shared_ptr<__ZLVConfigurationSection> configuration) {
    // An empty section is answered with an empty pointer, so callers check the result.
    if (!configuration) {
        return nullptr;
    }
    return std::shared_ptr<ZLVMutableSdkConfiguration>(
        new ZLVMutableSdkConfiguration(std::move(configuration)));
}

ZLVMutableSdkConfiguration::ZLVMutableSdkConfiguration(
    std::shared_ptr<__ZLVConfigurationSection> configuration)
    : ZLVSdkConfiguration(std::move(configuration)) {}

// clang-format off
ZLV_SDK_CONFIGURATION_ROWS(ZLV_CONFIGURATION_DEFINE_SETTER)
// clang-format on

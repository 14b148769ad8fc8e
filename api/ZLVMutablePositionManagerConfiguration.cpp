/*
 * Makes the writable position-manager view over an engine section and expands the section's row
 * table into setters.
 */
#include "api/ZLVMutablePositionManagerConfiguration.h"

#include <utility>

#include "engine/configuration/__ZLVConfigurationSection.h"

std::shared_ptr<ZLVMutablePositionManagerConfiguration>
ZLVMutablePositionManagerConfiguration::initWithMultiplatformConfiguration(
    std::shared_ptr<__ZLVConfigurationSection> configuration) {
    if (!configuration) {
        return nullptr;
    }
    // Only the pointer is moved, not the section: writes through the view land in the caller's
    // section.
    return std::shared_ptr<ZLVMutablePositionManagerConfiguration>(
        new ZLVMutablePositionManagerConfiguration(std::move(configuration)));
}

ZLVMutablePositionManagerConfiguration::ZLVMutablePositionManagerConfiguration(
    std::shared_ptr<__ZLVConfigurationSection> configuration)
    : ZLVPositionManagerConfiguration(std::move(configuration)) {}

// clang-format off
ZLV_POSITION_MANAGER_CONFIGURATION_ROWS(ZLV_CONFIGURATION_DEFINE_SETTER)
// clang-format on

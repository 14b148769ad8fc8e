/*
 * Makes the writable app-state view over an engine section; the row table at the end expands into
 * its setters.
 */
#include "api/ZLVMutableAppStateManagerConfiguration.h"

#include <utility>

#include "engine/configuration/__ZLVConfigurationSection.h"

std::shared_ptr<ZLVMutableAppStateManagerConfiguration>
ZLVMutableAppStateManagerConfiguration::initWithMultiplatformConfiguration(
    std::shared_ptr<__ZLVConfigurationSection> configuration) {
    // An empty section yields an empty view here, so the constructor below is not reached with a
    // null pointer.
    if (!configuration) {
        return nullptr;
    }
    return std::shared_ptr<ZLVMutableAppStateManagerConfiguration>(
        new ZLVMutableAppStateManagerConfiguration(std::move(configuration)));
}

ZLVMutableAppStateManagerConfiguration::ZLVMutableAppStateManagerConfiguration(
    std::shared_ptr<__ZLVConfigurationSection> configuration)
    : ZLVAppStateManagerConfiguration(std::move(configuration)) {}

// clang-format off
ZLV_APP_STATE_MANAGER_CONFIGURATION_ROWS(ZLV_CONFIGURATION_DEFINE_SETTER)
// clang-format on

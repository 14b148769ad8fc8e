/*
 * Makes the writable path-manager view over an engine section, with one table of rows supplying
 * the setters.
 */
#include "api/ZLVMutablePathManagerConfiguration.h"

#include <utility>

#include "engine/configuration/__ZLVConfigurationSection.h"

std::shared_ptr<ZLVMutablePathManagerConfiguration>
ZLVMutablePathManagerConfiguration::initWithMultiplatformConfiguration(
    std::shared_ptr<__ZLVConfigurationSection> configuration) {
    // Tested before the move below, which leaves the parameter empty; after it the test would
    // always see null.
    if (!configuration) {
        return nullptr;
    }
    return std::shared_ptr<ZLVMutablePathManagerConfiguration>(
        new ZLVMutablePathManagerConfiguration(std::move(configuration)));
}

ZLVMutablePathManagerConfiguration::ZLVMutablePathManagerConfiguration(
    std::shared_ptr<__ZLVConfigurationSection> configuration)
    : ZLVPathManagerConfiguration(std::move(configuration)) {}

// clang-format off
ZLV_PATH_MANAGER_CONFIGURATION_ROWS(ZLV_CONFIGURATION_DEFINE_SETTER)
// clang-format on

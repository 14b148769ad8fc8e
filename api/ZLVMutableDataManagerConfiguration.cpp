/*
 * Makes the writable data-manager view over an engine section; declarations and setter bodies both
 * expand from one row table, so they stay in step.
 */
#include "api/ZLVMutableDataManagerConfiguration.h"

#include <utility>

#include "engine/configuration/__ZLVConfigurationSection.h"

std::shared_ptr<ZLVMutableDataManagerConfiguration>
ZLVMutableDataManagerConfiguration::initWithMultiplatformConfiguration(
    std::shared_ptr<__ZLVConfigurationSection> configuration) {
    if (!configuration) {
        return nullptr;
    }
    // Plain new, because the private constructor is out of reach for std::make_shared.
    return std::shared_ptr<ZLVMutableDataManagerConfiguration>(
        new ZLVMutableDataManagerConfiguration(std::move(configuration)));
}

ZLVMutableDataManagerConfiguration::ZLVMutableDataManagerConfiguration(
    std::shared_ptr<__ZLVConfigurationSection> configuration)
    : ZLVDataManagerConfiguration(std::move(configuration)) {}

// clang-format off
ZLV_DATA_MANAGER_CONFIGURATION_ROWS(ZLV_CONFIGURATION_DEFINE_SETTER)
// clang-format on

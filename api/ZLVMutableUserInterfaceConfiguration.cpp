/*
 * Makes the writable user-interface view over an engine section, the setters being generated from
 * the section's row table.
 */
#include "api/ZLVMutableUserInterfaceConfiguration.h"

#include <utility>

#include "engine/configuration/__ZLVConfigurationSection.h"

std::shared_ptr<ZLVMutableUserInterfaceConfiguration>
ZLVMutableUserInterfaceConfiguration::initWithMultiplatformConfiguration(
    std::shared_ptr<__ZLVConfigurationSection> configuration) {
    if (!configuration) {
        return nullptr;
    }
    return std::shared_ptr<ZLVMutableUserInterfaceConfiguration>(
        new ZLVMutableUserInterfaceConfiguration(std::move(configuration)));
}

// Passes the section on to the read-only base; the setters expanded below add the writing side.
ZLVMutableUserInterfaceConfiguration::ZLVMutableUserInterfaceConfiguration(
    std::shared_ptr<__ZLVConfigurationSection> configuration)
    : ZLVUserInterfaceConfiguration(std::move(configuration)) {}

// clang-format off
ZLV_USER_INTERFACE_CONFIGURATION_ROWS(ZLV_CONFIGURATION_DEFINE_SETTER)
// clang-format on

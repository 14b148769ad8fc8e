/*
 * Makes the user interface's configuration view from an engine section, with getter definitions
 * generated by the rows macro.
 */
#include "api/ZLVUserInterfaceConfiguration.h"

#include <utility>

#include "engine/configuration/__ZLVConfigurationSection.h"

std::shared_ptr<ZLVUserInterfaceConfiguration>
ZLVUserInterfaceConfiguration::initWithMultiplatformConfiguration(
    std::shared_ptr<__ZLVConfigurationSection> configuration) {
    if (!configuration) {
        return nullptr;
    }
    // The constructor is protected, so std::make_shared could not call it; the object is made with
    // new inside the class.
    return std::shared_ptr<ZLVUserInterfaceConfiguration>(
        new ZLVUserInterfaceConfiguration(std::move(configuration)));
}

ZLVUserInterfaceConfiguration::ZLVUserInterfaceConfiguration(
    std::shared_ptr<__ZLVConfigurationSection> configuration)
    : _configuration(std::move(configuration)) {}

// clang-format off
ZLV_USER_INTERFACE_CONFIGURATION_ROWS(ZLV_CONFIGURATION_DEFINE_GETTER)
// clang-format on

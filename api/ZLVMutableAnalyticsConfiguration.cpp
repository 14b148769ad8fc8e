/*
 * Makes the writable analytics view over an engine section and expands the section's row table
 * into the setter bodies the header declares from the same table.
 */
#include "api/ZLVMutableAnalyticsConfiguration.h"

#include <utility>

#include "engine/configuration/__ZLVConfigurationSection.h"

std::shared_ptr<ZLVMutableAnalyticsConfiguration>
ZLVMutableAnalyticsConfiguration::initWithMultiplatformConfiguration(
    std::shared_ptr<__ZLVConfigurationSection> configuration) {
    if (!configuration) {
        return nullptr;
    }
    // The constructor is private, which std::make_shared could not reach, hence the plain new.
    return std::shared_ptr<ZLVMutableAnalyticsConfiguration>(
        new ZLVMutableAnalyticsConfiguration(std::move(configuration)));
}

ZLVMutableAnalyticsConfiguration::ZLVMutableAnalyticsConfiguration(
    std::shared_ptr<__ZLVConfigurationSection> configuration)
    : ZLVAnalyticsConfiguration(std::move(configuration)) {}

// clang-format off
ZLV_ANALYTICS_CONFIGURATION_ROWS(ZLV_CONFIGURATION_DEFINE_SETTER)
// clang-format on

#include "api/ZLVAnalyticsConfiguration.h"

#include <utility>

#include "engine/configuration/__ZLVConfigurationSection.h"

std::shared_ptr<ZLVAnalyticsConfiguration> ZLVAnalyticsConfiguration::initWithMultiplatformConfiguration(
    std::shared_ptr<__ZLVConfigurationSection> configuration) {
    if (!configuration) {
        return nullptr;
    }
    return std::shared_ptr<ZLVAnalyticsConfiguration>(
        new ZLVAnalyticsConfiguration(std::move(configuration)));
}

ZLVAnalyticsConfiguration::ZLVAnalyticsConfiguration(std::shared_ptr<__ZLVConfigurationSection> configuration)
    : _configuration(std::move(configuration)) {}

// clang-format off
ZLV_ANALYTICS_CONFIGURATION_ROWS(ZLV_CONFIGURATION_DEFINE_GETTER)
// clang-format on

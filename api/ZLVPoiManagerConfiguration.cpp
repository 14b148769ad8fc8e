/*
 * Makes the POI manager's configuration view from an engine section; the getter definitions come
 * from the rows macro.
 */
#include "api/ZLVPoiManagerConfiguration.h"

#include <utility>

#include "engine/configuration/__ZLVConfigurationSection.h"

std::shared_ptr<ZLVPoiManagerConfiguration> ZLVPoiManagerConfiguration::initWithMultiplatformConfiguration(
    std::shared_ptr<__ZLVConfigurationSection> configuration) {
    if (!configuration) {
        return nullptr;
    }
    // The factory moves its reference into the view, which from then on shares ownership of the
    // section.
    return std::shared_ptr<ZLVPoiManagerConfiguration>(
        new ZLVPoiManagerConfiguration(std::move(configuration)));
}

ZLVPoiManagerConfiguration::ZLVPoiManagerConfiguration(
    std::shared_ptr<__ZLVConfigurationSection> configuration)
    : _configuration(std::move(configuration)) {}

// clang-format off
ZLV_POI_MANAGER_CONFIGURATION_ROWS(ZLV_CONFIGURATION_DEFINE_GETTER)
// clang-format on

#include "api/ZLVAugmentingRealityConfiguration.h"

#include <utility>

#include "engine/configuration/__ZLVConfigurationSection.h"

std::shared_ptr<ZLVAugmentingRealityConfiguration>
ZLVAugmentingRealityConfiguration::initWithMultiplatformConfiguration(
    std::shared_ptr<__ZLVConfigurationSection> configuration) {
    if (!configuration) {
        return nullptr;
    }
    return std::shared_ptr<ZLVAugmentingRealityConfiguration>(
        new ZLVAugmentingRealityConfiguration(std::move(configuration)));
}

ZLVAugmentingRealityConfiguration::ZLVAugmentingRealityConfiguration(
    std::shared_ptr<__ZLVConfigurationSection> configuration)
    : _configuration(std::move(configuration)) {}

// clang-format off
ZLV_AUGMENTING_REALITY_CONFIGURATION_ROWS(ZLV_CONFIGURATION_DEFINE_GETTER)
// clang-format on

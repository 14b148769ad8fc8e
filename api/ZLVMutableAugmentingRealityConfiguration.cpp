/*
 * Makes the writable augmented-reality view over an engine section, with the setters generated
 * from the section's row table.
 */
#include "api/ZLVMutableAugmentingRealityConfiguration.h"

#include <utility>

#include "engine/configuration/__ZLVConfigurationSection.h"

std::shared_ptr<ZLVMutableAugmentingRealityConfiguration>
ZLVMutableAugmentingRealityConfiguration::initWithMultiplatformConfiguration(
    std::shared_ptr<__ZLVConfigurationSection> configuration) {
    if (!configuration) {
        return nullptr;
    }
    // The view takes over this function's reference to the section, so the section lives at least
    // as long as the view's base keeps it.
    return std::shared_ptr<ZLVMutableAugmentingRealityConfiguration>(
        new ZLVMutableAugmentingRealityConfiguration(std::move(configuration)));
}

ZLVMutableAugmentingRealityConfiguration::ZLVMutableAugmentingRealityConfiguration(
    std::shared_ptr<__ZLVConfigurationSection> configuration)
    : ZLVAugmentingRealityConfiguration(std::move(configuration)) {}

// clang-format off
ZLV_AUGMENTING_REALITY_CONFIGURATION_ROWS(ZLV_CONFIGURATION_DEFINE_SETTER)
// clang-format on

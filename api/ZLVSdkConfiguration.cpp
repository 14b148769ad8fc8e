#include "api/ZLVSdkConfiguration.h"

#include <utility>

#include "api/ZLVLogger.h"
#include "engine/configuration/__ZLVConfigurationSection.h"
#include "engine/core/__ZLVStringHelper.h"

std::shared_ptr<ZLVSdkConfiguration> ZLVSdkConfiguration::initWithMultiplatformConfiguration(
    std::shared_ptr<__ZLVConfigurationSection> configuration) {
    if (!configuration) {
        return nullptr;
    }
    return std::shared_ptr<ZLVSdkConfiguration>(new ZLVSdkConfiguration(std::move(configuration)));
}

ZLVSdkConfiguration::ZLVSdkConfiguration(std::shared_ptr<__ZLVConfigurationSection> configuration)
    : _configuration(std::move(configuration)) {}

// clang-format off
ZLV_SDK_CONFIGURATION_ROWS(ZLV_CONFIGURATION_DEFINE_GETTER)
// clang-format on

std::unordered_set<__ZLVUuid> ZLVSdkConfiguration::uuids() const {
    // The lines carry the names and line numbers that the application's log readers already filter on.
    static constexpr const char* kSdkUuidsFunction = "-[ZLVSdkConfiguration(Helper) uuids]";
    std::unordered_set<__ZLVUuid> result;
    for (const auto& entry : uuidList()) {
        const std::string text = __ZLVStringHelper::trim(entry.begin()->second);
        if (text.empty()) {
            ZLVLogger::logWithLevel(ZLVLogLevel::Warning, kSdkUuidsFunction, 19,
                                    "Provided empty UUID, will ignore");
            continue;
        }
        // Checked first, so that a text that is no UUID gives this line alone and not the parser's too.
        if (!__ZLVUuid::isValidUuidString(text, false)) {
            ZLVLogger::logWithLevel(ZLVLogLevel::Error, kSdkUuidsFunction, 36, "Invalid UUID (%@)",
                                    "'" + text + "' is not 32 hexadecimal digits grouped 8-4-4-4-12");
            continue;
        }
        // Identifiers compare by value, so the same UUID in another letter case is taken once.
        result.insert(__ZLVUuid::fromString(text));
    }
    return result;
}

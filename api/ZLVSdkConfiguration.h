#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "api/ZLVConfigurationProperties.h"
#include "engine/core/__ZLVUuid.h"

class __ZLVConfigurationSection;

// The application's read-only view of one engine "SDK" section. It holds no values: every getter
// reads the engine item of its own name on every call and converts it (ZLVConfigurationProperties), so
// an object shows exactly the section it was made over. Any thread may read it.
class ZLVSdkConfiguration {
public:
    // A view over `configuration`, which it keeps alive; empty for an empty section.
    static std::shared_ptr<ZLVSdkConfiguration>
    initWithMultiplatformConfiguration(std::shared_ptr<__ZLVConfigurationSection> configuration);

    ZLV_SDK_CONFIGURATION_ROWS(ZLV_CONFIGURATION_DECLARE_GETTER)

    // The beacon UUIDs of `uuidList`, each trimmed: an empty text is skipped with a warning, a text that
    // is no UUID with an error, and a UUID already taken (in either letter case) once more is skipped.
    std::unordered_set<__ZLVUuid> uuids() const;

protected:
    explicit ZLVSdkConfiguration(std::shared_ptr<__ZLVConfigurationSection> configuration);

    const std::shared_ptr<__ZLVConfigurationSection> _configuration;
};

#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "api/ZLVDataManagerConfiguration.h"

// The data-manager section of a mutable configuration: the read-only view plus one setter per settable row
// of the section's table. A setter writes straight into the engine section, asking it to refuse items
// that are not public, and ignores its answer (the engine logs a refusal). No lock: built and written on
// one thread.
class ZLVMutableDataManagerConfiguration : public ZLVDataManagerConfiguration {
public:
    // A view over `configuration`, which it keeps alive; empty for an empty section.
    static std::shared_ptr<ZLVMutableDataManagerConfiguration>
    initWithMultiplatformConfiguration(std::shared_ptr<__ZLVConfigurationSection> configuration);

    ZLV_DATA_MANAGER_CONFIGURATION_ROWS(ZLV_CONFIGURATION_DECLARE_SETTER)

private:
    explicit ZLVMutableDataManagerConfiguration(std::shared_ptr<__ZLVConfigurationSection> configuration);
};

#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "api/ZLVAnalyticsConfiguration.h"

// The analytics section of a mutable configuration: the read-only view plus one setter per settable row
// of the section's table. A setter writes straight into the engine section, asking it to refuse items
// that are not public, and ignores its answer (the engine logs a refusal). No lock: built and written on
// one thread.
class ZLVMutableAnalyticsConfiguration : public ZLVAnalyticsConfiguration {
public:
    // A view over `configuration`, which it keeps alive; empty for an empty section.
    static std::shared_ptr<ZLVMutableAnalyticsConfiguration>
    initWithMultiplatformConfiguration(std::shared_ptr<__ZLVConfigurationSection> configuration);

    ZLV_ANALYTICS_CONFIGURATION_ROWS(ZLV_CONFIGURATION_DECLARE_SETTER)

private:
    explicit ZLVMutableAnalyticsConfiguration(std::shared_ptr<__ZLVConfigurationSection> configuration);
};

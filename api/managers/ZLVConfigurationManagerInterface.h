#pragma once

#include <cstdint>
#include <memory>

class ZLVConfiguration;
class ZLVConfigurationManagerDelegate;
class ZLVMutableConfiguration;

// What the parts of the library that read settings hold of the configuration manager facade: listeners,
// the merged configurations and the run-time overrides.
class ZLVConfigurationManagerInterface {
public:
    virtual ~ZLVConfigurationManagerInterface() = default;

    virtual void addListener(const std::shared_ptr<ZLVConfigurationManagerDelegate>& listener) = 0;
    virtual void removeListener(const std::shared_ptr<ZLVConfigurationManagerDelegate>& listener) = 0;
    virtual std::shared_ptr<ZLVConfiguration> globalConfiguration() const = 0;
    virtual std::shared_ptr<ZLVConfiguration>
    configurationForBuilding(int32_t buildingInternalIdentifier) const = 0;
    virtual void
    updateRuntimeConfiguration(const std::shared_ptr<ZLVMutableConfiguration>& configuration) = 0;
    // Withdraws the run-time overrides of the items written in `configuration` (their values there do
    // not matter): the layers below decide those items again. An implementation that keeps no run-time
    // overrides has nothing to withdraw.
    virtual void withdrawRuntimeConfiguration(const std::shared_ptr<ZLVMutableConfiguration>& configuration) {
        (void)configuration;
    }
};

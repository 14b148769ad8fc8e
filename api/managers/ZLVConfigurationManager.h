#pragma once

#include <cstdint>
#include <memory>

#include "api/ZLVConfiguration.h"
#include "api/ZLVConfigurationManagerDelegate.h"
#include "api/ZLVMutableConfiguration.h"
#include "api/managers/ZLVConfigurationManagerInterface.h"
#include "api/managers/ZLVListenerWrapperSet.h"
#include "api/managers/__ZLVConfigurationManagerListenerWrapper.h"

class __ZLVConfigurationManager;

// The application's door to the engine's configuration manager: the merged global configuration, the
// merged configuration of one building, the application's run-time overrides, and delegates told when
// the configuration of buildings may have changed. It holds the engine manager for its whole life and
// never starts, stops or replaces it.
//
// Delegates are held weakly, each through one wrapper (ZLVListenerWrapperSet); their callbacks arrive on
// "ZLVGlobalDispatchQueue", never on the manager's queue, so a delegate may ask this facade again from
// inside one. Any thread may call every operation; globalConfiguration takes only the engine manager's
// mutex, configurationForBuilding and updateRuntimeConfiguration may wait for the manager's queue.
class ZLVConfigurationManager : public ZLVConfigurationManagerInterface {
public:
    // A facade over `cpp`; empty for an empty manager.
    static std::shared_ptr<ZLVConfigurationManager>
    initWithCpp(std::shared_ptr<__ZLVConfigurationManager> cpp);

    // Registers `listener`. The very same object again only logs "Listener already added, will not
    // attempt to add again" (info, engine line).
    void addListener(const std::shared_ptr<ZLVConfigurationManagerDelegate>& listener) override;
    // Unregisters `listener`; nothing for one that is not registered.
    void removeListener(const std::shared_ptr<ZLVConfigurationManagerDelegate>& listener) override;

    // A new view of the current global configuration (base file, stored global configuration, run-time
    // overrides); two calls without a change in between show the same engine configuration.
    std::shared_ptr<ZLVConfiguration> globalConfiguration() const override;
    // A new view of a building's merged configuration; the global one for the unset identifier and for a
    // building of no known site (logged by the engine). Empty only when the engine manager has stopped.
    std::shared_ptr<ZLVConfiguration>
    configurationForBuilding(int32_t buildingInternalIdentifier) const override;
    // Lays the items written in `configuration` over the run-time overrides, which accumulate; delegates
    // hear of it when that changed them. An empty configuration only logs "Input configuration is null,
    // won't change runtime configuration". Waits for the manager's queue.
    void updateRuntimeConfiguration(const std::shared_ptr<ZLVMutableConfiguration>& configuration) override;
    // Withdraws the run-time overrides of the items written in `configuration`, whatever their values
    // there; delegates hear of it when that changed them. An empty configuration only logs, as above.
    // Waits for the manager's queue.
    void withdrawRuntimeConfiguration(const std::shared_ptr<ZLVMutableConfiguration>& configuration) override;

private:
    explicit ZLVConfigurationManager(std::shared_ptr<__ZLVConfigurationManager> cpp);

    const std::shared_ptr<__ZLVConfigurationManager> _cpp;
    ZLVListenerWrapperSet<ZLVConfigurationManagerDelegate, __ZLVConfigurationManagerListenerWrapper>
        _listenerWrappers;
};

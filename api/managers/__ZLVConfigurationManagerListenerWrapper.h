#pragma once

#include <memory>

#include "engine/configuration/__ZLVConfigurationManagerListener.h"

class ZLVConfigurationManagerDelegate;

// Forwards configuration changes to an application's delegate, which it holds weakly: once the
// application releases the delegate, or for a delegate that does not implement the operation, changes
// are passed over silently.
class __ZLVConfigurationManagerListenerWrapper : public __ZLVConfigurationManagerListener {
public:
    explicit __ZLVConfigurationManagerListenerWrapper(
        const std::shared_ptr<ZLVConfigurationManagerDelegate>& listener);

    // The delegate; empty once it is gone. Lets the facade find the wrapper of a delegate it removes.
    std::shared_ptr<ZLVConfigurationManagerDelegate> getListener() const { return _listener.lock(); }

    // Not forwarded: the delegate's one operation answers the configuration-changed event alone.
    void onConfigurationManagerChangedGlobalConfiguration() override {}
    void onConfigurationManagerChangedConfiguration() override;

private:
    std::weak_ptr<ZLVConfigurationManagerDelegate> _listener;
};

#pragma once

#include <memory>

#include "engine/configuration/__ZLVConfigurationManagerListener.h"

class ZLVConfigurationManagerDelegate;

// Forwards configuration changes to an application's delegate, which it holds weakly: once the
// application releases the delegate, changes are passed over silently.
class __ZLVConfigurationManagerListenerWrapper : public __ZLVConfigurationManagerListener {
public:
    explicit __ZLVConfigurationManagerListenerWrapper(
        const std::shared_ptr<ZLVConfigurationManagerDelegate>& target);

    // The delegate; empty once it is gone.
    std::shared_ptr<ZLVConfigurationManagerDelegate> getTarget() const { return _target.lock(); }

    void onConfigurationManagerChangedConfiguration() override;

private:
    std::weak_ptr<ZLVConfigurationManagerDelegate> _target;
};

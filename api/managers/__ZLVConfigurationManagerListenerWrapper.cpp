#include "api/managers/__ZLVConfigurationManagerListenerWrapper.h"

#include "api/ZLVConfigurationManagerDelegate.h"

__ZLVConfigurationManagerListenerWrapper::__ZLVConfigurationManagerListenerWrapper(
    const std::shared_ptr<ZLVConfigurationManagerDelegate>& target)
    : _target(target) {}

void __ZLVConfigurationManagerListenerWrapper::onConfigurationManagerChangedConfiguration() {
    if (auto target = _target.lock()) {
        target->onConfigurationManagerChangedConfiguration();
    }
}

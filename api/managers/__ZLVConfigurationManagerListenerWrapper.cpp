/*
 * Passes the configuration-changed event on as a bare call, since it carries no data to convert.
 */
#include "api/managers/__ZLVConfigurationManagerListenerWrapper.h"

#include "api/ZLVConfigurationManagerDelegate.h"

__ZLVConfigurationManagerListenerWrapper::__ZLVConfigurationManagerListenerWrapper(
    const std::shared_ptr<ZLVConfigurationManagerDelegate>& listener)
    : _listener(listener) {}

void __ZLVConfigurationManagerListenerWrapper::onConfigurationManagerChangedConfiguration() {
    // One lock serves both the test and the call; a second lock could find the delegate already
    // gone.
    const auto listener = _listener.lock();
    if (listener &&
        listener->respondsTo(
            ZLVConfigurationManagerDelegate::Operation::ConfigurationManagerChangedConfiguration)) {
        listener->onConfigurationManagerChangedConfiguration();
    }
}

#include "api/managers/ZLVConfigurationManager.h"

#include <utility>

#include "engine/configuration/__ZLVConfiguration.h"
#include "engine/configuration/__ZLVConfigurationManager.h"
#include "engine/core/__ZLVLogger.h"

std::shared_ptr<ZLVConfigurationManager>
ZLVConfigurationManager::initWithCpp(std::shared_ptr<__ZLVConfigurationManager> cpp) {
    if (!cpp) {
        return nullptr;
    }
    return std::shared_ptr<ZLVConfigurationManager>(new ZLVConfigurationManager(std::move(cpp)));
}

ZLVConfigurationManager::ZLVConfigurationManager(std::shared_ptr<__ZLVConfigurationManager> cpp)
    : _cpp(std::move(cpp)) {}

void ZLVConfigurationManager::addListener(const std::shared_ptr<ZLVConfigurationManagerDelegate>& listener) {
    if (!_listenerWrappers.add(*_cpp, listener)) {
        ZLV_LOG_INFO("Listener already added, will not attempt to add again");
    }
}

void ZLVConfigurationManager::removeListener(
    const std::shared_ptr<ZLVConfigurationManagerDelegate>& listener) {
    _listenerWrappers.remove(*_cpp, listener);
}

std::shared_ptr<ZLVConfiguration> ZLVConfigurationManager::globalConfiguration() const {
    return ZLVConfiguration::initWithMultiplatformConfiguration(_cpp->getGlobalConfiguration());
}

std::shared_ptr<ZLVConfiguration>
ZLVConfigurationManager::configurationForBuilding(int32_t buildingInternalIdentifier) const {
    return ZLVConfiguration::initWithMultiplatformConfiguration(
        _cpp->getConfiguration(buildingInternalIdentifier));
}

void ZLVConfigurationManager::updateRuntimeConfiguration(
    const std::shared_ptr<ZLVMutableConfiguration>& configuration) {
    // The engine logs and refuses an empty reference itself.
    _cpp->updateRuntimeConfiguration(configuration ? configuration->multiplatformConfiguration() : nullptr);
}

void ZLVConfigurationManager::withdrawRuntimeConfiguration(
    const std::shared_ptr<ZLVMutableConfiguration>& configuration) {
    _cpp->withdrawRuntimeConfiguration(configuration ? configuration->multiplatformConfiguration() : nullptr);
}

#include "engine/services/__ZLVFeatureAvailabilityCoordinator.h"

#include "engine/backend/__ZLVNonVersionedRequests.h"
#include "engine/configuration/__ZLVConfiguration.h"
#include "engine/configuration/__ZLVConfigurationManager.h"
#include "engine/configuration/__ZLVConfigurationSection.h"
#include "engine/content/__ZLVDataManager.h"
#include "engine/content/__ZLVDataStorage.h"
#include "engine/core/ZLVUnset.h"

#include <cmath>
#include <limits>
#include <string>
#include <utility>

namespace {

std::string featureAvailabilityKey(__ZLVNativeFeature feature) {
    return std::string("featureAvailability-") + __ZLVNativeFeatureToString(feature);
}

} // namespace

__ZLVFeatureAvailabilityCoordinator::__ZLVFeatureAvailabilityCoordinator(
    std::shared_ptr<__ZLVDataManager> dataManager, std::shared_ptr<__ZLVDataStorage> dataStorage,
    std::shared_ptr<__ZLVConfigurationManager> configurationManager)
    : _dataManager(std::move(dataManager)), _dataStorage(std::move(dataStorage)),
      _configurationManager(std::move(configurationManager)) {}

const __ZLVNonVersionedRequests* __ZLVFeatureAvailabilityCoordinator::getNonVersionedRequests() const {
    return _dataManager ? &_dataManager->getNonVersionedRequests() : nullptr;
}

__ZLVNativeFeatureState __ZLVFeatureAvailabilityCoordinator::getFeatureState(__ZLVNativeFeature feature) {
    std::lock_guard lock(_mutex);
    return readFeatureState(feature);
}

__ZLVNativeFeatureState __ZLVFeatureAvailabilityCoordinator::readFeatureState(__ZLVNativeFeature feature) {
    if (const auto found = _featureStates.find(feature); found != _featureStates.end()) {
        return found->second;
    }
    if (!_dataStorage) {
        return __ZLVNativeFeatureState{};
    }
    const double stored = _dataStorage->getKeyValueStoreNumber(featureAvailabilityKey(feature));
    // No entry, an empty or an unreadable one; a stored number outside the enumeration's range is as
    // unreadable (a truncation outside int32 would be undefined).
    if (stored == ZLV::kUnsetReal || !std::isfinite(stored) ||
        std::trunc(stored) < static_cast<double>(std::numeric_limits<int32_t>::min()) ||
        std::trunc(stored) > static_cast<double>(std::numeric_limits<int32_t>::max())) {
        return __ZLVNativeFeatureState{};
    }
    const auto state = static_cast<__ZLVNativeFeatureState>(static_cast<int32_t>(std::trunc(stored)));
    _featureStates[feature] = state;
    return state;
}

void __ZLVFeatureAvailabilityCoordinator::setFeatureState(__ZLVNativeFeature feature,
                                                          __ZLVNativeFeatureState state) {
    std::lock_guard lock(_mutex);
    if (readFeatureState(feature) == state) {
        return;
    }
    _featureStates[feature] = state;
    if (_dataStorage) {
        _dataStorage->setKeyValueStoreNumber(featureAvailabilityKey(feature), static_cast<double>(state));
    }
    advertiseFeatureStateChanged(feature, state);
    const auto configuration =
        _configurationManager ? _configurationManager->getGlobalConfiguration() : nullptr;
    const auto section = configuration ? configuration->getDataManagerConfiguration() : nullptr;
    if (section && section->getBoolean("isNativeFeatureAvailabilityUploadEnabled")) {
        if (const auto* requests = getNonVersionedRequests()) {
            requests->postNativeFeaturesState(_featureStates);
        }
    }
}

void __ZLVFeatureAvailabilityCoordinator::advertiseFeatureStateChanged(__ZLVNativeFeature feature,
                                                                       __ZLVNativeFeatureState state) {
    advertiseToAllListeners([feature, state](__ZLVFeatureAvailabilityCoordinatorListener* listener) {
        listener->onFeatureAvailabilityCoordinatorChangedFeatureState(feature, state);
    });
}

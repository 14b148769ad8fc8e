/*
 * Keeps feature types in a map by type code, filled from storage on the first lookup and again
 * after a successful feature-type content event. On such an event the map is copied, reloaded and
 * compared with the copy, and listeners are told if the two differ. The helpers that touch the map
 * lock the mutex themselves, so none of them may be called with it held.
 */
#include "engine/model/__ZLVFeatureTypeCoordinator.h"

#include <utility>
#include <vector>

#include "engine/content/__ZLVDataStorage.h"
#include "engine/core/ZLVSerializedTypeRegistry.h"
#include "engine/model/__ZLVFeatureType.h"

namespace {

// Equal when both hold the same codes with equal feature types (the record equality of the
// feature type's serialized type).
bool sameFeatureTypes(const __ZLVFeatureTypeCoordinator::FeatureTypeMap& before,
                      const __ZLVFeatureTypeCoordinator::FeatureTypeMap& after) {
    // With equal sizes, finding every earlier code in the later map proves that both hold the same
    // codes, so one pass in one direction is enough.
    if (before.size() != after.size()) {
        return false;
    }
    for (const auto& [code, featureType] : before) {
        const auto found = after.find(code);
        if (found == after.end() || !ZLV::serializedTypeIsEqual(__ZLVSerializedType::FeatureType,
                                                                featureType.get(), found->second.get())) {
            return false;
        }
    }
    return true;
}

} // namespace

__ZLVFeatureTypeCoordinator::__ZLVFeatureTypeCoordinator(std::shared_ptr<__ZLVDataManager> dataManager,
                                                         std::shared_ptr<__ZLVDataStorage> dataStorage)
    : _dataManager(std::move(dataManager)), _dataStorage(std::move(dataStorage)) {}

std::shared_ptr<__ZLVFeatureType> __ZLVFeatureTypeCoordinator::getFeatureType(const std::string& typeCode) {
    // The check and the load each take and release the mutex before the lookup locks it. Two
    // threads may both find the map empty and both load; the second load just assigns the same
    // codes again. While storage yields no types, each lookup reads it anew.
    if (isEmpty()) {
        loadFeatureTypes();
    }
    std::lock_guard lock(_featureTypesMutex);
    const auto found = _featureTypes.find(typeCode);
    return found != _featureTypes.end() ? found->second : nullptr;
}

bool __ZLVFeatureTypeCoordinator::isTypeCodeOfClass(const std::string& typeCode, int32_t featureTypeClass) {
    const auto featureType = getFeatureType(typeCode);
    return featureType && featureType->getClass() == featureTypeClass;
}

void __ZLVFeatureTypeCoordinator::loadFeatureTypes() {
    if (!_dataStorage) {
        return;
    }
    // Storage is read before the lock is taken, so lookups in other threads are not held up by it.
    const auto stored = _dataStorage->getFeatureTypes();
    std::lock_guard lock(_featureTypesMutex);
    for (const auto& featureType : stored) {
        if (!featureType) {
            continue;
        }
        std::string typeCode = featureType->getTypeCode();
        if (!typeCode.empty()) {
            // Replaces the pointer in the map, not the object behind it, so a caller that still
            // holds the earlier feature type keeps it alive.
            _featureTypes.insert_or_assign(std::move(typeCode), featureType);
        }
    }
}

void __ZLVFeatureTypeCoordinator::advertiseFeatureTypesChanged() {
    advertiseToAllListeners([](const std::shared_ptr<__ZLVFeatureTypeCoordinatorListener>& listener) {
        listener->onFeatureTypesChanged();
    });
}

void __ZLVFeatureTypeCoordinator::onDataManagerEndProcessingDataForSite(
    std::shared_ptr<__ZLVSite> site, __ZLVDataType dataType, bool dataFromOnline, bool isSuccessful,
    const std::vector<std::string>& errorMessages) {
    (void)site;
    (void)dataFromOnline;
    (void)errorMessages;
    if (dataType != __ZLVDataType::FeatureType || !isSuccessful) {
        return;
    }
    if (isEmpty()) {
        // Nothing was loaded to compare with: the stored types are what there is, and a second load of
        // the same rows could change nothing.
        loadFeatureTypes();
        return;
    }
    // The copy shares the feature types but has its own pointers, so it still refers to the
    // earlier ones after the reload replaces entries.
    const FeatureTypeMap before = copyFeatureTypes();
    loadFeatureTypes();
    if (!sameFeatureTypes(before, copyFeatureTypes())) {
        advertiseFeatureTypesChanged();
    }
}

bool __ZLVFeatureTypeCoordinator::isEmpty() const {
    std::lock_guard lock(_featureTypesMutex);
    return _featureTypes.empty();
}

__ZLVFeatureTypeCoordinator::FeatureTypeMap __ZLVFeatureTypeCoordinator::copyFeatureTypes() const {
    std::lock_guard lock(_featureTypesMutex);
    return _featureTypes;
}

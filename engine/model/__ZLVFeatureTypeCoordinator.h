#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "engine/content/__ZLVDataManagerListener.h"
#include "engine/core/__ZLVAdvertiser.h"
#include "engine/model/__ZLVFeatureTypeCoordinatorListener.h"

class __ZLVDataManager;
class __ZLVDataStorage;
class __ZLVFeatureType;

// Answers which feature type a type code stands for and whether a code belongs to a class. Reads
// the stored feature types when it first needs them and keeps them, keyed by their non-empty type
// code. Entries are added or replaced, never removed: a type that disappears from the content stays
// known.
//
// Concurrency: lookups run on the callers' threads and a content event on the queue the coordinator
// was registered with, so the map is guarded by `_featureTypesMutex`, held while the map is read,
// copied or filled and never while storage is read or listeners are told. Lock order: the map mutex
// is never held while the advertiser's table mutex is taken.
class __ZLVFeatureTypeCoordinator : public __ZLVAdvertiser<__ZLVFeatureTypeCoordinatorListener>,
                                    public __ZLVDataManagerListener {
public:
    using FeatureTypeMap = std::unordered_map<std::string, std::shared_ptr<__ZLVFeatureType>>;

    __ZLVFeatureTypeCoordinator(std::shared_ptr<__ZLVDataManager> dataManager,
                                std::shared_ptr<__ZLVDataStorage> dataStorage);

    // The feature type of that code (exact, case-sensitive); empty when there is none. Reads the
    // data storage while no feature type is known.
    std::shared_ptr<__ZLVFeatureType> getFeatureType(const std::string& typeCode);
    // True when a feature type of that code exists and its class equals `featureTypeClass`.
    bool isTypeCodeOfClass(const std::string& typeCode, int32_t featureTypeClass);

    // Reads the stored feature types into the map; later entries of a code replace earlier ones.
    void loadFeatureTypes();
    void advertiseFeatureTypesChanged();

    // A successful FeatureType content step: reread and tell the listeners when a type code was
    // added or a feature type changed. Any other event is ignored.
    void onDataManagerEndProcessingDataForSite(std::shared_ptr<__ZLVSite> site, __ZLVDataType dataType,
                                               bool dataFromOnline, bool isSuccessful,
                                               const std::vector<std::string>& errorMessages) override;

private:
    bool isEmpty() const;
    FeatureTypeMap copyFeatureTypes() const;

    std::shared_ptr<__ZLVDataManager> _dataManager;
    std::shared_ptr<__ZLVDataStorage> _dataStorage;
    FeatureTypeMap _featureTypes;
    mutable std::mutex _featureTypesMutex;
};

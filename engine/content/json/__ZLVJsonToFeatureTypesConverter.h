#pragma once

#include <memory>
#include <vector>

#include "engine/content/json/__ZLVJsonBaseConverter.h"

class __ZLVFeatureType;

// Reads the feature types document, an array of feature type objects, into feature types in document
// order. Any element the feature type refuses fails the whole document; a payload that is not an array
// fails it too.
class __ZLVJsonToFeatureTypesConverter : public __ZLVJsonBaseConverter {
public:
    __ZLVJsonToFeatureTypesConverter() : __ZLVJsonBaseConverter("FeatureTypes") {}

    bool parseGlobalData(const JsonValue& value) override;
    std::vector<std::shared_ptr<__ZLVFeatureType>> getFeatureTypes() const { return _featureTypes; }

private:
    std::vector<std::shared_ptr<__ZLVFeatureType>> _featureTypes;
};

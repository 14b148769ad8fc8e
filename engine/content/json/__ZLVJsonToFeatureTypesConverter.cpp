#include "engine/content/json/__ZLVJsonToFeatureTypesConverter.h"

#include "engine/model/__ZLVFeatureType.h"

bool __ZLVJsonToFeatureTypesConverter::parseGlobalData(const JsonValue& value) {
    if (value.getTag() != JSON_ARRAY) {
        return false;
    }
    for (const JsonEntry* element = value.toNode(); element != nullptr; element = element->next) {
        _featureTypes.push_back(std::make_shared<__ZLVFeatureType>(element->value));
    }
    return true;
}

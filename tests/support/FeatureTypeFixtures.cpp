/*
 * Reads the feature type fixture from disk and makes a model object of each array entry, with the
 * log silenced meanwhile.
 */
#include "support/FeatureTypeFixtures.h"

#include <string>

#include "engine/core/JsonReader.h"
#include "engine/core/__ZLVFileHelper.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/model/__ZLVFeatureType.h"

std::vector<std::shared_ptr<__ZLVFeatureType>> fixtureFeatureTypes() {
    const std::string text =
        __ZLVFileHelper::getContents(std::string(ZELVOR_FIXTURES_DIR) + "/content/featureTypes.json");
    JsonDocument document(text);
    std::vector<std::shared_ptr<__ZLVFeatureType>> featureTypes;
    // A document that doesn't parse or isn't an array gives an empty list.
    if (!document.ok() || document.root().getTag() != JSON_ARRAY) {
        return featureTypes;
    }
    // The fixture's deliberately odd switch is warned about; keep that out of the tests' output.
    const int level = __ZLVLogger::minimumLevel();
    __ZLVLogger::setMinimumLevel(__ZLVLogger::kOff);
    for (const JsonEntry* entry = document.root().toNode(); entry != nullptr; entry = entry->next) {
        featureTypes.push_back(std::make_shared<__ZLVFeatureType>(entry->value));
    }
    // The level isn't local to this function, so the earlier one is put back; no return lies
    // between the two calls.
    __ZLVLogger::setMinimumLevel(level);
    return featureTypes;
}

/*
 * Reads a feature type from JSON, passes it through the versioned binary record and compares two
 * of them. The constructor walks the top-level members and hands the nested properties object to
 * parseProperties, which sorts each member into a field or, when no known name fits, into the
 * custom map. Parser, record and equality each list the fields separately, so a new field has to
 * be added to all three.
 */
#include "engine/model/__ZLVFeatureType.h"

#include <array>
#include <utility>

#include "engine/content/__ZLVJsonDataError.h"
#include "engine/content/__ZLVJsonHelper.h"
#include "engine/core/JsonValue.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/core/__ZLVRecordSerializer.h"
#include "engine/core/__ZLVStringHelper.h"

namespace {

constexpr uint32_t kFeatureTypeVersionWord = ZLV::versionWord("__ZLVFeatureType", 3);

// Member names are lower-cased and trimmed, then compared with the known names ignoring case.
std::string normalizedKey(const char* key) {
    return __ZLVStringHelper::trim(__ZLVStringHelper::toLower(key));
}

bool keyIs(const std::string& normalized, const char* known) {
    // The last argument switches case sensitivity off. The key is already lower-cased while known
    // names such as iconImage hold capitals, so an exact comparison would miss them.
    return __ZLVStringHelper::isEqual(normalized, known, false);
}

// The (name, field) entry whose name the key stands for, or nullptr.
template <class Entries>
const typename Entries::value_type* findNamed(const Entries& entries, const std::string& key) {
    // The first match wins. The returned pointer refers into the table passed in and is valid just
    // as long as that table lives.
    for (const auto& entry : entries) {
        if (keyIs(key, entry.first)) {
            return &entry;
        }
    }
    return nullptr;
}

} // namespace

// Starts from the unset class instead of the member default 0, so a type that names no class stays
// distinct from one whose class text is "none".
__ZLVFeatureType::__ZLVFeatureType(const JsonValue& json) : _class(__ZLVFeatureTypeClassUnknown) {
    if (json.getTag() != JSON_OBJECT) {
        ZLV_LOG_WARNING("Not a dictionary, cannot parse feature type");
        throw __ZLVJsonDataError("err_json_format");
    }
    for (const JsonEntry* entry = json.toNode(); entry != nullptr; entry = entry->next) {
        const std::string key = normalizedKey(entry->key);
        if (keyIs(key, "title")) {
            __ZLVJsonHelper::parseString(entry->value, _title, "title");
        } else if (keyIs(key, "code")) {
            __ZLVJsonHelper::parseString(entry->value, _typeCode, "code");
        } else if (keyIs(key, "properties")) {
            parseProperties(entry->value);
        } else {
            // An unlisted member is logged and dropped here, unlike one inside "properties", which
            // is kept as custom text.
            ZLV_LOG_VERBOSE("Unrecognized key in Poi Json. Key is \"%s\". Error: %s", entry->key,
                            "err_unrecognized_json_key");
        }
    }
}

void __ZLVFeatureType::parseProperties(const JsonValue& properties) {
    if (properties.getTag() != JSON_OBJECT) {
        ZLV_LOG_WARNING("Properties is not a dictionary, cannot parse feature type");
        throw __ZLVJsonDataError("err_json_format");
    }
    // Each table pairs a member name with a pointer to the field it fills. The count must match
    // the list: a larger one would leave a null name for keyIs to compare.
    const std::array<std::pair<const char*, std::string __ZLVFeatureType::*>, 4> texts = {{
        {"iconImage", &__ZLVFeatureType::_iconImage},
        {"image", &__ZLVFeatureType::_image},
        {"keyword", &__ZLVFeatureType::_keyword},
        {"mobileDisplayMode", &__ZLVFeatureType::_mobileDisplayMode},
    }};
    const std::array<std::pair<const char*, bool __ZLVFeatureType::*>, 8> switches = {{
        {"isDescriptionEnabled", &__ZLVFeatureType::_isDescriptionEnabled},
        {"isGeoJsonEnabled", &__ZLVFeatureType::_isGeoJsonEnabled},
        {"isMapObject", &__ZLVFeatureType::_isMapObject},
        {"isMultiLocation", &__ZLVFeatureType::_isMultiLocation},
        {"isSearchable", &__ZLVFeatureType::_isSearchable},
        {"isTitleEnabled", &__ZLVFeatureType::_isTitleEnabled},
        {"isWalkable", &__ZLVFeatureType::_isWalkable},
        {"isZoomLevelConfigurable", &__ZLVFeatureType::_isZoomLevelConfigurable},
    }};

    for (const JsonEntry* entry = properties.toNode(); entry != nullptr; entry = entry->next) {
        const std::string key = normalizedKey(entry->key);
        if (keyIs(key, "class")) {
            // Goes through a local text because the field holds a code: "Poi" becomes 1, a text
            // outside the class table ZLV::kUnset.
            std::string classText;
            __ZLVJsonHelper::parseString(entry->value, classText, "class");
            _class = featureTypeClassFromString(classText);
            continue;
        }
        if (keyIs(key, "shape")) {
            __ZLVJsonHelper::parseStringList(entry->value, _shapes, "shape");
            continue;
        }
        if (keyIs(key, "categories")) {
            __ZLVJsonHelper::parseStringList(entry->value, _categories, "categories");
            continue;
        }
        // The key " IconImage " is normalized to "iconimage", finds the iconImage entry and has
        // its value read into _iconImage.
        if (const auto* text = findNamed(texts, key)) {
            __ZLVJsonHelper::parseString(entry->value, this->*text->second, text->first);
            continue;
        }
        if (const auto* flag = findNamed(switches, key)) {
            __ZLVJsonHelper::parseBool(entry->value, this->*flag->second, flag->first);
            continue;
        }
        // Matching used the normalized key, but the map takes the raw one: "Color" and "color"
        // make two entries, while an exact repeat replaces the earlier text.
        std::string text;
        __ZLVJsonHelper::parseString(entry->value, text, entry->key);
        _customFields[entry->key] = text;
    }
}

// One field list serves both directions, so reading follows the order of writing, and reordering
// it changes the stored layout. The chain stops at the first step that returns false; the fields
// after it are then left as they were.
bool __ZLVFeatureType::serialization(__ZLVSerializationOperation operation, std::iostream& stream) {
    __ZLVRecordSerializer record(operation, stream, kFeatureTypeVersionWord);
    return record.begin() && record.field("_title", _title) && record.field("_typeCode", _typeCode) &&
           record.field("_class", _class) && record.field("_iconImage", _iconImage) &&
           record.field("_image", _image) && record.field("_keyword", _keyword) &&
           record.field("_isDescriptionEnabled", _isDescriptionEnabled) &&
           record.field("_isGeoJsonEnabled", _isGeoJsonEnabled) &&
           record.field("_isMapObject", _isMapObject) && record.field("_isMultiLocation", _isMultiLocation) &&
           record.field("_isSearchable", _isSearchable) && record.field("_isTitleEnabled", _isTitleEnabled) &&
           record.field("_isWalkable", _isWalkable) &&
           record.field("_isZoomLevelConfigurable", _isZoomLevelConfigurable) &&
           record.field("_mobileDisplayMode", _mobileDisplayMode) && record.field("_shapes", _shapes) &&
           record.field("_categories", _categories) && record.field("_customFields", _customFields) &&
           record.end();
}

// Shapes and categories must agree in order too, while the order of custom fields does not matter.
bool __ZLVFeatureType::operator==(const __ZLVFeatureType& other) const {
    return _typeCode == other._typeCode && _title == other._title && _class == other._class &&
           _iconImage == other._iconImage && _image == other._image && _keyword == other._keyword &&
           _isDescriptionEnabled == other._isDescriptionEnabled &&
           _isGeoJsonEnabled == other._isGeoJsonEnabled && _isMapObject == other._isMapObject &&
           _isMultiLocation == other._isMultiLocation && _isSearchable == other._isSearchable &&
           _isTitleEnabled == other._isTitleEnabled && _isWalkable == other._isWalkable &&
           _isZoomLevelConfigurable == other._isZoomLevelConfigurable &&
           _mobileDisplayMode == other._mobileDisplayMode && _shapes == other._shapes &&
           _categories == other._categories && _customFields == other._customFields;
}

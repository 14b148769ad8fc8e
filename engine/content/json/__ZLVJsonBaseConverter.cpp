#include "engine/content/json/__ZLVJsonBaseConverter.h"

#include "engine/content/ZLVContentRanges.h"
#include "engine/content/__ZLVJsonDataError.h"
#include "engine/content/__ZLVJsonHelper.h"
#include "engine/content/__ZLVJsonRangeError.h"
#include "engine/core/JsonReader.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/core/__ZLVStringHelper.h"

#include <algorithm>
#include <utility>

namespace {

using __ZLVStringHelper::isContentKey;

// The first element object (up to the first element that is not an object) with a member named `name`.
bool jsonBaseConverterArrayNames(const JsonValue& array, const char* name) {
    for (const JsonEntry* element = array.toNode(); element != nullptr; element = element->next) {
        if (element->value.getTag() != JSON_OBJECT) {
            return false;
        }
        for (const JsonEntry* member = element->value.toNode(); member != nullptr; member = member->next) {
            if (isContentKey(member->key, name)) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

__ZLVJsonBaseConverter::__ZLVJsonBaseConverter(std::string documentName, bool textMayBeLogged)
    : _documentName(std::move(documentName)), _textMayBeLogged(textMayBeLogged) {}

bool __ZLVJsonBaseConverter::convertJson(std::string_view text, int32_t siteId) {
    if (!beginConversion(text, siteId)) {
        return false;
    }
    // The document (its private copy of the text and its arena) is released on every path.
    const JsonDocument document(text);
    if (!document.ok()) {
        logSyntaxError(text, document.code(), document.endOffset());
        return false;
    }
    return convertDocument(document);
}

bool __ZLVJsonBaseConverter::convertJsonInPlace(std::string& text, int32_t siteId) {
    if (!beginConversion(text, siteId)) {
        return false;
    }
    int code = kJsonOk;
    size_t endOffset = 0;
    bool converted = false;
    {
        const JsonDocument document(text, JsonDocument::InPlace{});
        code = document.code();
        endOffset = document.endOffset();
        converted = document.ok() && convertDocument(document);
    }
    // Logged once the document has given the text back whole.
    if (code != kJsonOk) {
        logSyntaxError(text, code, endOffset);
    }
    return converted;
}

bool __ZLVJsonBaseConverter::beginConversion(std::string_view text, int32_t siteId) {
    _siteId = siteId;
    _entriesOffered = 0;
    _entriesTaken = 0;
    _outOfRange.clear();
    _siteListRead = false;
    if (text.empty()) {
        ZLV_LOG_ERROR("Empty string passed, cannot convert to JSON");
        return false;
    }
    return true;
}

void __ZLVJsonBaseConverter::logSyntaxError(std::string_view text, int code, size_t endOffset) const {
    // Never the whole text: a document may be megabytes long, and some carry secrets.
    if (_textMayBeLogged) {
        const size_t shown = std::min(text.size(), kLoggedTextLimit);
        ZLV_LOG_ERROR("Given JSON is not OK! %s document of %zu bytes, error %d at byte %zu: %.*s%s",
                      _documentName.c_str(), text.size(), code, endOffset, static_cast<int>(shown),
                      text.data(), shown < text.size() ? "..." : "");
    } else {
        ZLV_LOG_ERROR("Given JSON is not OK! %s document of %zu bytes, error %d at byte %zu",
                      _documentName.c_str(), text.size(), code, endOffset);
    }
}

bool __ZLVJsonBaseConverter::convertDocument(const JsonDocument& document) {
    bool ok = false;
    try {
        const JsonValue* root = &document.root();
        if (root->getTag() == JSON_OBJECT) {
            for (const JsonEntry* member = root->toNode(); member != nullptr; member = member->next) {
                if (isContentKey(member->key, "body") || isContentKey(member->key, "result") ||
                    isContentKey(member->key, "results")) {
                    root = &member->value;
                    break;
                }
            }
        }
        ok = parseBody(*root);
    } catch (const __ZLVJsonDataError& error) {
        ZLV_LOG_ERROR("An exception occurred while parsing json data: %s", error.what());
    }
    return finishEntries() && ok;
}

bool __ZLVJsonBaseConverter::finishEntries() {
    if (!_outOfRange.empty()) {
        std::string fields;
        size_t refused = 0;
        for (const auto& [field, count] : _outOfRange) {
            fields += (fields.empty() ? "" : ", ") + field + " (" + std::to_string(count) + ")";
            refused += count;
        }
        ZLV_LOG_WARNING("%s document: %zu entries refused for values out of range: %s", _documentName.c_str(),
                        refused, fields.c_str());
    }
    if (_entriesOffered > 0 && _entriesTaken == 0) {
        ZLV_LOG_WARNING("%s document: none of its %zu entries is valid, refusing the document",
                        _documentName.c_str(), _entriesOffered);
        return false;
    }
    return true;
}

bool __ZLVJsonBaseConverter::readEntry(const std::function<void()>& read,
                                       const std::function<void(const std::exception&)>& failed) {
    try {
        read();
        countEntry(true);
        return true;
    } catch (const __ZLVJsonRangeError& error) {
        countOutOfRange(error.getField());
    } catch (const std::exception& error) {
        failed(error);
    }
    countEntry(false);
    return false;
}

void __ZLVJsonBaseConverter::countEntry(bool taken) {
    ++_entriesOffered;
    if (taken) {
        ++_entriesTaken;
    }
}

void __ZLVJsonBaseConverter::countOutOfRange(const std::string& field) {
    ++_outOfRange[field];
}

bool __ZLVJsonBaseConverter::parseGlobalData(const JsonValue& /*value*/) {
    return true;
}

bool __ZLVJsonBaseConverter::parseSiteData(const JsonValue& /*site*/, int32_t /*siteId*/) {
    return true;
}

bool __ZLVJsonBaseConverter::parseBuildingData(const JsonValue& /*data*/, int32_t /*siteId*/,
                                               int32_t /*buildingId*/) {
    return true;
}

bool __ZLVJsonBaseConverter::finishParsing() {
    return true;
}

bool __ZLVJsonBaseConverter::reset() {
    return true;
}

bool __ZLVJsonBaseConverter::parseBody(const JsonValue& value) {
    bool ok = false;
    if (value.getTag() == JSON_OBJECT) {
        const JsonValue* data = &value;
        const JsonValue* sites = nullptr;
        for (const JsonEntry* member = value.toNode(); member != nullptr; member = member->next) {
            if (isContentKey(member->key, "data") || isContentKey(member->key, "results") ||
                isContentKey(member->key, "result")) {
                data = &member->value;
            } else if (isContentKey(member->key, "sites")) {
                sites = &member->value;
            }
        }
        ok = parseGlobalData(*data);
        if (sites != nullptr) {
            ok = ok && parseSites(*sites);
        }
    } else if (value.getTag() == JSON_ARRAY) {
        if (jsonBaseConverterArrayNames(value, "buildingInternalIdentifier")) {
            ok = parseBuildings(value, _siteId);
        } else if (jsonBaseConverterArrayNames(value, "siteInternalIdentifier")) {
            ok = parseSites(value);
        } else {
            ok = parseGlobalData(value);
        }
    } else {
        ZLV_LOG_WARNING("Invalid JSON format, 'body' is not a JSON object");
        throw __ZLVJsonDataError();
    }
    return ok && finishParsing();
}

bool __ZLVJsonBaseConverter::parseSites(const JsonValue& value) {
    if (value.getTag() != JSON_ARRAY) {
        ZLV_LOG_WARNING("Invalid JSON format, 'sites' is not a JSON array");
        throw __ZLVJsonDataError();
    }
    _siteListRead = true;
    for (const JsonEntry* element = value.toNode(); element != nullptr; element = element->next) {
        if (!parseSite(element->value)) {
            return false;
        }
    }
    return true;
}

bool __ZLVJsonBaseConverter::parseSite(const JsonValue& value) {
    if (value.getTag() != JSON_OBJECT) {
        ZLV_LOG_WARNING("Invalid JSON format, site is not a JSON object");
        throw __ZLVJsonDataError();
    }
    _siteTitle.clear();
    _siteExternalIdentifier.clear();
    int32_t siteId = _siteId;
    const JsonValue* buildings = nullptr;
    for (const JsonEntry* member = value.toNode(); member != nullptr; member = member->next) {
        if (isContentKey(member->key, "siteInternalIdentifier")) {
            siteId = __ZLVJsonHelper::intFromJsonValue(member->value);
        } else if (isContentKey(member->key, "buildings") || isContentKey(member->key, "facilities")) {
            buildings = &member->value;
        } else if (isContentKey(member->key, "siteTitle") || isContentKey(member->key, "title")) {
            __ZLVJsonHelper::parseString(member->value, _siteTitle, member->key);
        } else if (isContentKey(member->key, "siteExternalIdentifier")) {
            __ZLVJsonHelper::parseString(member->value, _siteExternalIdentifier, member->key);
        }
    }
    if (siteId == ZLV::kUnset) {
        return false;
    }
    if (siteId < ZLV::kLowestIdentifier) {
        countOutOfRange("siteInternalIdentifier");
        countEntry(false);
        return true;
    }
    const bool ok = parseSiteData(value, siteId);
    countEntry(ok);
    if (buildings != nullptr) {
        // The buildings are read whatever became of the site's own data.
        return parseBuildings(*buildings, siteId) || ok;
    }
    return ok;
}

bool __ZLVJsonBaseConverter::parseBuildings(const JsonValue& value, int32_t siteId) {
    if (value.getTag() != JSON_ARRAY) {
        ZLV_LOG_WARNING("Invalid JSON format, 'buildings' is not a JSON array");
        throw __ZLVJsonDataError();
    }
    for (const JsonEntry* element = value.toNode(); element != nullptr; element = element->next) {
        if (!parseBuilding(element->value, siteId)) {
            return false;
        }
    }
    return true;
}

bool __ZLVJsonBaseConverter::parseBuilding(const JsonValue& value, int32_t siteId) {
    if (value.getTag() != JSON_OBJECT) {
        ZLV_LOG_WARNING("Invalid JSON format, building is not a JSON object");
        throw __ZLVJsonDataError();
    }
    _buildingTitle.clear();
    _buildingExternalIdentifier.clear();
    const JsonValue* data = &value;
    int32_t buildingId = ZLV::kUnset;
    for (const JsonEntry* member = value.toNode(); member != nullptr; member = member->next) {
        if (isContentKey(member->key, "buildingInternalIdentifier")) {
            buildingId = __ZLVJsonHelper::intFromJsonValue(member->value);
        } else if (isContentKey(member->key, "buildingTitle") || isContentKey(member->key, "title")) {
            __ZLVJsonHelper::parseString(member->value, _buildingTitle, member->key);
        } else if (isContentKey(member->key, "buildingExternalIdentifier")) {
            __ZLVJsonHelper::parseString(member->value, _buildingExternalIdentifier, member->key);
        } else if (isContentKey(member->key, "data")) {
            data = &member->value;
        }
    }
    if (buildingId == ZLV::kUnset) {
        return false;
    }
    if (buildingId < ZLV::kLowestIdentifier) {
        // This building is refused; the others are read.
        countOutOfRange("buildingInternalIdentifier");
        return true;
    }
    return parseBuildingData(*data, siteId, buildingId);
}

bool __ZLVJsonBaseConverter::parseFeatureCollection(
    const JsonValue& value, const char* kind, const char* noFeatures,
    const std::function<void(const JsonValue&)>& readFeatures) {
    if (value.getTag() != JSON_OBJECT) {
        // A bare array of features or a scalar: nothing says what it holds.
        ZLV_LOG_WARNING("Invalid json format, %s json is not a json object", kind);
        throw __ZLVJsonDataError();
    }
    const JsonValue* features = nullptr;
    for (const JsonEntry* member = value.toNode(); member != nullptr; member = member->next) {
        if (isContentKey(member->key, "type")) {
            std::string type;
            __ZLVJsonHelper::parseString(member->value, type, "type");
            if (!__ZLVStringHelper::isEqual(type, "FeatureCollection", false)) {
                ZLV_LOG_WARNING("Unexpected geojson type %s, expected %s", type.c_str(), "FeatureCollection");
                throw __ZLVJsonDataError();
            }
        } else if (isContentKey(member->key, "features")) {
            features = &member->value;
        } else {
            ZLV_LOG_VERBOSE("Unexpected key (%s) encountered", member->key);
        }
    }
    if (features == nullptr) {
        ZLV_LOG_WARNING("%s", noFeatures);
        return false;
    }
    readFeatures(*features);
    return true;
}

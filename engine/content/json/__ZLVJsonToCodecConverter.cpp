#include "engine/content/json/__ZLVJsonToCodecConverter.h"

#include "engine/content/__ZLVJsonDataError.h"
#include "engine/content/__ZLVJsonHelper.h"
#include "engine/core/ZLVChecksums.h"
#include "engine/core/ZLVUnset.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/core/__ZLVStringHelper.h"
#include "engine/core/__ZLVValue.h"
#include "engine/input/__ZLVBeaconCodec.h"
#include "engine/input/__ZLVBeaconCodecEncryption.h"
#include "engine/input/__ZLVBeaconCodecFieldType.h"
#include "engine/input/__ZLVBeaconCodecMappedField.h"
#include "engine/input/__ZLVBeaconCodecScramble.h"
#include "engine/input/__ZLVJsonBeaconCodec.h"

#include <cmath>
#include <optional>
#include <utility>

namespace {

using __ZLVStringHelper::isContentKey;

// Hex bytes as the document writes them (text order, "-" allowed between them) -> the same bytes least
// significant first, the payload's order. Not hex text: empty, after the hex reader's warning.
std::string codecConverterPayloadOrderHex(const std::string& text) {
    return __ZLVStringHelper::reverseHexBytes(__ZLVStringHelper::replaceAll(text, "-", ""));
}

// A 32-bit key, written signed or unsigned: any integer from -2^31 to 2^32 - 1, truncated toward zero.
// Anything else is refused rather than wrapped.
uint32_t codecConverterKey(const JsonValue& value) {
    double number = 0.0;
    __ZLVJsonHelper::parseDouble(value, number, "key");
    const double whole = std::trunc(number);
    if (!(whole >= -2147483648.0 && whole <= 4294967295.0)) {
        ZLV_LOG_WARNING("Invalid json format, key is out of range for 32 bits");
        throw __ZLVJsonDataError();
    }
    return static_cast<uint32_t>(static_cast<int64_t>(whole));
}

const std::pair<const char*, __ZLVBeaconCodecFieldType> kCodecConverterFieldTypes[] = {
    {"string", __ZLVBeaconCodecFieldTypeString},
    {"unsignedInteger", __ZLVBeaconCodecFieldTypeUnsignedInteger},
    {"signedInteger", __ZLVBeaconCodecFieldTypeSignedInteger},
    {"normalizedFloat", __ZLVBeaconCodecFieldTypeNormalizedFloat},
    {"boolean", __ZLVBeaconCodecFieldTypeBoolean},
};

} // namespace

bool __ZLVJsonToCodecConverter::parseGlobalData(const JsonValue& value) {
    if (value.getTag() == JSON_ARRAY) {
        for (const JsonEntry* element = value.toNode(); element != nullptr; element = element->next) {
            if (!parseCodec(element->value)) {
                return false;
            }
        }
        return true;
    }
    if (value.getTag() == JSON_OBJECT) {
        return parseCodec(value);
    }
    // A text, a number, true, false or null: no codec list, so nothing to replace the stored one with.
    ZLV_LOG_WARNING("Invalid json format, codecs is neither a json array nor a json object");
    return false;
}

bool __ZLVJsonToCodecConverter::parseCodec(const JsonValue& entry) {
    if (entry.getTag() == JSON_STRING && (__ZLVStringHelper::isEqual(entry.toString(), "jsonCodec", false) ||
                                          __ZLVStringHelper::isEqual(entry.toString(), "lookup", false))) {
        _codecs.push_back(std::make_shared<__ZLVJsonBeaconCodec>());
        return true;
    }
    if (entry.getTag() != JSON_OBJECT) {
        ZLV_LOG_WARNING("Invalid json format, codec is not a json object");
        throw __ZLVJsonDataError();
    }
    const auto codec = std::make_shared<__ZLVBeaconCodec>();
    bool hasFields = false;
    for (const JsonEntry* member = entry.toNode(); member != nullptr; member = member->next) {
        if (isContentKey(member->key, "fields")) {
            parseFields(member->value, codec);
            hasFields = true;
        } else if (isContentKey(member->key, "operations")) {
            parseOperations(member->value, codec);
        } else {
            ZLV_LOG_VERBOSE("Ignored `%s` at codec json", member->key);
        }
    }
    if (!hasFields) {
        ZLV_LOG_WARNING("Invalid codec, fields not found");
        return false;
    }
    _codecs.push_back(codec);
    if (!codec->fitsPayload()) {
        // Decoding would read or transform bytes the payload does not have.
        ZLV_LOG_WARNING("Invalid codec, a field or an operation reaches past the beacon payload");
        return false;
    }
    return codec->isValid();
}

void __ZLVJsonToCodecConverter::parseFields(const JsonValue& fields,
                                            const std::shared_ptr<__ZLVBeaconCodec>& codec) {
    if (fields.getTag() != JSON_ARRAY) {
        ZLV_LOG_WARNING("Invalid json format, codec fields is not a json array");
        throw __ZLVJsonDataError();
    }
    for (const JsonEntry* element = fields.toNode(); element != nullptr; element = element->next) {
        if (element->value.getTag() != JSON_OBJECT) {
            ZLV_LOG_WARNING("Invalid json format, codec field is not a json object");
            continue;
        }
        std::string name;
        std::string type;
        std::string mappedFrom;
        std::string mappedMask;
        int32_t startBit = ZLV::kUnset;
        int32_t bitLength = ZLV::kUnset;
        __ZLVValue mappedTo;
        for (const JsonEntry* member = element->value.toNode(); member != nullptr; member = member->next) {
            if (isContentKey(member->key, "name")) {
                __ZLVJsonHelper::parseString(member->value, name, "name");
            } else if (isContentKey(member->key, "startBit")) {
                __ZLVJsonHelper::parseInt(member->value, startBit, "startBit");
            } else if (isContentKey(member->key, "bitLength")) {
                __ZLVJsonHelper::parseInt(member->value, bitLength, "bitLength");
            } else if (isContentKey(member->key, "type")) {
                __ZLVJsonHelper::parseString(member->value, type, "type");
            } else if (isContentKey(member->key, "mappedFrom")) {
                __ZLVJsonHelper::parseString(member->value, mappedFrom, "mappedFrom");
                mappedFrom = codecConverterPayloadOrderHex(mappedFrom);
            } else if (isContentKey(member->key, "mappedMask")) {
                __ZLVJsonHelper::parseString(member->value, mappedMask, "mappedMask");
                mappedMask = codecConverterPayloadOrderHex(mappedMask);
            } else if (isContentKey(member->key, "mappedTo")) {
                mappedTo = __ZLVValue(member->value);
            } else {
                ZLV_LOG_VERBOSE("Ignored field %s at codec json", member->key);
            }
        }
        addField(codec, name, startBit, bitLength, type, mappedFrom, mappedMask, mappedTo);
    }
}

void __ZLVJsonToCodecConverter::parseOperations(const JsonValue& operations,
                                                const std::shared_ptr<__ZLVBeaconCodec>& codec) {
    if (operations.getTag() != JSON_ARRAY) {
        ZLV_LOG_WARNING("Invalid json format, codec operations is not a json array");
        throw __ZLVJsonDataError();
    }
    for (const JsonEntry* element = operations.toNode(); element != nullptr; element = element->next) {
        if (element->value.getTag() != JSON_OBJECT) {
            ZLV_LOG_WARNING("Invalid json format, codec operation is not a json object");
            continue;
        }
        std::string type;
        std::optional<uint32_t> key;
        int32_t startBit = ZLV::kUnset;
        int32_t bitLength = ZLV::kUnset;
        for (const JsonEntry* member = element->value.toNode(); member != nullptr; member = member->next) {
            if (isContentKey(member->key, "type")) {
                __ZLVJsonHelper::parseString(member->value, type, "type");
            } else if (isContentKey(member->key, "key")) {
                key = codecConverterKey(member->value);
            } else if (isContentKey(member->key, "startBit")) {
                __ZLVJsonHelper::parseInt(member->value, startBit, "startBit");
            } else if (isContentKey(member->key, "bitLength")) {
                __ZLVJsonHelper::parseInt(member->value, bitLength, "bitLength");
            } else {
                ZLV_LOG_VERBOSE("Ignored operation %s at codec json",
                                __ZLVStringHelper::trim(member->key).c_str());
            }
        }
        if (startBit == ZLV::kUnset || bitLength == ZLV::kUnset) {
            ZLV_LOG_WARNING("startbit or bitlength is not set, ignoring operation");
            continue;
        }
        if (type == "encryption") {
            if (!key) {
                ZLV_LOG_WARNING("Encryption operation is missing, skipping encryption operation");
                continue;
            }
            codec->addOperation(std::make_shared<__ZLVBeaconCodecEncryption>(startBit, bitLength, *key));
        } else if (type == "scramble") {
            codec->addOperation(std::make_shared<__ZLVBeaconCodecScramble>(startBit, bitLength));
        }
    }
}

void __ZLVJsonToCodecConverter::addField(const std::shared_ptr<__ZLVBeaconCodec>& codec,
                                         const std::string& name, int32_t startBit, int32_t bitLength,
                                         const std::string& type, const std::string& mappedFrom,
                                         const std::string& mappedMask, const __ZLVValue& mappedTo) {
    if (name.empty()) {
        ZLV_LOG_VERBOSE("Field name is empty, ignoring field");
        return;
    }
    if (startBit == ZLV::kUnset || bitLength == ZLV::kUnset) {
        ZLV_LOG_WARNING("startbit or bitlength is not set, ignoring field");
        return;
    }
    if (!mappedFrom.empty() && !mappedTo.isNull()) {
        codec->addField(std::make_shared<__ZLVBeaconCodecMappedField>(name, startBit, bitLength, mappedFrom,
                                                                      mappedTo, mappedMask));
        return;
    }
    if (type.empty()) {
        return;
    }
    for (const auto& [typeName, fieldType] : kCodecConverterFieldTypes) {
        if (type == typeName) {
            codec->addField(std::make_shared<__ZLVBeaconCodecField>(name, startBit, bitLength, fieldType));
            return;
        }
    }
    ZLV_LOG_WARNING("Fieldtype `%s` is unrecognised, skipping field", type.c_str());
}

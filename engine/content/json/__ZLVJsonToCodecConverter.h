#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/json/__ZLVJsonBaseConverter.h"

class __ZLVBeaconCodec;
class __ZLVBeaconCodecInterface;
class __ZLVValue;

// Reads the codecs document into beacon codecs in document order: an array of codec entries or one
// entry. An entry is the text "lookup" or "jsonCodec" (any case: a lookup codec, filled later from the
// stored mapped beacons) or an object with "fields" and optional "operations" (a bit-field codec).
//
// Field and operation type names are compared exactly. A codec without fields, or with a field or an
// operation reaching past the 20-byte beacon payload, fails the document; reading stops at the first
// codec that fails. Encryption keys are never logged.
class __ZLVJsonToCodecConverter : public __ZLVJsonBaseConverter {
public:
    __ZLVJsonToCodecConverter() : __ZLVJsonBaseConverter("Codecs") {}

    bool parseGlobalData(const JsonValue& value) override;
    // Reads one entry and appends its codec; false when the codec is unusable.
    bool parseCodec(const JsonValue& entry);
    // Add the fields and operations of a codec object to `codec`; throw when the value is not an array.
    void parseFields(const JsonValue& fields, const std::shared_ptr<__ZLVBeaconCodec>& codec);
    void parseOperations(const JsonValue& operations, const std::shared_ptr<__ZLVBeaconCodec>& codec);
    // Builds one field: a mapped field when `mappedFrom` is not empty and `mappedTo` is not null, else a
    // plain field of `type`; nothing (after a log line, except for an empty type) when a part is missing.
    // `mappedFrom` and `mappedMask` are hex bytes, least significant byte first.
    static void addField(const std::shared_ptr<__ZLVBeaconCodec>& codec, const std::string& name,
                         int32_t startBit, int32_t bitLength, const std::string& type,
                         const std::string& mappedFrom, const std::string& mappedMask,
                         const __ZLVValue& mappedTo);
    std::vector<std::shared_ptr<__ZLVBeaconCodecInterface>> getCodecs() const { return _codecs; }

private:
    std::vector<std::shared_ptr<__ZLVBeaconCodecInterface>> _codecs;
};

/*
 * Matches a bit range of the payload against a stored pattern and yields a stored value on a
 * match. Decode brings the pattern to the size of the extracted bytes, neutralises the bits the
 * mask leaves out and then compares whole byte strings; encode goes the other way, from the value
 * to the pattern. Finding the range and moving its bytes in and out is left to the base field.
 */
#include "engine/input/__ZLVBeaconCodecMappedField.h"

#include <sstream>

#include "engine/core/ZLVChecksums.h"
#include "engine/core/ZLVTextFormatting.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/core/__ZLVRecordSerializer.h"
#include "engine/core/__ZLVStringHelper.h"

namespace {

// The class-name text and constant of the version word are fixed: they are part of the stored form.
constexpr uint32_t kBeaconCodecMappedFieldVersionWord = ZLV::versionWord("__ZLVBeaconCodecMappedField", 1);
} // namespace

__ZLVBeaconCodecMappedField::__ZLVBeaconCodecMappedField() {
    _type = __ZLVBeaconCodecFieldTypeMapped;
}

__ZLVBeaconCodecMappedField::__ZLVBeaconCodecMappedField(const std::string& name, int startBit, int bitLength,
                                                         const std::string& fromHex, const __ZLVValue& to,
                                                         const std::string& maskHex)
    : __ZLVBeaconCodecField(name, startBit, bitLength, __ZLVBeaconCodecFieldTypeMapped),
      _from(__ZLVStringHelper::hexToString(fromHex)), _to(to),
      _mask(__ZLVStringHelper::hexToString(maskHex)) {}

__ZLVValue __ZLVBeaconCodecMappedField::decode(const std::string& payload) const {
    if (!checkRange(payload)) {
        return __ZLVValue();
    }
    std::string raw = extractBytes(payload);
    // Both strings must have one size, since the final comparison also compares lengths. A pattern
    // 05 over a two-byte range becomes 05 00; a pattern 05 00 01 is cut to 05 00.
    std::string from = _from.substr(0, raw.size());
    from.resize(raw.size(), '\0');
    if (!_mask.empty()) {
        // The loop indexes the value and the pattern by the mask's size, so the sizes must agree
        // before it runs.
        if (_mask.size() == raw.size()) {
            // Bits the mask leaves out are taken from the pattern, so they cannot differ.
            for (size_t j = 0; j < _mask.size() * 8; ++j) {
                if (!getBit(_mask, j)) {
                    // For the top bit of a byte the cast may give a negative char, but the bit
                    // pattern stays 0x80, so the test and the updates below still work. Example:
                    // value 0x35, pattern 0x05, mask 0x0f; the upper four bits are copied from the
                    // pattern, the value becomes 0x05 and matches.
                    const char bit = static_cast<char>(1 << (j % 8));
                    char& byte = raw[j / 8];
                    byte =
                        (from[j / 8] & bit) ? static_cast<char>(byte | bit) : static_cast<char>(byte & ~bit);
                }
            }
        } else {
            ZLV_LOG_WARNING("Mask size is not the same as value size! (mask is %zu long, value is %zu long)",
                            _mask.size(), raw.size());
        }
    }
    // Taken after masking, so the logged value shows pattern bits wherever the mask has a 0.
    const std::string rawHex = ZLV::toHexString(raw, "");
    ZLV_LOG_VERBOSE("%s: \nvalue=\n%s\n vs mappedFrom=\n%s\n mask=\n%s\n", _name.c_str(), rawHex.c_str(),
                    ZLV::toHexString(from, "").c_str(), ZLV::toHexString(_mask, "").c_str());
    if (raw != from) {
        return __ZLVValue();
    }
    ZLV_LOG_VERBOSE("Found match 0x%s => %s", rawHex.c_str(), _to.toString().c_str());
    return _to;
}

void __ZLVBeaconCodecMappedField::encode(std::string& payload, const __ZLVValue& value) const {
    // With several fields of one name, each may be offered the same value, and only those whose
    // own value equals it write. The mask plays no part here: the whole pattern is passed on.
    if (value == _to) {
        writeBytes(payload, _from);
    }
}

std::string __ZLVBeaconCodecMappedField::toString() const {
    std::ostringstream stream;
    stream << "{__ZLVBeaconCodecMappedField: ";
    ZLV::printField(stream, _from, "_from", true);
    ZLV::printField(stream, _to, "_to", true);
    ZLV::printField(stream, _mask, "_mask", false);
    stream << "}";
    return stream.str();
}

bool __ZLVBeaconCodecMappedField::serialization(__ZLVSerializationOperation operation,
                                                std::iostream& stream) {
    __ZLVRecordSerializer record(operation, stream, kBeaconCodecMappedFieldVersionWord);
    // The order is the stored layout, and the chain stops at the first step that fails, leaving
    // the later members untouched.
    return record.begin() && record.base(__ZLVBeaconCodecField::serialization(operation, stream)) &&
           record.field("_from", _from) && record.field("_to", _to) && record.field("_mask", _mask) &&
           record.end();
}

bool __ZLVBeaconCodecMappedField::operator==(const __ZLVBeaconCodecMappedField& other) const {
    // Compares the stored bytes, not the effect: patterns 05 and 05 00 differ here although they
    // match the same two-byte values.
    return __ZLVBeaconCodecField::operator==(other) && _from == other._from && _to == other._to &&
           _mask == other._mask;
}

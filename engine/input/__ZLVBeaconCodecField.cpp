/*
 * Moves one value between an arbitrary bit range of a payload and a typed value. Decoding checks
 * the range, packs its bits into bytes of their own starting at bit 0, and interprets those bytes
 * by the field's type; encoding builds such bytes from the value and writes them back bit by bit.
 * Ranges need not start or end on a byte boundary, which is why both directions go through single
 * bits. Decoding refuses a range that leaves the payload, whereas encoding clips it.
 */
#include "engine/input/__ZLVBeaconCodecField.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/core/ZLVChecksums.h"
#include "engine/core/ZLVTextFormatting.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/core/__ZLVRecordSerializer.h"

namespace {

// The class-name text and constant of the version word are fixed: they are part of the stored form.
constexpr uint32_t kBeaconCodecFieldVersionWord = ZLV::versionWord("__ZLVBeaconCodecField", 1);
// The low 64 bits of the little-endian number the bytes write.
uint64_t beaconCodecFieldNumber(const std::string& bytes) {
    uint64_t n = 0;
    // Starts at the highest byte used, so the first byte ends up lowest: the bytes 34 12 give
    // 0x1234. Bytes after the eighth are ignored.
    for (size_t i = std::min<size_t>(bytes.size(), 8); i > 0; --i) {
        n = (n << 8) | static_cast<uint8_t>(bytes[i - 1]);
    }
    return n;
}

// The 8 bytes of a number, least significant first.
std::string beaconCodecFieldBytes(uint64_t n) {
    std::string bytes(8, '\0');
    for (auto& byte : bytes) {
        byte = static_cast<char>(n & 0xff);
        n >>= 8;
    }
    return bytes;
}

// Looks at the bytes rather than the number, so a bit beyond the 64th still counts.
bool beaconCodecFieldAnyBitSet(const std::string& bytes) {
    for (const char byte : bytes) {
        if (byte != 0) {
            return true;
        }
    }
    return false;
}

} // namespace

__ZLVBeaconCodecField::__ZLVBeaconCodecField(const std::string& name, int startBit, int bitLength, int type)
    : _startBit(startBit), _bitLength(bitLength), _name(name), _type(type) {}

bool __ZLVBeaconCodecField::getBit(const std::string& bytes, size_t index) {
    // Bits count from the least significant end of each byte: index 10 is bit 2 of byte 1.
    const size_t byte = index / 8;
    if (byte >= bytes.size()) {
        ZLV_LOG_WARNING("Overflow! %zu (size=%zu)", byte, bytes.size());
        return false;
    }
    return (static_cast<uint8_t>(bytes[byte]) >> (index % 8)) & 1;
}

bool __ZLVBeaconCodecField::fitsPayload(size_t payloadSize) const {
    // Summed in 64 bits because two large 32-bit values would overflow. In a 20-byte payload,
    // start 152 with length 8 ends at 160 and fits; length 9 does not.
    return _startBit >= 0 && _bitLength >= 0 &&
           static_cast<int64_t>(_startBit) + _bitLength <= static_cast<int64_t>(payloadSize) * 8;
}

bool __ZLVBeaconCodecField::checkRange(const std::string& payload) const {
    if (fitsPayload(payload.size())) {
        return true;
    }
    ZLV_LOG_WARNING("Field decoding overflow/underflow, nbytes=%d", static_cast<int>(payload.size()));
    dump();
    return false;
}

std::string __ZLVBeaconCodecField::extractBytes(const std::string& payload) const {
    // Rounded up to whole bytes, so 12 bits take 2. A negative length would become a huge size
    // here, hence checkRange comes first.
    std::string bytes((static_cast<size_t>(_bitLength) + 7) / 8, '\0');
    // Start 4 and length 8 on the bytes A0 05 take the high half of the first and the low half of
    // the second, giving 5A.
    for (int32_t j = 0; j < _bitLength; ++j) {
        if (getBit(payload, static_cast<size_t>(_startBit + j))) {
            bytes[static_cast<size_t>(j / 8)] |= static_cast<char>(1 << (j % 8));
        }
    }
    return bytes;
}

void __ZLVBeaconCodecField::writeBytes(std::string& payload, const std::string& bytes) const {
    const int64_t payloadBits = static_cast<int64_t>(payload.size()) * 8;
    // Content gives the range: bits outside the payload are never written (nor looked at).
    const int64_t first = std::max<int64_t>(0, -static_cast<int64_t>(_startBit));
    // For start 156 and length 8 in 20 bytes this is 4, so only bits 0 to 3 are written. A range
    // wholly outside leaves last at or below first, and the loop does nothing.
    const int64_t last = std::min<int64_t>(_bitLength, payloadBits - _startBit);
    for (int64_t j = first; j < last; ++j) {
        const int64_t index = static_cast<int64_t>(_startBit) + j;
        const bool bit = getBit(bytes, static_cast<size_t>(j));
        const char mask = static_cast<char>(1 << (index % 8));
        char& byte = payload[static_cast<size_t>(index / 8)];
        // Clears as well as sets, so an old value in the range is fully replaced and neighbouring
        // bits in the same byte survive.
        byte = bit ? static_cast<char>(byte | mask) : static_cast<char>(byte & ~mask);
    }
}

__ZLVValue __ZLVBeaconCodecField::decode(const std::string& payload) const {
    if (!checkRange(payload)) {
        return __ZLVValue();
    }
    const std::string raw = extractBytes(payload);
    // Relies on the enumerators from UnsignedInteger to Boolean being consecutive; a type added or
    // renumbered there affects this test.
    const bool numeric =
        _type >= __ZLVBeaconCodecFieldTypeUnsignedInteger && _type <= __ZLVBeaconCodecFieldTypeBoolean;
    const uint64_t n = numeric ? beaconCodecFieldNumber(raw) : 0;
    ZLV_LOG_VERBOSE("%s: %s, intval=%d", _name.c_str(), ZLV::toHexString(raw, "").c_str(),
                    static_cast<int32_t>(static_cast<uint32_t>(n)));
    switch (_type) {
    case __ZLVBeaconCodecFieldTypeString:
        return __ZLVValue(raw);
    case __ZLVBeaconCodecFieldTypeUnsignedInteger:
        return __ZLVValue(static_cast<int64_t>(n));
    case __ZLVBeaconCodecFieldTypeSignedInteger:
        // With 8 bits, FE has its top bit set and becomes -2, while 7F stays 127. The length
        // bounds keep both shifts defined: length 0 would shift by -1, and 64 by the full width.
        if (_bitLength > 0 && _bitLength < 64 && ((n >> (_bitLength - 1)) & 1)) {
            // Sign-extended in unsigned arithmetic: n - 2^bitLength does not fit for 63 bits.
            return __ZLVValue(static_cast<int64_t>(n | (~uint64_t{0} << _bitLength)));
        }
        return __ZLVValue(static_cast<int64_t>(n));
    case __ZLVBeaconCodecFieldTypeNormalizedFloat:
        // Divides by 2^bitLength, so 8 bits holding 128 give 0.5 and the largest value, 255, stays
        // just below 1.
        return __ZLVValue(std::ldexp(static_cast<double>(n), -_bitLength));
    case __ZLVBeaconCodecFieldTypeBoolean:
        return __ZLVValue(beaconCodecFieldAnyBitSet(raw));
    case __ZLVBeaconCodecFieldTypeMapped:
        ZLV_LOG_WARNING("Mapped value for normal beacon codec field. This is used only on mapped fields");
        return __ZLVValue();
    default:
        ZLV_LOG_WARNING("Beacon data decoding field %s, Unexpected case type=%d", _name.c_str(), _type);
        return __ZLVValue(raw);
    }
}

void __ZLVBeaconCodecField::encode(std::string& payload, const __ZLVValue& value) const {
    if (value.isNull()) {
        return;
    }
    // Zero bytes for the range; no bit past the payload is written, so none past it is needed.
    const int64_t bits = std::clamp<int64_t>(_bitLength, 0, static_cast<int64_t>(payload.size()) * 8);
    // These zeros remain for a Mapped or unknown type, so encoding such a field clears its range.
    std::string bytes(static_cast<size_t>((bits + 7) / 8), '\0');
    switch (_type) {
    case __ZLVBeaconCodecFieldTypeString:
        // The length need not match the range: "A" in 16 bits is written as 41 00, and a longer
        // text loses its tail.
        bytes = value.getString();
        break;
    case __ZLVBeaconCodecFieldTypeUnsignedInteger:
    case __ZLVBeaconCodecFieldTypeSignedInteger:
        // The conversion wraps modulo 2^64, so -2 in 8 bits is written as FE, which a signed
        // decode reads back as -2.
        bytes = beaconCodecFieldBytes(static_cast<uint64_t>(value.getInteger()));
        break;
    case __ZLVBeaconCodecFieldTypeNormalizedFloat: {
        // Truncated toward zero; only the low bitLength bits reach the payload, so 1.0 wraps to 0.
        const double scaled = std::trunc(std::ldexp(value.getReal(), _bitLength));
        // Converting a double outside the int64_t range is undefined, so the limit sits just under
        // 2^63, and larger, infinite or NaN inputs become 0. For 8 bits, 0.5 gives 128.
        const int64_t n =
            std::isfinite(scaled) && std::fabs(scaled) < 9.2e18 ? static_cast<int64_t>(scaled) : 0;
        bytes = beaconCodecFieldBytes(static_cast<uint64_t>(n));
        break;
    }
    case __ZLVBeaconCodecFieldTypeBoolean:
        // Sets bit 0 alone, whatever the range's length, although decoding accepts any set bit as
        // true.
        bytes = beaconCodecFieldBytes(value.getInteger() != 0 ? 1 : 0);
        break;
    case __ZLVBeaconCodecFieldTypeMapped:
        ZLV_LOG_WARNING("Mapped value for normal beacon codec field. This is used only on mapped fields");
        break;
    default:
        ZLV_LOG_WARNING("Invalid field type, cannot encode value");
        break;
    }
    ZLV_LOG_VERBOSE("%s: applying %s to old value %s", _name.c_str(), ZLV::toHexString(bytes, "").c_str(),
                    ZLV::toHexString(payload, "").c_str());
    writeBytes(payload, bytes);
    ZLV_LOG_VERBOSE("%s: new value %s", _name.c_str(), ZLV::toHexString(payload, "").c_str());
}

void __ZLVBeaconCodecField::dump() const {
    ZLV_LOG_INFO("%s", toString().c_str());
}

std::string __ZLVBeaconCodecField::toString() const {
    std::ostringstream stream;
    stream << "{__ZLVBeaconCodecField: ";
    ZLV::printField(stream, _startBit, "_startBit", true);
    ZLV::printField(stream, _bitLength, "_bitLength", true);
    ZLV::printField(stream, _name, "_name", true);
    ZLV::printField(stream, __ZLVBeaconCodecFieldTypeToString(_type), "_type", false);
    stream << "}";
    return stream.str();
}

bool __ZLVBeaconCodecField::serialization(__ZLVSerializationOperation operation, std::iostream& stream) {
    __ZLVRecordSerializer record(operation, stream, kBeaconCodecFieldVersionWord);
    // The order is the stored layout. The range is not checked here, because the payload size is
    // applied by the codec once its lists are read.
    return record.begin() && record.field("_startBit", _startBit) && record.field("_bitLength", _bitLength) &&
           record.field("_name", _name) && record.field("_type", _type) && record.end();
}

// Compares the base members only, so a caller holding base pointers must match the type codes
// first, as the codec's list comparison does.
bool __ZLVBeaconCodecField::operator==(const __ZLVBeaconCodecField& other) const {
    return _startBit == other._startBit && _bitLength == other._bitLength && _name == other._name &&
           _type == other._type;
}

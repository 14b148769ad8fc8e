#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>

#include "engine/core/ZLVUnset.h"
#include "engine/core/__ZLVSerializationOperation.h"
#include "engine/core/__ZLVSerializedType.h"
#include "engine/core/__ZLVValue.h"
#include "engine/input/__ZLVBeaconCodecFieldType.h"

// One named value of a beacon codec: the bits [startBit, startBit + bitLength) of the beacon payload
// (numbering in ZLVBeaconPayload.h), read as a value of the field's type and written back.
//
// The range's raw bytes pack its bits the same way: bit j of the range is bit (j mod 8) of byte
// (j div 8), the bits above bitLength zero; numbers are their little-endian unsigned value. Numeric
// fields are exact up to 63 bits (a wider range reads its low 64 bits; a Boolean is true when any of
// its bits is set).
//
// Fields are built by the codecs reader or read back from storage and not changed afterwards; decode
// and encode read only the field and their arguments, so one field may serve several threads.
class __ZLVBeaconCodecField {
public:
    // The empty field that is read into: no name, numbers unset.
    __ZLVBeaconCodecField() = default;
    __ZLVBeaconCodecField(const std::string& name, int startBit, int bitLength, int type);
    virtual ~__ZLVBeaconCodecField() = default;

    // Bit `index` of `bytes` in the payload numbering; false after the warning "Overflow! %zu (size=%zu)"
    // when the byte is past the end.
    static bool getBit(const std::string& bytes, size_t index);

    // The field's value in `payload`; the null value (after the warning "Field decoding
    // overflow/underflow, nbytes=%d" and the field's text at info level) when the range is not inside
    // the payload, and for a plain field of type Mapped.
    virtual __ZLVValue decode(const std::string& payload) const;
    // Writes `value` into the range of `payload`; the null value changes nothing. Bits of the range past
    // the end of the payload are not written.
    virtual void encode(std::string& payload, const __ZLVValue& value) const;
    // Logs toString() at info level.
    virtual void dump() const;
    // {__ZLVBeaconCodecField: startBit=32, bitLength=8, name=level, type=SignedInteger}
    virtual std::string toString() const;
    // Version word ("__ZLVBeaconCodecField", 1), then _startBit, _bitLength, _name and _type.
    virtual bool serialization(__ZLVSerializationOperation operation, std::iostream& stream);
    virtual __ZLVSerializedType getSerializedType() const { return __ZLVSerializedType::BeaconCodecField; }

    // Whether the whole range lies inside a payload of `payloadSize` bytes. The readers of codecs refuse
    // a field for which it does not hold.
    bool fitsPayload(size_t payloadSize) const;

    std::string getName() const { return _name; }
    int32_t getStartBit() const { return _startBit; }
    int32_t getBitLength() const { return _bitLength; }
    int32_t getType() const { return _type; }

    // Same range, name and type.
    bool operator==(const __ZLVBeaconCodecField& other) const;

protected:
    // The raw bytes of the range; the range must lie inside the payload.
    std::string extractBytes(const std::string& payload) const;
    // Sets the range's bits of `payload` from the bits of `bytes` (bit j from bit j; past the end of
    // `bytes` 0, with getBit's warning).
    void writeBytes(std::string& payload, const std::string& bytes) const;
    // False after the overflow warning and dump() when the range is not inside `payload`.
    bool checkRange(const std::string& payload) const;

    int32_t _startBit = ZLV::kUnset;
    int32_t _bitLength = ZLV::kUnset;
    std::string _name;
    int32_t _type = ZLV::kUnset;
};

#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>

#include "engine/core/ZLVUnset.h"
#include "engine/core/__ZLVSerializationOperation.h"
#include "engine/core/__ZLVSerializedType.h"

// A transform that a beacon codec applies to a range of the beacon payload before its fields read it
// (decode) and after they have written it (encode). Each transform undoes itself, so encode and decode
// are the same.
//
// The range [startBit, startBit + bitLength) is transformed in whole 32-bit words, least significant
// byte first: from byte startBit / 8, one word every 4 bytes while the word starts before byte
// (startBit + bitLength) / 8. A range that is not word-aligned is widened to whole words. Only words
// that lie wholly inside the payload are transformed; the readers of codecs refuse an operation whose
// words do not (fitsPayload).
//
// Operations are built by the codecs reader or read back from storage and never changed, so one may
// serve several threads.
class __ZLVBeaconCodecOperation {
public:
    virtual ~__ZLVBeaconCodecOperation() = default;

    virtual void encode(std::string& payload) const = 0;
    virtual void decode(std::string& payload) const = 0;
    // Logs toString() at info level.
    virtual void dump() const;
    // {__ZLVBeaconCodecOperation: startBit=32, bitLength=128, name=Scramble}
    virtual std::string toString() const;
    // Version word ("__ZLVBeaconCodecOperation", 1), then _startBit, _bitLength and _name.
    virtual bool serialization(__ZLVSerializationOperation operation, std::iostream& stream);
    virtual __ZLVSerializedType getSerializedType() const {
        return __ZLVSerializedType::BeaconCodecOperation;
    }

    // Whether every word the operation transforms lies inside a payload of `payloadSize` bytes.
    bool fitsPayload(size_t payloadSize) const;

    int32_t getStartBit() const { return _startBit; }
    int32_t getBitLength() const { return _bitLength; }
    std::string getName() const { return _name; }

    // Same range and name.
    bool operator==(const __ZLVBeaconCodecOperation& other) const;

protected:
    // The empty operation that is read into: numbers unset, no name.
    __ZLVBeaconCodecOperation() = default;
    __ZLVBeaconCodecOperation(int startBit, int bitLength, const std::string& name);

    // Replaces each word of the range inside the payload by `transform(word)`.
    template <class Transform> void transformWords(std::string& payload, Transform transform) const;

    int32_t _startBit = ZLV::kUnset;
    int32_t _bitLength = ZLV::kUnset;
    std::string _name; // "Encryption" or "Scramble"
};

template <class Transform>
void __ZLVBeaconCodecOperation::transformWords(std::string& payload, Transform transform) const {
    const int64_t start = _startBit / 8;
    const int64_t end = (static_cast<int64_t>(_startBit) + _bitLength) / 8;
    const int64_t size = static_cast<int64_t>(payload.size());
    // The first word of the walk that starts inside the payload.
    const int64_t first = start < 0 ? start + 4 * ((3 - start) / 4) : start;
    for (int64_t i = first; i < end; i += 4) {
        if (i + 4 > size) {
            break; // the words that follow lie past the payload too
        }
        uint32_t word = 0;
        for (int k = 3; k >= 0; --k) {
            word = (word << 8) | static_cast<uint8_t>(payload[static_cast<size_t>(i + k)]);
        }
        word = transform(word);
        for (int k = 0; k < 4; ++k) {
            payload[static_cast<size_t>(i + k)] = static_cast<char>((word >> (8 * k)) & 0xff);
        }
    }
}

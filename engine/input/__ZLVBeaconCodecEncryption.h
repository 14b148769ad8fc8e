#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "engine/input/__ZLVBeaconCodecOperation.h"

// An XOR of every word of the range with the codec's 32-bit key: payload byte i + k of a word that
// starts at byte i is XORed with bits 8k to 8k + 7 of the key.
//
// The key is a secret of the site's content: no text form and no log line ever shows it, nor the
// payload before and after the XOR, from which it would follow.
class __ZLVBeaconCodecEncryption : public __ZLVBeaconCodecOperation {
public:
    // The empty operation that is read into.
    __ZLVBeaconCodecEncryption() = default;
    // Warns "Encryption (%s) operation size is not multiple of 32b" and "Encryption (%s) operation
    // startBit is not a multiple of 8" (with the name) for a range that is not word-aligned; the
    // operation is built all the same.
    __ZLVBeaconCodecEncryption(int startBit, int bitLength, uint32_t key);

    void encode(std::string& payload) const override;
    void decode(std::string& payload) const override;
    // {__ZLVBeaconCodecEncryption: encryptionKey=********}
    std::string toString() const override;
    // Version word ("__ZLVBeaconCodecEncryption", 1), the base form, then _encryptionKey.
    bool serialization(__ZLVSerializationOperation operation, std::iostream& stream) override;
    __ZLVSerializedType getSerializedType() const override {
        return __ZLVSerializedType::BeaconCodecEncryption;
    }

    // The base's equality and the same key.
    bool operator==(const __ZLVBeaconCodecEncryption& other) const;

private:
    uint32_t _encryptionKey = 0;
};

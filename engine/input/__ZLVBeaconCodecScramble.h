#pragma once

#include <iosfwd>
#include <string>

#include "engine/input/__ZLVBeaconCodecOperation.h"

// A fixed reordering of the bits of every word of the range: within each 4-bit group the bit order is
// reversed (bit 0 with bit 3, bit 1 with bit 2). Bits never leave their group, so the result does not
// depend on the word's byte order, and applying it twice gives the payload back.
class __ZLVBeaconCodecScramble : public __ZLVBeaconCodecOperation {
public:
    // The empty operation that is read into.
    __ZLVBeaconCodecScramble() = default;
    // Logs the errors "Scramble (%s) operation size is not multiple of 32b" and "Scramble (%s) operation
    // startBit is not a multiple of 8" (with the name) for a range that is not word-aligned; the
    // operation is built all the same.
    __ZLVBeaconCodecScramble(int startBit, int bitLength);

    // The transform of one word.
    static uint32_t scrambleWord(uint32_t word);

    void encode(std::string& payload) const override;
    void decode(std::string& payload) const override;
    // Version word ("__ZLVBeaconCodecScramble", 1), then the base form.
    bool serialization(__ZLVSerializationOperation operation, std::iostream& stream) override;
    __ZLVSerializedType getSerializedType() const override {
        return __ZLVSerializedType::BeaconCodecScramble;
    }
};

/*
 * Reverses the bit order within each 4-bit group of the words in the range. Both directions run
 * the same pass, decode, which hands scrambleWord to the base class's word walk.
 */
#include "engine/input/__ZLVBeaconCodecScramble.h"

#include "engine/core/ZLVChecksums.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/core/__ZLVRecordSerializer.h"

namespace {

// The class-name text and constant of the version word are fixed: they are part of the stored form.
constexpr uint32_t kBeaconCodecScrambleVersionWord = ZLV::versionWord("__ZLVBeaconCodecScramble", 1);
} // namespace

__ZLVBeaconCodecScramble::__ZLVBeaconCodecScramble(int startBit, int bitLength)
    : __ZLVBeaconCodecOperation(startBit, bitLength, "Scramble") {
    // The walk works in whole words, so an uneven length reaches further than it says: start bit 0
    // with length 40 ends at byte 5, and the words at bytes 0 and 4 are both transformed, eight
    // bytes in all.
    if (bitLength % 32 != 0) {
        ZLV_LOG_ERROR("Scramble (%s) operation size is not multiple of 32b", _name.c_str());
    }
    if (startBit % 8 != 0) {
        ZLV_LOG_ERROR("Scramble (%s) operation startBit is not a multiple of 8", _name.c_str());
    }
}

uint32_t __ZLVBeaconCodecScramble::scrambleWord(uint32_t word) {
    // Each mask picks one bit position of every group and the shift moves it to its mirror
    // position, never across a group border. Example: 0x5 (0101) becomes 0xA (1010), and 0xA
    // becomes 0x5 again.
    return ((word & 0x11111111u) << 3) | ((word & 0x88888888u) >> 3) | ((word & 0x22222222u) << 1) |
           ((word & 0x44444444u) >> 1);
}

void __ZLVBeaconCodecScramble::encode(std::string& payload) const {
    decode(payload);
}

void __ZLVBeaconCodecScramble::decode(std::string& payload) const {
    ZLV_LOG_VERBOSE("Before unscramble: %s", ZLV::toHexString(payload, "").c_str());
    ZLV_LOG_VERBOSE("start=%d end=%d", _startBit / 8,
                    static_cast<int>((static_cast<int64_t>(_startBit) + _bitLength) / 8));
    transformWords(payload, &__ZLVBeaconCodecScramble::scrambleWord);
    ZLV_LOG_VERBOSE("After unscramble: %s", ZLV::toHexString(payload, "").c_str());
}

bool __ZLVBeaconCodecScramble::serialization(__ZLVSerializationOperation operation, std::iostream& stream) {
    __ZLVRecordSerializer record(operation, stream, kBeaconCodecScrambleVersionWord);
    // The operation has no members of its own to store, only its version word around the base
    // form.
    return record.begin() && record.base(__ZLVBeaconCodecOperation::serialization(operation, stream)) &&
           record.end();
}

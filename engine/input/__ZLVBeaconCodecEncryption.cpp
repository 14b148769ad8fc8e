#include "engine/input/__ZLVBeaconCodecEncryption.h"

#include "engine/core/__ZLVLogger.h"
#include "engine/core/__ZLVRecordSerializer.h"

namespace {

// The class-name text and constant of the version word are fixed: they are part of the stored form.
constexpr uint32_t kBeaconCodecEncryptionVersionWord = ZLV::versionWord("__ZLVBeaconCodecEncryption", 1);
// Stands for the key wherever the operation is shown.
constexpr const char* kBeaconCodecEncryptionKeyMask = "********";

} // namespace

__ZLVBeaconCodecEncryption::__ZLVBeaconCodecEncryption(int startBit, int bitLength, uint32_t key)
    : __ZLVBeaconCodecOperation(startBit, bitLength, "Encryption"), _encryptionKey(key) {
    if (bitLength % 32 != 0) {
        ZLV_LOG_WARNING("Encryption (%s) operation size is not multiple of 32b", _name.c_str());
    }
    if (startBit % 8 != 0) {
        ZLV_LOG_WARNING("Encryption (%s) operation startBit is not a multiple of 8", _name.c_str());
    }
}

void __ZLVBeaconCodecEncryption::encode(std::string& payload) const {
    decode(payload);
}

void __ZLVBeaconCodecEncryption::decode(std::string& payload) const {
    // The payload is not shown: before and after side by side would give the key away.
    ZLV_LOG_VERBOSE("Before decrypt: %zu bytes", payload.size());
    ZLV_LOG_VERBOSE("start=%d end=%d", _startBit / 8,
                    static_cast<int>((static_cast<int64_t>(_startBit) + _bitLength) / 8));
    const uint32_t key = _encryptionKey;
    transformWords(payload, [key](uint32_t word) { return word ^ key; });
    ZLV_LOG_VERBOSE("After decrypt: %zu bytes", payload.size());
}

std::string __ZLVBeaconCodecEncryption::toString() const {
    return std::string("{__ZLVBeaconCodecEncryption: encryptionKey=") + kBeaconCodecEncryptionKeyMask + "}";
}

bool __ZLVBeaconCodecEncryption::serialization(__ZLVSerializationOperation operation, std::iostream& stream) {
    __ZLVRecordSerializer record(operation, stream, kBeaconCodecEncryptionVersionWord);
    return record.begin() && record.base(__ZLVBeaconCodecOperation::serialization(operation, stream)) &&
           record.field("_encryptionKey", _encryptionKey) && record.end();
}

bool __ZLVBeaconCodecEncryption::operator==(const __ZLVBeaconCodecEncryption& other) const {
    return __ZLVBeaconCodecOperation::operator==(other) && _encryptionKey == other._encryptionKey;
}

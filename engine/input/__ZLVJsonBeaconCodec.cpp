#include "engine/input/__ZLVJsonBeaconCodec.h"

#include "engine/core/ZLVSerializedTypeRegistry.h"
#include "engine/core/__ZLVRecordSerializer.h"

namespace {

// The class-name text and constant of the version word are fixed: they are part of the stored form.
constexpr uint32_t kJsonBeaconCodecVersionWord = ZLV::versionWord("__ZLVJsonBeaconCodec", 1);
[[maybe_unused]] const bool kJsonBeaconCodecRegistered =
    ZLV::registerSerializedType<__ZLVJsonBeaconCodec, __ZLVBeaconCodecInterface>(
        __ZLVSerializedType::JsonBeaconCodec);

} // namespace

std::unordered_map<std::string, __ZLVValue>
__ZLVJsonBeaconCodec::decode(const std::string& /*payload*/) const {
    return {};
}

std::string __ZLVJsonBeaconCodec::toString() const {
    return "[Json Beacon Codec - # of beacons = 0]";
}

bool __ZLVJsonBeaconCodec::serialization(__ZLVSerializationOperation operation, std::iostream& stream) {
    __ZLVRecordSerializer record(operation, stream, kJsonBeaconCodecVersionWord);
    if (!record.begin()) {
        return false;
    }
    (void)__ZLVBeaconCodecInterface::serialization(operation, stream);
    return record.end();
}

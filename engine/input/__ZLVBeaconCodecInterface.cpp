#include "engine/input/__ZLVBeaconCodecInterface.h"

#include "engine/core/__ZLVLogger.h"
#include "engine/core/__ZLVRecordSerializer.h"

namespace {

// The class-name text and constant of the version word are fixed: they are part of the stored form.
constexpr uint32_t kBeaconCodecInterfaceVersionWord = ZLV::versionWord("__ZLVBeaconCodecInterface", 1);

} // namespace

std::string __ZLVBeaconCodecInterface::encode(const std::unordered_map<std::string, __ZLVValue>& /*values*/,
                                              size_t size) const {
    ZLV_LOG_ERROR("Trying to encode using a Codec implementation that does not support encoding");
    return std::string(size, '\0');
}

void __ZLVBeaconCodecInterface::dump() const {
    ZLV_LOG_INFO("%s", toString().c_str());
}

bool __ZLVBeaconCodecInterface::serialization(__ZLVSerializationOperation operation, std::iostream& stream) {
    __ZLVRecordSerializer record(operation, stream, kBeaconCodecInterfaceVersionWord);
    return record.begin() && record.end();
}

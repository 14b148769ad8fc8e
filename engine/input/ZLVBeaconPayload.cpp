#include "engine/input/ZLVBeaconPayload.h"

namespace ZLV {

std::string makeBeaconKey(int major, int minor, const __ZLVUuid& uuid) {
    std::string key;
    key.reserve(kBeaconPayloadSize);
    key += static_cast<char>(minor & 0xff);
    key += static_cast<char>((minor >> 8) & 0xff);
    key += static_cast<char>(major & 0xff);
    key += static_cast<char>((major >> 8) & 0xff);
    const std::string bytes = uuid.toBytes();
    key.append(bytes.rbegin(), bytes.rend());
    return key;
}

} // namespace ZLV

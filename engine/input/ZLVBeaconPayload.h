#pragma once

#include <cstddef>
#include <string>

#include "engine/core/__ZLVUuid.h"

// The beacon payload: the three advertised identifiers of one beacon packed into 20 bytes, the input of
// the beacon codecs and the key of the lookup codec's table.
//
//   bytes 0-1   minor, least significant byte first
//   bytes 2-3   major, least significant byte first
//   bytes 4-19  the proximity UUID's 16 bytes in reverse text order (byte 4 is the last byte of the
//               UUID's text form, byte 19 its first)
//
// Bit i of the payload is bit (i mod 8), counted from the least significant, of byte (i div 8): read
// this way the payload is the little-endian form of UUID * 2^32 + major * 2^16 + minor. Every bit
// position of the codec fields, operations and codec documents counts this way.
namespace ZLV {

inline constexpr size_t kBeaconPayloadSize = 20;

// The payload of a beacon; only the low 16 bits of `major` and `minor` are kept.
std::string makeBeaconKey(int major, int minor, const __ZLVUuid& uuid);

} // namespace ZLV

#pragma once

#include <cstdint>
#include <string>

// What a beacon codec field makes of its bits. Stored in the field as its number.
enum __ZLVBeaconCodecFieldType : int32_t {
    __ZLVBeaconCodecFieldTypeString = 0,
    __ZLVBeaconCodecFieldTypeUnsignedInteger = 1,
    __ZLVBeaconCodecFieldTypeSignedInteger = 2,
    __ZLVBeaconCodecFieldTypeNormalizedFloat = 3,
    __ZLVBeaconCodecFieldTypeBoolean = 4,
    __ZLVBeaconCodecFieldTypeMapped = 5,
};

// "String", "UnsignedInteger", "SignedInteger", "NormalizedFloat", "Boolean", "Mapped"; "unknown" for
// any other number.
std::string __ZLVBeaconCodecFieldTypeToString(int32_t type);

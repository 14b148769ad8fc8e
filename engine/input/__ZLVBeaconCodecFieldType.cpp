/*
 * Gives a field type's number a fixed name for the field's text form, taking a plain integer
 * because a stored number may match none of the enumerators.
 */
#include "engine/input/__ZLVBeaconCodecFieldType.h"

std::string __ZLVBeaconCodecFieldTypeToString(int32_t type) {
    switch (type) {
    case __ZLVBeaconCodecFieldTypeString:
        return "String";
    case __ZLVBeaconCodecFieldTypeUnsignedInteger:
        return "UnsignedInteger";
    case __ZLVBeaconCodecFieldTypeSignedInteger:
        return "SignedInteger";
    case __ZLVBeaconCodecFieldTypeNormalizedFloat:
        return "NormalizedFloat";
    case __ZLVBeaconCodecFieldTypeBoolean:
        return "Boolean";
    case __ZLVBeaconCodecFieldTypeMapped:
        return "Mapped";
    default:
        return "unknown";
    }
}

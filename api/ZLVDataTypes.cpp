#include "api/ZLVDataTypes.h"

std::optional<std::string_view> ZLVDataTypes::dataTypeToString(int64_t dataType) {
    switch (dataType) {
    case -1:
        return "none";
    case 0:
        return "poi";
    case 1:
        return "beacon";
    case 2:
        return "obstacle";
    case 3:
        return "configuration";
    case 4:
        return "zone";
    case 6:
        return "graph";
    case 7:
        return "versions";
    case 8:
        return "geofence";
    case 9:
        return "codec";
    case 10:
        return "sites";
    case 12:
        return "featureType";
    default:
        return std::nullopt;
    }
}

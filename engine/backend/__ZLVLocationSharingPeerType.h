#pragma once

#include <cstdint>

// Whose positions a location-sharing poll asks for.
enum class __ZLVLocationSharingPeerType : int32_t {
    Unknown = 0, // no peer type is sent: the backend's default
    Group = 1,
    Geofence = 2,
    All = 3,
};

// The query text of the peer type: "Group", "Geofence", "All"; empty for Unknown and any other value.
const char* __ZLVLocationSharingPeerTypeToQueryText(__ZLVLocationSharingPeerType peerType);

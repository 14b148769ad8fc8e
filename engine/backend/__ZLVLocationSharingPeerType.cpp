/*
 * Gives the text for the poll's query; Unknown leaves the switch and shares the empty text with
 * out-of-range numbers, so the result is never null.
 */
#include "engine/backend/__ZLVLocationSharingPeerType.h"

const char* __ZLVLocationSharingPeerTypeToQueryText(__ZLVLocationSharingPeerType peerType) {
    switch (peerType) {
    case __ZLVLocationSharingPeerType::Group:
        return "Group";
    case __ZLVLocationSharingPeerType::Geofence:
        return "Geofence";
    case __ZLVLocationSharingPeerType::All:
        return "All";
    case __ZLVLocationSharingPeerType::Unknown:
        break;
    }
    return "";
}

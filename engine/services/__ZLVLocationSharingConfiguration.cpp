#include "engine/services/__ZLVLocationSharingConfiguration.h"

__ZLVLocationSharingConfiguration::__ZLVLocationSharingConfiguration(bool isMutable)
    : __ZLVConfigurationSection("LocationSharing", isMutable) {
    // One line per item, in registration order: identifier, key, description, isPublic, default.
    // clang-format off
    addFloat(  0, "onlineLocationPollFrequencyInSeconds", "How often to poll for shared locations in seconds", kPublic, 10.0);
    addFloat(  1, "positionUploadIntervalInSeconds", "How often to upload locations in seconds while the app is the foreground", kPublic, 20.0);
    addFloat(  2, "positionUploadIntervalBackgroundInSeconds", "How often to upload locations in seconds while the app is the background", kPublic, 900.0);
    addFloat(  3, "maxAgeOnlineLocationsInSeconds", "Max age of online locations, supplied as a parameter to polling location requests in seconds", kPublic, 3600.0);
    addFloat(  4, "maxAgeAssetLocationsInSeconds", "Max age of asset locations, supplied as a parameter to polling location requests in seconds", kPublic, 3600.0);
    addBoolean(5, "isSeeOtherPeopleOnlineEnabled", "Whether receiving locations from online is enabled", kPublic, false);
    addBoolean(6, "shouldUploadLocationDataOnSite", "Whether user locations that are on-site should be uploaded", kPublic, false);
    addBoolean(7, "shouldUploadLocationDataOffSite", "Whether user locations that are off-site (only have GPS information) should be uploaded", kPublic, false);
    // clang-format on
}

__ZLVLocationSharingConfiguration::__ZLVLocationSharingConfiguration(const JsonValue& value)
    : __ZLVLocationSharingConfiguration(false) {
    loadFromJson(value);
}

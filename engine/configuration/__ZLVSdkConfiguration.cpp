/*
 * Registers the six items of the "SDK" section with their keys, access and defaults; the JSON
 * constructor then reads a document over them.
 */
#include "engine/configuration/__ZLVSdkConfiguration.h"

__ZLVSdkConfiguration::__ZLVSdkConfiguration(bool isMutable) : __ZLVConfigurationSection("SDK", isMutable) {
    // One line per item, in registration order: identifier, key, description, isPublic, default, tags.
    // clang-format off
    addString(    0, "baseUrl", "Base url of Zelvor Cloud instance", kReadOnly);
    addString(    1, "clientIdentifier", "Client GUID", kReadOnly);
    addStringList(2, "uuidList", "List of Beacon UUIDs", kReadOnly);
    // The default of 7200 seconds is two hours.
    addInteger(   3, "shortDeviceIdentifierMaxAge", "How long a short device identifier should be kept before re-registering to update (in seconds)", kPublic, 7200);
    addString(    4, "styleJsonUrl", "style.json file used for map widget", kReadOnly, "");
    addString(    5, "mapBaseUrl", "Base url for map tiles in map widget", kReadOnly, "");
    // clang-format on
}

// Delegates first, so that the items are registered before the JSON is read.
__ZLVSdkConfiguration::__ZLVSdkConfiguration(const JsonValue& value) : __ZLVSdkConfiguration(false) {
    loadFromJson(value);
}

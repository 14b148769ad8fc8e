#pragma once

#include "engine/configuration/__ZLVConfigurationSection.h"

// The section "SDK": the backend instance, the client, the beacon identifiers and the map sources
// of the map widget. Its items may also stand at the top level of a configuration document, so its
// reading passes over foreign keys silently.
class __ZLVSdkConfiguration : public __ZLVConfigurationSection {
public:
    explicit __ZLVSdkConfiguration(bool isMutable);
    // Immutable, with the catalogue defaults overlaid by the items of `value`.
    explicit __ZLVSdkConfiguration(const JsonValue& value);
};

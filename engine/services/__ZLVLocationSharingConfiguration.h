#pragma once

#include "engine/configuration/__ZLVConfigurationSection.h"

// The section "LocationSharing": polling of the locations that others share, and the upload of the
// device's own positions. Every item is public.
class __ZLVLocationSharingConfiguration : public __ZLVConfigurationSection {
public:
    explicit __ZLVLocationSharingConfiguration(bool isMutable);
    // Immutable, with the catalogue defaults overlaid by the items of `value`.
    explicit __ZLVLocationSharingConfiguration(const JsonValue& value);
};

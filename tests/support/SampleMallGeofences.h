#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/content/json/__ZLVJsonToGeofenceConverter.h"
#include "engine/core/ZLVUnset.h"
#include "engine/services/__ZLVGeofence.h"
#include "tools/walk-simulator/SampleMall.h"

// The sample mall's geofences as the content reader makes them: the global ones ("geofences.json") and
// those of its site ("1/geofences.json"), in file order.
namespace sample_mall {

inline std::vector<std::shared_ptr<__ZLVGeofence>> geofences(const std::string& relativePath) {
    __ZLVJsonToGeofenceConverter converter;
    EXPECT_TRUE(converter.convertJson(readText(relativePath),
                                      relativePath == "geofences.json" ? ZLV::kUnset : kSiteId))
        << relativePath;
    return converter.getGeofences();
}

inline std::vector<std::shared_ptr<__ZLVGeofence>> globalGeofences() {
    return geofences("geofences.json");
}

inline std::vector<std::shared_ptr<__ZLVGeofence>> siteGeofences() {
    return geofences("1/geofences.json");
}

} // namespace sample_mall

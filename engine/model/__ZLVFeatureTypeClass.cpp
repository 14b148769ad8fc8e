/*
 * Pairs each class code with its text and finds a code by scanning that table from the top.
 */
#include "engine/model/__ZLVFeatureTypeClass.h"

#include "engine/core/__ZLVStringHelper.h"

const std::array<std::pair<int32_t, const char*>, 10> featureTypeClassNames = {{
    {__ZLVFeatureTypeClassUnknown, "unknown"},
    {__ZLVFeatureTypeClassNone, "none"},
    {__ZLVFeatureTypeClassPoi, "poi"},
    {__ZLVFeatureTypeClassGeofence, "geofence"},
    {__ZLVFeatureTypeClassGraph, "graph"},
    {__ZLVFeatureTypeClassBeacon, "beacon"},
    {__ZLVFeatureTypeClassPortal, "portal"},
    {__ZLVFeatureTypeClassKiosk, "kiosk"},
    {__ZLVFeatureTypeClassCustom, "custom"},
    {__ZLVFeatureTypeClassSniffer, "sniffer"},
}};

int32_t featureTypeClassFromString(const std::string& text) {
    for (const auto& [code, name] : featureTypeClassNames) {
        if (__ZLVStringHelper::isEqual(text, name, false)) {
            return code;
        }
    }
    // The text "unknown" and a text matching no entry give the same result, so callers cannot tell
    // them apart; "POI" gives 1.
    return __ZLVFeatureTypeClassUnknown;
}

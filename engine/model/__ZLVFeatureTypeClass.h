#pragma once

#include "engine/core/ZLVUnset.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>

// The class of a feature type: what kind of map feature its features are. The codes are stored
// and compared as plain 32-bit integers; ZLV::kUnset is the engine's unset sentinel and stands for a
// class that is unset or not recognised.
enum __ZLVFeatureTypeClass : int32_t {
    __ZLVFeatureTypeClassUnknown = ZLV::kUnset,
    __ZLVFeatureTypeClassNone = 0,
    __ZLVFeatureTypeClassPoi = 1,
    __ZLVFeatureTypeClassGeofence = 2,
    __ZLVFeatureTypeClassGraph = 3,
    __ZLVFeatureTypeClassBeacon = 4,
    __ZLVFeatureTypeClassPortal = 5,
    __ZLVFeatureTypeClassKiosk = 6,
    __ZLVFeatureTypeClassCustom = 7,
    __ZLVFeatureTypeClassSniffer = 8,
};

// Every class code with the text that content uses for it, built once and never changed.
extern const std::array<std::pair<int32_t, const char*>, 10> featureTypeClassNames;

// The class code whose text equals `text` ignoring letter case (the text is not trimmed);
// ZLV::kUnset when none does.
int32_t featureTypeClassFromString(const std::string& text);

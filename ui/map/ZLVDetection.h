#pragma once

#include "ui/map/ZLVDetectionStrength.h"
#include "ui/map/ZLVDetectionType.h"

#include <cstdint>
#include <string>

// One site or building the map shows: how much of the screen it fills (screenPercentage) and how much
// of it is on the screen (boundsPercentage), both fractions from 0 to 1 in longitude-latitude space,
// the class of the two, and whether it belongs to the set the view is focused on. A plain value.
class ZLVDetection {
public:
    ZLVDetection(int32_t internalIdentifier, float screenPercentage, float boundsPercentage,
                 ZLVDetectionType type, ZLVDetectionStrength strength)
        : _internalIdentifier(internalIdentifier), _screenPercentage(screenPercentage),
          _boundsPercentage(boundsPercentage), _type(type), _strength(strength) {}

    int32_t internalIdentifier() const { return _internalIdentifier; }
    float screenPercentage() const { return _screenPercentage; }
    float boundsPercentage() const { return _boundsPercentage; }
    ZLVDetectionType type() const { return _type; }
    ZLVDetectionStrength strength() const { return _strength; }
    bool isOnFocus() const { return _isOnFocus; }
    void setIsOnFocus(bool onFocus) { _isOnFocus = onFocus; }

    // "Building detection with id 12, screen % 0.25, bounds % 1.0, strength medium, on focus true": the
    // shares as fractions, each written as the shortest text that reads back as the same float.
    std::string description() const;

private:
    int32_t _internalIdentifier;
    float _screenPercentage;
    float _boundsPercentage;
    ZLVDetectionType _type;
    ZLVDetectionStrength _strength;
    bool _isOnFocus = false;
};

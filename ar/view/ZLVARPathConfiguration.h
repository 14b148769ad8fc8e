#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ar/view/ARColorScheme.h"
#include "ar/view/ARPathAccuracy.h"
#include "ar/view/ZLVARPathLayerConfiguration.h"
#include "ar/view/ZLVARPathObjectAnimationType.h"
#include "ar/view/ZLVARPathStructureType.h"
#include "platform/propertylist/ZLVPropertyListValue.h"

// One named look of the AR path, read from the path configuration file (ZLVARPathConfigurationManager):
// its layers and the timings and sizes of its drawing. Times are seconds and distances metres unless a
// field says otherwise; the file's reals are held in single precision.
//
// The drawing reads the name, the layers, redrawTimeInterval and destinationDrawDistance; the colour
// scheme and the numeric settings are shown and changed in place by the configuration editor (nothing is
// announced for such changes); the rest is carried from the file. Shared by reference between the
// manager and every part of the AR view handed one; main thread only.
class ZLVARPathConfiguration {
public:
    // The least interval of the path controller's repeating timer (seconds): a timer of 0 s would spin.
    static constexpr double kMinimumRedrawTimeInterval = 0.1;

    // Never fails: each key of the file is read on its own, and a missing key, or a value of the wrong
    // kind, gives the field's absent value. Layers that do not build are left out.
    static std::shared_ptr<ZLVARPathConfiguration>
    fromDictionary(const ZLVPropertyListValue::Dictionary& dictionary);

    ARPathAccuracy accuracy() const { return _accuracy; }
    const std::string& name() const { return _name; }
    const std::vector<std::shared_ptr<ZLVARPathLayerConfiguration>>& layers() const { return _layers; }
    // Whole seconds: the file's value is read as an integer (2.7 gives 2, 0.5 gives 0).
    double redrawTimeInterval() const { return _redrawTimeInterval; }
    // The interval the path controller's timer repeats at: redrawTimeInterval, raised to
    // kMinimumRedrawTimeInterval with a warning when below it.
    double redrawTimerInterval() const;
    // The destination marker shows from this distance on (metres).
    double destinationDrawDistance() const { return _destinationDrawDistance; }

    ARColorScheme colorScheme() const { return _colorScheme; }
    void setColorScheme(ARColorScheme scheme) { _colorScheme = scheme; }
    ZLVARPathStructureType pathMode() const { return _pathMode; }
    ZLVARPathObjectAnimationType objectAnimation() const { return _objectAnimation; }
    bool shouldCollect() const { return _shouldCollect; }

    // The numeric settings, changed in place by the configuration editor.
    struct Settings {
        int32_t gridCount = 6;
        int32_t gridSize = 50;
        double standardHeight = 2.0;
        double drawDistance = 20.0;
        double subSectionsSpacing = 0.5;
        double sectionItemObjectsHorizontalDelta = 0.4;
        double sectionItemObjectsVerticalDelta = 0.0;
        double sectionItemObjectsRotationDelta = 45.0; // degrees
        int32_t sectionItemObjectsMinDistance = 0;
        double drawPathTimeInterval = 2.0;
        double drawObjectTimeInterval = 0.3;
        double objectFadeTimeInterval = 1.0;
        double objectVisibleTimeInterval = 1.0;
        int32_t numberOfObjectsWithSameColor = 10;
        int32_t maxNumberOfObjectsPerSubSection = 8;
        int32_t minNumberOfObjectsPerSubSection = 5;
        int32_t subSectionWidth = 100;         // centimetres
        int32_t subSectionWidthIncrement = 10; // centimetres
        int32_t maxObjectWidth = 5;            // centimetres
        int32_t minObjectWidth = 3;            // centimetres
        int32_t collectExtendReach = 0;
    };
    const Settings& settings() const { return _settings; }
    Settings& settings() { return _settings; }

private:
    ZLVARPathConfiguration() = default;

    ARPathAccuracy _accuracy = ARPathAccuracy::bad;
    std::string _name = "Unknown";
    std::vector<std::shared_ptr<ZLVARPathLayerConfiguration>> _layers;
    double _redrawTimeInterval = 1.0;
    double _destinationDrawDistance = 10.0;
    ARColorScheme _colorScheme = ARColorScheme::white;
    ZLVARPathStructureType _pathMode = ZLVARPathStructureType::grid;
    ZLVARPathObjectAnimationType _objectAnimation = ZLVARPathObjectAnimationType::fade;
    bool _shouldCollect = false;
    Settings _settings;
};

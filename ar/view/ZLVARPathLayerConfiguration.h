#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "ar/view/ZLVARPathBackgroundConfiguration.h"
#include "ar/view/ZLVARPathCollectableConfiguration.h"
#include "ar/view/ZLVARPathDirectionalConfiguration.h"
#include "ar/view/ZLVARPathGridConfiguration.h"
#include "ar/view/ZLVARPathObjectDensity.h"
#include "ar/view/ZLVARPathStructureType.h"
#include "ar/view/ZLVARPathType.h"
#include "platform/propertylist/ZLVPropertyListValue.h"

// One layer of objects along the AR path: how wide (centimetres, across the path) and how long (metres,
// along it) it is, how its cells are spaced and filled, and which object it places. Which of directional,
// background and collectables is set follows the type: a directional layer has directional; a collectable
// layer at least one collectable; background and scan layers a background (a scan layer may add a
// directional too).
//
// EVERY LAYER THAT BUILDS HAS POSITIVE GRID SPACINGS AND A LEAST COUNT NOT ABOVE ITS GREATEST: the layout
// divides by the spacings and draws a count between the two. Immutable.
class ZLVARPathLayerConfiguration {
public:
    // Fails (nothing) as the file's rules say: "structureType", "grid", "height", "width", "length",
    // "type" and "density" are required, and the type's own part must build. A layer whose grid spacing is
    // not positive, or whose least count is above its greatest, fails with a warning.
    static std::shared_ptr<ZLVARPathLayerConfiguration>
    fromDictionary(const ZLVPropertyListValue::Dictionary& dictionary);

    ZLVARPathStructureType structureType() const { return _structureType; }
    double height() const { return _height; }
    int32_t width() const { return _width; }  // centimetres
    double length() const { return _length; } // metres
    ZLVARPathType type() const { return _type; }
    const std::shared_ptr<ZLVARPathObjectDensity>& density() const { return _density; }
    const std::shared_ptr<ZLVARPathGridConfiguration>& grid() const { return _grid; }
    const std::shared_ptr<ZLVARPathDirectionalConfiguration>& directional() const { return _directional; }
    const std::shared_ptr<ZLVARPathBackgroundConfiguration>& background() const { return _background; }
    // Set, and never empty, for a collectable layer only.
    const std::optional<std::vector<std::shared_ptr<ZLVARPathCollectableConfiguration>>>&
    collectables() const {
        return _collectables;
    }

    // The least and the greatest number of objects in one row: the whole number of cells across the
    // layer (width over xSpacing, truncated) times the density's min or max in single precision, rounded
    // half away from zero.
    int32_t leastObjectCount() const;
    int32_t greatestObjectCount() const;

private:
    ZLVARPathLayerConfiguration() = default;
    int32_t objectCount(float ratio) const;

    ZLVARPathStructureType _structureType = ZLVARPathStructureType::grid;
    double _height = 0.0;
    int32_t _width = 0;
    double _length = 0.0;
    ZLVARPathType _type = ZLVARPathType::background;
    std::shared_ptr<ZLVARPathObjectDensity> _density;
    std::shared_ptr<ZLVARPathGridConfiguration> _grid;
    std::shared_ptr<ZLVARPathDirectionalConfiguration> _directional;
    std::shared_ptr<ZLVARPathBackgroundConfiguration> _background;
    std::optional<std::vector<std::shared_ptr<ZLVARPathCollectableConfiguration>>> _collectables;
};

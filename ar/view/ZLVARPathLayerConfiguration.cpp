/*
 * Builds one path layer from its dictionary, or nothing at the first rule it breaks. The common
 * fields are read first, then the part its type calls for, then the density; only then are the
 * spacings and the object counts checked, because the counts are computed from the finished grid
 * and density. A layer that fails on a missing or unreadable field is dropped silently, while the
 * two range checks log a warning.
 */
#include "ar/view/ZLVARPathLayerConfiguration.h"

#include <algorithm>
#include <cmath>

#include "ar/view/ZLVARPropertyListFields.h"
#include "engine/core/__ZLVLogger.h"

namespace {

using Fields = ZLVARPropertyListFields;

// Gives nullptr both when the key holds no dictionary and when the part refuses to build; callers
// that need the part test for that, the others leave it empty.
template <typename Part>
std::shared_ptr<Part> buildPart(const ZLVPropertyListValue::Dictionary& dictionary, const std::string& key) {
    const auto* part = Fields::dictionary(dictionary, key);
    return part ? Part::fromDictionary(*part) : nullptr;
}

} // namespace

std::shared_ptr<ZLVARPathLayerConfiguration>
ZLVARPathLayerConfiguration::fromDictionary(const ZLVPropertyListValue::Dictionary& dictionary) {
    std::shared_ptr<ZLVARPathLayerConfiguration> layer(new ZLVARPathLayerConfiguration());
    const auto structureType = Fields::enumeration<ZLVARPathStructureType>(dictionary, "structureType");
    layer->_grid = buildPart<ZLVARPathGridConfiguration>(dictionary, "grid");
    const auto height = Fields::singleFloat(dictionary, "height");
    const auto width = Fields::integer(dictionary, "width");
    const auto length = Fields::singleFloat(dictionary, "length");
    if (!structureType || !layer->_grid || !height || !width || !length) {
        return nullptr;
    }
    layer->_structureType = *structureType;
    layer->_height = *height;
    layer->_width = *width;
    layer->_length = *length;
    // Optional at this point: a directional or collectable layer builds with or without a
    // background.
    layer->_background = buildPart<ZLVARPathBackgroundConfiguration>(dictionary, "background");

    const auto type = Fields::enumeration<ZLVARPathType>(dictionary, "type");
    if (!type) {
        return nullptr;
    }
    layer->_type = *type;
    switch (*type) {
    case ZLVARPathType::directional:
        layer->_directional = buildPart<ZLVARPathDirectionalConfiguration>(dictionary, "directional");
        if (!layer->_directional) {
            return nullptr;
        }
        break;
    case ZLVARPathType::collectable: {
        const auto* entries = Fields::array(dictionary, "collectables");
        if (!entries) {
            return nullptr;
        }
        std::vector<std::shared_ptr<ZLVARPathCollectableConfiguration>> collectables;
        // Entries that do not build are skipped one by one, so a single bad collectable does not
        // cost the layer; it fails only when none is left.
        for (const auto& entry : *entries) {
            const auto* each = entry.asDictionary();
            if (auto built = each ? ZLVARPathCollectableConfiguration::fromDictionary(*each) : nullptr) {
                collectables.push_back(std::move(built));
            }
        }
        if (collectables.empty()) {
            return nullptr;
        }
        layer->_collectables = std::move(collectables);
        break;
    }
    case ZLVARPathType::background:
    case ZLVARPathType::scan:
        layer->_background = buildPart<ZLVARPathBackgroundConfiguration>(dictionary, "background");
        if (!layer->_background) {
            return nullptr;
        }
        // A scan layer without a directional part still builds.
        if (*type == ZLVARPathType::scan) {
            layer->_directional = buildPart<ZLVARPathDirectionalConfiguration>(dictionary, "directional");
        }
        break;
    }

    layer->_density = buildPart<ZLVARPathObjectDensity>(dictionary, "density");
    if (!layer->_density) {
        return nullptr;
    }
    // This must come before the counts below, which divide the width by xSpacing.
    if (layer->_grid->xSpacing() <= 0 || layer->_grid->zSpacing() <= 0) {
        ZLV_LOG_WARNING("Skipping AR path layer: grid spacing <%d, %d> is not positive",
                        layer->_grid->xSpacing(), layer->_grid->zSpacing());
        return nullptr;
    }
    if (layer->leastObjectCount() > layer->greatestObjectCount()) {
        ZLV_LOG_WARNING("Skipping AR path layer: least object count %d is above the greatest %d",
                        layer->leastObjectCount(), layer->greatestObjectCount());
        return nullptr;
    }
    return layer;
}

int32_t ZLVARPathLayerConfiguration::objectCount(float ratio) const {
    if (!_grid || _grid->xSpacing() == 0) {
        return 0;
    }
    // The integer division drops a partial cell before the ratio applies: width 100 with xSpacing
    // 30 gives 3 cells, and a ratio of 0.5 gives 1.5, rounded to 2.
    const auto cells = static_cast<float>(_width / _grid->xSpacing());
    const float count = std::round(cells * ratio);
    // Held within the 32-bit range (a ratio of 1e30 in the file must not overflow the conversion).
    constexpr float limit = 2147483520.0F; // the greatest float below 2^31
    // A NaN would pass through the clamp unchanged, and converting it to an integer is undefined.
    if (std::isnan(count)) {
        return 0;
    }
    return static_cast<int32_t>(std::clamp(count, -limit, limit));
}

int32_t ZLVARPathLayerConfiguration::leastObjectCount() const {
    return _density ? objectCount(_density->min()) : 0;
}

int32_t ZLVARPathLayerConfiguration::greatestObjectCount() const {
    return _density ? objectCount(_density->max()) : 0;
}

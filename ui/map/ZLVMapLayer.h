#pragma once

#include "ui/map/ZLVMapLayerType.h"

#include <memory>
#include <optional>
#include <string>

class ZLVMapSource;
class ZLVMapStyleLayer;

// An application's own layer on the map: the look of the features it adds to it (ZLVMapView's custom
// features), described by a subclass per kind of style layer (ZLVMapCircleLayer, ZLVMapFillLayer,
// ZLVMapFillExtrusionLayer, ZLVMapLineLayer, ZLVMapSymbolLayer). A plain, mutable description: the map
// reads it once, when the layer is added, and a style layer already on the map does not follow later
// changes.
//
// Its style layer is named "layer_" + identifier + "_zlv"; the same text is the "customLayerId" of
// every feature added to it, and the subclasses' style layers show only those features.
//
// Main thread only.
class ZLVMapLayer {
public:
    static constexpr const char* kCustomLayerIdKey = "customLayerId";

    ZLVMapLayer(std::string identifier, ZLVMapLayerType type)
        : _identifier(std::move(identifier)), _type(type) {}
    virtual ~ZLVMapLayer() = default;

    const std::string& identifier() const { return _identifier; }
    ZLVMapLayerType type() const { return _type; }
    // The zoom range it is drawn in; none: the map's.
    std::optional<float> maximumZoomLevel() const { return _maximumZoomLevel; }
    void setMaximumZoomLevel(std::optional<float> zoomLevel) { _maximumZoomLevel = zoomLevel; }
    std::optional<float> minimumZoomLevel() const { return _minimumZoomLevel; }
    void setMinimumZoomLevel(std::optional<float> zoomLevel) { _minimumZoomLevel = zoomLevel; }

    // "layer_" + identifier + "_zlv".
    static std::string styleLayerIdentifier(const std::string& identifier);
    std::string styleLayerIdentifier() const { return styleLayerIdentifier(_identifier); }

    // A new style layer over `source` from the present values. This base class gives a bare symbol
    // layer: no properties, no zoom range, no filter.
    virtual std::shared_ptr<ZLVMapStyleLayer> mapboxLayerWithSource(const ZLVMapSource& source) const;
    // Sets the zoom limits that are given, then the filter "customLayerId == <style layer identifier>".
    void applyBaseProperties(ZLVMapStyleLayer& layer) const;

private:
    const std::string _identifier;
    const ZLVMapLayerType _type;
    std::optional<float> _maximumZoomLevel;
    std::optional<float> _minimumZoomLevel;
};

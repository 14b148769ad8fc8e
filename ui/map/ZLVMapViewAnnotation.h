#pragma once

#include "platform/map/ZLVMapFeature.h"
#include "ui/map/ZLVMapViewMarker.h"

#include <optional>
#include <string>

// A labelled point that the application puts on the map: where it stands, the level it belongs to
// (none: every level), its label and the identifier that keys it on the map. Immutable; main thread.
class ZLVMapViewAnnotation : public ZLVMapViewMarker {
public:
    // The map's type code of an application's annotation.
    static constexpr const char* kTypeCode = "custom_annotation";

    // Without an identifier the annotation takes a fresh random UUID in its 36-character upper-case
    // text form.
    ZLVMapViewAnnotation(std::optional<std::string> identifier, ZLVLocationCoordinate2D coordinate,
                         std::optional<ZLVMapViewLevel> mapLevel, std::optional<std::string> text);

    ZLVLocationCoordinate2D coordinate() const override { return _coordinate; }
    std::optional<ZLVMapViewLevel> mapLevel() const override { return _mapLevel; }
    std::optional<std::string> text() const override { return _text; }
    std::string identifier() const override { return _identifier; }

    // A new point feature at the coordinate, with the identifier as its identifier and the attributes
    // "fid" (identifier), "bid", "lvl" and "sid" (the map level's numbers, only with a map level), "name"
    // (only with a text) and "typeCode" (kTypeCode).
    ZLVMapFeature feature() const;

private:
    std::string _identifier;
    ZLVLocationCoordinate2D _coordinate;
    std::optional<ZLVMapViewLevel> _mapLevel;
    std::optional<std::string> _text;
};

#pragma once

#include "ui/map/ZLVMapViewLocatable.h"

#include <optional>
#include <string>

// Anything the map can highlight or report as tapped: a place with an identifier (the "fid" of its map
// feature) and a label, which may be absent.
class ZLVMapViewMarker : public ZLVMapViewLocatable {
public:
    virtual std::optional<std::string> text() const = 0;
    virtual std::string identifier() const = 0;
};

#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "ar/view/ZLVARPathGridConfiguration.h"
#include "platform/ui/scene/ZLVSceneVector3.h"

class ZLVARObject;

// The cells of one AR path layer, fixed in the frame the layer draws in (its base node's: x across, z
// along the floor, metres), and the object standing on each. Columns are xs = xSpacing / 100 m wide
// and rows zs = zSpacing / 100 m deep; odd columns (by the lowest bit, so column -1 is odd) are shifted
// back by half a row: cell (i, j) spans x from i * xs to (i + 1) * xs and z from j * zs - shift to
// (j + 1) * zs - shift, shift = zs / 2 in odd columns, else 0.
//
// A cell is keyed by the pair (column, row). A point within a thousandth of a column (or row) of a
// border on the negative side counts as on the border, so it falls in the cell nearer zero.
//
// THE SPACINGS MUST BE POSITIVE (the layer configuration refuses others). Points so far out that their
// index would not fit 32 bits have no cell. Main thread only, like the objects it holds.
class ZLVARViewGrid {
public:
    using CellKey = std::pair<int32_t, int32_t>; // (column, row)
    using Cells = std::map<CellKey, std::shared_ptr<ZLVARObject>>;

    explicit ZLVARViewGrid(std::shared_ptr<const ZLVARPathGridConfiguration> configuration)
        : _configuration(std::move(configuration)) {}

    const std::shared_ptr<const ZLVARPathGridConfiguration>& configuration() const { return _configuration; }
    Cells& grid() { return _grid; }
    const Cells& grid() const { return _grid; }

    // The cell (column, row) of the point (x, z) (metres); none when out of the index range.
    std::optional<CellKey> cellIndex(float x, float z) const;
    // The object stored for the cell, or none.
    std::shared_ptr<ZLVARObject> object(int32_t indexX, int32_t indexZ) const;
    // The centre of the cell at height `y` (metres).
    ZLVSceneVector3 cellCentre(int32_t indexX, int32_t indexZ, float y) const;

private:
    float columnWidth() const { return static_cast<float>(_configuration->xSpacing()) / 100.0F; }
    float rowDepth() const { return static_cast<float>(_configuration->zSpacing()) / 100.0F; }

    const std::shared_ptr<const ZLVARPathGridConfiguration> _configuration;
    Cells _grid;
};

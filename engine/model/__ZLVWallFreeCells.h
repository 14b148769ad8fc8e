#pragma once

#include "engine/model/__ZLVLine.h"
#include "engine/model/__ZLVPoint.h"

#include <cstdint>
#include <functional>
#include <vector>

// A grid of square cells over a level's walls, in the local plane (metres), that marks the cells no wall
// comes near and whether each of them lies in solid or in free space. Walls bound the solid, so a cell
// that no wall comes within 1e-3 m of is wholly one or the other, and so is every cell it shares a side
// with that no wall comes near either: one point query per such group of cells decides them all.
//
// classify NEVER ANSWERS FOR A SEGMENT THAT PASSES THROUGH OR BESIDE A CELL A WALL COMES NEAR: it looks at
// every cell the segment touches, with a margin of 1e-7 m against rounding, and answers only when all of
// them are free of walls (then they all have one side, the segment's). Anything else, a segment reaching
// beyond the grid included, is Unknown: the caller asks its exact walk.
//
// Walls of zero or non-finite length are left out. At most 256 cells a side, none under 0.25 m. Never
// changed after construction: any number of threads may query it; queries allocate nothing.
class __ZLVWallFreeCells {
public:
    enum class Side : uint8_t {
        Unknown = 0,
        Free = 1,
        Solid = 2,
    };

    __ZLVWallFreeCells() = default;
    // `isInside` answers for a point that no wall comes near (called once per group of cells).
    __ZLVWallFreeCells(const std::vector<__ZLVLine>& walls,
                       const std::function<bool(const __ZLVPoint&)>& isInside);

    // The side of the whole segment when every cell it touches is free of walls; Unknown otherwise.
    Side classify(const __ZLVLine& segment) const;

private:
    // The walk of classify over the lines of cells (rows, or columns) from firstLine to lastLine, in grid
    // units: `line1` and `along1` the start's coordinates across and along the lines, the deltas the
    // segment's. Cell `c` of line `l` is _cells[l * lineStride + c * cellStride]; runEnds the runs along
    // the lines.
    Side walkLines(double line1, double along1, double lineDelta, double alongDelta, int32_t firstLine,
                   int32_t lastLine, int32_t lineLength, size_t lineStride, size_t cellStride,
                   const std::vector<uint8_t>& runEnds) const;

    enum Cell : uint8_t {
        kWalled = 0,
        kFree = 1,
        kSolid = 2,
        kUndecided = 3, // while building
    };

    double _minX = 0.0;
    double _minY = 0.0;
    double _cellSize = 1.0;        // metres
    double _inverseCellSize = 1.0; // per metre
    int32_t _columns = 0;
    int32_t _rows = 0;
    std::vector<uint8_t> _cells; // row by row
    // Per cell: the last column of its row, and the last row of its column, up to which the cells equal it.
    std::vector<uint8_t> _rowRunEnds;
    std::vector<uint8_t> _columnRunEnds;
};

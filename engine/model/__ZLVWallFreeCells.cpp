/*
 * Answers, for a segment, whether it lies wholly in free or wholly in solid space by looking at
 * grid cells instead of walls. The constructor works in a fixed order: it marks the cells near
 * walls, floods the rest with a side obtained from isInside, then records how far each run of
 * equal cells goes. classify turns a segment into grid units and either reads a single cell or
 * hands over to walkLines, which needs one run lookup per row or column. Whatever the grid can't
 * settle comes back as Unknown.
 */
#include "engine/model/__ZLVWallFreeCells.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Must not exceed 256: the run ends hold column and row indices in uint8_t, and 255 is the largest
// that fits.
constexpr int32_t kWallFreeMaxCells = 256;  // a side
constexpr double kWallFreeMinCell = 0.25;   // metres
// Far larger than kWallFreeSlack, so a query that rounds slightly across a cell border still stays
// clear of the walls.
constexpr double kWallFreeClearance = 1e-3; // metres: how near a wall may come to a cell it leaves free
constexpr double kWallFreeSlack = 1e-7;     // metres added to a query's reach against rounding

// Converting NaN or an infinity to int32_t is undefined, so both the walls and the query segments
// pass this check before a cell index is computed from them.
bool wallFreeIsFinite(const __ZLVLine& line) {
    return std::isfinite(line.getStartX()) && std::isfinite(line.getStartY()) &&
           std::isfinite(line.getEndX()) && std::isfinite(line.getEndY());
}

} // namespace

__ZLVWallFreeCells::__ZLVWallFreeCells(const std::vector<__ZLVLine>& walls,
                                       const std::function<bool(const __ZLVPoint&)>& isInside) {
    std::vector<__ZLVLine> usable;
    double minX = std::numeric_limits<double>::max();
    double minY = std::numeric_limits<double>::max();
    double maxX = std::numeric_limits<double>::lowest();
    double maxY = std::numeric_limits<double>::lowest();
    for (const __ZLVLine& wall : walls) {
        const double length = wall.getLength();
        // The negated comparison also refuses a NaN length. The length is tested besides the
        // coordinates because it can overflow to infinity while all four of them are finite.
        if (!(length > 0) || !std::isfinite(length) || !wallFreeIsFinite(wall)) {
            continue;
        }
        usable.push_back(wall);
        minX = std::min({minX, wall.getStartX(), wall.getEndX()});
        minY = std::min({minY, wall.getStartY(), wall.getEndY()});
        maxX = std::max({maxX, wall.getStartX(), wall.getEndX()});
        maxY = std::max({maxY, wall.getStartY(), wall.getEndY()});
    }
    // _cells stays empty here, which makes classify answer Unknown to everything; isInside is not
    // called.
    if (usable.empty()) {
        return;
    }
    // One free row and column all round, so that a segment just beside the outermost walls is answered.
    _cellSize = std::max(
        {(maxX - minX) / (kWallFreeMaxCells - 2), (maxY - minY) / (kWallFreeMaxCells - 2), kWallFreeMinCell});
    _inverseCellSize = 1.0 / _cellSize;
    _minX = minX - _cellSize;
    _minY = minY - _cellSize;
    // Walls from x = 0 to 10 get 0.25 m cells and _minX = -0.25, hence 41 + 2 = 43 columns. The
    // cap acts when the extent sets the cell size: 508 m gives 2 m cells and 255 + 2 = 257, cut to
    // 256.
    _columns = std::min(kWallFreeMaxCells, static_cast<int32_t>((maxX - _minX) * _inverseCellSize) + 2);
    _rows = std::min(kWallFreeMaxCells, static_cast<int32_t>((maxY - _minY) * _inverseCellSize) + 2);
    _cells.assign(static_cast<size_t>(_columns) * static_cast<size_t>(_rows), kUndecided);

    // The clamp works on the double, before the cast, so the cast can't overflow and the index
    // stays within the grid.
    const auto clampColumn = [this](double x) {
        return static_cast<int32_t>(
            std::clamp(std::floor((x - _minX) * _inverseCellSize), 0.0, static_cast<double>(_columns - 1)));
    };
    const auto clampRow = [this](double y) {
        return static_cast<int32_t>(
            std::clamp(std::floor((y - _minY) * _inverseCellSize), 0.0, static_cast<double>(_rows - 1)));
    };
    for (const __ZLVLine& wall : usable) {
        // The wall's whole bounding box is marked, not just the cells along it: a diagonal over 4
        // by 4 cells blocks all 16. That costs some Unknown answers but can't give a wrong side.
        // Thanks to the clearance, a wall lying on a cell border blocks the cells on both sides of
        // it.
        const int32_t c0 = clampColumn(std::min(wall.getStartX(), wall.getEndX()) - kWallFreeClearance);
        const int32_t c1 = clampColumn(std::max(wall.getStartX(), wall.getEndX()) + kWallFreeClearance);
        const int32_t r0 = clampRow(std::min(wall.getStartY(), wall.getEndY()) - kWallFreeClearance);
        const int32_t r1 = clampRow(std::max(wall.getStartY(), wall.getEndY()) + kWallFreeClearance);
        for (int32_t r = r0; r <= r1; ++r) {
            std::fill_n(_cells.begin() + static_cast<std::ptrdiff_t>(r) * _columns + c0, c1 - c0 + 1,
                        static_cast<uint8_t>(kWalled));
        }
    }
    // Each group of free cells joined by their sides takes the side of its first cell's centre.
    std::vector<uint32_t> stack;
    for (size_t start = 0; start < _cells.size(); ++start) {
        if (_cells[start] != kUndecided) {
            continue;
        }
        const int32_t row = static_cast<int32_t>(start / static_cast<size_t>(_columns));
        const int32_t column = static_cast<int32_t>(start % static_cast<size_t>(_columns));
        const __ZLVPoint centre(_minX + (column + 0.5) * _cellSize, _minY + (row + 0.5) * _cellSize);
        // An undecided cell holds no usable wall, so its centre is at least half a cell from the
        // nearest one and isInside isn't asked about a point on a boundary.
        const uint8_t side = isInside(centre) ? kSolid : kFree;
        // Cells get their side when they are pushed, not when popped, so a cell enters the stack
        // at most once.
        _cells[start] = side;
        stack.assign(1, static_cast<uint32_t>(start));
        while (!stack.empty()) {
            const uint32_t cell = stack.back();
            stack.pop_back();
            const int32_t r = static_cast<int32_t>(cell / static_cast<uint32_t>(_columns));
            const int32_t c = static_cast<int32_t>(cell % static_cast<uint32_t>(_columns));
            const auto visit = [&](int32_t rr, int32_t cc) {
                if (rr < 0 || cc < 0 || rr >= _rows || cc >= _columns) {
                    return;
                }
                const size_t next =
                    static_cast<size_t>(rr) * static_cast<size_t>(_columns) + static_cast<size_t>(cc);
                if (_cells[next] == kUndecided) {
                    _cells[next] = side;
                    stack.push_back(static_cast<uint32_t>(next));
                }
            };
            // Only neighbours sharing a side are joined. Cells that touch at a corner may end up
            // in separate groups, which costs another isInside call but changes no answer.
            visit(r - 1, c);
            visit(r + 1, c);
            visit(r, c - 1);
            visit(r, c + 1);
        }
    }
    // The runs of equal cells of each row and of each column, from their far end back.
    const auto columns = static_cast<size_t>(_columns);
    _rowRunEnds.resize(_cells.size());
    _columnRunEnds.resize(_cells.size());
    // Going backwards means the next cell's run end is known already and can be copied. A row
    // free, free, walled, free gets the ends 1, 1, 2, 3. This has to follow the flood, since it
    // compares the final cell values.
    for (int32_t r = _rows - 1; r >= 0; --r) {
        for (int32_t c = _columns - 1; c >= 0; --c) {
            const size_t cell = static_cast<size_t>(r) * columns + static_cast<size_t>(c);
            _rowRunEnds[cell] = c + 1 < _columns && _cells[cell] == _cells[cell + 1]
                                    ? _rowRunEnds[cell + 1]
                                    : static_cast<uint8_t>(c);
            _columnRunEnds[cell] = r + 1 < _rows && _cells[cell] == _cells[cell + columns]
                                       ? _columnRunEnds[cell + columns]
                                       : static_cast<uint8_t>(r);
        }
    }
}

__ZLVWallFreeCells::Side __ZLVWallFreeCells::classify(const __ZLVLine& segment) const {
    if (_cells.empty() || !wallFreeIsFinite(segment)) {
        return Side::Unknown;
    }
    const double x1 = segment.getStartX(), y1 = segment.getStartY();
    const double dx = segment.getEndX() - x1, dy = segment.getEndY() - y1;
    // Grid coordinates (cells) of the reach of the segment; all of it must lie inside the grid.
    const double slack = kWallFreeSlack * _inverseCellSize;
    const double gx1 = (x1 - _minX) * _inverseCellSize, gy1 = (y1 - _minY) * _inverseCellSize;
    const double gdx = dx * _inverseCellSize, gdy = dy * _inverseCellSize;
    // The slack is in cells here: 1e-7 m is 4e-7 of a 0.25 m cell.
    const double lowY = std::min(gy1, gy1 + gdy) - slack;
    const double highY = std::max(gy1, gy1 + gdy) + slack;
    const double lowX = std::min(gx1, gx1 + gdx) - slack;
    const double highX = std::max(gx1, gx1 + gdx) + slack;
    // Written as a negated conjunction so that NaN, possible when finite but huge coordinates
    // overflow in the subtraction, also ends as Unknown. Past this point the bounds are
    // non-negative and inside the grid, so truncating them equals rounding down and the indices
    // are valid.
    if (!(lowX >= 0 && lowY >= 0 && highX < _columns && highY < _rows)) {
        return Side::Unknown;
    }
    const auto r0 = static_cast<int32_t>(lowY);
    const auto r1 = static_cast<int32_t>(highY);
    const auto columnLow = static_cast<int32_t>(lowX);
    if (r0 == r1 && columnLow == static_cast<int32_t>(highX)) {
        // Within one cell, as most short segments are.
        const uint8_t cell =
            _cells[static_cast<size_t>(r0) * static_cast<size_t>(_columns) + static_cast<size_t>(columnLow)];
        return cell == kFree ? Side::Free : (cell == kSolid ? Side::Solid : Side::Unknown);
    }
    // A steep segment crosses fewer columns than rows: it is walked column by column, the same walk with
    // the axes swapped.
    if (std::fabs(gdy) > std::fabs(gdx)) {
        // Here a line is a column: x is the coordinate across, neighbouring lines are 1 apart in
        // _cells and neighbouring cells of a line _columns apart. The run ends must be the column
        // ones to match.
        return walkLines(gx1, gy1, gdx, gdy, static_cast<int32_t>(lowX), static_cast<int32_t>(highX), _rows,
                         1, static_cast<size_t>(_columns), _columnRunEnds);
    }
    return walkLines(gy1, gx1, gdy, gdx, r0, r1, _columns, static_cast<size_t>(_columns), 1, _rowRunEnds);
}

// Cuts the segment to the part inside each line, turns that part into a cell range, and accepts
// the range with one lookup in runEnds. The cost therefore grows with the lines crossed, not with
// the cells touched.
__ZLVWallFreeCells::Side __ZLVWallFreeCells::walkLines(double line1, double along1, double lineDelta,
                                                       double alongDelta, int32_t firstLine, int32_t lastLine,
                                                       int32_t lineLength, size_t lineStride,
                                                       size_t cellStride,
                                                       const std::vector<uint8_t>& runEnds) const {
    const double slack = kWallFreeSlack * _inverseCellSize;
    const double inverseDelta = lineDelta != 0 ? 1.0 / lineDelta : 0.0;
    uint8_t side = kUndecided;
    for (int32_t line = firstLine; line <= lastLine; ++line) {
        // The cells the segment touches within this line, grown by the slack.
        double from = 0.0;
        double to = 1.0;
        // A segment parallel to the lines keeps the full range 0 to 1 for each line visited; there
        // can be two when it runs within the slack of a border.
        if (lineDelta != 0) {
            const double ta = (line - slack - line1) * inverseDelta;
            const double tb = (line + 1 + slack - line1) * inverseDelta;
            from = std::max(0.0, std::min(ta, tb));
            to = std::min(1.0, std::max(ta, tb));
            if (from > to) {
                continue;
            }
        }
        // Continuing those numbers with along1 = 3.2 and alongDelta = 8, the part runs from 5.2 to
        // 9.2 and touches cells 5 to 9.
        const double a = along1 + from * alongDelta;
        const double b = along1 + to * alongDelta;
        const auto c0 = static_cast<int32_t>(std::max(0.0, std::min(a, b) - slack));
        const auto c1 =
            static_cast<int32_t>(std::min(static_cast<double>(lineLength - 1), std::max(a, b) + slack));
        if (c0 > c1) {
            continue;
        }
        // The cells c0..c1 are all of one kind exactly when c0's run reaches c1; any other kind among them
        // is a wall or the other side, either of which leaves the answer Unknown.
        const size_t first = static_cast<size_t>(line) * lineStride + static_cast<size_t>(c0) * cellStride;
        const uint8_t cell = _cells[first];
        // The side must also agree with that of the earlier lines. If cell 5's run ends at 7 while
        // the part reaches 9, something else lies between and the answer is Unknown.
        if (cell == kWalled || (side != kUndecided && cell != side) || runEnds[first] < c1) {
            return Side::Unknown;
        }
        side = cell;
    }
    // If no line contributed a cell, side is still kUndecided and the result is Unknown.
    return side == kFree ? Side::Free : (side == kSolid ? Side::Solid : Side::Unknown);
}

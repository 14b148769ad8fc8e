#include "ar/view/ZLVARViewGrid.h"

#include <cmath>

#include "ar/view/ZLVARObject.h"

namespace {

bool arGridIsOdd(int32_t index) {
    return (index & 1) != 0;
}

// The index of `coordinate` / `spacing`: truncated toward zero, one lower for a negative coordinate
// unless it lies within a thousandth of the spacing of a border.
std::optional<int32_t> arGridIndex(float coordinate, float spacing) {
    const float quotient = coordinate / spacing;
    // Far enough inside the 32-bit range that 1000 times the quotient still fits 64 bits exactly.
    constexpr float kLimit = 2.0e9F;
    if (!std::isfinite(quotient) || std::fabs(quotient) >= kLimit) {
        return std::nullopt;
    }
    auto index = static_cast<int32_t>(quotient);
    if (coordinate < 0.0F && static_cast<int64_t>(1000.0F * quotient) % 1000 != 0) {
        index -= 1;
    }
    return index;
}

} // namespace

std::optional<ZLVARViewGrid::CellKey> ZLVARViewGrid::cellIndex(float x, float z) const {
    const auto column = arGridIndex(x, columnWidth());
    if (!column) {
        return std::nullopt;
    }
    const float shifted = arGridIsOdd(*column) ? z + rowDepth() / 2.0F : z;
    const auto row = arGridIndex(shifted, rowDepth());
    if (!row) {
        return std::nullopt;
    }
    return CellKey{*column, *row};
}

std::shared_ptr<ZLVARObject> ZLVARViewGrid::object(int32_t indexX, int32_t indexZ) const {
    const auto found = _grid.find({indexX, indexZ});
    return found != _grid.end() ? found->second : nullptr;
}

ZLVSceneVector3 ZLVARViewGrid::cellCentre(int32_t indexX, int32_t indexZ, float y) const {
    const float xs = columnWidth();
    const float zs = rowDepth();
    return {(static_cast<float>(indexX) + 0.5F) * xs, y,
            (static_cast<float>(indexZ) + 0.5F) * zs - (arGridIsOdd(indexX) ? zs / 2.0F : 0.0F)};
}

/*
 * Fills one row of a layer's grid in two passes. makeGridPositions must run first, since fillGrid
 * works on the places it lays and empties them at the end. The first pass maps each place to a
 * cell, moves over what the previous grid holds there and collects the free cells; the second
 * draws those cells in random order and gives them new objects, then placeholders. Both grids are
 * changed: entries move out of the previous one, so what the rows have not claimed stays behind in
 * it.
 */
#include "ar/view/ZLVARViewPathSectionItem.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "ar/view/ZLVARObject.h"
#include "ar/view/ZLVARViewGrid.h"
#include "ar/view/ZLVARViewPathDebugShape.h"
#include "engine/core/__ZLVRandom.h"

namespace {

// The collectable layer's one column that may show a coin.
constexpr size_t kCollectableColumn = 3;

// A whole number from `lowest` to `highest`, both included, drawn uniformly.
int32_t arRowDrawCount(__ZLVRandom& random, int32_t lowest, int32_t highest) {
    // Equal or reversed bounds give `lowest` without taking a number from `random`.
    if (highest <= lowest) {
        return lowest;
    }
    // Computed in double so that the difference cannot overflow int32_t. For 2 to 4 the span is 3,
    // and a draw of 0.5 gives floor(1.5) = 1, so 3; the min keeps a draw of 1.0 within the range.
    const auto span = static_cast<double>(highest) - static_cast<double>(lowest) + 1.0;
    const auto offset = static_cast<int32_t>(std::min(span - 1.0, std::floor(random.uniform() * span)));
    return lowest + offset;
}

// The object a new cell of the layer gets: its coin (which the collecting game detects by its physics
// body), else its arrow, else its background tile; none when the layer has none.
std::shared_ptr<ZLVARObject> arRowMakeObject(const ZLVARPathLayerConfiguration& layer, double angle) {
    if (layer.collectables() && !layer.collectables()->empty() && layer.collectables()->front()) {
        auto coin = ZLVARObject::make(layer.collectables()->front()->object(), {}, angle);
        coin->setPhysicsBody(ZLVScenePhysicsBody{ZLVScenePhysicsBody::Type::staticBody, 2, 1});
        return coin;
    }
    if (layer.directional()) {
        return ZLVARObject::make(layer.directional()->object(), {}, angle);
    }
    if (layer.background()) {
        return ZLVARObject::make(layer.background()->object(), {}, angle);
    }
    return nullptr;
}

} // namespace

void ZLVARViewPathSectionItem::makeGridPositions() {
    const int32_t width = _configuration->width();
    const int32_t xSpacing = _configuration->grid()->xSpacing();
    // A spacing of zero or less gives no columns, which also avoids dividing by zero.
    const int32_t columns = xSpacing > 0 ? width / xSpacing : 0;
    const bool collectable = _configuration->type() == ZLVARPathType::collectable;
    for (int32_t column = 0; column < std::max(columns, 0); ++column) {
        // Width 200 and spacing 50 give four columns at -0.75, -0.25, 0.25 and 0.75.
        const auto offset = static_cast<float>(column * xSpacing + xSpacing / 2 - width / 2) / 100.0F;
        // The column index counts from 0, so a collectable row with fewer than four columns has no
        // place for a new coin.
        const bool canDisplay = !collectable || static_cast<size_t>(column) == kCollectableColumn;
        _pathPositions.emplace_back(ZLVSceneVector3{offset, 0.0F, 0.0F}, canDisplay);
    }
}

void ZLVARViewPathSectionItem::fillGrid(ZLVARViewGrid& grid, ZLVARViewGrid* previousGrid,
                                        bool withoutNewObjects, __ZLVRandom& random) {
    int32_t wanted = 0;
    if (!withoutNewObjects) {
        wanted = _configuration->type() == ZLVARPathType::collectable
                     ? 1
                     : arRowDrawCount(random, _configuration->leastObjectCount(),
                                      _configuration->greatestObjectCount());
    }
    int32_t kept = 0;
    std::vector<ZLVARViewPathPosition*> candidates;
    std::set<ZLVARViewGrid::CellKey> claimed; // cells of this row's candidates
    for (auto& position : _pathPositions) {
        const ZLVSceneVector3 world = convertPositionTo(position.sectionItemPosition, nullptr);
        position.worldPosition = world;
        const auto cell = grid.cellIndex(world.x, world.z);
        if (!cell) {
            continue;
        }
        position.indexX = cell->first;
        position.indexZ = cell->second;
        if (previousGrid) {
            if (auto object = previousGrid->object(cell->first, cell->second)) {
                // Erased so that no later place takes the same entry over; the local pointer keeps
                // the object alive. It keeps its position and only its angle is updated.
                previousGrid->grid().erase(*cell);
                if (!object->isEmpty()) {
                    ++kept;
                    object->setAngle(_angle);
                    addDebugObjectMarker(position.sectionItemPosition);
                }
                grid.grid()[*cell] = std::move(object);
                continue;
            }
        }
        // Candidates are not in `grid` until the second pass, so `claimed` is what stops two
        // places of this row from both queueing for one cell.
        if (grid.grid().contains(*cell) || !claimed.insert(*cell).second) {
            continue;
        }
        candidates.push_back(&position);
    }

    // With 3 wanted and 1 kept, 2 are missing; with 4 kept, none are, and no kept object is
    // removed.
    int32_t missing = std::max(wanted - kept, 0);
    const float height = getWorldPosition().y;
    while (!candidates.empty()) {
        // Swap-and-remove: the drawn candidate leaves, the last one takes its place.
        const auto count = static_cast<double>(candidates.size());
        const auto drawn = static_cast<size_t>(std::min(count - 1.0, std::floor(random.uniform() * count)));
        ZLVARViewPathPosition& position = *candidates[drawn];
        candidates[drawn] = candidates.back();
        candidates.pop_back();

        const ZLVARViewGrid::CellKey cell{*position.indexX, *position.indexZ};
        const ZLVSceneVector3 centre = grid.cellCentre(cell.first, cell.second, height);
        // A place that may not show an object becomes a placeholder without lowering `missing`, so
        // the coin still waits for its column.
        if (missing > 0 && position.canDisplayObject) {
            auto object = arRowMakeObject(*_configuration, _angle);
            if (!object) {
                // Without an object to make, the cell gets no entry at all and stays open to later
                // rows.
                continue;
            }
            object->setPosition(centre);
            grid.grid()[cell] = std::move(object);
            --missing;
            addDebugObjectMarker(position.sectionItemPosition);
        } else {
            auto placeholder = ZLVARObject::makeEmpty();
            placeholder->setPosition(centre);
            grid.grid()[cell] = std::move(placeholder);
        }
    }
    _pathPositions.clear();
}

void ZLVARViewPathSectionItem::addDebugItemMarker() {
    using Shape = ZLVARViewPathDebugShape;
    if (Shape::isDrawn(Shape::Kind::itemMarker, _configuration->type())) {
        addChildNode(Shape::make(Shape::Kind::itemMarker));
    }
}

void ZLVARViewPathSectionItem::addDebugObjectMarker(const ZLVSceneVector3& place) {
    using Shape = ZLVARViewPathDebugShape;
    if (Shape::isDrawn(Shape::Kind::objectMarker, _configuration->type())) {
        auto marker = Shape::make(Shape::Kind::objectMarker);
        marker->setPosition({place.x, 0.02F, place.z});
        addChildNode(marker);
    }
}

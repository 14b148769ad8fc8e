/*
 * Shows an engine geometry collection and its members as views. The same record is held twice, by
 * the base class for the common queries and here under its own type, so geometries() needs no
 * cast.
 */
#include "api/model/ZLVGeometryCollection.h"

#include "engine/model/__ZLVGeometryCollection.h"

ZLVGeometryCollection::ZLVGeometryCollection(const std::shared_ptr<__ZLVGeometryCollection>& collection)
    : ZLVGeometry(collection), _geometryCollection(collection) {}

std::shared_ptr<ZLVGeometryCollection> ZLVGeometryCollection::initWithGeometryCollection(
    const std::shared_ptr<__ZLVGeometryCollection>& collection) {
    if (!collection) {
        return nullptr;
    }
    return std::shared_ptr<ZLVGeometryCollection>(new ZLVGeometryCollection(collection));
}

std::vector<std::shared_ptr<ZLVGeometry>> ZLVGeometryCollection::geometries() const {
    std::vector<std::shared_ptr<ZLVGeometry>> members;
    for (const auto& member : _geometryCollection->getGeometries()) {
        // Skipping empty members shifts later positions: for A, empty, B the result is A, B, with
        // B at index 1.
        if (member) {
            members.push_back(ZLVGeometry::initWithGeometry(member));
        }
    }
    return members;
}

/*
 * Gives every engine geometry one public face: a GeoJSON text or an engine record comes in,
 * modelForGeometry picks the view class by kind, and the queries are passed on to the shared
 * record. The base class may hold no record, so the queries here test for one before using it.
 * isEqual and hash branch on the same kinds and must be changed together, since equal views have
 * to hash alike.
 */
#include "api/model/ZLVGeometry.h"

#include <functional>
#include <utility>

#include "api/model/ZLVBoundingBox.h"
#include "api/model/ZLVGeoCircle.h"
#include "api/model/ZLVGeoLineString.h"
#include "api/model/ZLVGeoMultiLineString.h"
#include "api/model/ZLVGeoMultiPoint.h"
#include "api/model/ZLVGeoMultiPolygon.h"
#include "api/model/ZLVGeoPoint.h"
#include "api/model/ZLVGeoPolygon.h"
#include "api/model/ZLVGeometryCollection.h"
#include "api/model/ZLVModelText.h"
#include "engine/content/__ZLVJsonDataError.h"
#include "engine/model/__ZLVGeoCircle.h"
#include "engine/model/__ZLVGeoLineString.h"
#include "engine/model/__ZLVGeoMultiLineString.h"
#include "engine/model/__ZLVGeoMultiPoint.h"
#include "engine/model/__ZLVGeoMultiPolygon.h"
#include "engine/model/__ZLVGeoPolygon.h"
#include "engine/model/__ZLVGeometryCollection.h"

ZLVGeometry::ZLVGeometry(std::shared_ptr<__ZLVGeometry> geometry) : _geometry(std::move(geometry)) {}

// Makes the plain base view whatever the kind, and unlike modelForGeometry does not turn an empty
// record into an empty result.
std::shared_ptr<ZLVGeometry> ZLVGeometry::initWithGeometry(const std::shared_ptr<__ZLVGeometry>& geometry) {
    return std::shared_ptr<ZLVGeometry>(new ZLVGeometry(geometry));
}

std::shared_ptr<ZLVGeometry> ZLVGeometry::modelForGeometry(const std::shared_ptr<__ZLVGeometry>& geometry) {
    if (!geometry) {
        return nullptr;
    }
    // The kind decides, not the record's class: a circle is a point too.
    switch (geometry->getType()) {
    case __ZLVGeometryType::Point:
        // Each branch casts to the record class its factory takes. If kind and class disagree, the
        // dynamic cast yields an empty pointer rather than a wrongly typed one.
        return ZLVGeoPoint::initWithGeoPoint(std::dynamic_pointer_cast<__ZLVGeoPoint>(geometry));
    case __ZLVGeometryType::Circle:
        return ZLVGeoCircle::initWithGeoCircle(std::dynamic_pointer_cast<__ZLVGeoCircle>(geometry));
    case __ZLVGeometryType::Polygon:
        return ZLVGeoPolygon::initWithGeoPolygon(std::dynamic_pointer_cast<__ZLVGeoPolygon>(geometry));
    case __ZLVGeometryType::MultiPolygon:
        return ZLVGeoMultiPolygon::initWithGeoMultiPolygon(
            std::dynamic_pointer_cast<__ZLVGeoMultiPolygon>(geometry));
    case __ZLVGeometryType::LineString:
        return ZLVGeoLineString::initWithGeoLineString(
            std::dynamic_pointer_cast<__ZLVGeoLineString>(geometry));
    case __ZLVGeometryType::MultiPoint:
        return ZLVGeoMultiPoint::initWithGeoMultiPoint(
            std::dynamic_pointer_cast<__ZLVGeoMultiPoint>(geometry));
    case __ZLVGeometryType::MultiLineString:
        return ZLVGeoMultiLineString::initWithGeoMultiLineString(
            std::dynamic_pointer_cast<__ZLVGeoMultiLineString>(geometry));
    case __ZLVGeometryType::GeometryCollection:
        return ZLVGeometryCollection::initWithGeometryCollection(
            std::dynamic_pointer_cast<__ZLVGeometryCollection>(geometry));
    }
    // Reached for a kind without a case above. The switch has no default, so compilers that check
    // enum switches can report a kind added later.
    return nullptr;
}

std::shared_ptr<ZLVGeometry> ZLVGeometry::geometryWithGeoJson(const std::string& text) {
    try {
        // An empty result from the reader is handled by modelForGeometry. Only the reader's data
        // error is caught below; other exceptions pass to the caller.
        return modelForGeometry(__ZLVGeometry::fromJson(text));
    } catch (const __ZLVJsonDataError&) {
        // A malformed object: the reader has logged it; the application gets none, not an exception.
        return nullptr;
    }
}

ZLVGeometryType ZLVGeometry::type() const {
    const int32_t kind = _geometry ? static_cast<int32_t>(_geometry->getType()) : 0;
    // Kinds 1 to 7 pass through, so 3 gives circle. A missing record, kind 0 and any number
    // outside the range, such as 9, all give point.
    return kind >= 1 && kind <= 7 ? static_cast<ZLVGeometryType>(kind) : ZLVGeometryTypePoint;
}

std::shared_ptr<ZLVGeoCircle> ZLVGeometry::enclosingCircle() const {
    if (!_geometry) {
        return nullptr;
    }
    // The engine's circle is copied into a record of its own, so the new view does not depend on
    // this geometry staying alive.
    return ZLVGeoCircle::initWithGeoCircle(std::make_shared<__ZLVGeoCircle>(_geometry->getEnclosingCircle()));
}

std::shared_ptr<ZLVBoundingBox> ZLVGeometry::boundingBox() const {
    if (!_geometry) {
        return nullptr;
    }
    // The engine's pair is unpacked as north-east first. Both corners become the same coordinate
    // type, so the compiler would not notice if they were swapped.
    const auto [northEast, southWest] = _geometry->getBoundingBox();
    return ZLVBoundingBox::initWithNorthEast(ZLVCoordinate::fromGeoPoint(northEast),
                                             ZLVCoordinate::fromGeoPoint(southWest));
}

bool ZLVGeometry::containsCoordinate(const ZLVCoordinate& coordinate) const {
    return _geometry && _geometry->contains(coordinate.toGeoPoint());
}

bool ZLVGeometry::isEqual(const ZLVGeometry& other) const {
    const __ZLVGeometry* mine = _geometry.get();
    const __ZLVGeometry* theirs = other._geometry.get();
    // Past this test both records exist and have the same kind, so the switch on one kind holds
    // for both.
    if (!mine || !theirs || mine->getType() != theirs->getType()) {
        return false;
    }
    switch (mine->getType()) {
    case __ZLVGeometryType::Circle: {
        // The class is checked again because the kind alone does not prove it; a failed cast makes
        // the two unequal.
        const auto* myCircle = dynamic_cast<const __ZLVGeoCircle*>(mine);
        const auto* theirCircle = dynamic_cast<const __ZLVGeoCircle*>(theirs);
        // Exact double comparison: circles with radii 10.0 and 10.000001 differ, and a NaN in any
        // of the values makes the circles unequal.
        return myCircle && theirCircle && myCircle->getLat() == theirCircle->getLat() &&
               myCircle->getLon() == theirCircle->getLon() &&
               myCircle->getRadius() == theirCircle->getRadius();
    }
    case __ZLVGeometryType::Point: {
        const auto* myPoint = dynamic_cast<const __ZLVGeoPoint*>(mine);
        const auto* theirPoint = dynamic_cast<const __ZLVGeoPoint*>(theirs);
        return myPoint && theirPoint && myPoint->getLat() == theirPoint->getLat() &&
               myPoint->getLon() == theirPoint->getLon();
    }
    default:
        // Compares the whole GeoJSON text, so the same shape with its vertices listed in another
        // order counts as different.
        return mine->toString() == theirs->toString();
    }
}

size_t ZLVGeometry::hash() const {
    if (!_geometry) {
        return 0;
    }
    const std::hash<double> hashDouble;
    switch (_geometry->getType()) {
    case __ZLVGeometryType::Circle:
        if (const auto* circle = dynamic_cast<const __ZLVGeoCircle*>(_geometry.get())) {
            // Uses the three numbers isEqual compares. std::hash gives 0.0 and -0.0 the same
            // value, which is needed because == treats them as equal.
            return hashDouble(circle->getLat()) ^ hashDouble(circle->getLon()) ^
                   hashDouble(circle->getRadius());
        }
        // The cast failed; isEqual calls such records unequal, so a constant is enough here.
        return 0;
    case __ZLVGeometryType::Point:
        if (const auto* point = dynamic_cast<const __ZLVGeoPoint*>(_geometry.get())) {
            return hashDouble(point->getLat()) ^ hashDouble(point->getLon());
        }
        return 0;
    default:
        return std::hash<std::string>()(_geometry->toString()) ^ static_cast<size_t>(_geometry->getType());
    }
}

std::string ZLVGeometry::description() const {
    const auto circle = enclosingCircle();
    // Without a record the centre and radius fall back to zeros and type() to 0, so the text still
    // has its full form, beginning "ZLVGeometry type<0>".
    const ZLVCoordinate center = circle ? circle->coordinate() : ZLVCoordinate{0, 0};
    return ZLVModelText::format("ZLVGeometry type<%d> enclosingCircle<center<(%f, %f)> radius<%f>>",
                                static_cast<int>(type()), center.latitude, center.longitude,
                                circle ? circle->radius() : 0.0);
}

#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "api/model/ZLVCoordinate.h"
#include "api/model/ZLVModelHash.h"

class __ZLVGeometry;
class ZLVBoundingBox;
class ZLVGeoCircle;

// The kind of a geometry; the numbers are the engine's.
enum ZLVGeometryType : int32_t {
    ZLVGeometryTypePoint = 0,
    ZLVGeometryTypePolygon = 1,
    ZLVGeometryTypeMultiPolygon = 2,
    ZLVGeometryTypeCircle = 3,
    ZLVGeometryTypeLineString = 4,
    ZLVGeometryTypeMultiPoint = 5,
    ZLVGeometryTypeMultiLineString = 6,
    ZLVGeometryTypeGeometryCollection = 7,
};

// The application's immutable view of one engine geometry of the GeoJSON family, in WGS84 degrees with
// radii in metres. Each kind has its subclass (ZLVGeoPoint, ZLVGeoCircle, which is a kind of point,
// ZLVGeoPolygon, ...); a plain ZLVGeometry shows a record of any kind (the members of a collection).
//
// Equality and hash look at the records' kinds first, then at their content, whatever model class holds
// them: points by their coordinate, circles by centre and radius, every other kind by its GeoJSON text
// (exact comparisons, no tolerance). So two views of equal records are equal, a point never equals a
// circle, and two shapes that merely share their enclosing circle differ.
//
// Reading the enclosing circle fills a cache inside the record; the engine guards it, so a view may be
// read from any thread.
class ZLVGeometry {
public:
    virtual ~ZLVGeometry() = default;

    // A view holding `geometry` as it is, an empty one included (such a view answers nothing useful:
    // type point, no circle, no box, contains nothing, equal to no other view).
    static std::shared_ptr<ZLVGeometry> initWithGeometry(const std::shared_ptr<__ZLVGeometry>& geometry);
    // The view of the class of the record's kind (a circle record gives a ZLVGeoCircle); empty for an
    // empty record or an unknown kind. Shares the record.
    static std::shared_ptr<ZLVGeometry> modelForGeometry(const std::shared_ptr<__ZLVGeometry>& geometry);
    // The view of the geometry of a GeoJSON text, by the engine's reader; empty for an empty or
    // unreadable text or an unsupported kind (the reader logs why). Each subclass has its own, which also
    // refuses a kind that is not its own or a subclass's.
    static std::shared_ptr<ZLVGeometry> geometryWithGeoJson(const std::string& text);

    // The engine record, shared.
    std::shared_ptr<__ZLVGeometry> cpp() const { return _geometry; }
    ZLVGeometryType type() const;
    // A new circle over a copy of the engine's smallest enclosing circle.
    std::shared_ptr<ZLVGeoCircle> enclosingCircle() const;
    // The engine's box, north-east and south-west corners.
    std::shared_ptr<ZLVBoundingBox> boundingBox() const;
    // The engine's containment test: never for points and lines, within the radius for a circle, inside
    // the outer ring and no hole for a polygon.
    bool containsCoordinate(const ZLVCoordinate& coordinate) const;

    bool isEqual(const ZLVGeometry& other) const;
    size_t hash() const;
    // "ZLVGeometry type<kind> enclosingCircle<center<(lat, lon)> radius<metres>>", six decimals.
    virtual std::string description() const;

protected:
    explicit ZLVGeometry(std::shared_ptr<__ZLVGeometry> geometry);

    // geometryWithGeoJson, when the view made is a `Model`.
    template <class Model> static std::shared_ptr<Model> geometryOfClass(const std::string& text) {
        return std::dynamic_pointer_cast<Model>(geometryWithGeoJson(text));
    }

private:
    const std::shared_ptr<__ZLVGeometry> _geometry;
};

inline bool operator==(const ZLVGeometry& first, const ZLVGeometry& second) {
    return first.isEqual(second);
}
ZLV_MODEL_HASH(ZLVGeometry);

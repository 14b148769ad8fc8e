/*
 * Converts between lists of public points and an engine line string. Building copies coordinates
 * into a new record, and reading copies them out again, so the point views never alias the line.
 */
#include "api/model/ZLVGeoLineString.h"

#include "api/model/ZLVGeoPoint.h"
#include "engine/model/__ZLVGeoLineString.h"

ZLVGeoLineString::ZLVGeoLineString(const std::shared_ptr<__ZLVGeoLineString>& line)
    : ZLVGeometry(line), _geoLineString(line) {}

std::shared_ptr<ZLVGeoLineString>
ZLVGeoLineString::initWithGeoLineString(const std::shared_ptr<__ZLVGeoLineString>& line) {
    if (!line) {
        return nullptr;
    }
    return std::shared_ptr<ZLVGeoLineString>(new ZLVGeoLineString(line));
}

std::shared_ptr<ZLVGeoLineString>
ZLVGeoLineString::initWithPoints(const std::vector<std::shared_ptr<ZLVGeoPoint>>& points) {
    std::vector<__ZLVGeoPoint> records;
    for (const auto& point : points) {
        // Skipping an empty entry joins its neighbours directly: from A, empty, B the line runs A
        // to B with two points. A list without usable entries still gives a view, over a line
        // built from no points.
        if (point) {
            records.push_back(point->coordinate().toGeoPoint());
        }
    }
    return initWithGeoLineString(std::make_shared<__ZLVGeoLineString>(records));
}

std::vector<std::shared_ptr<ZLVGeoPoint>> ZLVGeoLineString::points() const {
    std::vector<std::shared_ptr<ZLVGeoPoint>> points;
    for (const auto& point : _geoLineString->getPoints()) {
        // The loop variable refers to an element of the record's list; make_shared copies it, so
        // the view can outlive the line.
        points.push_back(ZLVGeoPoint::initWithGeoPoint(std::make_shared<__ZLVGeoPoint>(point)));
    }
    return points;
}

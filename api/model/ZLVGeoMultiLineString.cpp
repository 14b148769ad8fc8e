/*
 * Shows an engine multi-line string as a list of separate line string views, built anew on each
 * request from the record held here and in the geometry base.
 */
#include "api/model/ZLVGeoMultiLineString.h"

#include "api/model/ZLVGeoLineString.h"
#include "engine/model/__ZLVGeoMultiLineString.h"

ZLVGeoMultiLineString::ZLVGeoMultiLineString(const std::shared_ptr<__ZLVGeoMultiLineString>& lines)
    : ZLVGeometry(lines), _geoMultiLineString(lines) {}

std::shared_ptr<ZLVGeoMultiLineString>
ZLVGeoMultiLineString::initWithGeoMultiLineString(const std::shared_ptr<__ZLVGeoMultiLineString>& lines) {
    if (!lines) {
        // This check keeps _geoMultiLineString non-empty for the life of the view, which
        // lineStrings() relies on.
        return nullptr;
    }
    return std::shared_ptr<ZLVGeoMultiLineString>(new ZLVGeoMultiLineString(lines));
}

std::vector<std::shared_ptr<ZLVGeoLineString>> ZLVGeoMultiLineString::lineStrings() const {
    std::vector<std::shared_ptr<ZLVGeoLineString>> lines;
    for (const auto& line : _geoMultiLineString->getLineStrings()) {
        // Each line gets a record of its own, so pointers from two calls differ although the lines
        // match; compare contents, not pointers.
        lines.push_back(ZLVGeoLineString::initWithGeoLineString(std::make_shared<__ZLVGeoLineString>(line)));
    }
    return lines;
}

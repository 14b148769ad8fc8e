/*
 * Prints a planar point compactly: 1234567.0 comes out as 1.23457e+06.
 */
#include "engine/model/__ZLVPoint.h"

#include <sstream>

std::string __ZLVPoint::toString() const {
    std::ostringstream out;
    out.precision(6);
    out << '(' << _x << ',' << _y << ')';
    return out.str();
}

/*
 * Reads each coordinate from the held engine record on every call and builds equality, hash and
 * text on those accessors, which rely on the factory having refused an empty record.
 */
#include "ar/api/ZLVARLocation.h"

#include <functional>
#include <utility>

#include "api/model/ZLVModelText.h"
#include "ar/engine/__ZLVARLocation.h"

std::shared_ptr<ZLVARLocation>
ZLVARLocation::initWithARLocation(std::shared_ptr<__ZLVARLocation> arLocation) {
    if (!arLocation) {
        return nullptr;
    }
    return std::shared_ptr<ZLVARLocation>(new ZLVARLocation(std::move(arLocation)));
}

ZLVARLocation::ZLVARLocation(std::shared_ptr<__ZLVARLocation> arLocation)
    : _arLocation(std::move(arLocation)) {}

double ZLVARLocation::x() const {
    return _arLocation->getX();
}

double ZLVARLocation::y() const {
    return _arLocation->getY();
}

double ZLVARLocation::z() const {
    return _arLocation->getZ();
}

bool ZLVARLocation::isEqual(const ZLVARLocation& other) const {
    // There is no tolerance: 0.1 + 0.2 and 0.3 differ, and a NaN coordinate makes a location
    // unequal even to itself.
    return x() == other.x() && y() == other.y() && z() == other.z();
}

size_t ZLVARLocation::hash() const {
    const std::hash<double> number;
    // XOR ignores order, so (1, 2, 0) and (2, 1, 0) share a hash and only isEqual tells them
    // apart.
    return number(x()) ^ number(y()) ^ number(z());
}

std::string ZLVARLocation::description() const {
    return ZLVModelText::format("ZLVARLocation x<%f> y<%f> z<%f>", x(), y(), z());
}

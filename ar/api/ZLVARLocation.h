#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "api/model/ZLVModelHash.h"

class __ZLVARLocation;

// The application's view of a point in the AR session's floor plane (__ZLVARLocation): x and y in the
// floor plane, z the height above the floor, all in metres. Read-only; holds the engine record.
//
// Two AR locations are equal when x, y and z are each exactly equal, whichever records they hold; the
// hash follows that equality.
class ZLVARLocation {
public:
    // Empty for an empty record.
    static std::shared_ptr<ZLVARLocation> initWithARLocation(std::shared_ptr<__ZLVARLocation> arLocation);

    double x() const;
    double y() const;
    double z() const;

    bool isEqual(const ZLVARLocation& other) const;
    size_t hash() const;
    // "ZLVARLocation x<1.000000> y<2.000000> z<0.000000>".
    std::string description() const;

private:
    explicit ZLVARLocation(std::shared_ptr<__ZLVARLocation> arLocation);

    const std::shared_ptr<__ZLVARLocation> _arLocation;
};

inline bool operator==(const ZLVARLocation& first, const ZLVARLocation& second) {
    return first.isEqual(second);
}
ZLV_MODEL_HASH(ZLVARLocation);

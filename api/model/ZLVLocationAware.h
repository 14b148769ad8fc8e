#pragma once

#include <cstddef>
#include <memory>

#include "api/model/ZLVModelHash.h"

class __ZLVLocationAware;
class ZLVLocation;

// The application's view of anything that has a place (a location itself, a feature, a path node),
// over the engine record. Two views are equal when their places are equal by the location rule; a view
// without a place equals nothing. The hash is the place's, 0 without one.
class ZLVLocationAware {
public:
    virtual ~ZLVLocationAware() = default;

    // Empty for an empty record.
    static std::shared_ptr<ZLVLocationAware>
    initWithLocationAware(const std::shared_ptr<__ZLVLocationAware>& record);

    // The engine record, shared.
    std::shared_ptr<__ZLVLocationAware> cppLocation() const { return _locationAware; }
    // The place: none here; a location is its own place, a feature builds one from its record.
    virtual std::shared_ptr<ZLVLocation> location() const;

    virtual bool isEqual(const ZLVLocationAware& other) const;
    virtual size_t hash() const;

protected:
    explicit ZLVLocationAware(std::shared_ptr<__ZLVLocationAware> record);

private:
    const std::shared_ptr<__ZLVLocationAware> _locationAware;
};

inline bool operator==(const ZLVLocationAware& first, const ZLVLocationAware& second) {
    return first.isEqual(second);
}
ZLV_MODEL_HASH(ZLVLocationAware);

#include "api/model/ZLVLocationAware.h"

#include <utility>

#include "api/model/ZLVLocation.h"
#include "engine/model/__ZLVLocationAware.h"

ZLVLocationAware::ZLVLocationAware(std::shared_ptr<__ZLVLocationAware> record)
    : _locationAware(std::move(record)) {}

std::shared_ptr<ZLVLocationAware>
ZLVLocationAware::initWithLocationAware(const std::shared_ptr<__ZLVLocationAware>& record) {
    if (!record) {
        return nullptr;
    }
    return std::shared_ptr<ZLVLocationAware>(new ZLVLocationAware(record));
}

std::shared_ptr<ZLVLocation> ZLVLocationAware::location() const {
    return nullptr;
}

bool ZLVLocationAware::isEqual(const ZLVLocationAware& other) const {
    const auto mine = location();
    const auto theirs = other.location();
    return mine && theirs && mine->isEqual(*theirs);
}

size_t ZLVLocationAware::hash() const {
    const auto mine = location();
    return mine ? mine->hash() : 0;
}

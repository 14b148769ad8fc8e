#include "api/model/ZLVLevel.h"

#include <functional>
#include <utility>

#include "api/model/ZLVBuilding.h"
#include "api/model/ZLVModelText.h"
#include "engine/model/__ZLVBuilding.h"
#include "engine/model/__ZLVLevel.h"

std::shared_ptr<ZLVLevel> ZLVLevel::initWithLevel(const std::shared_ptr<__ZLVLevel>& level) {
    if (!level) {
        return nullptr;
    }
    return std::shared_ptr<ZLVLevel>(new ZLVLevel(level));
}

ZLVLevel::ZLVLevel(std::shared_ptr<__ZLVLevel> level) : _level(std::move(level)) {}

int32_t ZLVLevel::index() const {
    return _level->getIndex();
}

std::string ZLVLevel::title() const {
    return _level->getLongTitle();
}

std::string ZLVLevel::shortTitle() const {
    return _level->getShortTitle();
}

std::shared_ptr<ZLVBuilding> ZLVLevel::building() const {
    return ZLVBuilding::initWithBuilding(_level->getBuilding());
}

bool ZLVLevel::isEqual(const ZLVLevel& other) const {
    if (this == &other) {
        return true;
    }
    const auto myBuilding = building();
    const auto otherBuilding = other.building();
    return myBuilding && otherBuilding && myBuilding->isEqual(*otherBuilding) && index() == other.index() &&
           title() == other.title();
}

size_t ZLVLevel::hash() const {
    const auto myBuilding = building();
    return std::hash<int32_t>()(index()) ^ std::hash<std::string>()(title()) ^
           (myBuilding ? myBuilding->hash() << 1 : 0);
}

std::string ZLVLevel::description() const {
    return ZLVModelText::format("<ZLVLevel: %p>", static_cast<const void*>(this));
}

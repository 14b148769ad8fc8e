#include "api/model/ZLVObstacle.h"

#include <functional>

#include "api/ZLVLibraryHelper.h"
#include "api/ZLVLogger.h"
#include "api/model/ZLVModelText.h"
#include "engine/model/__ZLVLocation.h"
#include "engine/model/__ZLVObstacle.h"

namespace {

size_t obstacleWidened(int32_t value) {
    return static_cast<size_t>(static_cast<int64_t>(value));
}

} // namespace

std::shared_ptr<ZLVObstacle> ZLVObstacle::initWithObstacle(const std::shared_ptr<__ZLVObstacle>& obstacle) {
    if (!obstacle) {
        return nullptr;
    }
    return std::shared_ptr<ZLVObstacle>(new ZLVObstacle(obstacle));
}

ZLVObstacle::ZLVObstacle(const std::shared_ptr<__ZLVObstacle>& obstacle)
    : ZLVFeature(obstacle), _obstacle(obstacle), _type(typeFromString(obstacle->getTypeCode())) {}

int32_t ZLVObstacle::levelIndex() const {
    return _obstacle->getLocation().getLevelIndex();
}

int32_t ZLVObstacle::siteId() const {
    return _obstacle->getLocation().getSiteId();
}

int32_t ZLVObstacle::buildingId() const {
    return _obstacle->getLocation().getBuildingId();
}

int32_t ZLVObstacle::typeFromString(const std::optional<std::string_view>& text) {
    if (!text || text->empty()) {
        ZLV_PUBLIC_LOG_WARNING("Obstacle type not specified");
        return static_cast<int32_t>(ZLVObstacleType::Unknown);
    }
    const std::string normalised = ZLVLibraryHelper::alphabetOnlyLowercaseStringFromString(*text);
    if (normalised == "wall" || normalised == "solidwall" || normalised == "permanentwall") {
        return static_cast<int32_t>(ZLVObstacleType::Wall);
    }
    if (normalised == "transparentwall") {
        return static_cast<int32_t>(ZLVObstacleType::TransparentWall);
    }
    ZLV_PUBLIC_LOG_WARNING("Obstacle type (%@) not recognised", *text);
    return static_cast<int32_t>(ZLVObstacleType::Unknown);
}

std::string ZLVObstacle::stringFromType(int32_t type) {
    switch (static_cast<ZLVObstacleType>(type)) {
    case ZLVObstacleType::Wall:
        return "wall";
    case ZLVObstacleType::TransparentWall:
        return "transparentWall";
    default:
        return "unknown";
    }
}

bool ZLVObstacle::isEqual(const ZLVLocationAware& other) const {
    const auto* theirs = dynamic_cast<const ZLVObstacle*>(&other);
    if (!theirs) {
        return false;
    }
    return this == theirs || (identifier() == theirs->identifier() && levelIndex() == theirs->levelIndex() &&
                              siteId() == theirs->siteId() && buildingId() == theirs->buildingId());
}

size_t ZLVObstacle::hash() const {
    return std::hash<std::string>()(identifier()) ^ obstacleWidened(buildingId()) ^
           obstacleWidened(siteId()) ^ obstacleWidened(levelIndex());
}

std::string ZLVObstacle::description() const {
    return ZLVModelText::format("Obstacle (id %s) on level %d (b%d)", identifier().c_str(), levelIndex(),
                                buildingId());
}

#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class ZLVObstacle;
class ZLVObstacleManagerDelegate;

// What the application and the screens hold of the obstacle manager facade: listeners, a site's
// obstacles and whether it has any.
class ZLVObstacleManagerInterface {
public:
    using ObstacleList = std::vector<std::shared_ptr<ZLVObstacle>>;

    virtual ~ZLVObstacleManagerInterface() = default;

    virtual void addListener(const std::shared_ptr<ZLVObstacleManagerDelegate>& listener) = 0;
    virtual void removeListener(const std::shared_ptr<ZLVObstacleManagerDelegate>& listener) = 0;
    virtual ObstacleList obstaclesForSite(int32_t siteInternalIdentifier) const = 0;
    virtual bool hasContentForSite(int32_t siteInternalIdentifier) const = 0;
};

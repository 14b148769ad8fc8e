#pragma once

#include <memory>

class __ZLVSite;

// Listener of the obstacle manager.
class __ZLVObstacleManagerListener {
public:
    virtual ~__ZLVObstacleManagerListener() = default;

    // The obstacle content of `site` (never empty) was updated; the manager's cached obstacles of the
    // site have been replaced, or dropped when it loads lazily. A listener that keeps obstacles of the
    // site asks for them again.
    virtual void onObstacleManagerChangedObstaclesForSite(std::shared_ptr<__ZLVSite> site) = 0;
};

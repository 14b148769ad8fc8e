#pragma once

// Listener of the obstacle manager: told when a site's obstacles change.
class __ZLVObstacleManagerListener {
public:
    virtual ~__ZLVObstacleManagerListener() = default;
};

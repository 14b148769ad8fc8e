#pragma once

// Listener of the site-building manager: told after every rebuild of its index of sites, buildings
// and levels.
class __ZLVSiteBuildingManagerListener {
public:
    virtual ~__ZLVSiteBuildingManagerListener() = default;

    virtual void onSiteBuildingManagerDataChanged() {}
};

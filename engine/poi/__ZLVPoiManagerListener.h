#pragma once

// Listener of the POI manager: told when points of interest change or one was searched.
class __ZLVPoiManagerListener {
public:
    virtual ~__ZLVPoiManagerListener() = default;
};

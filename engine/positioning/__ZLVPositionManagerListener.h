#pragma once

// Listener of the position manager: told of every published calculated location.
class __ZLVPositionManagerListener {
public:
    virtual ~__ZLVPositionManagerListener() = default;
};

#pragma once

// Listener of the path manager: told when a path session starts.
class __ZLVPathManagerListener {
public:
    virtual ~__ZLVPathManagerListener() = default;
};

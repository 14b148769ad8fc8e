#pragma once

// Listener of the augmented-reality controller: told of augmented-reality paths and positions.
class __ZLVARControllerListener {
public:
    virtual ~__ZLVARControllerListener() = default;
};

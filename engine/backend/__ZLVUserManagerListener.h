#pragma once

// Listener of the user manager: told when the user session or the preferred language changes.
class __ZLVUserManagerListener {
public:
    virtual ~__ZLVUserManagerListener() = default;
};

#pragma once

#include <cstdint>

class ZLVLocationAuthorizationHelper;

// What listens to the location authorisation helper: the location authorisation permissions.
class ZLVLocationAuthorizationHelperListener {
public:
    virtual ~ZLVLocationAuthorizationHelperListener() = default;
    // The location authorisation status changed to `status`. Called on the main thread.
    virtual void locationAuthorizationHelperDidUpdateStatus(ZLVLocationAuthorizationHelper& helper,
                                                            int32_t status) = 0;
};

#pragma once

#include <memory>

class ZLVARViewPath;

// Told by the AR path controller (ZLVARPathController) about every redraw, on the main thread.
class ZLVARPathControllerDebugDelegate {
public:
    virtual ~ZLVARPathControllerDebugDelegate() = default;

    // `path` has just been drawn by every layer.
    virtual void pathControllerDidDrawPath(const std::shared_ptr<const ZLVARViewPath>& path) = 0;
};

#pragma once

#include <memory>

class ZLVARDebugControllerDelegate;

// The debug auto-path generator's delegate (the debug overlay's ZLVARDebugController). The generator
// reaches the AR screen only through it: the screen is the delegate's own delegate.
class ZLVARAutoPathControllerDelegate {
public:
    virtual ~ZLVARAutoPathControllerDelegate() = default;

    // The AR screen, or none.
    virtual std::shared_ptr<ZLVARDebugControllerDelegate> delegate() const = 0;
};

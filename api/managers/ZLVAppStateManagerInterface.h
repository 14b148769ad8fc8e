#pragma once

#include <memory>

#include "api/ZLVAppStateTypes.h"

class ZLVAppStateManagerDelegate;

// What the library's platform side holds of the app-state facade: its delegates and the current state.
class ZLVAppStateManagerInterface {
public:
    virtual ~ZLVAppStateManagerInterface() = default;

    virtual void addListener(const std::shared_ptr<ZLVAppStateManagerDelegate>& listener) = 0;
    virtual void removeListener(const std::shared_ptr<ZLVAppStateManagerDelegate>& listener) = 0;
    virtual ZLVAppState getApplicationState() const = 0;
};

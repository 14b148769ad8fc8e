/*
 * Overrides three position queries so that they return what the matching setter stored last, or a
 * default-constructed value before the first set. One mutex covers all three fields, so a reader
 * on another thread gets a whole old or new value. Two queries in a row take the lock separately,
 * so a set may fall between them.
 */
#pragma once

#include <mutex>

#include "engine/core/__ZLVAffineTransform.h"
#include "engine/model/__ZLVCalculatedLocation.h"
#include "engine/positioning/__ZLVPositionManager.h"

// A position manager without collaborators whose answers the test sets: the current and the last valid
// calculated location and the site-to-AR transform. Readers may be on any thread.
class SettablePositionManager : public __ZLVPositionManager {
public:
    SettablePositionManager() : __ZLVPositionManager({}, {}, nullptr, nullptr, nullptr, nullptr, nullptr) {}

    void setCurrent(const __ZLVCalculatedLocation& location) {
        std::lock_guard lock(_settableMutex);
        _current = location;
    }
    void setLastValid(const __ZLVCalculatedLocation& location) {
        std::lock_guard lock(_settableMutex);
        _lastValid = location;
    }
    void setTransform(const __ZLVAffineTransform& transform) {
        std::lock_guard lock(_settableMutex);
        _transform = transform;
    }

    // The return value is copied before the guard is destroyed, so the copying too happens under
    // the lock.
    __ZLVCalculatedLocation getCurrentCalculatedLocation() const override {
        std::lock_guard lock(_settableMutex);
        return _current;
    }
    __ZLVCalculatedLocation getLastValidCalculatedLocation() const override {
        std::lock_guard lock(_settableMutex);
        return _lastValid;
    }
    __ZLVAffineTransform getArTransform() const override {
        std::lock_guard lock(_settableMutex);
        return _transform;
    }

private:
    // Mutable because the const getters lock it.
    mutable std::mutex _settableMutex;
    __ZLVCalculatedLocation _current;
    __ZLVCalculatedLocation _lastValid;
    __ZLVAffineTransform _transform;
};

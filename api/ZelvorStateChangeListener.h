#pragma once

#include "api/ZelvorState.h"

// What hears the library's state changes (Zelvor::addListener). Called on the platform's
// default-priority global queue, one task per listener and change: concurrently with other listeners
// and with the state callback, and two quick changes may arrive out of order.
class ZelvorStateChangeListener {
public:
    virtual ~ZelvorStateChangeListener() = default;

    virtual void zelvorStateDidChangeTo(ZelvorState state) { (void)state; }
};

#pragma once

#include <cstdint>

// The AR screen's state (ZLVARViewController): what it shows and which of its components run. The
// components that move the screen on (floor scanning, portal change, markers) set it through their
// delegates. Raw values are the integers below.
enum class ZLVARViewControllerState : int32_t {
    off = 0,                // the camera view and the close button only
    scanning = 1,           // the floor-scanning instructions, then the scanning visuals
    displayingPath = 2,     // the route objects, markers, coins and direction bars
    changingPortal = 3,     // the portal-change card over the dimmed camera view
    destinationReached = 4, // the destination card
    error = 5,              // handled as off
};

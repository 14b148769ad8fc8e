#pragma once

#include <cstdint>

// Why a map's region changed, as bits of the reason its delegate receives: several may be set at once
// (a pinch that also pans gives kGesturePinch | kGesturePan).
struct ZLVMapCameraChangeReason {
    static constexpr uint32_t kNone = 0;
    static constexpr uint32_t kProgrammatic = 1;           // a camera setter
    static constexpr uint32_t kResetNorth = 2;             // resetNorth
    static constexpr uint32_t kGesturePan = 4;             // a pan gesture
    static constexpr uint32_t kGesturePinch = 8;           // a pinch gesture
    static constexpr uint32_t kGestureRotate = 16;         // a rotation gesture
    static constexpr uint32_t kGestureZoomIn = 32;         // a double tap
    static constexpr uint32_t kGestureZoomOut = 64;        // a two-finger tap
    static constexpr uint32_t kGestureOneFingerZoom = 128; // a tap followed by a vertical drag
};

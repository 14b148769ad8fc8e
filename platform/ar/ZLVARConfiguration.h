#pragma once

#include <cstddef>

// A stand-in for the platform's world-tracking configuration, which Linux lacks.
//
// The class side: whether this device supports augmented reality is a process-wide setting that a
// program or test sets (supported by default, since ZLVReplayARSession stands in for the session). Reads
// are counted for tests. Safe from any thread.
//
// An instance is what a session runs with (ZLVReplayARSession::run): world tracking, and whether it
// looks for horizontal planes. A plain value; the session keeps its own copy.
class ZLVARConfiguration {
public:
    enum class PlaneDetection { none, horizontal };

    static bool isSupported();
    static void setSupported(bool supported);
    static size_t supportReads();
    // Back to the first state: supported, reads cleared.
    static void resetSystem();

    // World tracking with its default settings: no plane detection.
    ZLVARConfiguration() = default;

    PlaneDetection getPlaneDetection() const { return _planeDetection; }
    void setPlaneDetection(PlaneDetection planeDetection) { _planeDetection = planeDetection; }

    bool operator==(const ZLVARConfiguration&) const = default;

private:
    PlaneDetection _planeDetection = PlaneDetection::none;
};

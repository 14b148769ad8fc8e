#pragma once

#include <memory>
#include <unordered_map>

#include "engine/configuration/__ZLVConfiguration.h"
#include "engine/core/__ZLVAffineTransform.h"
#include "engine/core/__ZLVRandom.h"
#include "engine/model/__ZLVPoint.h"

class __ZLVBspTree;
class __ZLVInternalCalculatedLocation;

// Aligns the floor plane of the augmented-reality session with the site's planar frame (metres about
// the site centre) from calculated locations and camera poses, and answers corrected positions and
// headings and the site-to-camera transform.
//
// The feeds and reads are virtual so that tests can stand in for the estimate.
class __ZLVARCoordinator {
public:
    using BspTrees = std::unordered_map<int, std::shared_ptr<__ZLVBspTree>>;

    __ZLVARCoordinator(__ZLVConfiguration::Section configuration, BspTrees levelWallTrees,
                       __ZLVRandom random);
    // Seeds its random source from the system's random device.
    __ZLVARCoordinator(__ZLVConfiguration::Section configuration, BspTrees levelWallTrees);
    virtual ~__ZLVARCoordinator();

    __ZLVARCoordinator(const __ZLVARCoordinator&) = delete;
    __ZLVARCoordinator& operator=(const __ZLVARCoordinator&) = delete;

    // `timestamp` in seconds since 1970.
    virtual void addZelvorLocation(const __ZLVInternalCalculatedLocation& location, double timestamp);
    // Floor point and pitch-compensated yaw of a camera pose; `timestamp` in seconds since 1970.
    virtual void addARPosition(double floorX, double floorY, double yaw, double timestamp);

    // Unset (ZLV::kUnsetReal) until the estimate exists.
    virtual __ZLVPoint getCorrectedZelvorPosition();
    virtual double getCorrectedZelvorHeading();
    virtual double getHeadingSpread();
    // Site frame to camera floor plane; the identity until the estimate exists.
    virtual __ZLVAffineTransform getTransform();

private:
    __ZLVConfiguration::Section _configuration;
    BspTrees _levelWallTrees;
    __ZLVRandom _random;
};

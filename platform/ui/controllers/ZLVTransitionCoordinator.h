#pragma once

// What a view controller learns of a size transition (a rotation): how long it takes and whether it
// is animated. Seconds.
struct ZLVTransitionCoordinator {
    double transitionDuration = 0.0;
    bool isAnimated = false;
};

#pragma once

#include "engine/model/__ZLVPoint.h"

#include <random>
#include <vector>

namespace ZLV {

// A planar circle: centre (x, y) and radius, in metres. The invalid circle is centre (0, 0) with
// radius -1.
struct EnclosingCircle {
    double x = 0.0;
    double y = 0.0;
    double radius = -1.0;
};

// The smallest circle that holds every point (randomised incremental construction, expected time
// linear in the number of points). An empty list gives the invalid circle. Points on the boundary
// count as inside up to a relative 1e-14 of the radius.
//
// The visiting order comes from a minimal standard generator (multiplier 48271, modulus 2^31 - 1);
// each thread has its own, seeded from the system's random device on the thread's first call. The
// result does not depend on the order except through rounding.
EnclosingCircle smallestEnclosingCircle(const std::vector<__ZLVPoint>& points);
// The same with the visiting order drawn from `generator`.
EnclosingCircle smallestEnclosingCircle(const std::vector<__ZLVPoint>& points, std::minstd_rand& generator);

} // namespace ZLV

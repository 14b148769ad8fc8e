#pragma once

// The spread of one kind of particle noise: the standard deviations of a particle's translation
// (metres), rotation (radians) and scale (no unit).
struct __ZLVFusionParticleErrors {
    double translation = 0.0;
    double rotation = 0.0;
    double scale = 0.0;
};

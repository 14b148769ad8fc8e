#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/graphics/ZLVColor.h"
#include "platform/ui/scene/ZLVSceneGeometry.h"

// A particle emitter as a record: nothing is animated or drawn, a scene only keeps the systems added to it
// (with where) for tests and snapshots to read. Read from a particle file of our own, a JSON object:
//   {"birthRate": 300, "emissionDuration": 0.1, "particleLifeSpan": 0.6, "particleVelocity": 1.5,
//    "particleSize": 0.02, "particleColor": "FFD700", "loops": false}
// every key optional (the values shown are not defaults: a missing key keeps the field's default below).
// Rates per second, times in seconds, speeds in metres per second, sizes in metres.
struct ZLVSceneParticleSystem {
    double birthRate = 1.0;
    double emissionDuration = 1.0;
    double particleLifeSpan = 1.0;
    double particleVelocity = 0.0;
    double particleSize = 1.0;
    ZLVColor particleColor = ZLVColor::white();
    bool loops = true;
    // The picture each particle shows (a file path); empty for none.
    std::string particleImage;
    // The shape particles are born on; none is a point. Shared with whoever set it.
    std::shared_ptr<ZLVSceneGeometry> emitterShape;

    // The file's system; nothing, with a warning, for a file that cannot be read, is not a JSON object, or
    // holds a value of the wrong kind, a negative number or one that is not finite.
    static std::optional<ZLVSceneParticleSystem> readFile(const std::string& path);
};

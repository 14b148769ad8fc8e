#pragma once

class __ZLVFusionPosition;
class __ZLVTransform2D;

// Told by the fusion engine, synchronously on its queue "FusionEngineQueue", of every fused position
// and of the transform from the navigator's frame onto the site frame after every correction. Both
// arguments are references into the engine or temporaries: copy what is kept and move the work to a
// queue of one's own.
class __ZLVFusionEngineListener {
public:
    virtual ~__ZLVFusionEngineListener() = default;
    virtual void onFusionEngineCalculatedPosition(const __ZLVFusionPosition& /*position*/) {}
    virtual void onFusionEngineUpdatedState(const __ZLVTransform2D& /*transform*/) {}
};

#pragma once

class ZLVAnimation;

// What a layer animation tells its delegate (the platform's animation delegate); both optional.
class ZLVAnimationDelegate {
public:
    virtual ~ZLVAnimationDelegate() = default;

    virtual void animationDidStart(ZLVAnimation& animation) { (void)animation; }
    // `finished`: it ran to its end; false when it was removed first.
    virtual void animationDidStopFinished(ZLVAnimation& animation, bool finished) {
        (void)animation;
        (void)finished;
    }
};

#pragma once

#include "platform/ui/views/ZLVView.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

class ZLVBackgroundTimer;
class ZLVImageView;

// The debug joystick's stick: a base image and a knob that follows the finger. The stick's
// displacement is (deltaX, deltaY), each clamped on its own to -1...1 (a square, not a circle), in
// screen directions (deltaY grows downwards). BOTH AXES ARE SCALED BY HALF THE VIEW'S WIDTH, so a
// stick wider than tall reaches 1 vertically before the finger reaches the bottom edge.
//
// While held, a background timer ticks every kTickSeconds (the first tick at once) and calls
// joystickMoveHandler with the deltas on the timer's queue; releasing the stick puts both deltas back to
// 0 together and stops the timer, so no tick starts after it.
//
// Threads: touches and the handler's setting on the main thread. The tick holds only the stick's
// motion (the deltas, atomics, and the handler under its own lock, called outside it), never the view:
// a view taken there could be released there, with its subviews, off the main thread.
class ZLVJoystickView : public ZLVView {
public:
    static constexpr const char* kAccessibilityIdentifier = "map-widget-joystick";
    static constexpr const char* kBackgroundImageName = "js-analogue-background";
    static constexpr const char* kHandleImageName = "js-analogue-handle";
    static constexpr double kTickSeconds = 0.1;
    // The knob's share of the base's width and height.
    static constexpr double kHandleScale = 2.0 / 3.0;

    // The stick's deltaX and deltaY when the tick read them.
    using MoveHandler = std::function<void(double deltaX, double deltaY)>;

    explicit ZLVJoystickView(ZLVRect frame = ZLVRect::zero());
    ~ZLVJoystickView() override;

    MoveHandler joystickMoveHandler() const;
    void setJoystickMoveHandler(MoveHandler handler);
    double deltaX() const { return _motion->deltaX.load(); }
    double deltaY() const { return _motion->deltaY.load(); }
    bool isMoving() const { return _isMoving; }
    const std::shared_ptr<ZLVBackgroundTimer>& timer() const { return _timer; }
    const std::shared_ptr<ZLVImageView>& backgroundImageView() const { return _backgroundImageView; }
    const std::shared_ptr<ZLVImageView>& handleImageView() const { return _handleImageView; }

    // The first touch of the list moves the stick; ended and cancelled release it.
    void touchesBegan(const ZLVTouchList& touches) override;
    void touchesMoved(const ZLVTouchList& touches) override;
    void touchesEnded(const ZLVTouchList& touches) override;
    void touchesCancelled(const ZLVTouchList& touches) override;

private:
    void follow(const ZLVTouchList& touches);
    void release();
    void startTicking();

    // What the tick reads, shared with it.
    struct Motion {
        std::atomic<double> deltaX{0.0};
        std::atomic<double> deltaY{0.0};
        mutable std::mutex handlerMutex; // guards handler
        MoveHandler handler;

        MoveHandler moveHandler() const;
    };

    const std::shared_ptr<Motion> _motion = std::make_shared<Motion>();
    bool _isMoving = false;
    std::shared_ptr<ZLVBackgroundTimer> _timer;
    const std::shared_ptr<ZLVImageView> _backgroundImageView;
    const std::shared_ptr<ZLVImageView> _handleImageView;
};

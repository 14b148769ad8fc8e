#include "ui/kit/ZLVJoystickView.h"

#include "api/ZLVBackgroundTimer.h"
#include "platform/ui/controls/ZLVImageView.h"
#include "platform/ui/input/ZLVTouch.h"
#include "platform/ui/views/ZLVLayoutConstraint.h"
#include "ui/categories/ZLVImageZelvor.h"
#include "ui/categories/ZLVViewZelvor.h"

#include <algorithm>

ZLVJoystickView::ZLVJoystickView(ZLVRect frame)
    : ZLVView(frame), _backgroundImageView(std::make_shared<ZLVImageView>(
                          ZLVImageZelvor::zlv_imageNamed(kBackgroundImageName))),
      _handleImageView(std::make_shared<ZLVImageView>(ZLVImageZelvor::zlv_imageNamed(kHandleImageName))) {
    addSubview(_backgroundImageView);
    ZLVViewZelvor::zlv_addContraintsToSuperviewWithInsets(*_backgroundImageView, {}, false);
    addSubview(_handleImageView);
    _handleImageView->setTranslatesAutoresizingMaskIntoConstraints(false);
    ZLVLayoutConstraint::activateConstraints(
        {_handleImageView->centerXAnchor().constraintEqualToAnchor(_backgroundImageView->centerXAnchor()),
         _handleImageView->centerYAnchor().constraintEqualToAnchor(_backgroundImageView->centerYAnchor()),
         _handleImageView->widthAnchor().constraintEqualToAnchorMultiplier(
             _backgroundImageView->widthAnchor(), kHandleScale),
         _handleImageView->heightAnchor().constraintEqualToAnchorMultiplier(
             _backgroundImageView->heightAnchor(), kHandleScale)});
    setAccessibilityIdentifier(std::string(kAccessibilityIdentifier));
}

ZLVJoystickView::~ZLVJoystickView() {
    if (_timer) {
        _timer->invalidate();
    }
}

ZLVJoystickView::MoveHandler ZLVJoystickView::Motion::moveHandler() const {
    std::lock_guard lock(handlerMutex);
    return handler;
}

ZLVJoystickView::MoveHandler ZLVJoystickView::joystickMoveHandler() const {
    return _motion->moveHandler();
}

void ZLVJoystickView::setJoystickMoveHandler(MoveHandler handler) {
    std::lock_guard lock(_motion->handlerMutex);
    _motion->handler = std::move(handler);
}

void ZLVJoystickView::touchesBegan(const ZLVTouchList& touches) {
    follow(touches);
}

void ZLVJoystickView::touchesMoved(const ZLVTouchList& touches) {
    follow(touches);
}

void ZLVJoystickView::touchesEnded(const ZLVTouchList&) {
    release();
}

void ZLVJoystickView::touchesCancelled(const ZLVTouchList&) {
    release();
}

void ZLVJoystickView::follow(const ZLVTouchList& touches) {
    if (touches.empty() || !touches.front()) {
        return;
    }
    ZLVPoint point = touches.front()->locationInView(this);
    const ZLVRect own = bounds();
    const double halfWidth = own.size.width / 2.0;
    if (halfWidth <= 0.0) {
        return;
    }
    double nx = point.x / halfWidth - 1.0;
    double ny = point.y / halfWidth - 1.0;
    // Each axis on its own; the knob stops at the edge on that axis.
    if (nx > 1.0) {
        nx = 1.0;
        point.x = own.size.width;
    } else if (nx < -1.0) {
        nx = -1.0;
        point.x = 0.0;
    }
    if (ny > 1.0) {
        ny = 1.0;
        point.y = own.size.height;
    } else if (ny < -1.0) {
        ny = -1.0;
        point.y = 0.0;
    }
    _motion->deltaX.store(nx);
    _motion->deltaY.store(ny);
    ZLVRect knob = _handleImageView->frame();
    knob.origin = {point.x - knob.size.width / 2.0, point.y - knob.size.height / 2.0};
    _handleImageView->setFrame(knob);
    if (!_isMoving) {
        _isMoving = true;
        startTicking();
    }
}

void ZLVJoystickView::startTicking() {
    if (_timer) {
        _timer->invalidate();
    }
    _timer = ZLVBackgroundTimer::scheduledTimerWithInterval(kTickSeconds, [motion = _motion] {
        if (const auto handler = motion->moveHandler()) {
            handler(motion->deltaX.load(), motion->deltaY.load());
        }
    });
}

void ZLVJoystickView::release() {
    _motion->deltaX.store(0.0);
    _motion->deltaY.store(0.0);
    ZLVRect knob = _handleImageView->frame();
    const ZLVSize base = _backgroundImageView->bounds().size;
    knob.origin = {(base.width - knob.size.width) / 2.0, (base.height - knob.size.height) / 2.0};
    _handleImageView->setFrame(knob);
    if (_isMoving) {
        _isMoving = false;
        if (_timer) {
            _timer->invalidate();
        }
    }
}

/*
 * Holds a map's camera, style, annotation views and user location, and tells the delegate as they
 * change. Camera calls end in moveTo(), which jumps or starts a Motion that a display link steps
 * and a delayed call ends; a pan writes _viewport directly. Style loading goes from setStyleURL()
 * through the loop's global queue back to the main thread, where a generation number drops
 * outdated answers. Frames are reported to the delegate rather than drawn, while drawSnapshot()
 * does the drawing. Callbacks handed to the loop hold the map weakly, so it must be owned by a
 * shared pointer.
 */
#include "platform/map/ZLVBaseMapView.h"

#include "engine/core/__ZLVClock.h"
#include "engine/core/__ZLVLogger.h"
#include "platform/mainloop/ZLVDelayedWork.h"
#include "platform/mainloop/ZLVDisplayLink.h"
#include "platform/mainloop/ZLVMainLoop.h"
#include "platform/map/ZLVMapAnnotationView.h"
#include "platform/map/ZLVMapFeatureDrawing.h"
#include "platform/map/ZLVMapFeatureHitTest.h"
#include "platform/map/ZLVMapHttpResourceLoader.h"
#include "platform/map/ZLVMapProjection.h"
#include "platform/map/ZLVMapStyleDocument.h"
#include "platform/map/ZLVMapUserLocationAnnotationView.h"
#include "platform/ui/controls/ZLVButton.h"
#include "platform/ui/controls/ZLVImageView.h"
#include "platform/ui/input/ZLVPanGestureRecognizer.h"
#include "platform/ui/input/ZLVTapGestureRecognizer.h"
#include "platform/ui/views/ZLVUIRecorder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_set>
#include <utility>

namespace {

// The widest zoom range a map takes.
constexpr double kBaseMapLowestZoomLevel = 0;
constexpr double kBaseMapHighestZoomLevel = 25.5;

// Brings a finite direction into the range from 0 up to but not including 360: 450 becomes 90 and
// -90 becomes 270. A tiny negative value plus 360 can round to exactly 360, which the last line
// turns into 0.
double baseMapNormalizedDirection(double direction) {
    double normalized = std::fmod(direction, 360.0);
    if (normalized < 0) {
        normalized += 360.0;
    }
    return normalized >= 360.0 ? 0.0 : normalized;
}

// Ease in and out (cubic) of the share `t` of an animation's time.
double baseMapEased(double t) {
    return t < 0.5 ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3) / 2;
}

// A number for the view's dump: at most three decimals, no trailing zeros.
std::string baseMapDumpNumber(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.3f", value);
    std::string number = text;
    // The fixed format always has a decimal point for a finite number, so only decimals are
    // trimmed: 12.500 becomes 12.5, and 100.000 becomes 100. and then 100.
    number.erase(number.find_last_not_of('0') + 1);
    if (!number.empty() && number.back() == '.') {
        number.pop_back();
    }
    // A small negative such as -0.0001 prints as -0.000 and is trimmed to -0; showing it as 0
    // keeps dumps of equal views equal.
    return number == "-0" ? "0" : number;
}

// Leaves the size out on purpose of the comparison: moveTo() compares camera values only, and
// symbolPlacement() checks the size itself.
bool baseMapSameView(const ZLVMapViewport& a, const ZLVMapViewport& b) {
    return a.center == b.center && a.zoomLevel == b.zoomLevel && a.direction == b.direction &&
           a.pitch == b.pitch;
}

} // namespace

// One running camera animation. It owns both of its timers, the one that draws the steps and the
// one that ends it, so that endMotion() can stop the two together.
struct ZLVBaseMapView::Motion {
    ZLVMapViewport from;
    ZLVMapViewport to;
    uint32_t reason = ZLVMapCameraChangeReason::kNone;
    Completion completion;
    int64_t startMicroseconds = 0;
    std::shared_ptr<ZLVDisplayLink> frames;
    std::shared_ptr<ZLVDelayedWork> end;
};

// The map is made here because weakMapView() relies on shared_from_this(), which needs a shared
// pointer as owner. A null loader is replaced by the HTTP one.
std::shared_ptr<ZLVBaseMapView> ZLVBaseMapView::create(std::shared_ptr<ZLVMapResourceLoader> loader) {
    if (!loader) {
        loader = std::make_shared<ZLVMapHttpResourceLoader>();
    }
    return std::shared_ptr<ZLVBaseMapView>(new ZLVBaseMapView(std::move(loader)));
}

ZLVBaseMapView::ZLVBaseMapView(std::shared_ptr<ZLVMapResourceLoader> loader) : _loader(std::move(loader)) {
    const auto loop = ZLVMainLoop::installed();
    // Decided once, at construction. Without an installed program-mode loop the map neither loads
    // its style address nor reports frames, and installing such a loop later does not change that
    // for this map.
    _followsLoading = loop && loop->mode() == ZLVMainLoop::Mode::program;
    // The recognisers' actions reach the map through its address: they live in the map's own list.
    _panRecognizer = std::make_shared<ZLVPanGestureRecognizer>(
        this, [this](ZLVGestureRecognizer& recognizer) { handlePanGesture(recognizer); });
    _panRecognizer->setMaximumNumberOfTouches(2);
    addGestureRecognizer(_panRecognizer);
    _doubleTapRecognizer = std::make_shared<ZLVTapGestureRecognizer>(
        this, [this](ZLVGestureRecognizer& recognizer) { handleDoubleTap(recognizer); });
    _doubleTapRecognizer->setNumberOfTapsRequired(2);
    addGestureRecognizer(_doubleTapRecognizer);
    _compassView = std::make_shared<ZLVImageView>(ZLVRect{0, 0, 40, 40});
    _compassView->setAccessibilityIdentifier("compass");
    _logoView = std::make_shared<ZLVImageView>(ZLVRect{0, 0, 80, 20});
    _logoView->setAccessibilityIdentifier("logo");
    _attributionButton = std::make_shared<ZLVButton>(ZLVRect{0, 0, 20, 20});
    _attributionButton->setAccessibilityIdentifier("attribution");
    // The compass is added before the logo and the button. Annotation views are later inserted
    // below the compass, which keeps them under all three.
    addSubview(_compassView);
    addSubview(_logoView);
    addSubview(_attributionButton);
}

std::weak_ptr<ZLVBaseMapView> ZLVBaseMapView::weakMapView() {
    return std::static_pointer_cast<ZLVBaseMapView>(shared_from_this());
}

// A motion still running is dropped silently: its completion is not called and the delegate hears
// no end of the change.
ZLVBaseMapView::~ZLVBaseMapView() {
    if (_userLocationView) {
        // Others may still hold the view, and its pointer back to the map is a plain one, so it
        // must be cleared before the map goes.
        _userLocationView->_mapView = nullptr;
    }
    if (_motion) {
        _motion->frames->invalidate();
        _motion->end->cancel();
    }
    detachStyle();
}

// --- Loading

void ZLVBaseMapView::setStyleURL(std::optional<std::string> address) {
    detachStyle();
    _styleURL = std::move(address);
    // Each call takes a new number, also for a repeated or empty address. A load started for an
    // earlier number sees the difference and does nothing more.
    const uint64_t generation = ++_loadGeneration;
    if (!_followsLoading || !_styleURL) {
        return;
    }
    std::weak_ptr<ZLVBaseMapView> weakSelf = weakMapView();
    auto start = [weakSelf, generation, address = *_styleURL] {
        auto self = weakSelf.lock();
        if (!self || self->_loadGeneration != generation) {
            return;
        }
        self->reportWillStartLoadingMap();
        self->fetch(address, [weakSelf, generation](const ZLVMapResourceLoader::Result& result) {
            if (auto self = weakSelf.lock()) {
                self->finishLoadingStyle(generation, result);
            }
        });
    };
    if (const auto loop = ZLVMainLoop::installed()) {
        // Posted rather than run here, so the delegate does not hear of the load inside this call,
        // and a second address set before the task runs cancels the first without a fetch.
        loop->post(std::move(start));
    } else {
        start();
    }
}

// The loader's fetch blocks its caller, so it runs on the global queue and the completion is
// posted back to the main thread. With no loop installed, both run inside this call.
void ZLVBaseMapView::fetch(const std::string& address, ZLVMapStyle::ResourceCompletion completion) {
    const auto loop = ZLVMainLoop::installed();
    if (!loop) {
        completion(_loader->fetch(address));
        return;
    }
    // Weak, so a slow fetch does not hold the loop for its whole length. If the loop is gone when
    // the answer arrives, the completion is not called.
    std::weak_ptr<ZLVMainLoop> weakLoop = loop;
    loop->globalQueue()->dispatch([weakLoop, loader = _loader, address, completion = std::move(completion)] {
        auto result = loader->fetch(address);
        if (const auto loop = weakLoop.lock()) {
            loop->post([completion, result = std::move(result)] { completion(result); });
        }
    });
}

void ZLVBaseMapView::finishLoadingStyle(uint64_t generation, const ZLVMapResourceLoader::Result& result) {
    if (generation != _loadGeneration) {
        return; // another address was set meanwhile
    }
    std::string error = result.error;
    std::shared_ptr<ZLVMapStyle> style;
    if (result.ok) {
        // Takes the reader's own message into error when the document cannot be read. A failed
        // fetch keeps the loader's message instead, and both cases meet in the check below.
        style = ZLVMapStyleDocument::read(result.data, &error);
    }
    if (!style) {
        ZLV_LOG_ERROR("Map style not loaded: %s", error.c_str());
        reportFailedLoadingMap(error);
        return;
    }
    reportStyleLoaded(style);
}

void ZLVBaseMapView::detachStyle() {
    // The cached placement is keyed by the style's revision, not by the style itself, so it must
    // go with the style; another style could have the same revision number.
    _placed.reset();
    if (_style) {
        // The style may be held elsewhere and outlive this attachment. With both handlers emptied,
        // its later changes no longer schedule frames or start fetches through this map.
        _style->setChangeHandler({});
        _style->setResourceFetcher({});
        _style.reset();
    }
}

bool ZLVBaseMapView::isStyleFullyLoaded() const {
    if (!_style) {
        return false;
    }
    // Only vector tile sources can hold this back; other kinds count as ready. A style without
    // sources is fully loaded.
    return std::all_of(_style->sources().begin(), _style->sources().end(), [](const auto& source) {
        return source->kind() != ZLVMapSource::Kind::vectorTile || source->isLoaded();
    });
}

void ZLVBaseMapView::reportWillStartLoadingMap() {
    if (auto delegate = _delegate.lock()) {
        delegate->mapViewWillStartLoadingMap(*this);
    }
}

void ZLVBaseMapView::reportStyleLoaded(const std::shared_ptr<ZLVMapStyle>& style) {
    detachStyle();
    _style = style;
    if (!_style) {
        return;
    }
    std::weak_ptr<ZLVBaseMapView> weakSelf = weakMapView();
    // Both handlers are in place before the delegate is told, so that layers or sources it adds in
    // its callback already cause frames and fetches.
    _style->setChangeHandler([weakSelf] {
        if (auto self = weakSelf.lock()) {
            self->scheduleFrame();
        }
    });
    _style->setResourceFetcher(
        [weakSelf](const std::string& address, ZLVMapStyle::ResourceCompletion completion) {
            if (auto self = weakSelf.lock()) {
                self->fetch(address, std::move(completion));
            } else {
                // The request is answered even without a map, so whoever asked is not left waiting
                // for a result.
                completion({false, {}, "the map is gone"});
            }
        });
    if (auto delegate = _delegate.lock()) {
        delegate->mapViewDidFinishLoadingStyle(*this, *_style);
    }
    scheduleFrame();
}

void ZLVBaseMapView::reportFailedLoadingMap(const std::string& error) {
    if (auto delegate = _delegate.lock()) {
        delegate->mapViewDidFailLoadingMap(*this, error);
    }
}

void ZLVBaseMapView::reportWillStartRenderingMap() {
    if (auto delegate = _delegate.lock()) {
        delegate->mapViewWillStartRenderingMap(*this);
    }
}

void ZLVBaseMapView::reportFinishedRenderingFrame(bool fullyRendered) {
    if (auto delegate = _delegate.lock()) {
        delegate->mapViewDidFinishRenderingFrame(*this, fullyRendered);
    }
}

void ZLVBaseMapView::reportFinishedRenderingMap(bool fullyRendered) {
    if (auto delegate = _delegate.lock()) {
        delegate->mapViewDidFinishRenderingMap(*this, fullyRendered);
    }
}

// Joins many changes into one frame: the first posts the task, and further calls return until that
// task has begun.
void ZLVBaseMapView::scheduleFrame() {
    if (!_followsLoading || !_style || _frameScheduled || _motion) {
        return; // a running motion draws frames of its own
    }
    const auto loop = ZLVMainLoop::installed();
    if (!loop) {
        return;
    }
    _frameScheduled = true;
    std::weak_ptr<ZLVBaseMapView> weakSelf = weakMapView();
    loop->post([weakSelf] {
        if (auto self = weakSelf.lock()) {
            // Cleared before rendering, so a change made by the delegate during this frame
            // schedules another one instead of being lost.
            self->_frameScheduled = false;
            self->renderFrame(true);
        }
    });
}

// Reports one run of frames: the start once, each frame, and the end with the last. An animation
// passes false for its steps, and the frame scheduled after it closes the run, so the delegate
// sees the whole animation as one rendering.
void ZLVBaseMapView::renderFrame(bool last) {
    // Checked again because the style may have been detached between the posting of the frame and
    // its run.
    if (!_followsLoading || !_style) {
        return;
    }
    if (!_rendering) {
        _rendering = true;
        reportWillStartRenderingMap();
    }
    const bool fullyRendered = isStyleFullyLoaded();
    reportFinishedRenderingFrame(fullyRendered);
    if (last) {
        _rendering = false;
        reportFinishedRenderingMap(fullyRendered);
    }
}

// --- Camera

void ZLVBaseMapView::setMinimumZoomLevel(double zoomLevel) {
    _minimumZoomLevel = std::clamp(zoomLevel, kBaseMapLowestZoomLevel, kBaseMapHighestZoomLevel);
    // The limits push each other rather than cross: a minimum of 12 set while the maximum is 10
    // raises the maximum to 12.
    _maximumZoomLevel = std::max(_maximumZoomLevel, _minimumZoomLevel);
    // Going through moveTo() with the present view clamps its zoom to the new range. The delegate
    // hears of it only when the zoom really changes, but a running animation ends in either case.
    moveTo(_viewport, ZLVMapCameraChangeReason::kProgrammatic, false, {});
}

void ZLVBaseMapView::setMaximumZoomLevel(double zoomLevel) {
    _maximumZoomLevel = std::clamp(zoomLevel, kBaseMapLowestZoomLevel, kBaseMapHighestZoomLevel);
    _minimumZoomLevel = std::min(_minimumZoomLevel, _maximumZoomLevel);
    moveTo(_viewport, ZLVMapCameraChangeReason::kProgrammatic, false, {});
}

void ZLVBaseMapView::setCenterCoordinate(const ZLVLocationCoordinate2D& center, double zoomLevel,
                                         double direction, bool animated, Completion completion) {
    ZLVMapViewport target = _viewport;
    target.center = center;
    target.zoomLevel = zoomLevel;
    target.direction = direction;
    moveTo(target, ZLVMapCameraChangeReason::kProgrammatic, animated, std::move(completion));
}

void ZLVBaseMapView::setZoomLevel(double zoomLevel, bool animated, Completion completion) {
    ZLVMapViewport target = _viewport;
    target.zoomLevel = zoomLevel;
    moveTo(target, ZLVMapCameraChangeReason::kProgrammatic, animated, std::move(completion));
}

void ZLVBaseMapView::setDirection(double direction, bool animated, Completion completion) {
    ZLVMapViewport target = _viewport;
    target.direction = direction;
    moveTo(target, ZLVMapCameraChangeReason::kProgrammatic, animated, std::move(completion));
}

void ZLVBaseMapView::setPitch(double pitch, bool animated, Completion completion) {
    ZLVMapViewport target = _viewport;
    target.pitch = pitch;
    moveTo(target, ZLVMapCameraChangeReason::kProgrammatic, animated, std::move(completion));
}

void ZLVBaseMapView::setCamera(const ZLVMapCamera& camera, bool animated, Completion completion) {
    ZLVMapViewport target = _viewport;
    target.center = camera.centerCoordinate;
    // The zoom that matches an altitude depends on the view's size as well as on pitch and
    // latitude, so the same camera gives other levels at other sizes.
    target.zoomLevel = ZLVMapCamera::zoomLevelForAltitude(camera.altitude, camera.pitch,
                                                          camera.centerCoordinate.latitude, size());
    target.direction = camera.heading;
    target.pitch = camera.pitch;
    moveTo(target, ZLVMapCameraChangeReason::kProgrammatic, animated, std::move(completion));
}

void ZLVBaseMapView::setVisibleCoordinateBounds(const ZLVMapCoordinateBounds& bounds,
                                                const ZLVEdgeInsets& padding, bool animated,
                                                Completion completion) {
    // Uses viewport() rather than _viewport because fitting needs the current size of the view.
    // The zoom limits are passed in so that the fit already respects them.
    moveTo(viewport().fitting(bounds, padding, _minimumZoomLevel, _maximumZoomLevel),
           ZLVMapCameraChangeReason::kProgrammatic, animated, std::move(completion));
}

ZLVMapCamera ZLVBaseMapView::cameraThatFitsCoordinateBounds(const ZLVMapCoordinateBounds& bounds,
                                                            const ZLVEdgeInsets& padding) const {
    return viewport().fitting(bounds, padding, _minimumZoomLevel, _maximumZoomLevel).camera();
}

void ZLVBaseMapView::resetNorth(Completion completion) {
    ZLVMapViewport target = _viewport;
    target.direction = 0;
    moveTo(target, ZLVMapCameraChangeReason::kResetNorth, true, std::move(completion));
}

void ZLVBaseMapView::changeRegionByGesture(uint32_t reason, const ZLVLocationCoordinate2D& center,
                                           double zoomLevel, double direction) {
    ZLVMapViewport target = _viewport;
    target.center = center;
    target.zoomLevel = zoomLevel;
    target.direction = direction;
    moveTo(target, reason, false, {});
}

// The common path of camera changes other than a pan. It ends a running motion, repairs the
// target, and then either does nothing, jumps or starts an animation. An animated request without
// an installed loop becomes a jump, because nothing could drive its steps.
void ZLVBaseMapView::moveTo(ZLVMapViewport target, uint32_t reason, bool animated, Completion completion) {
    if (_motion) {
        // The earlier motion stops where it stands, and its end is reported before the new change
        // begins, so the delegate gets its calls in pairs. The new animation then starts from the
        // view reached so far.
        endMotion(false);
    }
    // What cannot be shown stays as it is.
    if (!target.center.isValid()) {
        target.center = _viewport.center;
    }
    target.center.latitude = std::clamp(target.center.latitude, -ZLVMapProjection::kMaximumLatitude,
                                        ZLVMapProjection::kMaximumLatitude);
    // NaN needs its own test since std::clamp does not bring it into range; infinities are handled
    // by the clamp. For the direction infinity is refused too, as fmod of it gives NaN.
    target.zoomLevel = std::isnan(target.zoomLevel) ? _viewport.zoomLevel : target.zoomLevel;
    target.zoomLevel = std::clamp(target.zoomLevel, _minimumZoomLevel, _maximumZoomLevel);
    target.direction =
        std::isfinite(target.direction) ? baseMapNormalizedDirection(target.direction) : _viewport.direction;
    target.pitch = std::isnan(target.pitch) ? _viewport.pitch : std::clamp(target.pitch, 0.0, kMaximumPitch);
    // Compared after the repairs, so a direction of 360 on a map facing 0 counts as no change. The
    // delegate hears nothing then, but the completion still runs.
    if (baseMapSameView(target, _viewport)) {
        runCompletion(std::move(completion));
        return;
    }
    const auto loop = ZLVMainLoop::installed();
    if (!animated || !loop) {
        // Told before _viewport changes, so the delegate can still read the old view here and the
        // new one in the call after it.
        if (auto delegate = _delegate.lock()) {
            delegate->mapViewRegionWillChange(*this, reason, false);
        }
        _viewport = target;
        placeAnnotationViews();
        if (auto delegate = _delegate.lock()) {
            delegate->mapViewRegionDidChange(*this, reason, false);
        }
        scheduleFrame();
        runCompletion(std::move(completion));
        return;
    }
    if (auto delegate = _delegate.lock()) {
        delegate->mapViewRegionWillChange(*this, reason, true);
    }
    auto motion = std::make_unique<Motion>();
    motion->from = _viewport;
    motion->to = target;
    motion->reason = reason;
    motion->completion = std::move(completion);
    motion->startMicroseconds = __ZLVClock::current().steadyMicroseconds();
    std::weak_ptr<ZLVBaseMapView> weakSelf = weakMapView();
    motion->frames = loop->addDisplayLink(kAnimationFramesPerSecond, [weakSelf](double) {
        if (auto self = weakSelf.lock()) {
            self->stepMotion();
        }
    });
    // The end has a timer of its own, so the motion finishes at the set duration regardless of
    // where the last frame fell.
    motion->end = loop->postAfter(kAnimationDurationSeconds, [weakSelf] {
        if (auto self = weakSelf.lock()) {
            self->endMotion(true);
        }
    });
    _motion = std::move(motion);
}

// Computes the view from the start, the target and the time elapsed, not from the previous step,
// so late or skipped frames change only the smoothness and not the path.
void ZLVBaseMapView::stepMotion() {
    if (!_motion) {
        return;
    }
    const double elapsed =
        static_cast<double>(__ZLVClock::current().steadyMicroseconds() - _motion->startMicroseconds) / 1e6;
    const double share = baseMapEased(std::clamp(elapsed / kAnimationDurationSeconds, 0.0, 1.0));
    const ZLVMapViewport& from = _motion->from;
    const ZLVMapViewport& to = _motion->to;
    // The centre moves straight in projected space; the direction turns the short way round.
    const ZLVPoint start = ZLVMapProjection::project(from.center, 0);
    const ZLVPoint finish = ZLVMapProjection::project(to.center, 0);
    _viewport.center = ZLVMapProjection::unproject(
        {start.x + (finish.x - start.x) * share, start.y + (finish.y - start.y) * share}, 0);
    _viewport.zoomLevel = from.zoomLevel + (to.zoomLevel - from.zoomLevel) * share;
    // Yields a turn from -180 up to but not including 180. From 350 to 10: 10 - 350 + 540 = 200,
    // less 180 gives +20, through north. From 10 to 350: 880 modulo 360 is 160, giving -20. Adding
    // 540 keeps the value positive for fmod, as both directions lie within 0 to 360.
    const double turn = std::fmod(to.direction - from.direction + 540.0, 360.0) - 180.0;
    _viewport.direction = baseMapNormalizedDirection(from.direction + turn * share);
    _viewport.pitch = from.pitch + (to.pitch - from.pitch) * share;
    placeAnnotationViews();
    // Not the last frame: the run stays open until endMotion() or the change that replaced the
    // motion schedules a closing one.
    renderFrame(false);
}

void ZLVBaseMapView::endMotion(bool reachedTarget) {
    // Taken out of the member first. A delegate that moves the map from the callback below then
    // finds no motion to end, and scheduleFrame(), which refuses while one is set, can post the
    // final frame.
    std::unique_ptr<Motion> motion = std::move(_motion);
    if (!motion) {
        return;
    }
    motion->frames->invalidate();
    motion->end->cancel();
    if (reachedTarget) {
        // Sets the exact target, since the last step usually falls a little before the full
        // duration and unprojecting can leave rounding errors.
        _viewport = motion->to;
        placeAnnotationViews();
    }
    if (auto delegate = _delegate.lock()) {
        delegate->mapViewRegionDidChange(*this, motion->reason, true);
    }
    if (reachedTarget) {
        scheduleFrame();
    }
    // Runs for interrupted motions too. The completion takes no argument, so it cannot tell from
    // it whether the target was reached.
    runCompletion(std::move(motion->completion));
}

// With a loop installed the completion runs in a later round, not inside the camera call, so a
// caller can finish its own work first. Without a loop it runs before the call returns.
void ZLVBaseMapView::runCompletion(Completion completion) {
    if (!completion) {
        return;
    }
    if (const auto loop = ZLVMainLoop::installed()) {
        loop->post(std::move(completion));
    } else {
        completion();
    }
}

ZLVPoint ZLVBaseMapView::convertCoordinateToPoint(const ZLVLocationCoordinate2D& coordinate) const {
    return viewport().pointForCoordinate(coordinate);
}

ZLVLocationCoordinate2D ZLVBaseMapView::convertPointToCoordinate(const ZLVPoint& point) const {
    return viewport().coordinateForPoint(point);
}

double ZLVBaseMapView::metersPerPointAtLatitude(double latitude) const {
    return _viewport.metersPerPointAtLatitude(latitude);
}

// --- Gestures

void ZLVBaseMapView::handlePanGesture(ZLVGestureRecognizer& recognizer) {
    auto* pan = dynamic_cast<ZLVPanGestureRecognizer*>(&recognizer);
    if (!pan) {
        return;
    }
    using State = ZLVGestureRecognizer::State;
    switch (pan->state()) {
    case State::began:
        if (_motion) {
            // The finger takes over from the view the animation had reached, which is then copied
            // as the start of the pan.
            endMotion(false);
        }
        _panStart = viewport();
        if (auto delegate = _delegate.lock()) {
            delegate->mapViewRegionWillChange(*this, ZLVMapCameraChangeReason::kGesturePan, false);
        }
        break;
    case State::changed:
        if (_panStart) {
            // The point under the fingers stays under them.
            const ZLVPoint moved = pan->translationInView(this);
            // Measured from the view at the start of the pan, so small errors do not add up from
            // step to step. In a view 400 wide, a drag of 30 to the right makes x = 170 of the
            // starting view the new centre, and the map follows the finger.
            const ZLVPoint middle{_panStart->size.width / 2.0 - moved.x,
                                  _panStart->size.height / 2.0 - moved.y};
            _viewport.center = _panStart->coordinateForPoint(middle);
            placeAnnotationViews();
            scheduleFrame();
        }
        break;
    case State::ended:
    case State::cancelled:
    case State::failed:
        // The closing report is sent only for a pan that began, which keeps it paired with the one
        // sent at the start. Cancelled and failed pans keep the view they reached.
        if (_panStart) {
            _panStart.reset();
            if (auto delegate = _delegate.lock()) {
                delegate->mapViewRegionDidChange(*this, ZLVMapCameraChangeReason::kGesturePan, false);
            }
        }
        break;
    case State::possible:
        break;
    }
}

void ZLVBaseMapView::handleDoubleTap(ZLVGestureRecognizer& recognizer) {
    // One level in, the tapped point halfway to the middle: it stays where it was tapped.
    const ZLVMapViewport current = viewport();
    const ZLVPoint tapped = recognizer.locationInView(this);
    ZLVMapViewport target = _viewport;
    // In a view 400 wide, a tap at x = 300 puts the new centre at 250. The tapped place is then 50
    // to the right of it, and one more zoom level doubles that to 100, which is x = 300 again.
    target.center = current.coordinateForPoint(
        {(current.size.width / 2.0 + tapped.x) / 2.0, (current.size.height / 2.0 + tapped.y) / 2.0});
    target.zoomLevel = _viewport.zoomLevel + 1;
    moveTo(target, ZLVMapCameraChangeReason::kGestureZoomIn, true, {});
}

// --- Annotations

void ZLVBaseMapView::addAnnotations(const std::vector<std::shared_ptr<ZLVMapPointAnnotation>>& annotations) {
    ZLVUIRecorder::shared().record("addAnnotations", "map", std::to_string(annotations.size()));
    for (const auto& annotation : annotations) {
        // Null entries and annotations already on the map are skipped, so adding one twice neither
        // asks the delegate again nor makes a second view.
        if (!annotation ||
            std::find(_annotations.begin(), _annotations.end(), annotation) != _annotations.end()) {
            continue;
        }
        _annotations.push_back(annotation);
        const auto delegate = _delegate.lock();
        // Views are asked for here only. An annotation added while no delegate is set, or for
        // which it returns none, stays on the map without a view.
        auto view = delegate ? delegate->mapViewViewForAnnotation(*this, annotation) : nullptr;
        if (view) {
            view->setAnnotation(annotation);
            // Keyed by the plain address, which stays valid because _annotations holds the
            // annotation for as long as the entry exists.
            _annotationViews[annotation.get()] = view;
            insertSubviewBelowSubview(view, _compassView.get());
        }
    }
    placeAnnotationViews();
}

void ZLVBaseMapView::removeAnnotations(
    const std::vector<std::shared_ptr<ZLVMapPointAnnotation>>& annotations) {
    ZLVUIRecorder::shared().record("removeAnnotations", "map", std::to_string(annotations.size()));
    for (const auto& annotation : annotations) {
        const auto found = std::find(_annotations.begin(), _annotations.end(), annotation);
        if (found == _annotations.end()) {
            continue;
        }
        _annotations.erase(found);
        const auto view = _annotationViews.find(annotation.get());
        if (view == _annotationViews.end()) {
            continue;
        }
        view->second->removeFromSuperview();
        view->second->setAnnotation(nullptr);
        // Only views with a reuse identifier go to the pool; without one a view could not be asked
        // for again, and the map lets go of it.
        if (!view->second->reuseIdentifier().empty()) {
            _reusableViews[view->second->reuseIdentifier()].push_back(view->second);
        }
        _annotationViews.erase(view);
    }
}

std::shared_ptr<ZLVMapAnnotationView>
ZLVBaseMapView::dequeueReusableAnnotationViewWithIdentifier(const std::string& identifier) {
    const auto queue = _reusableViews.find(identifier);
    if (queue == _reusableViews.end() || queue->second.empty()) {
        return nullptr;
    }
    // Takes the view put back last and hands it over entirely: it leaves the pool, so two
    // annotations cannot be given the same one.
    auto view = std::move(queue->second.back());
    queue->second.pop_back();
    view->prepareForReuse();
    return view;
}

std::shared_ptr<ZLVMapAnnotationView>
ZLVBaseMapView::viewForAnnotation(const ZLVMapPointAnnotation* annotation) const {
    // The user location is not in _annotationViews, so it is answered from its own field. The null
    // check matters because _userLocation is itself null while the location is not shown.
    if (annotation && annotation == _userLocation.get()) {
        return _userLocationView;
    }
    const auto found = _annotationViews.find(annotation);
    return found == _annotationViews.end() ? nullptr : found->second;
}

// Has to follow each change of _viewport or of the view's size, since the views are placed in
// points of the map view and do not move by themselves.
void ZLVBaseMapView::placeAnnotationViews() {
    const ZLVMapViewport current = viewport();
    for (const auto& [annotation, view] : _annotationViews) {
        view->setCenter(current.pointForCoordinate(annotation->coordinate()));
    }
    if (_userLocationView && _userLocation) {
        _userLocationView->setCenter(current.pointForCoordinate(_userLocation->coordinate()));
        _userLocationView->update();
    }
}

void ZLVBaseMapView::layoutSubviews() {
    // A new size shifts the middle that the camera's centre is drawn at, so the annotation views
    // must move even though the camera did not.
    placeAnnotationViews();
}

void ZLVBaseMapView::drawSnapshot(ZLVSnapshotCanvas& canvas) const {
    ZLVView::drawSnapshot(canvas);
    if (!_style) {
        return;
    }
    const ZLVMapViewport current = viewport();
    // Layers are drawn in the style's order, so later ones cover earlier ones. Layers outside
    // their zoom range and those whose source is missing or not loaded are left out.
    for (const auto& layer : _style->layers()) {
        if (!layer->isShownAtZoomLevel(current.zoomLevel)) {
            continue;
        }
        const auto source = _style->sourceWithIdentifier(layer->sourceIdentifier());
        if (!source || !source->isLoaded()) {
            continue;
        }
        if (layer->kind() == ZLVMapStyleLayer::Kind::symbol) {
            // The placement covers the symbols of the whole style at once, so each symbol layer
            // picks out its own by the layer's address.
            for (const auto& symbol : symbolPlacement().symbols()) {
                if (symbol.layer == layer.get()) {
                    ZLVMapFeatureDrawing::drawSymbol(symbol, canvas);
                }
            }
            continue;
        }
        source->forEachFeature(layer->sourceLayerIdentifier(), [&](const ZLVMapFeature& feature) {
            if (layer->shows(feature)) {
                ZLVMapFeatureDrawing::draw(feature, *layer, current, canvas);
            }
        });
    }
}

// Places the symbols again only when the style's revision, the camera or the size has changed. The
// reference returned points into that cache, so it must not be kept across a camera change, a
// style change or detachStyle().
const ZLVMapSymbolPlacement& ZLVBaseMapView::symbolPlacement() const {
    static const ZLVMapSymbolPlacement nothing;
    if (!_style) {
        return nothing;
    }
    const ZLVMapViewport current = viewport();
    if (!_placed || _placed->revision != _style->revision() || !baseMapSameView(_placed->viewport, current) ||
        _placed->viewport.size != current.size) {
        _placed = Placed{_style->revision(), current, ZLVMapSymbolPlacement::place(*_style, current)};
    }
    return _placed->placement;
}

// Fills in the present size on each call, because _viewport is not updated when the view is
// resized. Conversions between points and coordinates must go through this copy.
ZLVMapViewport ZLVBaseMapView::viewport() const {
    ZLVMapViewport current = _viewport;
    current.size = size();
    return current;
}

std::string ZLVBaseMapView::dumpAttributes() const {
    std::string text;
    if (_style) {
        text += "style=" + dumpQuoted(_style->name()) + " ";
    }
    return text + "zoom=" + baseMapDumpNumber(_viewport.zoomLevel) +
           " direction=" + baseMapDumpNumber(_viewport.direction) + " centre=(" +
           baseMapDumpNumber(_viewport.center.latitude) + " " +
           baseMapDumpNumber(_viewport.center.longitude) + ")";
}

// --- User location

void ZLVBaseMapView::setLocationManager(const std::shared_ptr<ZLVMapLocationManager>& manager) {
    const bool shows = _showsUserLocation;
    // Switched off first, so that the old manager is told to stop, and back on at the end for the
    // new one. This also drops the known location; the user's view returns with the first update
    // from the new manager.
    setShowsUserLocation(false);
    if (_locationManager) {
        _locationManager->setDelegate(nullptr);
    }
    _locationManager = manager;
    if (_locationManager) {
        // Set before updates are started below, so that a first location delivered at once already
        // reaches the map.
        _locationManager->setDelegate(std::static_pointer_cast<ZLVBaseMapView>(shared_from_this()));
    }
    setShowsUserLocation(shows);
}

void ZLVBaseMapView::setShowsUserLocation(bool shows) {
    if (shows == _showsUserLocation) {
        return;
    }
    _showsUserLocation = shows;
    // A fresh object has no location yet, so turning this on shows nothing until the first update
    // arrives.
    _userLocation = shows ? std::make_shared<ZLVMapUserLocation>() : nullptr;
    refreshUserLocationView();
    if (!_locationManager) {
        return;
    }
    if (shows) {
        _locationManager->startUpdatingLocation();
        _locationManager->startUpdatingHeading();
    } else {
        _locationManager->stopUpdatingLocation();
        _locationManager->stopUpdatingHeading();
    }
}

// Brings the user's view in line with _userLocation: it is removed while no location is known and
// created by the delegate once there is one.
void ZLVBaseMapView::refreshUserLocationView() {
    if (!_userLocation || !_userLocation->location()) {
        if (_userLocationView) {
            _userLocationView->removeFromSuperview();
            _userLocationView->_mapView = nullptr;
            _userLocationView.reset();
        }
        return;
    }
    if (!_userLocationView) {
        const auto delegate = _delegate.lock();
        auto view = delegate ? delegate->mapViewViewForAnnotation(*this, _userLocation) : nullptr;
        _userLocationView = std::dynamic_pointer_cast<ZLVMapUserLocationAnnotationView>(view);
        if (!_userLocationView) {
            // The field stays empty, so the delegate is asked again at the next location or
            // heading update.
            return; // none, or not a view for the user location
        }
        _userLocationView->setAnnotation(_userLocation);
        _userLocationView->_mapView = this;
        insertSubviewBelowSubview(_userLocationView, _compassView.get());
    }
    placeAnnotationViews();
}

void ZLVBaseMapView::locationManagerDidUpdateLocations(ZLVMapLocationManager& manager,
                                                       const std::vector<ZLVLocationFix>& locations) {
    // Updates from a replaced manager, or ones that arrive after the location was switched off,
    // are ignored here.
    if (&manager != _locationManager.get() || !_userLocation || locations.empty()) {
        return;
    }
    // Only the last entry of the batch is used; the ones before it are not shown on the way.
    _userLocation->_location = locations.back();
    refreshUserLocationView();
    scheduleFrame();
}

void ZLVBaseMapView::locationManagerDidUpdateHeading(ZLVMapLocationManager& manager,
                                                     const ZLVHeading& heading) {
    if (&manager != _locationManager.get() || !_userLocation) {
        return;
    }
    // Stored even before a location is known. The view is made only once there is one, and the
    // heading is ready for it by then.
    _userLocation->_heading = heading;
    refreshUserLocationView();
    scheduleFrame();
}

// --- Queries

std::vector<ZLVMapFeature> ZLVBaseMapView::visibleFeatures(
    const std::set<std::string>& layerIdentifiers,
    const std::function<bool(const ZLVMapFeature&, const ZLVMapStyleLayer&)>& hits) const {
    if (!_style) {
        return {};
    }
    // From the top layer down, so that a feature drawn by several layers counts at its topmost; each
    // layer's features in the source's order.
    std::vector<std::vector<const ZLVMapFeature*>> foundByLayer;
    // Compares features by address, and found keeps the same addresses until they are copied at
    // the end, so the sources must not move their features while the query runs.
    std::unordered_set<const ZLVMapFeature*> seen;
    const auto& layers = _style->layers();
    for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer) {
        if ((!layerIdentifiers.empty() && !layerIdentifiers.contains((*layer)->identifier())) ||
            !(*layer)->isShownAtZoomLevel(_viewport.zoomLevel)) {
            continue;
        }
        const auto source = _style->sourceWithIdentifier((*layer)->sourceIdentifier());
        if (!source || !source->isLoaded()) {
            continue;
        }
        // A symbol layer has only the symbols its placement shows.
        const ZLVMapSymbolPlacement* placement =
            (*layer)->kind() == ZLVMapStyleLayer::Kind::symbol ? &symbolPlacement() : nullptr;
        std::vector<const ZLVMapFeature*> found;
        source->forEachFeature((*layer)->sourceLayerIdentifier(), [&](const ZLVMapFeature& feature) {
            // The geometric test comes last because the checks before it can already rule a
            // feature out. A feature that fails here is not marked as seen, so a lower layer can
            // still report it.
            if (!seen.contains(&feature) && (*layer)->shows(feature) &&
                (!placement || placement->shows(**layer, feature)) && hits(feature, **layer)) {
                seen.insert(&feature);
                found.push_back(&feature);
            }
        });
        foundByLayer.push_back(std::move(found));
    }
    std::vector<ZLVMapFeature> features;
    // Turns the order round so that the bottom layer comes first. With layers A, B and C from the
    // bottom up, the search finds C, B, A and returns A, B, C; a feature in both A and C appears
    // once, among those of C.
    for (auto found = foundByLayer.rbegin(); found != foundByLayer.rend(); ++found) {
        for (const ZLVMapFeature* feature : *found) {
            features.push_back(*feature);
        }
    }
    return features;
}

std::vector<ZLVMapFeature> ZLVBaseMapView::visibleFeaturesAtPoint(const ZLVPoint& point) const {
    return visibleFeaturesAtPoint(point, {});
}

std::vector<ZLVMapFeature>
ZLVBaseMapView::visibleFeaturesAtPoint(const ZLVPoint& point,
                                       const std::set<std::string>& layerIdentifiers) const {
    const ZLVMapViewport current = viewport();
    // The lambda refers to local variables. That holds because visibleFeatures() calls it only
    // before it returns and does not keep it.
    return visibleFeatures(layerIdentifiers,
                           [&](const ZLVMapFeature& feature, const ZLVMapStyleLayer& layer) {
                               return ZLVMapFeatureHitTest::hitsPoint(feature, layer, current, point);
                           });
}

std::vector<ZLVMapFeature> ZLVBaseMapView::visibleFeaturesInRect(const ZLVRect& rect) const {
    return visibleFeaturesInRect(rect, {});
}

std::vector<ZLVMapFeature>
ZLVBaseMapView::visibleFeaturesInRect(const ZLVRect& rect,
                                      const std::set<std::string>& layerIdentifiers) const {
    const ZLVMapViewport current = viewport();
    return visibleFeatures(layerIdentifiers,
                           [&](const ZLVMapFeature& feature, const ZLVMapStyleLayer& layer) {
                               return ZLVMapFeatureHitTest::hitsRect(feature, layer, current, rect);
                           });
}

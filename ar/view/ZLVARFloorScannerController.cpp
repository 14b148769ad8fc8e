/*
 * Drives the AR floor scan through setState: entering scanning builds a temporary scene, reruns
 * the session with plane detection and starts a repeating timer, and leaving takes these down
 * again. Plane callbacks hop to the main thread and fill two tables, the anchors by identifier and
 * the identifiers in order of recency. Each timer tick past the minimum duration reads those
 * tables through estimateFloor and, with a floor or past the time limit, calls the delegate, which
 * may change the state from inside that call. The eye height measured on the way positions the
 * floor node on later camera updates.
 */
#include "ar/view/ZLVARFloorScannerController.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "api/ZLVMainQueueDispatch.h"
#include "ar/api/ZLVARCameraTransform.h"
#include "ar/view/ZLVARDarkGlobe.h"
#include "ar/view/ZLVARObject.h"
#include "ar/view/ZLVARPathBackgroundConfiguration.h"
#include "ar/view/ZLVARScanningAnimator.h"
#include "engine/core/__ZLVClock.h"
#include "engine/core/__ZLVLogger.h"
#include "platform/ar/ZLVReplayARSession.h"
#include "platform/mainloop/ZLVMainLoop.h"
#include "platform/mainloop/ZLVRunLoopTimer.h"
#include "platform/ui/controls/ZLVButton.h"
#include "platform/ui/controls/ZLVImageView.h"
#include "platform/ui/controls/ZLVLabel.h"
#include "platform/ui/layers/ZLVLayer.h"
#include "platform/ui/resources/ZLVFont.h"
#include "platform/ui/scene/ZLVARSceneView.h"
#include "platform/ui/scene/ZLVSceneNode.h"
#include "ui/categories/ZLVViewZelvor.h"
#include "ui/kit/ZLVGifImage.h"
#include "ui/kit/ZLVStrings.h"

namespace {

constexpr const char* kPointDownText = "Point down your camera to the floor to scan";
constexpr const char* kScanningText = "Scanning...";

// Falls back to the system font at the same size when the named font is not available; `weight`
// affects only that fallback.
ZLVFont arScannerFont(const std::string& name, double size, ZLVFont::Weight weight) {
    return ZLVFont::fontWithName(name, size).value_or(ZLVFont::systemFontOfSize(size, weight));
}

// Takes the first scan layer, passing over null entries. On a null result setUpScanningScene makes
// no animator, so there is neither a grid nor dots.
std::shared_ptr<const ZLVARPathLayerConfiguration> arScanLayer(const ZLVARPathConfiguration& configuration) {
    for (const auto& layer : configuration.layers()) {
        if (layer && layer->type() == ZLVARPathType::scan) {
            return layer;
        }
    }
    return nullptr;
}

// Runs the session again with its own configuration, plane detection set as given, and its anchors
// removed; false when it is not running. A paused session stays paused: the screen pauses it when it
// goes or lacks the camera permission, and the scan must not turn the camera back on.
bool arRerunSession(ZLVReplayARSession& session, ZLVARConfiguration::PlaneDetection planeDetection) {
    if (!session.isRunning() || !session.getConfiguration()) {
        return false;
    }
    // Editing a copy of the current configuration carries its other settings over into the new
    // run.
    ZLVARConfiguration configuration = *session.getConfiguration();
    configuration.setPlaneDetection(planeDetection);
    session.run(configuration, ZLVReplayARSession::kRunOptionRemoveExistingAnchors);
    return true;
}

} // namespace

std::shared_ptr<ZLVARFloorScannerController>
ZLVARFloorScannerController::make(const std::shared_ptr<ZLVARSceneView>& sceneView,
                                  std::shared_ptr<ZLVARPathConfiguration> configuration) {
    auto scanner = std::shared_ptr<ZLVARFloorScannerController>(
        new ZLVARFloorScannerController(sceneView, std::move(configuration)));
    // Both steps use weak_from_this(), which is empty until a shared_ptr owns the object. Inside
    // the constructor the button handler and the decoded image would never find the scanner.
    scanner->buildInstructionViews();
    scanner->loadScanAnimation();
    return scanner;
}

ZLVARFloorScannerController::ZLVARFloorScannerController(
    const std::shared_ptr<ZLVARSceneView>& sceneView, std::shared_ptr<ZLVARPathConfiguration> configuration)
    : _floorNode(std::make_shared<ZLVSceneNode>()), _arSceneView(sceneView),
      _instructionsLabel(std::make_shared<ZLVLabel>()),
      _instructionsImageView(std::make_shared<ZLVImageView>()),
      _instructionsButton(std::make_shared<ZLVButton>()), _darkGlobe(ZLVARDarkGlobe::make()),
      _configuration(std::move(configuration)) {
    if (sceneView && sceneView->getScene()) {
        sceneView->getScene()->getRootNode()->addChildNode(_floorNode);
    }
}

ZLVARFloorScannerController::~ZLVARFloorScannerController() {
    // Dropping the pointer alone need not stop a timer that the loop may hold too, so it is
    // stopped explicitly.
    if (_scanningTimer) {
        _scanningTimer->invalidate();
    }
}

void ZLVARFloorScannerController::buildInstructionViews() {
    const auto sceneView = _arSceneView.lock();
    if (!sceneView) {
        return;
    }
    sceneView->addSubview(_instructionsImageView);
    sceneView->addSubview(_instructionsLabel);
    sceneView->addSubview(_instructionsButton);
    // The casts give the braced list the single element type it needs. The views must be hidden
    // here because the state starts as off, and setState(off) would return early without hiding
    // them.
    for (const auto& view : {std::static_pointer_cast<ZLVView>(_instructionsImageView),
                             std::static_pointer_cast<ZLVView>(_instructionsLabel),
                             std::static_pointer_cast<ZLVView>(_instructionsButton)}) {
        view->setHidden(true);
    }

    ZLVViewZelvor::zlv_addCenterHorizontalConstraintWithConstant(*_instructionsImageView, 0.0);
    ZLVViewZelvor::zlv_addCenterVerticalConstraintWithConstant(*_instructionsImageView, -160.0);
    ZLVViewZelvor::zlv_addWidthConstraintWithConstant(*_instructionsImageView, 320.0);
    ZLVViewZelvor::zlv_addHeightConstraintWithConstant(*_instructionsImageView, 210.0);

    _instructionsLabel->setTextColor(ZLVColor::white());
    _instructionsLabel->setFont(arScannerFont("Quicksand-Regular", 32.0, ZLVFont::Weight::regular));
    _instructionsLabel->setTextAlignment(ZLVTextAlignment::center);
    _instructionsLabel->setNumberOfLines(0);
    ZLVViewZelvor::zlv_addTopConstraintToView(*_instructionsLabel, _instructionsImageView.get(), 10.0);
    ZLVViewZelvor::zlv_addLeadingConstraintToSuperviewWithConstant(*_instructionsLabel, 20.0, false);
    ZLVViewZelvor::zlv_addTrailingConstraintToSuperviewWithConstant(*_instructionsLabel, 20.0, false);

    _instructionsButton->setTitle(ZLVStrings::stringForKey("Start"), ZLVControl::State::normal);
    _instructionsButton->titleLabel().setFont(arScannerFont("Quicksand-Bold", 16.0, ZLVFont::Weight::bold));
    _instructionsButton->setTitleColor(ZLVColor::white(), ZLVControl::State::normal);
    _instructionsButton->setBackgroundColor(ZLVColor{0.2, 0.43, 0.95, 1.0});
    _instructionsButton->layer()->setCornerRadius(8.0);
    _instructionsButton->addTarget(
        this,
        [weakSelf = weak_from_this()](ZLVControl&) {
            if (const auto self = weakSelf.lock()) {
                self->startTapped();
            }
        },
        ZLVControl::Events::touchUpInside);
    ZLVViewZelvor::zlv_addCenterHorizontalConstraintWithConstant(*_instructionsButton, 0.0);
    ZLVViewZelvor::zlv_addTopConstraintToView(*_instructionsButton, _instructionsLabel.get(), 50.0);
    ZLVViewZelvor::zlv_addWidthConstraintWithConstant(*_instructionsButton, 124.0);
    ZLVViewZelvor::zlv_addHeightConstraintWithConstant(*_instructionsButton, 48.0);

    sceneView->layoutIfNeeded();
}

void ZLVARFloorScannerController::loadScanAnimation() {
    const auto loop = ZLVMainLoop::installed();
    if (!loop) {
        ZLV_LOG_ERROR("AR floor scanner: no main loop is installed, the scanning animation is not loaded");
        return;
    }
    // Decoding a GIF takes a while: off the main thread, on the loop's global queue.
    loop->globalQueue()->dispatch([weakSelf = weak_from_this()] {
        auto image = ZLVGifImage::gifImage(kScanAnimationName);
        ZLVDispatchAsyncOnMainQueue([weakSelf, image = std::move(image)] {
            if (const auto self = weakSelf.lock()) {
                self->_instructionsImageView->setImage(image);
            }
        });
    });
}

void ZLVARFloorScannerController::setState(ZLVARFloorScannerState state) {
    // Repeating a state does not restart a scan. As every way out of scanning runs leaveScanning,
    // enterScanning also never meets the timer or animator of an earlier scan.
    if (state == _state) {
        return;
    }
    // Stored before the transition runs: refreshInstructions and isCurrentScan read it, and a
    // plane delivered during enterScanning would otherwise be dropped.
    _state = state;
    if (state == ZLVARFloorScannerState::scanning) {
        enterScanning();
    } else {
        // Reached for off and waitingForStart alike, even with no scan before, so each step of
        // leaveScanning must cope with having nothing to undo.
        leaveScanning();
    }
    refreshInstructions();
    const bool waiting = state == ZLVARFloorScannerState::waitingForStart;
    _instructionsImageView->setHidden(!waiting);
    _instructionsButton->setHidden(!waiting);
    _instructionsLabel->setHidden(state == ZLVARFloorScannerState::off);
}

void ZLVARFloorScannerController::startTapped() {
    setState(ZLVARFloorScannerState::scanning);
}

void ZLVARFloorScannerController::refreshInstructions() {
    switch (_state) {
    case ZLVARFloorScannerState::off:
        _instructionsLabel->setText(std::nullopt);
        break;
    case ZLVARFloorScannerState::waitingForStart:
        _instructionsLabel->setText(ZLVStrings::stringForKey(kPointDownText));
        break;
    case ZLVARFloorScannerState::scanning:
        _instructionsLabel->setText(
            ZLVStrings::stringForKey(_cameraIsFacingDown ? kScanningText : kPointDownText));
        break;
    }
}

void ZLVARFloorScannerController::enterScanning() {
    // Raised before the session is rerun, so that planes reported by the new run carry the new
    // number and late ones from earlier scans no longer match.
    ++_scanGeneration;
    setUpScanningScene();
    if (const auto sceneView = _arSceneView.lock()) {
        // The delegate is set only when the session was really rerun. On a paused session the scan
        // still runs its timer, and the time limit ends it if no floor is known.
        if (sceneView->getSession() &&
            arRerunSession(*sceneView->getSession(), ZLVARConfiguration::PlaneDetection::horizontal)) {
            sceneView->setDelegate(weak_from_this());
        }
    }
    const auto loop = ZLVMainLoop::installed();
    if (!loop) {
        ZLV_LOG_ERROR("AR floor scanner: no main loop is installed, scanning never ends");
        return;
    }
    // Captured by value in the timer callback, so each tick measures its own scan. A steady clock
    // keeps changes of the wall clock from shortening or stretching the limits.
    const int64_t start = __ZLVClock::current().steadyMicroseconds();
    _scanningTimer = loop->scheduleTimer(kScanningTimerInterval, true, [weakSelf = weak_from_this(), start] {
        if (const auto self = weakSelf.lock()) {
            self->scanningTick(start);
        }
    });
    // This tick comes at about 0 seconds and returns at the minimum-duration test, so the delegate
    // is not called while setState is still at work.
    _scanningTimer->fire();
}

void ZLVARFloorScannerController::leaveScanning() {
    if (_arScanningAnimator) {
        // The grid tiles are children of the base node, so they leave the scene with it.
        _arScanningAnimator->baseNode()->removeFromParentNode();
        _arScanningAnimator = nullptr;
    }
    _darkGlobe->removeFromParentNode();
    const auto sceneView = _arSceneView.lock();
    const auto session = sceneView ? sceneView->getSession() : nullptr;
    // A world-tracking session: the scan's planes go even when it is paused (nothing reruns it then).
    if (session && session->getConfiguration()) {
        arRerunSession(*session, ZLVARConfiguration::PlaneDetection::none);
        sceneView->setDelegate({});
        for (const auto& [identifier, anchor] : _detectedAnchors) {
            session->removeAnchor(identifier);
        }
        // The tables and the estimate go together, or the next scan could report this one's floor
        // at its first estimate. _estimatedUserHeight stays, since updateWithCameraTransform needs
        // it in every state.
        _detectedAnchors.clear();
        _detectedIdentifiers.clear();
        _estimatedFloorY.reset();
    }
    // This can run inside the timer's own callback, by way of scanningTick and the delegate; the
    // shared_ptr locked in that callback keeps the scanner alive meanwhile.
    if (_scanningTimer) {
        _scanningTimer->invalidate();
        _scanningTimer = nullptr;
    }
}

void ZLVARFloorScannerController::setUpScanningScene() {
    const auto sceneView = _arSceneView.lock();
    if (!sceneView) {
        return;
    }
    const auto layer = arScanLayer(*_configuration);
    if (layer) {
        _arScanningAnimator = std::make_shared<ZLVARScanningAnimator>(sceneView, layer);
    }
    const auto camera = cameraPosition();
    // A null layer leaves no animator, so the first test also guards the use of `layer`. Without a
    // camera position there is no grid, because its height and centre both come from the camera.
    if (_arScanningAnimator && camera && layer->background() && sceneView->getScene()) {
        const auto& animator = *_arScanningAnimator;
        sceneView->getScene()->getRootNode()->addChildNode(animator.baseNode());
        // Set before the tiles are made, because each takes its height from floorY(). It is an
        // assumed floor, not a measured one: with the camera at y 0.2 the grid lies at -1.3.
        _arScanningAnimator->setFloorY(camera->y - kFloorGridDepthBelowCamera);
        const auto cell = animator.grid().cellIndex(camera->x, camera->z);
        const auto& object = layer->background()->object();
        if (cell) {
            // Spacings are in centimetres and the scene is in metres: 60 becomes 0.6.
            const float xs = static_cast<float>(layer->grid()->xSpacing()) / 100.0F;
            const float zs = static_cast<float>(layer->grid()->zSpacing()) / 100.0F;
            const int64_t columnAtCamera = cell->first;
            const int64_t rowAtCamera = cell->second;
            // 30 cells each way plus the camera's own make 61 columns of 61 tiles, 3721 objects in
            // all, so the cost grows with the square of kFloorGridReach.
            for (int64_t column = columnAtCamera - kFloorGridReach;
                 column <= columnAtCamera + kFloorGridReach; ++column) {
                // Odd columns move back by half a row, which staggers the tiles. With zs 0.6, row
                // 2 lies at z 1.5 in an even column and at 1.2 in an odd one. The bit test also
                // holds for negative columns, where -3 % 2 would give -1.
                const float shift = (column & 1) != 0 ? zs / 2.0F : 0.0F;
                for (int64_t offset = -kFloorGridReach; offset <= kFloorGridReach; ++offset) {
                    const ZLVSceneVector3 place{xs * (static_cast<float>(column) + 0.5F), animator.floorY(),
                                                zs * static_cast<float>(rowAtCamera + offset) + zs / 2.0F -
                                                    shift};
                    const auto tile = ZLVARObject::make(object, place, 0.0);
                    tile->setOpacity(kFloorGridOpacity);
                    animator.baseNode()->addChildNode(tile);
                }
            }
        }
    }
    if (const auto& pointOfView = sceneView->getPointOfView()) {
        // As a child of the point of view the globe moves with the camera and needs no updates of
        // its own.
        pointOfView->addChildNode(_darkGlobe);
    }
}

void ZLVARFloorScannerController::scanningTick(int64_t startMicroseconds) {
    const double elapsed =
        static_cast<double>(__ZLVClock::current().steadyMicroseconds() - startMicroseconds) / 1e6;
    // With a tick about every 2 seconds, those at 0, 2 and 4 return here and the first estimate
    // comes near 6 seconds. The upper limit is tested only on ticks too, so it takes effect near
    // 16 seconds, not at 15.
    if (elapsed < kScanningMinimumDuration) {
        return;
    }
    // Tests whether there is a value, not the value itself, so a floor at height 0.0 counts as
    // found.
    if (estimateFloor()) {
        finishScanning();
    }
    // Once the screen has moved on, the scanner is off: the time limit has nothing left to end.
    if (elapsed > kScanningMaximumDuration && _state == ZLVARFloorScannerState::scanning) {
        finishScanning();
    }
}

// Changes no state itself: the timer keeps running until someone calls setState. The delegate may
// do so before this returns, so a caller must read _state afresh afterwards.
void ZLVARFloorScannerController::finishScanning() {
    if (const auto delegate = _delegate.lock()) {
        delegate->floorScannerDidFinishScanning(*this);
    }
}

std::optional<float> ZLVARFloorScannerController::estimateFloor() {
    const auto height = floorPlaneHeight();
    // Small changes are ignored to keep the floor steady. With an estimate of -1.30, a reading of
    // -1.45 changes nothing, while -1.55 replaces it. With no usable plane now, an earlier
    // estimate of this scan is still returned.
    if (height && (!_estimatedFloorY || std::fabs(*height - *_estimatedFloorY) > kFloorEstimateTolerance)) {
        _estimatedFloorY = height;
        if (const auto camera = cameraPosition()) {
            // Measured only when an estimate is taken: camera at 0.1 and floor at -1.3 give 1.4.
            // Without a current frame the previous height stays.
            _estimatedUserHeight = camera->y - *height;
        }
    }
    return _estimatedFloorY;
}

std::optional<float> ZLVARFloorScannerController::floorPlaneHeight() const {
    // Goes from the newest identifier back, so a small recent plane does not hide a larger one
    // seen earlier.
    for (auto identifier = _detectedIdentifiers.rbegin(); identifier != _detectedIdentifiers.rend();
         ++identifier) {
        const auto found = _detectedAnchors.find(*identifier);
        if (found == _detectedAnchors.end()) {
            return std::nullopt;
        }
        const auto& anchor = found->second;
        // Single precision, as the platform keeps extents.
        const float area = static_cast<float>(anchor.extent[0]) * static_cast<float>(anchor.extent[2]);
        // A plane of 1.2 by 0.9 m (1.08) passes; one of exactly 1 by 1 m does not.
        if (area > kMinimumFloorPlaneArea) {
            return static_cast<float>(anchor.transform[7]);
        }
    }
    return std::nullopt;
}

void ZLVARFloorScannerController::updateWithCameraTransform(const ZLVARCameraTransform& transform) {
    if (_state == ZLVARFloorScannerState::scanning) {
        const bool facingDown = std::fabs(transform.getElementAtRow(1, 2)) > kFacingDownThreshold;
        // Resets the text only on a change, not on every camera update. Outside scanning the flag
        // keeps its last value, which also picks the first text of the next scan.
        if (facingDown != _cameraIsFacingDown) {
            _cameraIsFacingDown = facingDown;
            refreshInstructions();
        }
    }
    if (const auto camera = cameraPosition()) {
        // With the initial eye height of 1.2 and the camera at 0.1, the floor node lies at -1.1.
        _floorNode->setPosition({0.0F, camera->y - _estimatedUserHeight, 0.0F});
    }
}

std::optional<ZLVSceneVector3> ZLVARFloorScannerController::cameraPosition() const {
    const auto sceneView = _arSceneView.lock();
    if (!sceneView || !sceneView->getSession() || !sceneView->getSession()->getCurrentFrame()) {
        return std::nullopt;
    }
    // The matrix is row by row, four to a row, so elements 3, 7 and 11 are the x, y and z of its
    // translation.
    const auto& matrix = sceneView->getSession()->getCurrentFrame()->matrix;
    return ZLVSceneVector3{static_cast<float>(matrix[3]), static_cast<float>(matrix[7]),
                           static_cast<float>(matrix[11])};
}

void ZLVARFloorScannerController::onRendererAddedNode(ZLVARSceneView&, const std::shared_ptr<ZLVSceneNode>&,
                                                      const ZLVARPlaneAnchor& anchor) {
    takePlaneOnMainThread(anchor, &ZLVARFloorScannerController::addDetectedPlane);
}

void ZLVARFloorScannerController::onRendererUpdatedNode(ZLVARSceneView&, const std::shared_ptr<ZLVSceneNode>&,
                                                        const ZLVARPlaneAnchor& anchor) {
    takePlaneOnMainThread(anchor, &ZLVARFloorScannerController::updateDetectedPlane);
}

void ZLVARFloorScannerController::takePlaneOnMainThread(const ZLVARPlaneAnchor& anchor, PlaneStep step) {
    ZLVDispatchAsyncOnMainQueue(
        [weakSelf = weak_from_this(), generation = _scanGeneration.load(), anchor, step] {
            const auto self = weakSelf.lock();
            if (self && self->isCurrentScan(generation)) {
                ((*self).*step)(anchor);
            }
        });
}

bool ZLVARFloorScannerController::isCurrentScan(uint64_t generation) const {
    // The state is tested as well because leaving a scan does not raise the generation.
    return _state == ZLVARFloorScannerState::scanning && generation == _scanGeneration.load();
}

void ZLVARFloorScannerController::addDetectedPlane(const ZLVARPlaneAnchor& anchor) {
    _detectedAnchors[anchor.identifier] = anchor;
    _detectedIdentifiers.push_back(anchor.identifier);
    // Without a scan layer there is no animator, but the tables still fill and the floor can be
    // found.
    if (_arScanningAnimator) {
        _arScanningAnimator->addPlane(anchor);
    }
}

void ZLVARFloorScannerController::updateDetectedPlane(const ZLVARPlaneAnchor& anchor) {
    _detectedAnchors[anchor.identifier] = anchor;
    const auto known = std::find(_detectedIdentifiers.begin(), _detectedIdentifiers.end(), anchor.identifier);
    if (known != _detectedIdentifiers.end()) {
        // Moves the plane to the end, where floorPlaneHeight looks first: an update of A turns A,
        // B, C into B, C, A.
        _detectedIdentifiers.erase(known);
        _detectedIdentifiers.push_back(anchor.identifier);
    }
    if (_arScanningAnimator) {
        _arScanningAnimator->addPlane(anchor);
    }
}

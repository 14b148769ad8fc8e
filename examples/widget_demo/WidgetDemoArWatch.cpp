/*
 * Turns the state of the AR button, the camera permission and the presented AR screen into printed
 * lines by polling. Each call to watch takes a fresh snapshot through look, compares it field by
 * field with the one kept from the call before, and prints the differences through event. The
 * first call only stores its snapshot. The static helpers keep no state, so they can be asked
 * without a watch having run, and the snapshot-taking code relies on them too.
 */
#include "examples/widget_demo/WidgetDemoArWatch.h"

#include "api/Zelvor.h"
#include "api/model/ZLVModelText.h"
#include "api/permissions/ZLVPermissionManager.h"
#include "ar/view/ZLVARDestinationMarkerController.h"
#include "ar/view/ZLVARFloorScannerController.h"
#include "ar/view/ZLVARMarker.h"
#include "ar/view/ZLVARObjectCollectorController.h"
#include "ar/view/ZLVARPathController.h"
#include "ar/view/ZLVARPortalChangeController.h"
#include "ar/view/ZLVARPortalMarkerController.h"
#include "ar/view/ZLVARScoreCounter.h"
#include "ar/view/ZLVARViewController.h"
#include "ar/view/ZLVARViewNode.h"
#include "ar/view/ZLVARViewPath.h"
#include "examples/widget_demo/WidgetDemoScreen.h"
#include "platform/camera/ZLVCaptureDevice.h"
#include "platform/ui/controls/ZLVButton.h"
#include "platform/ui/controls/ZLVLabel.h"
#include "platform/ui/graphics/ZLVSnapshotCanvas.h"
#include "platform/ui/resources/ZLVImage.h"
#include "platform/ui/scene/ZLVSceneNode.h"
#include "platform/ui/scene/ZLVSceneTopDownLayout.h"
#include "ui/widget/ZLVArButton.h"
#include "ui/widget/ZLVMapWidgetViewController.h"

#include <algorithm>

namespace {

// The top-down picture's scale, and the camera's mark in it.
constexpr double kSceneFromAbovePixelsPerMetre = 30.0;
const ZLVColor kCameraColor = ZLVColor::redColor();

// There is no default label, so a compiler that checks switches can point out a state added
// without a name. A value outside the enumerators falls through to "?".
const char* widgetDemoArStateName(ZLVARViewControllerState state) {
    switch (state) {
    case ZLVARViewControllerState::off:
        return "off";
    case ZLVARViewControllerState::scanning:
        return "scanning";
    case ZLVARViewControllerState::displayingPath:
        return "displayingPath";
    case ZLVARViewControllerState::changingPortal:
        return "changingPortal";
    case ZLVARViewControllerState::destinationReached:
        return "destinationReached";
    case ZLVARViewControllerState::error:
        return "error";
    }
    return "?";
}

// The status is a plain integer, so any value other than the four named ones gives "?".
const char* widgetDemoCameraStatusName(int64_t status) {
    switch (status) {
    case ZLVCaptureDevice::notDetermined:
        return "not asked yet";
    case ZLVCaptureDevice::restricted:
        return "restricted";
    case ZLVCaptureDevice::denied:
        return "denied";
    case ZLVCaptureDevice::authorized:
        return "granted";
    }
    return "?";
}

} // namespace

// The cast gives null both when nothing is presented and when the presented controller is of
// another kind, so callers test a single pointer.
std::shared_ptr<ZLVARViewController> WidgetDemoArWatch::arScreen(const ZLVMapWidgetViewController& widget) {
    return std::dynamic_pointer_cast<ZLVARViewController>(widget.presentedViewController());
}

bool WidgetDemoArWatch::isArButtonReady(ZLVMapWidgetViewController& widget) {
    const auto button = widget.arButton();
    const auto image = button ? button->imageForState(ZLVControl::State::normal) : nullptr;
    return image && image->name() == ZLVArButton::kEnabledImageName;
}

// A held path alone is not enough, nor are nodes left on the floor without one: both must be there
// at once.
bool WidgetDemoArWatch::isPathOnTheFloor(const ZLVARViewController& screen) {
    if (!screen.pathController()->path()) {
        return false;
    }
    // The signs hang under the same floor node as the route objects, so they are cast to the
    // children's type to be told apart by pointer.
    const auto destination =
        std::static_pointer_cast<ZLVSceneNode>(screen.destinationMarkerController()->marker());
    const auto portal = std::static_pointer_cast<ZLVSceneNode>(screen.portalMarkerController()->marker());
    const auto& children = screen.floorScannerController()->floorNode()->getChildNodes();
    return std::any_of(children.begin(), children.end(), [&](const std::shared_ptr<ZLVSceneNode>& child) {
        return child != destination && child != portal;
    });
}

// A loaded view is enough here, while look also waits until the screen has fully appeared.
bool WidgetDemoArWatch::snapshotSceneFromAbove(const ZLVMapWidgetViewController& widget,
                                               const std::string& file) {
    const auto screen = arScreen(widget);
    if (!screen || !screen->isViewLoaded()) {
        return false;
    }
    const auto& floor = *screen->floorScannerController()->floorNode();
    if (floor.getChildNodes().empty()) {
        return false;
    }
    // The camera is no node under the floor: it is marked where the user's contact sphere follows it.
    const ZLVSceneTopDownLayout::Mark camera{
        "camera", screen->objectCollectorController()->contactNode()->getWorldPosition(), {}, kCameraColor};
    // The scale makes 4 m of floor 120 pixels long. The result also tells whether the snapshot
    // call succeeded.
    return ZLVSnapshotCanvas::snapshotSceneFromAbove(
        ZLVSceneTopDownLayout::make(floor, kSceneFromAbovePixelsPerMetre, {camera}), file);
}

void WidgetDemoArWatch::event(const std::string& text) const {
    _output.line(SampleLineKind::WidgetEvent, "  ar: " + text);
}

WidgetDemoArWatch::Seen WidgetDemoArWatch::look(ZLVMapWidgetViewController& widget) const {
    Seen seen;
    if (const auto button = widget.arButton(); button && button->superview()) {
        seen.button = isArButtonReady(widget) ? "ready" : "not ready";
    }
    const auto permissions = Zelvor::shared()->permissionManager();
    seen.cameraStatus =
        permissions ? permissions->cameraAuthorizationStatus() : ZLVCaptureDevice::notDetermined;
    seen.prompts = ZLVCaptureDevice::systemCalls().promptsShown;
    const auto screen = arScreen(widget);
    // While the screen is still coming in or going out, the AR fields keep their defaults, the
    // same as with no screen at all.
    if (!screen || screen->appearance() != ZLVViewController::Appearance::appeared) {
        return seen;
    }
    seen.screen = true;
    seen.state = widgetDemoArStateName(screen->state());
    const auto& scanner = *screen->floorScannerController();
    seen.instructions = widgetDemoTextOf(scanner.instructionsLabel());
    // The closing quote is added here and the opening one when the line is printed, so that the
    // button's title stays outside the quotes: text Scan with button OK is kept as Scan" [OK], and
    // without a button as Scan".
    if (!seen.instructions.empty() && !scanner.instructionsButton()->isHidden()) {
        seen.instructions +=
            "\" [" + scanner.instructionsButton()->titleForState(ZLVControl::State::normal).value_or("") +
            "]";
    } else if (!seen.instructions.empty()) {
        seen.instructions += "\"";
    }
    // The scan forgets its planes as it ends: found is what it saw while it ran.
    seen.floorFound = !scanner.detectedAnchors().empty() || scanner.estimatedFloorY().has_value();
    seen.cameraHeight = scanner.estimatedUserHeight();
    seen.path = isPathOnTheFloor(*screen);
    // A path may hold no nodes yet; pathStart then stays unset and no move can be counted from it.
    if (const auto& path = screen->pathController()->path(); path && !path->nodes().empty()) {
        const auto start = path->nodes().front()->position();
        seen.pathStart = std::pair{start.x, start.z};
    }
    const auto& portal = *screen->portalChangeController();
    seen.portalCard = portal.isChangingPortal() ? widgetDemoTextOf(portal.portalChangeLabel()) : "";
    seen.coins = screen->objectCollectorController()->score();
    if (!screen->destinationView()->isHidden()) {
        seen.destinationCard =
            widgetDemoTextOf(screen->destinationLabel()) + "\" [" +
            screen->destinationDismissButton()->titleForState(ZLVControl::State::normal).value_or("") + "]";
    }
    return seen;
}

void WidgetDemoArWatch::watch(ZLVMapWidgetViewController& widget) {
    const Seen now = look(widget);
    if (!_seen) {
        // The state the widget comes up with is where the lines start from.
        _seen = now;
        return;
    }
    const Seen before = *_seen;
    // The new snapshot is stored before the comparisons, so the early return below cannot leave an
    // old one behind.
    _seen = now;
    if (now.button != before.button && !now.button.empty()) {
        event("AR button " + now.button);
    }
    if (now.prompts > before.prompts) {
        event("the system asks for the camera");
    }
    if (now.cameraStatus != before.cameraStatus) {
        event(std::string("camera permission ") + widgetDemoCameraStatusName(now.cameraStatus));
    }
    if (now.screen != before.screen) {
        event(now.screen ? "AR screen shown full screen" : "AR screen closed");
    }
    // With the screen gone its fields are back at their defaults. Comparing them would print false
    // changes, such as a coin line when the score falls from 3 to 0.
    if (!now.screen) {
        return;
    }
    if (now.state != before.state) {
        event("state " + now.state);
    }
    // An empty text prints nothing but is still remembered, so the same instructions coming back
    // after it are printed again.
    if (now.instructions != before.instructions && !now.instructions.empty()) {
        event("scanner: \"" + now.instructions);
    }
    if (now.floorFound && !before.floorFound) {
        event("a floor plane found");
    }
    if (now.path != before.path) {
        event(now.path ? ZLVModelText::format("the path shows on the floor, the camera %.1f m above it",
                                              static_cast<double>(now.cameraHeight))
                       : "the path is gone from the floor");
        // Reset on showing as well as on leaving, so each new showing gets its own line for the
        // first move.
        _pathMovedSinceShown = false;
    }
    // Both looks must have a path, so its first showing is no move. A start going from (1.0, 2.0)
    // to (1.0, 2.5) counts once, however many steps it took between the looks.
    if (now.path && before.path && now.pathStart && before.pathStart && *now.pathStart != *before.pathStart) {
        ++_pathMoves;
        if (!_pathMovedSinceShown) {
            event("the path moves on as the user walks");
            _pathMovedSinceShown = true;
        }
    }
    if (now.portalCard != before.portalCard) {
        event(now.portalCard.empty() ? "portal card gone" : "portal card \"" + now.portalCard + "\"");
    }
    if (now.coins != before.coins) {
        event("coin collected, score " + ZLVARScoreCounter::scoreText(now.coins));
    }
    // The kept text already has its closing quote and the button's title, unlike the portal
    // card's, which gets both quotes when printed.
    if (now.destinationCard != before.destinationCard) {
        event(now.destinationCard.empty() ? "destination card closed"
                                          : "destination card \"" + now.destinationCard);
    }
}

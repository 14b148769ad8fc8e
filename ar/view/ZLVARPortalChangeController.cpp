/*
 * Watches the route from a repeating timer and guides the user through a change of level or
 * building. While no change is under way, each check looks at the route's next portal change and
 * starts it once the user is close enough; after that, each check either completes the change,
 * cancels it or lets it go on. Starting shows a card over the scene view, and ending removes it;
 * both then set the screen's state through the delegate. _isChangingPortal selects the kind of
 * check and goes together with the card. The outcome of nearly every check is also reported to the
 * debug delegate as text.
 */
#include "ar/view/ZLVARPortalChangeController.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include "api/ZLVCheckedFormat.h"
#include "api/Zelvor.h"
#include "ar/api/ZLVARController.h"
#include "ar/api/ZLVARUserInterfaceConfiguration.h"
#include "engine/core/__ZLVLogger.h"
#include "platform/ar/ZLVReplayARSession.h"
#include "platform/mainloop/ZLVMainLoop.h"
#include "platform/mainloop/ZLVRunLoopTimer.h"
#include "platform/ui/controls/ZLVImageView.h"
#include "platform/ui/controls/ZLVLabel.h"
#include "platform/ui/layers/ZLVLayer.h"
#include "platform/ui/resources/ZLVFont.h"
#include "platform/ui/resources/ZLVImage.h"
#include "platform/ui/scene/ZLVARSceneView.h"
#include "ui/categories/ZLVImageZelvor.h"
#include "ui/categories/ZLVViewZelvor.h"
#include "ui/kit/ZLVStrings.h"

namespace {

constexpr double kCardWidth = 290.0;          // points
constexpr double kCardHeight = 330.0;         // points
constexpr double kCardCornerRadius = 16.0;    // points
constexpr double kIconSize = 144.0;           // points
constexpr double kIconCentreAbove = 50.0;     // points above the card's centre
constexpr double kTextCentreBelowIcon = 60.0; // points below the card's centre, with an icon
constexpr double kTextInset = 16.0;           // points from the card's leading and trailing edges
constexpr double kCardFontSize = 24.0;        // points
constexpr double kBackdropAlpha = 0.4;

bool isBuildingChange(const ZLVARViewPortalChange& change) {
    return change.type() == ZLVARViewPortalType::interBuilding;
}

// A change of level between two portals on one level: nothing to guide.
bool isUnsupported(const ZLVARViewPortalChange& change) {
    return !isBuildingChange(change) &&
           change.levelDirection() == ZLVARViewPortalChangeLevelDirection::unknown;
}

// The shortest decimal text that reads back as the same single-precision number ("12.5", "25").
std::string shortestText(float value) {
    // The shortest form of a float, sign and exponent included, fits well within 32 characters, so
    // the conversion cannot run out of room. No terminating zero is written; result.ptr marks the
    // end.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// The icon of the change's portal type, as an image; none for the types without one, an unset icon or
// one that does not draw.
std::shared_ptr<ZLVImage> portalIcon(const ZLVARUserInterfaceConfiguration* configuration,
                                     ZLVARViewPortalType type) {
    if (!configuration) {
        return nullptr;
    }
    ZLVARUserInterfaceConfiguration::Icon icon;
    switch (type) {
    case ZLVARViewPortalType::lift:
        icon = configuration->portalChangeLiftIcon();
        break;
    case ZLVARViewPortalType::stairs:
        icon = configuration->portalChangeStairsIcon();
        break;
    case ZLVARViewPortalType::escalator:
        icon = configuration->portalChangeEscalatorIcon();
        break;
    case ZLVARViewPortalType::ramp:
        icon = configuration->portalChangeRampIcon();
        break;
    case ZLVARViewPortalType::interBuilding:
        icon = configuration->portalChangeInterBuildingIcon();
        break;
    case ZLVARViewPortalType::other:
    case ZLVARViewPortalType::unknown:
        break;
    }
    if (!icon) {
        return nullptr;
    }
    // A named icon is looked up by its name; the image data is used only when the name is empty.
    return icon->getName().empty() ? ZLVImage::imageWithData(icon->getData())
                                   : ZLVImageZelvor::zlv_imageNamed(icon->getName());
}

} // namespace

ZLVARPortalChangeController::ZLVARPortalChangeController(
    const std::shared_ptr<ZLVARSceneView>& arSceneView,
    std::shared_ptr<ZLVARControllerInterface> arController)
    : _arSceneView(arSceneView), _arController(std::move(arController)) {}

ZLVARPortalChangeController::~ZLVARPortalChangeController() {
    if (_portalChangeDetectionTimer) {
        _portalChangeDetectionTimer->invalidate();
    }
}

// Without a main loop the controller stays not running, so a later call can try again.
void ZLVARPortalChangeController::start() {
    if (_isRunning) {
        return;
    }
    const auto loop = ZLVMainLoop::installed();
    if (!loop) {
        ZLV_LOG_ERROR("AR portal change: no main loop is installed, portal changes are not watched");
        return;
    }
    // Set before the timer fires, because the first check runs inside this call and may already
    // start a portal change and call the delegate.
    _isRunning = true;
    _portalChangeDetectionTimer =
        loop->scheduleTimer(kCheckIntervalSeconds, true, [weakSelf = weak_from_this()] {
            if (const auto self = weakSelf.lock()) {
                self->checkPortalChange();
            }
        });
    _portalChangeDetectionTimer->fire();
}

// Unlike cancelPortalChange, this leaves the screen's state as it is and reports nothing; a caller
// that wants another state sets it itself.
void ZLVARPortalChangeController::stop() {
    if (!_isRunning) {
        return;
    }
    _isRunning = false;
    if (_portalChangeDetectionTimer) {
        _portalChangeDetectionTimer->invalidate();
        _portalChangeDetectionTimer = nullptr;
    }
    _currentPortalChange = nullptr;
    if (_isChangingPortal) {
        _isChangingPortal = false;
        removePortalChangeCard();
    }
    _startPortalChangeY.reset();
}

void ZLVARPortalChangeController::checkPortalChange() {
    if (_isChangingPortal) {
        checkWhileChanging();
    } else {
        checkWhileNotChanging();
    }
}

void ZLVARPortalChangeController::checkWhileNotChanging() {
    const auto change = _path ? _path->nextPortalChange() : nullptr;
    if (!change) {
        report("No PC");
        return;
    }
    // Building changes pass this test whatever their level direction, since only level changes
    // need one.
    if (isUnsupported(*change)) {
        report("PC unsupported");
        return;
    }
    const bool building = isBuildingChange(*change);
    const float alongLimit =
        building ? kStandardGettingCloseBuildingChangeDistance : kStandardGettingCloseLevelChangeDistance;
    const float straightLimit =
        building ? kStandardApproachingBuildingChangeDistance : kStandardApproachingLevelChangeDistance;
    // Both distances must be within their limits, and a distance equal to its limit counts as
    // close enough; being near by one measure alone does not start the change.
    if (change->distance() <= alongLimit && change->birdsEyeDistance() <= straightLimit) {
        // Stored before startPortalChange, because the card takes its text and icon from this
        // field and is not shown while the field is empty.
        _currentPortalChange = change;
        startPortalChange();
        // The report reads the local `change`, not the field: a delegate that stops this
        // controller when its state is set has already emptied the field.
        const auto& from = *change->startPortal();
        const auto& to = *change->endPortal();
        report(building
                   ? "PC Building F:" + from.buildingName().value_or("") +
                         " -> F:" + to.buildingName().value_or("")
                   : "PC Level L:" + std::to_string(from.level()) + " -> L:" + std::to_string(to.level()));
        return;
    }
    report("PC D:" + shortestText(change->distance()) + " BD:" + shortestText(change->birdsEyeDistance()));
}

void ZLVARPortalChangeController::checkWhileChanging() {
    // Without a path nothing is decided: the change stays open and the card stays up until a path
    // is set again or stop() is called.
    if (!_path || !_currentPortalChange) {
        return;
    }
    const auto current = _currentPortalChange; // the screen's answer may end it
    const auto& end = *current->endPortal();
    const auto nodes = _path->nodes();
    // The route's first node stands for where the user is now. A building change compares building
    // identifiers, a level change compares levels, and for a level change an empty route does not
    // count as arrival. This is tested before the cancel rules because, on arrival, the route may
    // have no portal change left, which would otherwise read as a cancel.
    const bool complete =
        isBuildingChange(*current)
            ? (nodes.empty() ? std::optional<int32_t>() : nodes.front()->buildingIdentifier()) ==
                  end.buildingIdentifier()
            : !nodes.empty() && nodes.front()->level() == end.level();
    if (complete) {
        completePortalChange();
        report("PC Completed");
        return;
    }
    const auto next = _path->nextPortalChange();
    if (!next || isUnsupported(*next)) {
        cancelPortalChange();
        report("PC Cancelled: No PC");
        return;
    }
    // A new route may lead through another portal; the card would then name the wrong one, so the
    // change ends, and a later check can start the new one.
    if (!current->startPortal()->isSameLocation(*next->startPortal())) {
        cancelPortalChange();
        report("PC Cancelled Start Changed");
        return;
    }
    // For a level change the limit grows with the distance between the two portals, so that
    // walking a long ramp or staircase does not cancel it. Portals 20 apart give 1.5 * 20 = 30,
    // used when it exceeds the standard distance. A distance equal to the threshold still goes on.
    const float threshold =
        isBuildingChange(*current)
            ? kStandardDistanceToCancelPortalChange
            : std::max(kStandardDistanceToCancelPortalChange,
                       1.5F * ZLVARViewNode::distanceBetween(*current->startPortal(), end));
    // The user's distance to the portal now: the one recorded at the start never grows.
    const float distance = next->distance();
    if (distance > threshold) {
        cancelPortalChange();
        report("PC Cancelled D:" + shortestText(distance) + " > " + shortestText(threshold));
        return;
    }
    report("PC Ongoing D:" + shortestText(distance) + " <= " + shortestText(threshold));
}

void ZLVARPortalChangeController::startPortalChange() {
    // Kept for completePortalChange, which compares it with the height on arrival; it is empty
    // when the session has no frame yet.
    _startPortalChangeY = cameraHeight();
    // A call during a change adds no second card: showPortalChangeCard overwrites the stored
    // views, so the earlier card could no longer be removed.
    const bool wasChanging = _isChangingPortal;
    _isChangingPortal = true;
    if (!wasChanging) {
        showPortalChangeCard();
    }
    setScreenState(ZLVARViewControllerState::changingPortal);
}

void ZLVARPortalChangeController::cancelPortalChange() {
    _currentPortalChange = nullptr;
    if (_isChangingPortal) {
        _isChangingPortal = false;
        removePortalChangeCard();
    }
    _startPortalChangeY.reset();
    // Set last, once the change, the card and the height are cleared, so a delegate that calls
    // back finds no change under way.
    setScreenState(ZLVARViewControllerState::displayingPath);
}

// Chooses the next state from how far the camera has moved up or down since the change started.
// From height 1.5 to 4.5, or back, the difference is 3.0; if that reaches the threshold, the floor
// has to be scanned again before the path is shown. When either height is unknown, the path is
// shown without a scan.
void ZLVARPortalChangeController::completePortalChange() {
    auto next = ZLVARViewControllerState::displayingPath;
    const auto height = cameraHeight();
    if (_startPortalChangeY && height &&
        std::fabs(*height - *_startPortalChangeY) >= kRequireFloorScanningThreshold) {
        next = ZLVARViewControllerState::scanning;
    }
    _currentPortalChange = nullptr;
    if (_isChangingPortal) {
        _isChangingPortal = false;
        removePortalChangeCard();
    }
    _startPortalChangeY.reset();
    setScreenState(next);
}

std::shared_ptr<ZLVARUserInterfaceConfiguration>
ZLVARPortalChangeController::userInterfaceConfiguration() const {
    // The controller given at construction wins; the shared one is asked for only without it, and
    // at each card, so a later one is picked up. With no configuration at all the card simply has
    // no icon.
    std::shared_ptr<ZLVARControllerInterface> controller = _arController;
    if (!controller) {
        controller = Zelvor::shared()->arController();
    }
    return controller ? controller->userInterfaceConfiguration() : nullptr;
}

void ZLVARPortalChangeController::showPortalChangeCard() {
    if (!_currentPortalChange) {
        return;
    }
    const auto& change = *_currentPortalChange;
    const auto configuration = userInterfaceConfiguration();
    const auto icon = portalIcon(configuration.get(), change.type());

    auto backdrop = std::make_shared<ZLVView>();
    backdrop->setBackgroundColor(ZLVColor{0.0, 0.0, 0.0, kBackdropAlpha});
    // Hidden while it is put together; it is shown at the end, once the text is set.
    backdrop->setHidden(true);
    if (const auto sceneView = _arSceneView.lock()) {
        sceneView->addSubview(backdrop);
    }
    ZLVViewZelvor::zlv_addContraintsToSuperviewWithInsets(*backdrop, {}, false);

    auto card = std::make_shared<ZLVView>();
    card->setBackgroundColor(ZLVColor::white());
    card->layer()->setCornerRadius(kCardCornerRadius);
    // Each view joins its parent before its constraints are made, since those that centre or inset
    // it refer to the parent.
    backdrop->addSubview(card);
    ZLVViewZelvor::zlv_addWidthConstraintWithConstant(*card, kCardWidth);
    ZLVViewZelvor::zlv_addHeightConstraintWithConstant(*card, kCardHeight);
    ZLVViewZelvor::zlv_addCenterHorizontalConstraintWithConstant(*card, 0.0);
    ZLVViewZelvor::zlv_addCenterVerticalConstraintWithConstant(*card, 0.0);

    std::shared_ptr<ZLVImageView> iconView;
    if (icon) {
        iconView = std::make_shared<ZLVImageView>(icon);
        card->addSubview(iconView);
        ZLVViewZelvor::zlv_addCenterHorizontalConstraintWithConstant(*iconView, 0.0);
        // Negative moves up. The icon's centre is 50 points above the card's and half its size is
        // 72, so it spans from 122 above to 22 below the centre, within the card's 165 either way.
        ZLVViewZelvor::zlv_addCenterVerticalConstraintWithConstant(*iconView, -kIconCentreAbove);
        ZLVViewZelvor::zlv_addWidthConstraintWithConstant(*iconView, kIconSize);
        ZLVViewZelvor::zlv_addHeightConstraintWithConstant(*iconView, kIconSize);
    }

    auto label = std::make_shared<ZLVLabel>();
    if (const auto font = ZLVFont::fontWithName(kCardFont, kCardFontSize)) {
        label->setFont(*font);
    }
    label->setTextColor(ZLVColor{0.04, 0.22, 0.62, 1.0});
    label->setTextAlignment(ZLVTextAlignment::center);
    label->setNumberOfLines(0);
    card->addSubview(label);
    // With an icon, the text is centred 60 points down, 38 below the icon's lower edge, so it can
    // grow to 76 points tall before touching it. Without an icon it takes the middle of the card.
    ZLVViewZelvor::zlv_addCenterVerticalConstraintWithConstant(*label, icon ? kTextCentreBelowIcon : 0.0);
    ZLVViewZelvor::zlv_addCenterHorizontalConstraintWithConstant(*label, 0.0);
    // The insets leave 290 - 2 * 16 = 258 points for the text.
    ZLVViewZelvor::zlv_addLeadingConstraintToSuperviewWithConstant(*label, kTextInset, false);
    ZLVViewZelvor::zlv_addTrailingConstraintToSuperviewWithConstant(*label, kTextInset, false);

    _portalChangeBackgroundView = backdrop;
    _portalChangeCardView = card;
    _portalChangeIconImageView = iconView;
    _portalChangeLabel = label;

    label->setText(cardText(change));
    backdrop->setHidden(false);
}

// The sentence is looked up as a template and filled in afterwards, so translations are keyed by
// the text with its %@ marks. For a portal named "lift" and an end level named "Level 2", going up
// gives "Take the lift up to Level 2" where nothing is translated.
std::string ZLVARPortalChangeController::cardText(const ZLVARViewPortalChange& change) const {
    const auto& end = *change.endPortal();
    if (isBuildingChange(change)) {
        return ZLVCheckedFormat::format(ZLVStrings::stringForKey("Go to %@"), nullptr,
                                        end.buildingName().value_or(""));
    }
    // Every direction but down reads as up; checkWhileNotChanging turns away level changes of
    // unknown direction before a card is made.
    const auto format = change.levelDirection() == ZLVARViewPortalChangeLevelDirection::down
                            ? "Take the %@ down to %@"
                            : "Take the %@ up to %@";
    const auto portalName = change.startPortal()->portalName();
    // The portal's name is itself a key to translate, while level and building names are shown as
    // they come.
    const std::string portal = portalName ? ZLVStrings::stringForKey(*portalName) : "";
    return ZLVCheckedFormat::format(ZLVStrings::stringForKey(format), nullptr, portal, end.levelName());
}

void ZLVARPortalChangeController::removePortalChangeCard() {
    if (_portalChangeBackgroundView) {
        // The card, icon and label sit inside the backdrop, so taking it out of the scene view
        // removes them all.
        _portalChangeBackgroundView->removeFromSuperview();
    }
    _portalChangeBackgroundView = nullptr;
    _portalChangeCardView = nullptr;
    _portalChangeIconImageView = nullptr;
    _portalChangeLabel = nullptr;
}

void ZLVARPortalChangeController::setScreenState(ZLVARViewControllerState state) {
    if (const auto delegate = _delegate.lock()) {
        delegate->setState(state);
    }
}

void ZLVARPortalChangeController::report(const std::string& text) {
    if (const auto delegate = _debugDelegate.lock()) {
        delegate->portalChangeControllerDidReport(text);
    }
}

// Empty when the scene view is gone, has no session or the session has no frame yet.
std::optional<float> ZLVARPortalChangeController::cameraHeight() const {
    const auto sceneView = _arSceneView.lock();
    if (!sceneView || !sceneView->getSession() || !sceneView->getSession()->getCurrentFrame()) {
        return std::nullopt;
    }
    // In a 4x4 matrix stored row by row, element 7 is row 1, column 3 (1 * 4 + 3), the y of the
    // translation.
    return static_cast<float>(sceneView->getSession()->getCurrentFrame()->matrix[7]);
}

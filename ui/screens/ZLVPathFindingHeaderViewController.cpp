/*
 * Runs the guidance banner: it turns the session's live direction into a title, an icon and
 * speech, turns the route's travel time into bar progress, and slides its own view into and out of
 * a parent. refresh reads the stored path and session, while applyPathSessionState reacts to a
 * state; refresh with a path and arrival both go through showLiveDirection, which also decides on
 * the announcement. Position is held by two pairs of constraints, one docking the header inside
 * the parent and one holding it just above. show and hide swap the pairs, and the old pair has to
 * be off before the new one takes over.
 */
#include "ui/screens/ZLVPathFindingHeaderViewController.h"

#include "api/ZLVConfiguration.h"
#include "api/ZLVUserInterfaceConfiguration.h"
#include "api/Zelvor.h"
#include "api/managers/ZLVConfigurationManager.h"
#include "api/managers/ZLVPathSession.h"
#include "api/model/ZLVLiveDirection.h"
#include "api/model/ZLVPath.h"
#include "api/model/ZLVPathSessionState.h"
#include "platform/device/ZLVDevice.h"
#include "platform/ui/animation/ZLVViewPropertyAnimator.h"
#include "platform/ui/graphics/ZLVAttributedString.h"
#include "platform/ui/resources/ZLVFont.h"
#include "platform/ui/views/ZLVAccessibilityServices.h"
#include "platform/ui/views/ZLVLayoutCheck.h"
#include "platform/ui/views/ZLVLayoutConstraint.h"
#include "platform/ui/views/ZLVLayoutGuide.h"
#include "platform/ui/views/ZLVUIClock.h"
#include "platform/ui/views/ZLVView.h"
#include "ui/categories/ZLVImageZelvor.h"
#include "ui/map/ZLVMapViewMarker.h"
#include "ui/screens/ZLVPathFindingDirectionIcons.h"
#include "ui/screens/ZLVPathFindingDirectionView.h"
#include "ui/screens/ZLVPathFindingProgressView.h"
#include "ui/screens/ZLVScreenStyle.h"
#include "ui/widget/ZLVWayfindingTexts.h"

#include <cmath>

namespace {

// The slide's curve: slow, fast, slow.
std::shared_ptr<ZLVViewPropertyAnimator> slideAnimator() {
    return std::make_shared<ZLVViewPropertyAnimator>(ZLVPathFindingHeaderViewController::kSlideSeconds,
                                                     ZLVPoint{0.5, 0.1}, ZLVPoint{0.5, 0.9});
}

// "in 20 m" before a turn or a portal, "for 20 m" while walking on; none when the direction hides it.
std::optional<std::string> distanceTextOf(const ZLVLiveDirection& direction) {
    if (!direction.shouldDisplayDistance()) {
        return std::nullopt;
    }
    const ZLVDisplayDistance distance = ZLVWayfindingTexts::displayDistance(direction.distance());
    const ZLVDistanceTextStyle style = direction.type() == ZLVLiveDirectionTypeKeepWalking
                                           ? ZLVDistanceTextStyle::forDistance
                                           : ZLVDistanceTextStyle::inDistance;
    return ZLVWayfindingTexts::distanceText(distance.value, distance.unit, style, false, true);
}

} // namespace

// The progress view exists from construction, while the direction view is made in viewDidLoad.
// That is why showLiveDirection checks the direction view before using it.
ZLVPathFindingHeaderViewController::ZLVPathFindingHeaderViewController(
    std::shared_ptr<ZLVMapViewMarker> destination, std::shared_ptr<ZLVPathSession> pathSession)
    : _destination(std::move(destination)), _pathSession(std::move(pathSession)),
      _progressView(std::make_shared<ZLVPathFindingProgressView>()) {}

ZLVPathFindingHeaderViewController::~ZLVPathFindingHeaderViewController() = default;

std::shared_ptr<ZLVPathFindingHeaderViewController> ZLVPathFindingHeaderViewController::self() {
    return std::static_pointer_cast<ZLVPathFindingHeaderViewController>(shared_from_this());
}

void ZLVPathFindingHeaderViewController::viewDidLoad() {
    ZLVViewController::viewDidLoad();
    const auto header = view();

    _directionView = std::make_shared<ZLVPathFindingDirectionView>();
    _directionView->setTranslatesAutoresizingMaskIntoConstraints(false);
    header->addSubview(_directionView);
    // With a safe area the direction is measured from the header's bottom, because the header's
    // top then lies behind the status bar. At a height of 130 the 96-point direction starts 2
    // points below the safe-area edge (130 − 32 − 96); at 122 it starts 6 points above it.
    ZLVLayoutConstraint::activateConstraints({
        _directionView->heightAnchor().constraintEqualToConstant(kDirectionHeight),
        _directionView->widthAnchor().constraintEqualToAnchor(header->widthAnchor()),
        _directionView->leadingAnchor().constraintEqualToAnchor(header->leadingAnchor()),
        hasSafeArea() ? _directionView->bottomAnchor().constraintEqualToAnchor(header->bottomAnchor(),
                                                                               -kDirectionBottomInset)
                      : _directionView->topAnchor().constraintEqualToAnchor(header->topAnchor()),
    });

    // No height is set here: the bar's intrinsic height of 32 points applies. It equals the
    // direction's bottom inset, so in the safe-area layout the direction ends where the bar
    // begins.
    _progressView->setTranslatesAutoresizingMaskIntoConstraints(false);
    header->addSubview(_progressView);
    ZLVLayoutConstraint::activateConstraints({
        _progressView->leadingAnchor().constraintEqualToAnchor(header->leadingAnchor()),
        _progressView->trailingAnchor().constraintEqualToAnchor(header->trailingAnchor()),
        _progressView->bottomAnchor().constraintEqualToAnchor(header->bottomAnchor()),
    });

    header->setBackgroundColor(ZLVScreenStyle::color(kBackgroundColor));
    header->setAccessibilityIdentifier("map-widget-path-finding-header-view");
    // A card over the map: it covers the map's components while it slides in and out.
    ZLVLayoutCheck::setOverlay(*header, true);
    // A path set before loading has not reached the screen, because refresh returns early until
    // then, so it is shown now.
    refresh();
}

void ZLVPathFindingHeaderViewController::refresh() {
    if (!isViewLoaded()) {
        return;
    }
    if (!_path) {
        _progressView->setAlpha(0.0);
        return;
    }
    _progressView->setAlpha(1.0);
    // Taken from the first path that gets here with the view loaded; setPath alone does not fix
    // the base. A later spell without a path does not clear it either.
    if (!_initialTravelTime) {
        _initialTravelTime = _path->travelTime();
    }
    showLiveDirection(_pathSession ? _pathSession->liveDirection() : nullptr);
    updateProgress();
}

void ZLVPathFindingHeaderViewController::showLiveDirection(
    const std::shared_ptr<ZLVLiveDirection>& direction) {
    // A missing direction keeps the last title, icon and _currentDirection. The second check
    // covers a call made before viewDidLoad.
    if (!direction || !_directionView) {
        return;
    }
    _currentDirection = direction;
    const std::optional<std::string> distance = distanceTextOf(*direction);

    ZLVAttributedString::Attributes messageStyle;
    messageStyle.font = ZLVScreenStyle::font("Quicksand-Bold", 24.0, ZLVFont::boldSystemFontOfSize(20.0));
    messageStyle.foregroundColor = ZLVColor::white();
    ZLVAttributedString title(direction->message(), messageStyle);
    if (distance) {
        ZLVAttributedString::Attributes distanceStyle;
        distanceStyle.font = ZLVScreenStyle::font("Quicksand-Regular", 20.0, ZLVFont::systemFontOfSize(18.0));
        distanceStyle.foregroundColor = ZLVColor::white();
        // The line break is for the label only; the announcement joins the same two parts with a
        // space.
        title.appendAttributedString(ZLVAttributedString("\n" + *distance, distanceStyle));
    }
    _directionView->titleLabel()->setAttributedText(title);
    _directionView->iconView()->setImage(ZLVImageZelvor::zlv_imageNamed(
        ZLVPathFindingDirectionIcons::imageName(direction->messageType(), direction->transitionType())));
    announceIfDue(*direction, distance);
}

void ZLVPathFindingHeaderViewController::updateProgress() {
    if (_initialTravelTime && _path) {
        // With a base of 120 s, a route of 90 s gives 0.25. A longer route of 150 s gives −0.25,
        // which setProgress raises to 0. If base and route are both zero the result is not a
        // number, which setProgress turns into 1.
        _progressView->setProgress((*_initialTravelTime - _path->travelTime()) / *_initialTravelTime);
    } else {
        _progressView->setProgress(0.0);
    }
}

int32_t ZLVPathFindingHeaderViewController::announcePeriodSeconds(
    const std::shared_ptr<ZLVUserInterfaceConfiguration>& configuration) {
    return configuration ? configuration->accessibilityAnnouncePeriodInSec() : kDefaultAnnouncePeriodSeconds;
}

// Compares the message alone, without the distance: "in 20 m" becoming "in 10 m" under the same
// instruction does not by itself cause speech. Nothing is remembered while the screen reader is
// off, so an instruction not yet spoken is announced at the first call after it is turned on.
void ZLVPathFindingHeaderViewController::announceIfDue(const ZLVLiveDirection& direction,
                                                       const std::optional<std::string>& distanceText) {
    if (!ZLVAccessibilityServices::isVoiceOverRunning()) {
        return;
    }
    const std::string message = direction.message();
    const double now = ZLVUIClock::nowSeconds();
    if (_lastAnnouncedMessage && *_lastAnnouncedMessage == message) {
        if (!_lastAnnouncedDate) {
            return;
        }
        const auto manager = Zelvor::shared()->configurationManager();
        const auto global = manager ? manager->globalConfiguration() : nullptr;
        // The default applies at each gap: no manager, no global configuration, or no user
        // interface configuration in it.
        const int32_t period =
            manager ? announcePeriodSeconds(global ? global->userInterfaceConfiguration() : nullptr)
                    : kDefaultAnnouncePeriodSeconds;
        // The comparison is strict and uses the size of the difference, so a clock that moved
        // backwards counts too. With a period of 10 and a last announcement at 100.0, a call at
        // 110.0 stays silent and one at 110.5 speaks.
        if (!(std::fabs(now - *_lastAnnouncedDate) > period)) {
            return;
        }
    }
    // Stored only when speech is posted, so checks that stay silent do not push the next repeat
    // back.
    _lastAnnouncedMessage = message;
    _lastAnnouncedDate = now;
    ZLVAccessibilityServices::postAnnouncement(distanceText ? message + " " + *distanceText : message);
}

void ZLVPathFindingHeaderViewController::applyPathSessionState(ZLVPathSessionState state) {
    if (!isViewLoaded()) {
        return;
    }
    switch (state) {
    case ZLVPathSessionStateNew:
    case ZLVPathSessionStateActive:
        view()->setAccessibilityLabel(kActiveAccessibilityLabel);
        break;
    case ZLVPathSessionStateArrived:
        // Set outright rather than through updateProgress, so the bar is full whatever travel time
        // the last route still has.
        _progressView->setProgress(1.0);
        showLiveDirection(_pathSession ? _pathSession->liveDirection() : nullptr);
        view()->setBackgroundColor(ZLVScreenStyle::color(kArrivedBackgroundColor));
        view()->setAccessibilityLabel(kArrivedAccessibilityLabel);
        break;
    default:
        break;
    }
}

bool ZLVPathFindingHeaderViewController::hasSafeArea() {
    return ZLVDevice::shared().isSystemVersionAtLeast(kSafeAreaSystemVersion);
}

// Looks at the parent's view only if it is already loaded; without one the height is kHeight. A
// bottom inset of 34 gives 122, an inset of 0 gives 130.
double ZLVPathFindingHeaderViewController::headerHeight(const ZLVViewController& parent) {
    const auto host = parent.viewIfLoaded();
    return hasSafeArea() && host && host->safeAreaInsets().bottom > 0.0 ? kHeightAboveBottomInset : kHeight;
}

// Each call builds a fresh pair, since the height depends on the parent's current insets. The
// former pair is switched off first, or old and new would both bind the header's edges. With a top
// inset of 47 and a height of 122, the header's view is 169 points tall.
void ZLVPathFindingHeaderViewController::dock(ZLVViewController& parent) {
    const auto header = view();
    const auto host = parent.view();
    if (_verticalDockingConstraint) {
        _verticalDockingConstraint->setActive(false);
    }
    _verticalDockingConstraint = header->topAnchor().constraintEqualToAnchor(host->topAnchor());
    if (_heightConstraint) {
        _heightConstraint->setActive(false);
    }
    const ZLVLayoutItem& top = hasSafeArea() ? static_cast<const ZLVLayoutItem&>(host->safeAreaLayoutGuide())
                                             : static_cast<const ZLVLayoutItem&>(*host);
    _heightConstraint = header->bottomAnchor().constraintEqualToAnchor(top.topAnchor(), headerHeight(parent));
    ZLVLayoutConstraint::activateConstraints({_verticalDockingConstraint, _heightConstraint});
}

// Only makes the pair; the callers activate it. The height is computed once and kept for later
// slides. hide calls this as well, because a show without animation never made the pair.
void ZLVPathFindingHeaderViewController::makeHoldingConstraints(ZLVViewController& parent) {
    const auto header = view();
    const auto host = parent.view();
    if (!_holdingBottomConstraint) {
        _holdingBottomConstraint = header->bottomAnchor().constraintEqualToAnchor(host->topAnchor());
    }
    if (!_holdingHeightConstraint) {
        _holdingHeightConstraint = header->heightAnchor().constraintEqualToConstant(headerHeight(parent));
    }
}

void ZLVPathFindingHeaderViewController::show(ZLVViewController& parent, bool animated) {
    const auto header = view();
    const auto host = parent.view();
    header->setTranslatesAutoresizingMaskIntoConstraints(false);
    parent.addChildViewController(self());
    host->addSubview(header);
    ZLVLayoutConstraint::activateConstraints({
        header->leadingAnchor().constraintEqualToAnchor(host->leadingAnchor()),
        header->trailingAnchor().constraintEqualToAnchor(host->trailingAnchor()),
    });
    if (!animated) {
        dock(parent);
        didMoveToParentViewController(&parent);
        return;
    }
    makeHoldingConstraints(parent);
    ZLVLayoutConstraint::activateConstraints({_holdingBottomConstraint, _holdingHeightConstraint});
    // Lays the header out above the parent before the animation, which gives the slide its
    // starting frame: at a height of 130 it spans −130 to 0 in the parent's view.
    host->layoutIfNeeded();
    const auto animator = slideAnimator();
    animator->addAnimations([weak = std::weak_ptr(self()), weakHost = std::weak_ptr(host)] {
        const auto header = weak.lock();
        const auto parentView = weakHost.lock();
        const auto parent = header ? header->parentViewController() : nullptr;
        if (!header || !parentView || !parent) {
            return;
        }
        // Has to come before dock: the header's bottom cannot stay on the parent view's top edge
        // while dock pins it further down.
        ZLVLayoutConstraint::deactivateConstraints(
            {header->_holdingBottomConstraint, header->_holdingHeightConstraint});
        header->dock(*parent);
        parentView->layoutIfNeeded();
    });
    animator->startAnimation();
    didMoveToParentViewController(&parent);
}

void ZLVPathFindingHeaderViewController::hide(bool animated) {
    ZLVViewController* parent = parentViewController();
    if (!parent) {
        return;
    }
    willMoveToParentViewController(nullptr);
    const auto host = parent->view();
    makeHoldingConstraints(*parent);
    const auto leave = [](ZLVPathFindingHeaderViewController& header) {
        header.view()->removeFromSuperview();
        header.removeFromParentViewController();
    };
    if (!animated) {
        ZLVLayoutConstraint::deactivateConstraints({_verticalDockingConstraint, _heightConstraint});
        ZLVLayoutConstraint::activateConstraints({_holdingBottomConstraint, _holdingHeightConstraint});
        leave(*this);
        return;
    }
    // Settles pending layout first, so that the animated pass moves only what the constraint swap
    // changes.
    host->layoutIfNeeded();
    const auto animator = slideAnimator();
    const std::weak_ptr<ZLVPathFindingHeaderViewController> weak = self();
    animator->addAnimations([weak, weakHost = std::weak_ptr(host)] {
        const auto header = weak.lock();
        if (!header) {
            return;
        }
        // The same swap as in show, the other way round: docked pair off, then holding pair on, so
        // the two never pull against each other.
        ZLVLayoutConstraint::deactivateConstraints(
            {header->_verticalDockingConstraint, header->_heightConstraint});
        ZLVLayoutConstraint::activateConstraints(
            {header->_holdingBottomConstraint, header->_holdingHeightConstraint});
        if (const auto parentView = weakHost.lock()) {
            parentView->layoutIfNeeded();
        }
    });
    // The view stays in the parent until the slide ends; taking it out earlier would cut the
    // motion short. The weak pointer means a pending slide does not keep the header alive.
    animator->addCompletion([weak, leave](ZLVViewPropertyAnimator::Position) {
        if (const auto header = weak.lock()) {
            leave(*header);
        }
    });
    animator->startAnimation();
}

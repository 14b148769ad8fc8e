/*
 * Turns the selected level, the user's level and the expanded flag into a column of tiles and a
 * height for the view. A selected level set from outside goes through reloadLevels, which restyles
 * the tiles at hand or builds them anew from the building. Taps, the timer, outside touches and
 * size transitions act through setExpanded, whose animation runs refreshLayout: carets, tiles,
 * height, then layout. Work that may run later holds the picker weakly, so it does nothing once
 * the picker is gone.
 */
#include "ui/widget/ZLVLevelSelectorViewController.h"

#include "api/ZLVConfiguration.h"
#include "api/ZLVMainQueueDispatch.h"
#include "api/ZLVPositionManagerConfiguration.h"
#include "api/Zelvor.h"
#include "api/managers/ZLVConfigurationManager.h"
#include "api/managers/ZLVConfigurationManagerInterface.h"
#include "api/model/ZLVBuilding.h"
#include "api/model/ZLVLevel.h"
#include "platform/mainloop/ZLVDelayedWork.h"
#include "platform/ui/controls/ZLVImageView.h"
#include "platform/ui/controls/ZLVScrollView.h"
#include "platform/ui/controls/ZLVStackView.h"
#include "platform/ui/input/ZLVTapGestureRecognizer.h"
#include "platform/ui/input/ZLVTouch.h"
#include "platform/ui/layers/ZLVLayer.h"
#include "platform/ui/views/ZLVLayoutConstraint.h"
#include "platform/ui/views/ZLVUIClock.h"
#include "platform/ui/views/ZLVWindow.h"
#include "ui/categories/ZLVColorZelvor.h"
#include "ui/categories/ZLVImageZelvor.h"
#include "ui/categories/ZLVViewZelvor.h"
#include "ui/kit/ZLVViewShadow.h"
#include "ui/widget/ZLVLevelSelectorLevelControl.h"

#include <algorithm>
#include <string>

namespace {

// Each link of the chain may be absent, the manager, its global configuration or the position
// part; the first gap ends in kNoOutdoorBuilding.
int32_t configuredOutdoorBuildingId(const std::shared_ptr<ZLVConfigurationManagerInterface>& manager) {
    const auto configuration = manager ? manager->globalConfiguration() : nullptr;
    const auto position = configuration ? configuration->positionManagerConfiguration() : nullptr;
    return position ? position->outdoorFacilityInternalIdentifier()
                    : ZLVLevelSelectorViewController::kNoOutdoorBuilding;
}

// Compares by value, as isSameLevel does for levels; two absent buildings count as the same.
bool sameBuilding(const std::shared_ptr<ZLVBuilding>& first, const std::shared_ptr<ZLVBuilding>& second) {
    if (!first || !second) {
        return !first && !second;
    }
    return *first == *second;
}

} // namespace

ZLVLevelSelectorViewController::ZLVLevelSelectorViewController()
    : ZLVLevelSelectorViewController(Zelvor::shared()->configurationManager()) {}

ZLVLevelSelectorViewController::ZLVLevelSelectorViewController(
    const std::shared_ptr<ZLVConfigurationManagerInterface>& configurationManager)
    : _listenerManager(ZLVListenerManager<ZLVLevelSelectorEventsListener>::create()),
      _scrollView(std::make_shared<ZLVScrollView>()), _containerView(std::make_shared<ZLVView>()),
      _stackView(std::make_shared<ZLVStackView>()), _topCaretView(std::make_shared<ZLVImageView>()),
      _bottomCaretView(std::make_shared<ZLVImageView>()),
      _outsideTapGestureRecognizer(std::make_shared<ZLVTapGestureRecognizer>()),
      _outdoorBuildingId(configuredOutdoorBuildingId(configurationManager)) {}

// The recogniser sits on the window, not on the picker's own view, so it has to be taken off here
// if the picker goes while still attached.
ZLVLevelSelectorViewController::~ZLVLevelSelectorViewController() {
    cancelMinify();
    if (ZLVView* holder = _outsideTapGestureRecognizer->view()) {
        holder->removeGestureRecognizer(_outsideTapGestureRecognizer.get());
    }
}

// Gives null while no shared pointer owns the picker, as during construction and destruction, so
// callers run later than the constructor.
std::shared_ptr<ZLVLevelSelectorViewController> ZLVLevelSelectorViewController::sharedSelf() {
    return std::static_pointer_cast<ZLVLevelSelectorViewController>(weak_from_this().lock());
}

void ZLVLevelSelectorViewController::addListener(std::shared_ptr<ZLVLevelSelectorEventsListener> listener) {
    // The manager is captured weakly: a change still queued when the picker goes is dropped. The
    // listener is held strongly until the block has run.
    ZLVDispatchAsyncOnMainQueue([weak = std::weak_ptr(_listenerManager), listener = std::move(listener)] {
        if (const auto manager = weak.lock()) {
            manager->addListener(listener);
        }
    });
}

void ZLVLevelSelectorViewController::removeListener(
    std::shared_ptr<ZLVLevelSelectorEventsListener> listener) {
    ZLVDispatchAsyncOnMainQueue([weak = std::weak_ptr(_listenerManager), listener = std::move(listener)] {
        if (const auto manager = weak.lock()) {
            manager->removeListener(listener);
        }
    });
}

std::vector<std::shared_ptr<ZLVLevelSelectorLevelControl>>
ZLVLevelSelectorViewController::levelControls() const {
    std::vector<std::shared_ptr<ZLVLevelSelectorLevelControl>> tiles;
    for (const auto& view : _stackView->arrangedSubviews()) {
        // An arranged view of another type is left out, so callers can rely on getting tiles only.
        if (auto tile = std::dynamic_pointer_cast<ZLVLevelSelectorLevelControl>(view)) {
            tiles.push_back(std::move(tile));
        }
    }
    return tiles;
}

// Set-up.

void ZLVLevelSelectorViewController::viewDidLoad() {
    ZLVViewController::viewDidLoad();
    const auto root = view();
    root->setAccessibilityIdentifier("map-widget-level-selector");
    ZLVViewShadow::addShadow(*root, *ZLVColorZelvor::colorWithHexString("17191C"), 8.0, {0.0, 4.0}, 0.16);
    const auto self = sharedSelf();

    const auto wrapper = std::make_shared<ZLVView>();
    // Clipping is done by this inner view and not by the root, whose shadow falls outside its
    // bounds and would be cut off.
    wrapper->setClipsToBounds(true);
    root->addSubview(wrapper);
    ZLVViewZelvor::zlv_addContraintsToSuperviewWithInsets(*wrapper, ZLVEdgeInsets{}, false);

    _scrollView->setShowsVerticalScrollIndicator(false);
    _scrollView->setShowsHorizontalScrollIndicator(false);
    _scrollView->layer()->setCornerRadius(8.0);
    _scrollView->setDelegate(self);
    // The inset is worked out by hand in updateScrollViewHeight; an automatic adjustment would add
    // to it.
    _scrollView->setContentInsetAdjustmentBehavior(ZLVScrollView::ContentInsetAdjustmentBehavior::never);
    wrapper->addSubview(_scrollView);
    ZLVViewZelvor::zlv_addContraintsToSuperviewWithInsets(*_scrollView, ZLVEdgeInsets{}, false);

    // The container is the scroll view's content: laid out in content coordinates (layoutContent), so
    // that the list moves when the scroll view scrolls.
    _containerView->setBackgroundColor(ZLVColor::white());
    _containerView->layer()->setCornerRadius(8.0);
    _scrollView->addSubview(_containerView);

    const auto caret = ZLVImageZelvor::zlv_imageNamed("caret-up");
    _topCaretView->setAlpha(0.0);
    _topCaretView->setImage(caret);
    _containerView->addSubview(_topCaretView);
    ZLVViewZelvor::zlv_addTopConstraintToSuperviewWithConstant(*_topCaretView, 5.0, false);
    ZLVViewZelvor::zlv_addCenterHorizontalConstraintWithConstant(*_topCaretView, 0.0);
    _bottomCaretView->setAlpha(0.0);
    _bottomCaretView->setImage(caret);
    // The same upward caret serves for both ends; the scale of -1 in height turns it upside down.
    _bottomCaretView->setTransform(ZLVAffineTransform::makeScale(1.0, -1.0));
    _containerView->addSubview(_bottomCaretView);
    ZLVViewZelvor::zlv_addBottomConstraintToSuperviewWithConstant(*_bottomCaretView, 5.0, false);
    ZLVViewZelvor::zlv_addCenterHorizontalConstraintWithConstant(*_bottomCaretView, 0.0);

    _stackView->setAxis(ZLVStackView::Axis::vertical);
    _stackView->setSpacing(8.0);
    _containerView->addSubview(_stackView);
    ZLVViewZelvor::zlv_addContraintsToSuperviewWithInsets(*_stackView, ZLVEdgeInsets{}, false);

    // Levels may have been set before the view loaded, so carets and height are brought up to date
    // with them here.
    updateCarets();
    updateScrollViewHeight();
}

void ZLVLevelSelectorViewController::layoutContent() {
    const ZLVSize size = _stackView->intrinsicContentSize();
    // A negative size from the stack counts as zero, so frame and content size never get a
    // negative side.
    const ZLVSize content{std::max(size.width, 0.0), std::max(size.height, 0.0)};
    _containerView->setFrame({0.0, 0.0, content.width, content.height});
    _scrollView->setContentSize(content);
    // Both constraints are made by updateScrollViewHeight; until its first run there is nothing to
    // adjust.
    if (_contentWidthConstraint) {
        _contentWidthConstraint->setConstant(content.width);
    }
    // With a height limit in force the constant must stay at the limit, or the view would grow
    // past the room it has and the list would not scroll.
    if (_scrollViewHeightConstraint && _heightFollowsContent) {
        _scrollViewHeightConstraint->setConstant(content.height);
    }
}

// Selection.

void ZLVLevelSelectorViewController::setSelectedLevel(std::shared_ptr<ZLVLevel> level) {
    // An equal level changes nothing, so setting the same level again neither rebuilds the tiles
    // nor collapses an expanded list.
    if (ZLVLevelSelectorLevelControl::isSameLevel(level, _selectedLevel)) {
        return;
    }
    _selectedLevel = std::move(level);
    updateAccessibilityLabel();
    reloadLevels(_selectedLevel);
}

void ZLVLevelSelectorViewController::setUserLevel(std::shared_ptr<ZLVLevel> level) {
    if (ZLVLevelSelectorLevelControl::isSameLevel(level, _userLevel)) {
        return;
    }
    _userLevel = std::move(level);
    const auto selectedBuilding = _selectedLevel ? _selectedLevel->building() : nullptr;
    // A user level in the shown building may still be missing from _levels, and reloadLevels then
    // rebuilds the list. In another building, or when it is cleared, only the marks on the present
    // tiles can change.
    if (_userLevel && sameBuilding(_userLevel->building(), selectedBuilding)) {
        reloadLevels(_userLevel);
    } else {
        updateLevelControls();
    }
}

void ZLVLevelSelectorViewController::reloadLevels(const std::shared_ptr<ZLVLevel>& level) {
    const auto building = level ? level->building() : nullptr;
    // Without a building, or in the outdoor one, there is nothing to pick: tiles and levels go
    // together, and the new layout shrinks the content to fit.
    if (!building || building->internalIdentifier() == _outdoorBuildingId) {
        removeAllLevelControls();
        _levels.clear();
        layoutContent();
        return;
    }
    // A level already in the list needs no new tiles. Keeping them also leaves the expanded state
    // alone, while the rebuild below ends collapsed.
    const bool known = std::any_of(_levels.begin(), _levels.end(),
                                   [&level](const auto& member) { return member && *member == *level; });
    if (known) {
        updateLevelControls();
        updateCarets();
        return;
    }
    _levels = building->levels();
    removeAllLevelControls();
    const auto weakSelf = weak_from_this();
    // Walked backwards, as the stack puts its first view at the top: levels 0, 1, 2 become tiles
    // 2, 1, 0.
    for (auto member = _levels.rbegin(); member != _levels.rend(); ++member) {
        const auto tile = std::make_shared<ZLVLevelSelectorLevelControl>();
        tile->setLevel(*member);
        // The picker owns the stack and so the tiles; a strong pointer in the handler would close
        // a cycle and keep them all alive.
        tile->addTarget(
            this,
            [weakSelf](ZLVControl& sender) {
                if (const auto self =
                        std::static_pointer_cast<ZLVLevelSelectorViewController>(weakSelf.lock())) {
                    self->controlTapped(static_cast<ZLVLevelSelectorLevelControl&>(sender));
                }
            },
            ZLVControl::Events::touchUpInside);
        // Runs after setLevel, as the flags come from comparing the tile's level with the user's
        // and the selected one.
        updateLevelControl(*tile);
        _stackView->addArrangedSubview(tile);
    }
    layoutContent();
    updateCarets();
    // For a list that is already collapsed this only restarts the count of outside touches; the
    // layout above has done the rest.
    collapse();
}

void ZLVLevelSelectorViewController::removeAllLevelControls() {
    // A copy of the list, so that removing tiles from the stack doesn't disturb the loop; it also
    // keeps each tile alive until both removals are done.
    const auto tiles = _stackView->arrangedSubviews();
    for (const auto& tile : tiles) {
        _stackView->removeArrangedSubview(tile.get());
        tile->removeFromSuperview();
    }
}

void ZLVLevelSelectorViewController::updateLevelControl(ZLVLevelSelectorLevelControl& tile) {
    const bool user = ZLVLevelSelectorLevelControl::isSameLevel(_userLevel, tile.level());
    const bool selected = ZLVLevelSelectorLevelControl::isSameLevel(_selectedLevel, tile.level());
    tile.setIsUserLevel(user);
    tile.setIsSelectedLevel(selected);
    // The background tells the selected tile from its neighbours, so it shows only while the
    // others are visible too.
    tile.setHasSelectionBackground(selected && _isExpanded);
    // Collapsed, the selected tile alone stays visible; expanded, they all do.
    const bool shown = selected || _isExpanded;
    tile.setHidden(!shown);
    tile.setAlpha(shown ? 1.0 : 0.0);
}

void ZLVLevelSelectorViewController::updateLevelControls() {
    for (const auto& tile : levelControls()) {
        updateLevelControl(*tile);
    }
    // Showing or hiding tiles changes the room the stack needs, so the content is measured again.
    layoutContent();
}

void ZLVLevelSelectorViewController::updateCarets() {
    bool higher = false;
    bool lower = false;
    // Expanded, the levels themselves are on view, so both carets stay off; so they do without a
    // selected level.
    if (!_isExpanded && _selectedLevel) {
        const auto found = std::find_if(_levels.rbegin(), _levels.rend(), [this](const auto& member) {
            return member && *member == *_selectedLevel;
        });
        // A selected level that isn't in the list has no known place in it, so both carets show.
        if (found == _levels.rend()) {
            higher = lower = true;
        } else {
            // Turns the reverse iterator into a forward index. With 4 levels and index 1 selected,
            // the distance from found to rend is 2, so position is 1; 2 != 4 shows the upper caret
            // and 1 != 0 the lower one. At index 3 only the lower one shows.
            const auto position = static_cast<size_t>(std::distance(found, _levels.rend()) - 1);
            higher = position + 1 != _levels.size();
            lower = position != 0;
        }
    }
    _topCaretView->setAlpha(higher ? 1.0 : 0.0);
    _bottomCaretView->setAlpha(lower ? 1.0 : 0.0);
}

void ZLVLevelSelectorViewController::updateAccessibilityLabel() {
    const auto building = _selectedLevel ? _selectedLevel->building() : nullptr;
    if (!building) {
        return;
    }
    // Building 12 with levels 0 to 2 and level 1 selected gives "12<1>*level_0*level_1*level_2*".
    std::string label =
        std::to_string(building->internalIdentifier()) + "<" + std::to_string(_selectedLevel->index()) + ">*";
    for (const auto& member : building->levels()) {
        label += "level_" + std::to_string(member->index()) + "*";
    }
    view()->setAccessibilityLabel(label);
}

// Size.

void ZLVLevelSelectorViewController::updateScrollViewHeight() {
    const auto root = view();
    // The old height must be off before a new one goes on, or the two would contradict each other.
    // The width constraint below is made once and kept.
    if (_scrollViewHeightConstraint) {
        _scrollViewHeightConstraint->setActive(false);
    }
    if (!_contentWidthConstraint) {
        _contentWidthConstraint = ZLVViewZelvor::zlv_addWidthConstraintWithConstant(*root, 0.0);
    }
    ZLVEdgeInsets inset;
    // A collapsed list has no limit, so its height is that of its content: one tile.
    const auto limit = _isExpanded ? expandedHeightLimit() : std::nullopt;
    _heightFollowsContent = !limit;
    const ZLVViewController* parent = parentViewController();
    // Only a list that reaches the top of its space can run under the parent's safe area; in the
    // other cases the inset stays zero.
    if (limit && parent != nullptr && parent->isViewLoaded()) {
        inset.top = parent->viewIfLoaded()->safeAreaInsets().top;
    }
    _scrollViewHeightConstraint = root->heightAnchor().constraintEqualToConstant(limit.value_or(0.0));
    _scrollView->setContentInset(inset);
    // Without a limit the constraint was made with 0, and layoutContent now gives it the content's
    // height. Activating it only afterwards keeps the zero from taking effect.
    layoutContent();
    _scrollViewHeightConstraint->setActive(true);
}

std::optional<double> ZLVLevelSelectorViewController::expandedHeightLimit() const {
    const auto space = _expandableCoordinateSpace.lock();
    // The check for an empty list also guards the subtraction below: size() is unsigned, and 0 - 1
    // would wrap to a huge number.
    if (!_isExpanded || !space || _levels.empty() || _scrollView->superview() == nullptr) {
        return std::nullopt;
    }
    // Tiles are square, so the stack's width stands for the height of one tile, however many are
    // shown.
    const double tile = _stackView->intrinsicContentSize().width;
    const double extra = (_stackView->spacing() + tile) * static_cast<double>(_levels.size() - 1);
    const ZLVRect frame = _scrollView->superview()->convertRectToView(_scrollView->frame(), space.get());
    // The frame is still that of the collapsed list, and extra is what the other tiles add
    // upwards. With 6 levels extra is (8 + 48) * 5 = 280: a frame from 200 to 248 would reach -80,
    // so the limit is 248; one starting at 300 ends at 20 and fits.
    if (frame.minY() - extra < 0.0) {
        return frame.maxY();
    }
    return std::nullopt;
}

// Expanding and collapsing.

void ZLVLevelSelectorViewController::setExpanded(bool expanded) {
    const bool changed = expanded != _isExpanded;
    _isExpanded = expanded;
    // Set even when the state stays the same, so the next question about a touch counts as a first
    // one.
    _willReceiveInitialOutsideTouch = true;
    if (!changed) {
        return;
    }
    animateLayout();
    if (expanded) {
        bringToFrontInExpandableSpace();
        scheduleMinify();
    } else {
        cancelMinify();
    }
}

void ZLVLevelSelectorViewController::animateLayout() {
    // Settles layout still pending, so that the animation starts from the true frames and moves
    // nothing but this change.
    if (ZLVView* superview = view()->superview()) {
        superview->layoutIfNeeded();
    }
    const auto weakSelf = weak_from_this();
    ZLVView::animateWithDuration(
        kAnimationSeconds,
        [weakSelf] {
            if (const auto self = std::static_pointer_cast<ZLVLevelSelectorViewController>(weakSelf.lock())) {
                self->refreshLayout();
            }
        },
        [weakSelf](bool) {
            // Scrolling waits for the end of the animation, when the tiles have their final
            // frames. If the list has collapsed meanwhile, the call returns at once.
            if (const auto self = std::static_pointer_cast<ZLVLevelSelectorViewController>(weakSelf.lock())) {
                self->scrollToSelectedLevel();
            }
        });
}

void ZLVLevelSelectorViewController::refreshLayout() {
    updateCarets();
    updateLevelControls();
    // Must come before the layout pass: expandedHeightLimit reads the scroll view's old frame. The
    // pass itself belongs inside the animation, as it is what moves the frames.
    updateScrollViewHeight();
    if (ZLVView* superview = view()->superview()) {
        superview->layoutIfNeeded();
    }
}

void ZLVLevelSelectorViewController::bringToFrontInExpandableSpace() {
    const auto space = _expandableCoordinateSpace.lock();
    if (!space) {
        return;
    }
    ZLVView* current = view().get();
    // Being in front of its siblings isn't enough if an ancestor is covered, so each ancestor is
    // raised in turn until the space is reached. If the space isn't an ancestor, the walk ends at
    // the topmost view.
    while (ZLVView* superview = current->superview()) {
        superview->bringSubviewToFront(current);
        if (superview == space.get()) {
            break;
        }
        current = superview;
    }
}

void ZLVLevelSelectorViewController::scrollToSelectedLevel() {
    if (!_isExpanded) {
        return;
    }
    for (const auto& tile : levelControls()) {
        if (tile->level() && _selectedLevel && *tile->level() == *_selectedLevel) {
            // The tile's frame is in the stack's coordinates and has to be converted for the
            // scroll view.
            _scrollView->scrollRectToVisible(_stackView->convertRectToView(tile->frame(), _scrollView.get()),
                                             true);
            return;
        }
    }
}

void ZLVLevelSelectorViewController::minifyLevelSelector() {
    collapse();
}

void ZLVLevelSelectorViewController::scheduleMinify() {
    // Drops works that have run or been cancelled, so the list doesn't grow with each drag.
    std::erase_if(_minifyWorks, [](const auto& work) { return !work->isPending(); });
    const auto weakSelf = weak_from_this();
    auto work = ZLVUIClock::after(kCollapseSeconds, [weakSelf] {
        if (const auto self = std::static_pointer_cast<ZLVLevelSelectorViewController>(weakSelf.lock())) {
            self->minifyLevelSelector();
        }
    });
    if (work) {
        _minifyWorks.push_back(std::move(work));
    }
}

void ZLVLevelSelectorViewController::cancelMinify() {
    // Reached from each collapse that changes the state, so an old timer can't close a list that
    // the user opens again soon after.
    for (const auto& work : _minifyWorks) {
        work->cancel();
    }
    _minifyWorks.clear();
}

void ZLVLevelSelectorViewController::controlTapped(ZLVLevelSelectorLevelControl& tile) {
    // A tap on a tile ends the running countdown whatever it leads to; expanding starts a fresh
    // one.
    cancelMinify();
    const auto level = tile.level();
    // A collapsed picker only opens, with no selection made. A tile without a level can't be
    // selected, so in an expanded list it just closes it.
    if (!_isExpanded || !level) {
        setExpanded(!_isExpanded);
        return;
    }
    if (ZLVLevelSelectorLevelControl::isSameLevel(level, _selectedLevel)) {
        collapse();
        return;
    }
    // Set directly and not through setSelectedLevel: the level comes from the present list, so no
    // reload is needed, and collapse() below restyles the tiles. A listener that passes the same
    // level back to setSelectedLevel meets its early return.
    _selectedLevel = level;
    updateAccessibilityLabel();
    ZLVDispatchAsyncOnMainQueue(
        [weakSelf = weak_from_this(), weakManager = std::weak_ptr(_listenerManager), level] {
            const auto self = std::static_pointer_cast<ZLVLevelSelectorViewController>(weakSelf.lock());
            const auto manager = weakManager.lock();
            if (!self || !manager) {
                return;
            }
            // The picker is locked for the whole round, so it outlives the calls even if a
            // listener lets go of it.
            manager->notifyListeners([self, level](ZLVLevelSelectorEventsListener& listener) {
                listener.levelSelectorDidSelect(*self, level);
            });
        });
    collapse();
}

// Life cycle and outside touches.

void ZLVLevelSelectorViewController::viewDidAppear(bool animated) {
    ZLVViewController::viewDidAppear(animated);
    // Still attached from an earlier appearance: adding it again is not needed. Without a window
    // nothing is attached, and the next appearance tries again.
    if (_outsideTapGestureRecognizer->view() != nullptr) {
        return;
    }
    _outsideTapGestureRecognizer->setDelegate(sharedSelf());
    if (ZLVWindow* window = view()->window()) {
        window->addGestureRecognizer(_outsideTapGestureRecognizer);
    }
}

void ZLVLevelSelectorViewController::viewWillDisappear(bool animated) {
    ZLVViewController::viewWillDisappear(animated);
    // Undoes viewDidAppear, which sets the delegate again; a picker off screen gets no more
    // questions about touches.
    _outsideTapGestureRecognizer->setDelegate({});
    if (ZLVView* holder = _outsideTapGestureRecognizer->view()) {
        holder->removeGestureRecognizer(_outsideTapGestureRecognizer.get());
    }
}

void ZLVLevelSelectorViewController::viewWillTransitionToSize(ZLVSize size,
                                                              const ZLVTransitionCoordinator& coordinator) {
    ZLVViewController::viewWillTransitionToSize(size, coordinator);
    // The expanded height was worked out from the old size, so the list closes and is measured
    // afresh when next opened.
    collapse();
}

// The recogniser only watches touches: on the platform it is asked twice per touch, so every other
// question counts, and a touch outside the tiles collapses the expanded list.
bool ZLVLevelSelectorViewController::gestureRecognizerShouldReceiveTouch(ZLVGestureRecognizer& recognizer,
                                                                         const ZLVTouch& touch) {
    (void)recognizer;
    if (_willReceiveInitialOutsideTouch) {
        // Cleared before the test, as collapse() sets the flag again. The second question for that
        // touch then looks like a first one, but finds the list collapsed and does nothing; the
        // next expansion restarts the count.
        _willReceiveInitialOutsideTouch = false;
        if (_isExpanded && !isTouchInsideStack(touch)) {
            collapse();
        }
    } else {
        // The second question for the same touch: it is skipped, and the next one belongs to a new
        // touch.
        _willReceiveInitialOutsideTouch = true;
    }
    return false;
}

bool ZLVLevelSelectorViewController::isTouchInsideStack(const ZLVTouch& touch) const {
    if (!isViewLoaded() || viewIfLoaded()->window() == nullptr) {
        return false;
    }
    // The point is in the stack's own coordinates and frame() in the container's. The two agree
    // because the stack is pinned to the container with zero insets, so its origin is 0, 0; an
    // inset there would shift this test.
    const ZLVPoint point = _stackView->convertPointFromView(touch.locationInView(nullptr), nullptr);
    return _stackView->frame().contains(point);
}

void ZLVLevelSelectorViewController::scrollViewWillBeginDragging(ZLVScrollView& scrollView) {
    (void)scrollView;
    cancelMinify();
}

void ZLVLevelSelectorViewController::scrollViewDidEndDraggingWillDecelerate(ZLVScrollView& scrollView,
                                                                            bool decelerate) {
    (void)scrollView;
    (void)decelerate;
    // The countdown starts when the finger lifts, even if the list is still gliding. Should the
    // picker be collapsed when it ends, the layout stays as it is.
    scheduleMinify();
}

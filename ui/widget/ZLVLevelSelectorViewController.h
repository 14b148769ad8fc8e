#pragma once

#include "api/ZLVListenerManager.h"
#include "platform/ui/controllers/ZLVViewController.h"
#include "platform/ui/controls/ZLVScrollViewDelegate.h"
#include "platform/ui/input/ZLVGestureRecognizerDelegate.h"
#include "ui/widget/ZLVLevelSelectorEventsListener.h"
#include "ui/widget/ZLVMapWidgetComponent.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class ZLVConfigurationManagerInterface;
class ZLVDelayedWork;
class ZLVImageView;
class ZLVLayoutConstraint;
class ZLVLevel;
class ZLVLevelSelectorLevelControl;
class ZLVScrollView;
class ZLVStackView;
class ZLVTapGestureRecognizer;

// The map widget's vertical floor picker. Collapsed it is one 48 × 48 tile, the selected level's, with
// carets hinting at levels above and below; a tap expands it into every level of the selected level's
// building, THE BUILDING'S LAST LEVEL AT THE TOP. Tapping another level selects it, tells the listeners
// once (levelSelectorDidSelect) and collapses; tapping the selected one only collapses. It collapses by
// itself kCollapseSeconds after expanding (after the end of a drag of the list, when the user drags),
// on a touch outside the tiles and on a size transition. The user's level carries a mark.
//
// The list follows the building of selectedLevel; it is empty without a selected level and for the
// site's outdoor area (the building whose identifier is the configured outdoor facility, read once at
// construction; kNoOutdoorBuilding without a configuration manager). Expanded, the list may fill the
// expandable space (the widget's component container) up to its top; when all tiles do not fit there
// the view is as tall as the room from that top to its own bottom and the list scrolls, its content
// inset at the top being the top safe-area inset of its parent view controller's view (the widget's).
//
// Timing, in seconds on the main loop's clock (ZLVUIClock): layout changes animate over
// kAnimationSeconds, the collapse timer runs kCollapseSeconds. Listener changes and selection reports
// go through ZLVDispatchAsyncOnMainQueue (at once on the main thread); otherwise main thread only. The
// picker lives in a shared pointer, as every view controller.
class ZLVLevelSelectorViewController : public ZLVViewController,
                                       public ZLVMapWidgetComponent,
                                       public ZLVScrollViewDelegate,
                                       public ZLVGestureRecognizerDelegate {
public:
    static constexpr int32_t kNoOutdoorBuilding = -1;
    static constexpr double kCollapseSeconds = 5.0;
    static constexpr double kAnimationSeconds = 0.3;

    // The outdoor building from the library's configuration manager.
    ZLVLevelSelectorViewController();
    // The outdoor building from `configurationManager`'s global configuration; kNoOutdoorBuilding
    // without one.
    explicit ZLVLevelSelectorViewController(
        const std::shared_ptr<ZLVConfigurationManagerInterface>& configurationManager);
    ~ZLVLevelSelectorViewController() override;

    ZLVMapWidgetComponentType type() const override { return ZLVMapWidgetComponentType::levelSelector; }

    void addListener(std::shared_ptr<ZLVLevelSelectorEventsListener> listener);
    void removeListener(std::shared_ptr<ZLVLevelSelectorEventsListener> listener);
    const std::shared_ptr<ZLVListenerManager<ZLVLevelSelectorEventsListener>>& listenerManager() const {
        return _listenerManager;
    }

    // The level shown on the map; a different one (by equality) reloads the list.
    const std::shared_ptr<ZLVLevel>& selectedLevel() const { return _selectedLevel; }
    void setSelectedLevel(std::shared_ptr<ZLVLevel> level);
    // The user's current level, marked in the list.
    const std::shared_ptr<ZLVLevel>& userLevel() const { return _userLevel; }
    void setUserLevel(std::shared_ptr<ZLVLevel> level);
    // The area the expanded list may fill; held weakly (the widget owns it).
    std::shared_ptr<ZLVView> expandableCoordinateSpace() const { return _expandableCoordinateSpace.lock(); }
    void setExpandableCoordinateSpace(const std::shared_ptr<ZLVView>& space) {
        _expandableCoordinateSpace = space;
    }

    bool isExpanded() const { return _isExpanded; }
    // The levels of the current building, in the building's order.
    const std::vector<std::shared_ptr<ZLVLevel>>& levels() const { return _levels; }
    int32_t outdoorBuildingId() const { return _outdoorBuildingId; }
    bool willReceiveInitialOutsideTouch() const { return _willReceiveInitialOutsideTouch; }

    // The action of every tile's touch-up-inside.
    void controlTapped(ZLVLevelSelectorLevelControl& tile);
    // Collapses (the timer's work).
    void minifyLevelSelector();

    // Views, for the widget and tests; made at construction, set up when the view loads.
    const std::shared_ptr<ZLVScrollView>& scrollView() const { return _scrollView; }
    const std::shared_ptr<ZLVView>& containerView() const { return _containerView; }
    const std::shared_ptr<ZLVStackView>& stackView() const { return _stackView; }
    const std::shared_ptr<ZLVImageView>& topCaretView() const { return _topCaretView; }
    const std::shared_ptr<ZLVImageView>& bottomCaretView() const { return _bottomCaretView; }
    const std::shared_ptr<ZLVTapGestureRecognizer>& outsideTapGestureRecognizer() const {
        return _outsideTapGestureRecognizer;
    }
    const std::shared_ptr<ZLVLayoutConstraint>& scrollViewHeightConstraint() const {
        return _scrollViewHeightConstraint;
    }
    // The tiles, top to bottom.
    std::vector<std::shared_ptr<ZLVLevelSelectorLevelControl>> levelControls() const;

    // View life cycle.
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewWillTransitionToSize(ZLVSize size, const ZLVTransitionCoordinator& coordinator) override;

    // Scroll view: a drag holds the collapse timer until kCollapseSeconds after it ends.
    void scrollViewWillBeginDragging(ZLVScrollView& scrollView) override;
    void scrollViewDidEndDraggingWillDecelerate(ZLVScrollView& scrollView, bool decelerate) override;
    // Outside-tap recogniser: never lets it receive a touch, only looks at it (see the source).
    bool gestureRecognizerShouldReceiveTouch(ZLVGestureRecognizer& recognizer,
                                             const ZLVTouch& touch) override;

protected:
    // Each can be overridden; the base versions do what the class comment says.
    virtual void reloadLevels(const std::shared_ptr<ZLVLevel>& level);
    virtual void updateAccessibilityLabel();

private:
    void updateLevelControl(ZLVLevelSelectorLevelControl& tile);
    void updateLevelControls();
    void updateCarets();
    void updateScrollViewHeight();
    std::optional<double> expandedHeightLimit() const;
    void setExpanded(bool expanded);
    void collapse() { setExpanded(false); }
    void animateLayout();
    void refreshLayout();
    void bringToFrontInExpandableSpace();
    void scrollToSelectedLevel();
    bool isTouchInsideStack(const ZLVTouch& touch) const;
    void scheduleMinify();
    void cancelMinify();
    // The list's content in the scroll view's content coordinates: the container as large as the stack
    // needs, and the scroll view's content size the same.
    void layoutContent();
    void removeAllLevelControls();
    std::shared_ptr<ZLVLevelSelectorViewController> sharedSelf();

    std::shared_ptr<ZLVLayoutConstraint> _scrollViewHeightConstraint;
    // The height constraint is the content's height (not the expanded limit): layoutContent keeps it so.
    bool _heightFollowsContent = true;
    // The view is as wide as its content.
    std::shared_ptr<ZLVLayoutConstraint> _contentWidthConstraint;
    const std::shared_ptr<ZLVListenerManager<ZLVLevelSelectorEventsListener>> _listenerManager;
    std::weak_ptr<ZLVView> _expandableCoordinateSpace;
    bool _isExpanded = false;
    std::vector<std::shared_ptr<ZLVLevel>> _levels;
    std::shared_ptr<ZLVLevel> _userLevel;
    std::shared_ptr<ZLVLevel> _selectedLevel;
    const std::shared_ptr<ZLVScrollView> _scrollView;
    const std::shared_ptr<ZLVView> _containerView;
    const std::shared_ptr<ZLVStackView> _stackView;
    const std::shared_ptr<ZLVImageView> _topCaretView;
    const std::shared_ptr<ZLVImageView> _bottomCaretView;
    const std::shared_ptr<ZLVTapGestureRecognizer> _outsideTapGestureRecognizer;
    bool _willReceiveInitialOutsideTouch = true;
    const int32_t _outdoorBuildingId;
    // Every scheduled collapse not yet run; cancelling one cancels them all.
    std::vector<std::shared_ptr<ZLVDelayedWork>> _minifyWorks;
};

#pragma once

#include "platform/ui/views/ZLVLayoutAnchor.h"
#include "ui/widget/ZLVHitThroughView.h"
#include "ui/widget/ZLVMapWidgetComponent.h"
#include "ui/widget/ZLVMapWidgetComponentPlacement.h"

#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class ZLVLayoutConstraint;
class ZLVStackView;
class ZLVToastContainerView;
class ZLVViewController;

// The layer of the map widget's floating controls: a vertical stack in each corner (spacing 8, 16
// points inside the safe area), the toast container between the two bottom stacks, and the map's
// touches let through wherever no control is (ZLVHitThroughView).
//
// A component goes to the end of a top stack (top stacks grow downward) and to the start of a bottom one
// (bottom stacks grow upward: the newest is the highest). The container holds its components weakly: the
// stacks keep the views, the widget the view controllers. A component's view is hidden when its type is
// hidden, or while the loading view is present unless it is the exit button, the one control usable
// while the map loads. The two bottom stacks are made with the container (the toast container is
// pinned to them); the top ones when their first component comes. The toast container is held to no
// size at the lowest priority, so that it takes the size of the toast it shows and none without one.
//
// Docking pins an edge of the container to the same edge of its current superview; without a superview
// the anchor becomes none and the earlier constraint stays active. The top constraint has priority 999
// so that a widget shorter than its controls gives way at the top. Main thread only.
class ZLVMapWidgetComponentContainerView : public ZLVHitThroughView {
public:
    static constexpr double kStackSpacing = 8.0;
    static constexpr double kStackInset = 16.0;
    static constexpr float kTopDockPriority = 999.0f;

    ZLVMapWidgetComponentContainerView();
    explicit ZLVMapWidgetComponentContainerView(ZLVRect frame);

    template <typename Component>
    requires std::derived_from<Component, ZLVView> && std::derived_from<Component, ZLVMapWidgetComponent>
    void addComponent(const std::shared_ptr<Component>& component,
                      const ZLVMapWidgetComponentPlacement& placement) {
        addComponentEntry(std::weak_ptr<ZLVView>(component), component->type(), placement);
    }
    // The controller's view goes in the stack; the controller is not made a child here.
    template <typename Component>
    requires std::derived_from<Component, ZLVViewController> &&
        std::derived_from<Component, ZLVMapWidgetComponent>
    void addComponent(const std::shared_ptr<Component>& component,
                      const ZLVMapWidgetComponentPlacement& placement) {
        addComponentEntry(std::weak_ptr<ZLVViewController>(component), component->type(), placement);
    }

    // Hides every type outside `types`; nothing changes when that hides the types hidden already.
    void setVisibleComponentTypes(const std::set<int64_t>& types);
    const std::set<int64_t>& hiddenComponentTypes() const { return _hiddenComponentTypes; }

    bool isLoadingViewPresent() const { return _isLoadingViewPresent; }
    void setIsLoadingViewPresent(bool present);

    void dockVertically(const std::set<ZLVMapWidgetComponentVerticalPlacement>& edges);
    void dockHorizontally(const std::set<ZLVMapWidgetComponentHorizontalPlacement>& edges);
    const std::optional<ZLVLayoutAnchor>& topDockAnchor() const { return _topDockAnchor; }
    const std::optional<ZLVLayoutAnchor>& bottomDockAnchor() const { return _bottomDockAnchor; }
    const std::optional<ZLVLayoutAnchor>& leadingDockAnchor() const { return _leadingDockAnchor; }
    const std::optional<ZLVLayoutAnchor>& trailingDockAnchor() const { return _trailingDockAnchor; }
    void setTopDockAnchor(std::optional<ZLVLayoutAnchor> anchor);
    void setBottomDockAnchor(std::optional<ZLVLayoutAnchor> anchor);
    void setLeadingDockAnchor(std::optional<ZLVLayoutAnchor> anchor);
    void setTrailingDockAnchor(std::optional<ZLVLayoutAnchor> anchor);
    const std::shared_ptr<ZLVLayoutConstraint>& topDockConstraint() const { return _topDockConstraint; }
    const std::shared_ptr<ZLVLayoutConstraint>& bottomDockConstraint() const { return _bottomDockConstraint; }
    const std::shared_ptr<ZLVLayoutConstraint>& leadingDockConstraint() const {
        return _leadingDockConstraint;
    }
    const std::shared_ptr<ZLVLayoutConstraint>& trailingDockConstraint() const {
        return _trailingDockConstraint;
    }

    // The stack of a corner, none for a top corner that has had no component yet.
    std::shared_ptr<ZLVStackView> existingStack(const ZLVMapWidgetComponentPlacement& placement) const;
    const std::shared_ptr<ZLVToastContainerView>& toastContainerView() const { return _toastContainerView; }

private:
    struct Entry {
        ZLVMapWidgetComponentReference component;
        ZLVMapWidgetComponentType type;
    };

    void addComponentEntry(ZLVMapWidgetComponentReference component, ZLVMapWidgetComponentType type,
                           const ZLVMapWidgetComponentPlacement& placement);
    void updateComponentVisibility(const Entry& entry) const;
    void updateAllComponentsVisibility();
    std::shared_ptr<ZLVStackView>& stack(const ZLVMapWidgetComponentPlacement& placement);
    void setUpToastContainer();
    void repin(std::optional<ZLVLayoutAnchor>& current, std::optional<ZLVLayoutAnchor> anchor,
               std::shared_ptr<ZLVLayoutConstraint>& constraint, ZLVLayoutAnchor edge, float priority);

    bool _isLoadingViewPresent = false;
    std::optional<ZLVLayoutAnchor> _topDockAnchor;
    std::optional<ZLVLayoutAnchor> _bottomDockAnchor;
    std::optional<ZLVLayoutAnchor> _leadingDockAnchor;
    std::optional<ZLVLayoutAnchor> _trailingDockAnchor;
    std::shared_ptr<ZLVLayoutConstraint> _topDockConstraint;
    std::shared_ptr<ZLVLayoutConstraint> _bottomDockConstraint;
    std::shared_ptr<ZLVLayoutConstraint> _leadingDockConstraint;
    std::shared_ptr<ZLVLayoutConstraint> _trailingDockConstraint;
    std::shared_ptr<ZLVStackView> _topLeadingStack;
    std::shared_ptr<ZLVStackView> _topTrailingStack;
    std::shared_ptr<ZLVStackView> _bottomLeadingStack;
    std::shared_ptr<ZLVStackView> _bottomTrailingStack;
    std::vector<Entry> _allComponents; // weakly held; the gone ones are dropped as they are met
    std::set<int64_t> _hiddenComponentTypes;
    std::shared_ptr<ZLVToastContainerView> _toastContainerView;
};

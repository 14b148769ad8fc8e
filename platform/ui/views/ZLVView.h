#pragma once

#include "platform/ui/graphics/ZLVAffineTransform.h"
#include "platform/ui/graphics/ZLVColor.h"
#include "platform/ui/graphics/ZLVEdgeInsets.h"
#include "platform/ui/graphics/ZLVRect.h"
#include "platform/ui/views/ZLVAccessibility.h"
#include "platform/ui/views/ZLVLayoutItem.h"
#include "platform/ui/views/ZLVResponder.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ZLVGestureRecognizer;
class ZLVLayer;
class ZLVLayoutConstraint;
class ZLVLayoutGuide;
class ZLVSnapshotCanvas;
class ZLVViewAnimation;
class ZLVViewController;
class ZLVWindow;

// A view of the platform's toolkit as a record: its place in the tree, its geometry, look, interaction
// flags, accessibility, gesture recognisers and layout constraints. Nothing is drawn on a screen; a
// test or a snapshot reads the values, and dumpTree() writes the tree as text.
//
// Geometry as the platform defines it: `bounds` in the view's own coordinates (its origin is where the
// view's content starts: a scroll view's content offset), `center` in the superview's coordinates,
// `transform` applied about the centre, and `frame` the smallest upright rectangle in the superview's
// coordinates that holds the transformed bounds. They live in the view's layer (layer()), as do alpha,
// visibility, background colour and clipping. Points; y grows downwards; angles in radians.
//
// The tree: a superview holds its subviews in shared pointers, back to front; a subview knows its
// superview by address (cleared when the superview lets it go or goes away). A view is in a window
// when its topmost superview is a ZLVWindow. Moving views in and out of windows tells a view
// controller whose view it is, so that its appearance calls follow (see ZLVViewController).
//
// Layout: a view asks for a layout pass (setNeedsLayout) when its size, subviews or constraints
// change; the pass runs on the main loop's next turn for views in a window (layoutIfNeeded runs it at
// once). It first resolves the active constraints (ZLVLayoutSolver: views that do not translate their
// autoresizing mask into constraints take the frames their constraints give, conflicts and ambiguities
// are reported), then calls layoutSubviews top down and, around it, a view controller's
// viewWillLayoutSubviews and viewDidLayoutSubviews. Views that translate their mask keep the frames the
// program sets. The constraints are solved only where the layout's inputs changed since the last pass
// (a text, an image, a constraint, a subview, a frame the program set): each change marks its view,
// and the pass solves the subtree of the change's layout boundary (ZLVLayoutBoundary), with exactly
// the frames a solve of the whole tree would give; a frame tick far from the rest never lays out the
// window.
//
// Views live in shared pointers (make them with std::make_shared). Main thread only.
class ZLVView : public ZLVResponder, public ZLVAccessibility, public ZLVLayoutItem {
public:
    // How content is fitted into the bounds (kept as set).
    enum class ContentMode {
        scaleToFill,
        scaleAspectFit,
        scaleAspectFill,
        redraw,
        center,
        top,
        bottom,
        left,
        right
    };
    // The light or dark appearance a view asks for.
    enum class UserInterfaceStyle { unspecified, light, dark };
    // Bits of the platform's view animation options (kept as given).
    struct AnimationOptions {
        static constexpr uint64_t allowUserInteraction = 1 << 1;
        static constexpr uint64_t beginFromCurrentState = 1 << 2;
        static constexpr uint64_t curveEaseInOut = 0 << 16;
        static constexpr uint64_t curveEaseIn = 1 << 16;
        static constexpr uint64_t curveEaseOut = 2 << 16;
        static constexpr uint64_t curveLinear = 3 << 16;
    };

    ZLVView();
    explicit ZLVView(ZLVRect frame);
    ~ZLVView() override;

    // Tree.
    ZLVView* superview() const { return _superview; }
    const std::vector<std::shared_ptr<ZLVView>>& subviews() const { return _subviews; }
    // Adding a view that has a superview moves it (also within the same superview, to the front).
    void addSubview(std::shared_ptr<ZLVView> view);
    // An index past the end puts it in front.
    void insertSubviewAtIndex(std::shared_ptr<ZLVView> view, size_t index);
    // In front when `sibling` is not a subview.
    void insertSubviewBelowSubview(std::shared_ptr<ZLVView> view, const ZLVView* sibling);
    void insertSubviewAboveSubview(std::shared_ptr<ZLVView> view, const ZLVView* sibling);
    void removeFromSuperview();
    void bringSubviewToFront(const ZLVView* view);
    void sendSubviewToBack(const ZLVView* view);
    // True for the view itself too.
    bool isDescendantOfView(const ZLVView* view) const;
    ZLVWindow* window() const;
    // This view or the first descendant (depth first, back to front) with the tag.
    std::shared_ptr<ZLVView> viewWithTag(int64_t tag);
    // The nearest view both are in (either of them when one holds the other).
    static ZLVView* nearestCommonAncestor(ZLVView& a, ZLVView& b);

    // Geometry.
    ZLVRect frame() const;
    void setFrame(ZLVRect frame);
    ZLVRect bounds() const;
    void setBounds(ZLVRect bounds);
    ZLVPoint center() const;
    void setCenter(ZLVPoint center);
    ZLVAffineTransform transform() const;
    void setTransform(const ZLVAffineTransform& transform);
    // Between this view's coordinates and another view's of the same tree; none means the window's
    // (the topmost superview's) coordinates.
    ZLVPoint convertPointToView(ZLVPoint point, const ZLVView* view) const;
    ZLVPoint convertPointFromView(ZLVPoint point, const ZLVView* view) const;
    ZLVRect convertRectToView(const ZLVRect& rect, const ZLVView* view) const;
    ZLVRect convertRectFromView(const ZLVRect& rect, const ZLVView* view) const;

    // Safe area: the part of the window's safe-area insets that this view's bounds reach into (a
    // window answers its own insets).
    virtual ZLVEdgeInsets safeAreaInsets() const;
    ZLVLayoutGuide& safeAreaLayoutGuide();
    ZLVEdgeInsets layoutMargins() const { return _layoutMargins; }
    void setLayoutMargins(ZLVEdgeInsets margins);
    ZLVLayoutGuide& layoutMarginsGuide();

    // Look.
    double alpha() const;
    void setAlpha(double alpha);
    bool isHidden() const;
    virtual void setHidden(bool hidden);
    std::optional<ZLVColor> backgroundColor() const;
    void setBackgroundColor(std::optional<ZLVColor> color);
    // Its own tint, else its superview's, else the platform's blue.
    ZLVColor tintColor() const;
    void setTintColor(std::optional<ZLVColor> color) { _tintColor = color; }
    bool clipsToBounds() const;
    void setClipsToBounds(bool clips);
    bool isOpaque() const { return _opaque; }
    void setOpaque(bool opaque) { _opaque = opaque; }
    ContentMode contentMode() const { return _contentMode; }
    void setContentMode(ContentMode mode) { _contentMode = mode; }
    UserInterfaceStyle overrideUserInterfaceStyle() const { return _userInterfaceStyle; }
    void setOverrideUserInterfaceStyle(UserInterfaceStyle style) { _userInterfaceStyle = style; }
    const std::shared_ptr<ZLVLayer>& layer() const { return _layer; }

    // Interaction.
    // The deepest view at `point` (in this view's coordinates) that takes the touch: none when this view
    // is hidden, nearly transparent (alpha below 0.01), takes no touches or the point is not inside it
    // (pointInside); else the answer of the front-most subview that has one, else this view. A view
    // answering none lets the touch go on to the views behind it.
    virtual ZLVView* hitTest(ZLVPoint point);
    // Whether the point (in this view's coordinates) is in the bounds.
    virtual bool pointInside(ZLVPoint point) const { return bounds().contains(point); }
    bool isUserInteractionEnabled() const { return _userInteractionEnabled; }
    void setUserInteractionEnabled(bool enabled) { _userInteractionEnabled = enabled; }
    int64_t tag() const { return _tag; }
    void setTag(int64_t tag) { _tag = tag; }
    // Whether a touch could reach the view: it and every superview are shown, not transparent
    // (alpha 0.01 or more) and take touches.
    bool canReceiveTouches() const;
    const std::vector<std::shared_ptr<ZLVGestureRecognizer>>& gestureRecognizers() const {
        return _recognizers;
    }
    // A recogniser belongs to one view at a time; adding it here takes it from its former view.
    void addGestureRecognizer(std::shared_ptr<ZLVGestureRecognizer> recognizer);
    void removeGestureRecognizer(const ZLVGestureRecognizer* recognizer);
    // Resigns the first responder found in this view's subtree; true when none is left holding it.
    bool endEditing(bool force);

    // Layout.
    void setNeedsLayout();
    bool needsLayout() const { return _needsLayout; }
    // Runs the layout pass now, if one is due: the constraints of the tree where they changed, then
    // layoutSubviews of this view's subtree.
    void layoutIfNeeded();
    virtual void layoutSubviews() {}
    void setNeedsDisplay();
    bool needsDisplay() const { return _needsDisplay; }
    // Called in the display pass after setNeedsDisplay, with the bounds; nothing is drawn.
    virtual void drawRect(ZLVRect rect) { (void)rect; }
    // Draws what the view shows into a snapshot (ZLVSnapshotCanvas::snapshot), in its own coordinates
    // and under its subviews: the background colour, then the border, both with the layer's corner
    // radius. Views with content of their own (labels, image views, the map) add it.
    virtual void drawSnapshot(ZLVSnapshotCanvas& canvas) const;
    bool translatesAutoresizingMaskIntoConstraints() const { return _translatesAutoresizingMask; }
    void setTranslatesAutoresizingMaskIntoConstraints(bool translates);
    // The active constraints this view holds, in the order they were activated.
    const std::vector<std::shared_ptr<ZLVLayoutConstraint>>& constraints() const { return _constraints; }
    // What the view's content needs on each axis, kNoIntrinsicMetric where it needs nothing of its own
    // (a plain view). A constrained view is held to it: no larger than it at its hugging priority, no
    // smaller at its compression resistance.
    static constexpr double kNoIntrinsicMetric = -1.0;
    virtual ZLVSize intrinsicContentSize() const { return {kNoIntrinsicMetric, kNoIntrinsicMetric}; }
    // Asks for a layout pass; during one, the constraints are solved again with the new size (a text
    // of more lines measured at the width the last solve gave it).
    void invalidateIntrinsicContentSize();
    float contentHuggingPriorityForAxis(ZLVLayoutAxis axis) const;
    void setContentHuggingPriority(float priority, ZLVLayoutAxis axis);
    float contentCompressionResistancePriorityForAxis(ZLVLayoutAxis axis) const;
    void setContentCompressionResistancePriority(float priority, ZLVLayoutAxis axis);
    ZLVLayoutAnchor firstBaselineAnchor() const { return anchor(ZLVLayoutAttribute::firstBaseline); }
    ZLVLayoutAnchor lastBaselineAnchor() const { return anchor(ZLVLayoutAttribute::lastBaseline); }
    void addLayoutGuide(std::shared_ptr<ZLVLayoutGuide> guide);
    void removeLayoutGuide(const ZLVLayoutGuide* guide);
    const std::vector<std::shared_ptr<ZLVLayoutGuide>>& layoutGuides() const { return _layoutGuides; }
    ZLVView* owningLayoutView() override { return this; }
    std::string layoutDescription() const override;

    // What the layout passes solved since the last reset, for tests and benchmarks: the solves, the
    // views and held constraints they took in, and the views of the largest one.
    struct LayoutStatistics {
        uint64_t solves = 0;
        uint64_t views = 0;
        uint64_t constraints = 0;
        uint64_t largestSolveViews = 0;
    };
    static LayoutStatistics layoutStatistics();
    static void resetLayoutStatistics();

    // The tree from this view as indented text, one line per view, two spaces per level:
    //   ZLVLabel id="title" frame=(16 63 358 40) text="Hello"
    // the class (the object's own, as the program names it), the accessibility identifier when set,
    // the frame, "hidden" when hidden, the alpha when not 1, and what the view shows (a label's
    // text, a button's title...). Numbers with at most three decimals.
    std::string dumpTree() const;

    // View animations (ZLVViewAnimation): the changes apply at the end of the delay and duration on
    // the main loop's clock, then the completion hears finished true. Seconds.
    static std::shared_ptr<ZLVViewAnimation>
    animateWithDuration(double duration, std::function<void()> animations,
                        std::function<void(bool finished)> completion = {});
    static std::shared_ptr<ZLVViewAnimation>
    animateWithDuration(double duration, double delay, uint64_t options, std::function<void()> animations,
                        std::function<void(bool finished)> completion);
    // A spring: the damping ratio (0 to 1) and the initial velocity are kept with the animation.
    static std::shared_ptr<ZLVViewAnimation>
    animateWithDurationUsingSpring(double duration, double delay, double dampingRatio, double initialVelocity,
                                   uint64_t options, std::function<void()> animations,
                                   std::function<void(bool finished)> completion);
    // Runs the changes at once.
    static void performWithoutAnimation(const std::function<void()>& changes) { changes(); }

    ZLVResponder* nextResponder() const override;

    // The view controller whose view this is, if any.
    ZLVViewController* owningViewController() const { return _viewController; }

protected:
    // Hooks around tree changes, for subclasses.
    virtual void willMoveToSuperview(ZLVView* newSuperview) { (void)newSuperview; }
    virtual void didMoveToSuperview() {}
    virtual void willMoveToWindow(ZLVWindow* newWindow) { (void)newWindow; }
    virtual void didMoveToWindow() {}
    virtual void didAddSubview(ZLVView& subview) { (void)subview; }
    virtual void willRemoveSubview(ZLVView& subview) { (void)subview; }
    // A subview's intrinsic content size was invalidated (a view that places its subviews by their
    // sizes, as a stack view does, places them again).
    virtual void subviewIntrinsicContentSizeDidChange(ZLVView& subview) { (void)subview; }
    // What the view shows, for its line of dumpTree(), such as `text="Hello"`; empty by default.
    virtual std::string dumpAttributes() const { return {}; }
    // Quotes a text for dumpAttributes(): in double quotes, with quotes, backslashes and line breaks
    // escaped.
    static std::string dumpQuoted(const std::string& text);
    ZLVWindow* responderWindow() const override { return window(); }
    // Where the view is in its window's coordinates (its frame there).
    ZLVRect defaultAccessibilityFrame() const override;
    // A window answers itself.
    virtual ZLVWindow* asWindow() { return nullptr; }
    virtual const ZLVWindow* asWindow() const { return nullptr; }
    // The layout's inputs changed in this view (what it shows, which sizes it), without asking for a
    // pass: the next one solves them again.
    void invalidateLayoutInputs() { setNeedsSolve(); }

private:
    friend class ZLVLayoutBoundary;
    friend class ZLVLayoutConstraint;
    friend class ZLVLayoutSolver;
    friend class ZLVSnapshotCanvas;
    friend class ZLVViewController;
    friend class ZLVWindow;

    void attachSubview(std::shared_ptr<ZLVView> view, size_t index);
    // Takes the subview out of this view's list; its superview is cleared.
    void detachSubview(ZLVView& view);
    // Tells the subtree it is about to leave `oldWindow` for `newWindow`, and then that it did.
    void notifyWillMoveToWindow(ZLVWindow* oldWindow, ZLVWindow* newWindow);
    void notifyDidMoveToWindow(ZLVWindow* newWindow);
    // Deactivates the constraints held by this view's ancestors that name a view of this subtree.
    void deactivateConstraintsLeavingSubtree();
    void holdConstraint(std::shared_ptr<ZLVLayoutConstraint> constraint);
    void releaseConstraint(const ZLVLayoutConstraint& constraint);
    // A constraint this view holds was activated or changed: an own size rule changes this view's
    // frame, which the view above reads.
    void constraintChanged(const ZLVLayoutConstraint& constraint);
    // The constraints of the tree this view is in where they changed, then the layout pass of this
    // view's subtree; again while the layoutSubviews calls moved views (a stack view placing its
    // arranged views), a few times at most; what the last solve of each part found is reported.
    void runLayoutRounds();
    void runLayoutPass();
    // Sets _needsLayout (and the flags of the views above) and asks the window for a pass.
    void flagNeedsLayout();
    // The layout's inputs changed in this view's subtree: the next pass solves the subtree of its
    // layout boundary.
    void setNeedsSolve();
    // After the frame changed from `before` (and the bounds' origin moved when `boundsMoved`): marks
    // what the solver must read again.
    void geometryChanged(const ZLVRect& before, bool boundsMoved);
    // Whether an active constraint held above this view names it.
    bool isNamedFromAbove() const;
    bool isArrangedInStack() const;
    // _layoutBelow from this view's own flag and its subviews'.
    void refreshLayoutBelow();
    // The views marked by setNeedsSolve in this subtree, their marks cleared.
    void takeSolveStarts(std::vector<ZLVView*>& starts);
    // What the last solve of each part of a tree found during one pass.
    struct RegionFindings;
    // Solves the subtrees of the boundaries of the marked views of the tree of `root`.
    static void solveMarkedRegions(ZLVView& root, RegionFindings& findings);
    static void solveRegion(ZLVView& boundary, RegionFindings& findings);
    void runDisplayPass();
    void dumpInto(std::string& text, int depth) const;
    // The transform from this view's coordinates to its superview's.
    ZLVAffineTransform transformToSuperview() const;
    ZLVAffineTransform transformToAncestor(const ZLVView* ancestor) const;

    std::shared_ptr<ZLVLayer> _layer;
    ZLVView* _superview = nullptr;
    std::vector<std::shared_ptr<ZLVView>> _subviews;
    ZLVViewController* _viewController = nullptr; // set and cleared by the controller owning this view

    std::optional<ZLVColor> _tintColor;
    bool _opaque = true;
    ContentMode _contentMode = ContentMode::scaleToFill;
    UserInterfaceStyle _userInterfaceStyle = UserInterfaceStyle::unspecified;
    bool _userInteractionEnabled = true;
    int64_t _tag = 0;
    std::vector<std::shared_ptr<ZLVGestureRecognizer>> _recognizers;

    bool _needsLayout = true;
    bool _layoutBelow = true; // this view or one below it needs layout: a pass skips the rest
    bool _solveStart = true;  // the layout's inputs changed here (setNeedsSolve)
    bool _solveBelow = true;  // this view or one below it is such a start
    // The safe-area insets the last solve of this view read for its guide (a move changes them).
    std::optional<ZLVEdgeInsets> _solvedSafeAreaInsets;
    bool _needsDisplay = true;
    bool _translatesAutoresizingMask = true;
    std::vector<std::shared_ptr<ZLVLayoutConstraint>> _constraints;
    float _hugging[2] = {ZLVLayoutPriority::defaultLow, ZLVLayoutPriority::defaultLow};
    float _compressionResistance[2] = {ZLVLayoutPriority::defaultHigh, ZLVLayoutPriority::defaultHigh};
    std::vector<std::shared_ptr<ZLVLayoutGuide>> _layoutGuides;
    ZLVLayoutGuide* _safeAreaGuide = nullptr;
    ZLVLayoutGuide* _marginsGuide = nullptr;
    ZLVEdgeInsets _layoutMargins{8.0, 8.0, 8.0, 8.0};
};

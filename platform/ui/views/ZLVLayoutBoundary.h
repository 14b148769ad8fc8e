#pragma once

#include <unordered_map>

class ZLVLayoutItem;
class ZLVView;

// Where a layout pass may solve less than the whole tree. A change of the layout's inputs in a view
// (its text, image, constraints, subviews, frame set by the program) can only move the views that its
// constraints reach; the pass solves the subtree of the change's LAYOUT BOUNDARY, the nearest view, the
// changed one or an ancestor, whose subtree ZLVLayoutSolver::solve can lay out alone and GIVE EXACTLY
// THE FRAMES OF THE WHOLE TREE'S SOLVE. A view B is one when
//   - it is the root of the tree; or
//   - no active constraint ties a view (or guide) of its subtree below it, or a guide of its own, to a
//     view outside its subtree (the holder of such a constraint is an ancestor of B: the solve of B's
//     subtree would not see it), B is no arranged view of a stack view (its content sizes the stack),
//     and B's frame does not follow its content: either the solver takes B's frame as it is (B
//     translates its autoresizing mask into constraints), or its own constant sizes and required
//     equalities held above B fix B's edges and sizes to views whose frames are themselves fixed so (the
//     root, views that translate their mask inside fixed ones, the safe-area and margins guides of fixed
//     views, views fixed by required equalities in turn).
// In both cases the rows of B's subtree meet the rest of the tree only through B's edges, which they
// cannot move: the whole tree's solve splits into B's subtree and the rest. Rows whose value changes
// when the whole subtree moves (a position times a multiplier other than 1, a position equal to a size)
// would tell the subtree's solve from the whole tree's: while such a constraint is active anywhere, the
// root is every change's boundary.
//
// One instance per pass over one tree: it remembers which views it found fixed. Main thread only.
class ZLVLayoutBoundary {
public:
    ZLVLayoutBoundary() = default;

    // The boundary of a change of the layout's inputs in `changed`'s subtree.
    ZLVView& boundaryOf(ZLVView& changed);

private:
    enum class Fixed : char { computing, no, yes };

    // Whether `view`'s subtree can be solved alone (see above).
    bool canSolveAlone(ZLVView& view);
    // Whether the frame of `view` is fixed whatever the views below it hold.
    bool isFixed(ZLVView& view);
    bool isFixedItem(ZLVLayoutItem& item);
    // Whether its own constant sizes and required equalities held above `view`, to fixed items only,
    // fix its edges and sizes.
    bool isPinned(ZLVView& view);

    std::unordered_map<const ZLVView*, Fixed> _fixed;
};

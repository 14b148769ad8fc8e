#pragma once

#include "platform/ui/views/ZLVLayoutSystem.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

class ZLVLayoutGuide;
class ZLVView;

// The toolkit's layout model: turns the active constraints of a view tree into frames, as a layout
// pass asks (ZLVView::layoutIfNeeded and the window's pass).
//
// Every edge, centre and size is a linear expression over the frames of the views that do not
// translate their autoresizing mask into constraints (the root of the tree and the views that do
// translate it keep their frames, as do the arranged views of a stack view, which the stack view
// places) and of the layout guides a program adds; the safe-area guide is its view's bounds less the
// safe-area insets the view has when the pass starts, the margins guide its bounds less its layout
// margins. Computed in the root's superview's coordinates, ignoring transforms.
//
// The constraints are rows of a linear system (ZLVLayoutSystem) solved exactly, as Cassowary solves
// them: a required constraint holds unless it conflicts with the required ones taken before it (the
// equalities before the inequalities, each in the order their holders were met, depth first, back to
// front, and each holder activated them); then, priority by priority from the strongest, the optional ones
// are broken as little as they can be (the sum of how far each misses, in points), and a stronger priority
// always wins over any number of weaker ones. A view with an intrinsic content size gets `size >= intrinsic`
// at its compression resistance and `size <= intrinsic` at its hugging priority. A hidden arranged
// view's own size rules (on it alone) are left out: its stack gives it no room. A required constraint
// that cannot hold is a conflict; a lower one that cannot simply yields. A frame value that the
// optimum leaves free makes the layout ambiguous and keeps its value from before, or the nearest value
// the optimum allows.
//
// The solve takes a root and the subtree under it alone: views outside it are not read.
//
// Conflicts and ambiguities are found by solve and told by report: logged as warnings and recorded
// (ZLVUIRecorder) as
//   "layoutConflict" subject: the constraint's description, detail: the holder's description
//   "layoutAmbiguous" subject: the item's description, detail: the free values ("x width")
// so that a test can assert there is none. A layout pass solves again while layoutSubviews moves views
// (a stack view placing its arranged views after the solve that sized the stack), and reports only
// what its last solve found: until then the frames the stack views keep are the ones of before.
// Main thread only.
class ZLVLayoutSolver {
public:
    struct Findings {
        std::vector<std::pair<std::string, std::string>> conflicts;   // constraint, holder
        std::vector<std::pair<std::string, std::string>> ambiguities; // item, free values
    };

    static Findings solve(ZLVView& root);
    static void report(const Findings& findings);

    // Called with each system solve() solves and its solution, the variables named (a seam for the
    // tests that check layouts against another solver); none by default.
    using SystemObserver = std::function<void(const ZLVLayoutSystem&, const ZLVLayoutSystem::Solution&)>;
    static void setSystemObserver(SystemObserver observer);

private:
    // The safe-area (true) and margins (false) guides of the subtree.
    static void collectDerivedGuides(const ZLVView& view,
                                     std::vector<std::pair<const ZLVLayoutGuide*, bool>>& guides);
};

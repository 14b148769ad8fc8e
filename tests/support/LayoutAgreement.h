#pragma once

// Whether the frames a tree holds are those a solve of its whole tree gives: the layout passes solve
// only where something changed, and must leave every frame as the whole tree's solve would.

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/ui/views/ZLVLayoutGuide.h"
#include "platform/ui/views/ZLVLayoutSolver.h"
#include "platform/ui/views/ZLVView.h"

namespace layout_agreement {

struct Placed {
    std::string path; // the item's place in the tree: "0/3/1", a guide's name after its view's
    ZLVRect frame;
};

inline void collectPlaced(const ZLVView& view, const std::string& path, std::vector<Placed>& placed) {
    placed.push_back({path + " " + view.layoutDescription(), view.frame()});
    for (const auto& guide : view.layoutGuides()) {
        placed.push_back({path + " " + guide->layoutDescription(), guide->layoutFrame()});
    }
    for (size_t index = 0; index < view.subviews().size(); ++index) {
        collectPlaced(*view.subviews()[index], path + "/" + std::to_string(index), placed);
    }
}

// The items of `root`'s tree whose frames a fresh solve of the whole tree moves (the solve is kept);
// frames agree to 1e-9 points, the rounding of sums taken in other coordinates.
inline std::vector<std::string> itemsAWholeTreeSolveMoves(ZLVView& root) {
    std::vector<Placed> before;
    collectPlaced(root, "", before);
    ZLVLayoutSolver::solve(root);
    std::vector<Placed> after;
    collectPlaced(root, "", after);
    std::vector<std::string> moved;
    constexpr double kTolerance = 1e-9;
    const auto near = [&](double a, double b) { return std::abs(a - b) <= kTolerance || (a != a && b != b); };
    for (size_t index = 0; index < before.size() && index < after.size(); ++index) {
        const ZLVRect& a = before[index].frame;
        const ZLVRect& b = after[index].frame;
        if (!near(a.origin.x, b.origin.x) || !near(a.origin.y, b.origin.y) ||
            !near(a.size.width, b.size.width) || !near(a.size.height, b.size.height)) {
            char text[160];
            std::snprintf(text, sizeof text, " (%g %g %g %g) -> (%g %g %g %g)", a.origin.x, a.origin.y,
                          a.size.width, a.size.height, b.origin.x, b.origin.y, b.size.width, b.size.height);
            moved.push_back(before[index].path + text);
        }
    }
    return moved;
}

} // namespace layout_agreement

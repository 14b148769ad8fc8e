#pragma once

#include <string>
#include <vector>

class ZLVView;

// What a person would see wrong in a tree as it is laid out: the frames read now, nothing laid out
// anew. Four rules, each over the views that show (the view and its ancestors not hidden, their alpha
// at least kVisibleAlpha):
//
//   overlap   two views with a text (a label's, a text view's, a text field's, a button's title) whose
//             rectangles, as far as their clipping ancestors let them show, share more than
//             kTolerance on both axes. Allowed when one is inside the other, or when the one in front
//             is inside an overlay (setOverlay: a toast, a popup, a card over the map) that the one
//             behind is not in.
//   cut       a label whose frame is smaller than its text as the label measures it
//             (intrinsicContentSize): narrower where its line break mode does not truncate and it does
//             not shrink its font, lower than one line of its text whatever its mode, lower than all of
//             its lines where it does not truncate.
//   empty     a view with a content of its own (a text, an image) whose frame is less than kTolerance
//             wide or high.
//   outside   a view with a content of its own reaching past the root's bounds by more than
//             kTolerance, the part that its clipping ancestors cut off left out. Backgrounds and
//             containers may reach past (a drawer's filler below the window's edge), a scroll view's
//             content too (it moves under the scroll view); only the outermost view of a subtree past
//             the bounds is named.
//
// Each breach names its views: the class, the accessibility identifier, the text or image, the frame
// in the root's coordinates (the window's, for a window) and the path of ancestors from the root.
// Coordinates in points. Main thread only, as the views are.
class ZLVLayoutCheck {
public:
    static constexpr double kTolerance = 0.5;     // points
    static constexpr double kVisibleAlpha = 0.01; // below it a view shows nothing, as for touches

    // Marks `view` as laid over what lies beneath it on purpose: its subtree may cover the texts drawn
    // before it. The mark lasts while the view lives (held by a weak reference).
    static void setOverlay(ZLVView& view, bool overlay);
    static bool isOverlay(const ZLVView& view);

    // The breaches in the tree from `root`, one line each ("overlap: ...", "cut: ...", "empty: ...",
    // "outside: ..."), those of one view in the order of the tree, the overlaps after them; none when it
    // is laid out well.
    static std::vector<std::string> breaches(const ZLVView& root);
    // A view as a breach names it: `ZLVLabel id="title" text="Hello" frame=(16 63 358 40) in ZLVWindow >
    // ZLVView id="card"`, its frame in the root's coordinates.
    static std::string describe(const ZLVView& view, const ZLVView& root);
};

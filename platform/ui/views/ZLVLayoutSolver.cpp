/*
 * Turns a view tree and the constraints its views hold into a system of linear rows, has it solved
 * and writes the frames back. Each solve uses one run object, which must collect, solve and apply
 * in that order, since each step works on what the one before left in it. Positions are kept in
 * the coordinates of the root's superview, so views at different depths can be compared directly,
 * and are converted to the parent's coordinates on the way out. Conflicts and undetermined
 * variables come back as text, which a separate call logs and records.
 */
#include "platform/ui/views/ZLVLayoutSolver.h"

#include "engine/core/__ZLVLogger.h"
#include "platform/ui/controls/ZLVLabel.h"
#include "platform/ui/controls/ZLVStackView.h"
#include "platform/ui/views/ZLVLayoutConstraint.h"
#include "platform/ui/views/ZLVLayoutGuide.h"
#include "platform/ui/views/ZLVLayoutSystem.h"
#include "platform/ui/views/ZLVUIRecorder.h"
#include "platform/ui/views/ZLVView.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

constexpr size_t kSolverNone = std::numeric_limits<size_t>::max();

ZLVLayoutSolver::SystemObserver& solveObserver() {
    static ZLVLayoutSolver::SystemObserver observer;
    return observer;
}

using SolverTerms = std::vector<std::pair<size_t, double>>;

// constant + Σ coefficient × variable.
struct SolverExpression {
    SolverTerms terms;
    double constant = 0.0;

    static SolverExpression fixed(double value) { return {{}, value}; }
    static SolverExpression variable(size_t index) { return {{{index, 1.0}}, 0.0}; }
    // Adds factor × other; a negative factor subtracts. Terms are appended and not merged, so a
    // variable may occur twice, which does not matter to at() and defaultOf() because they sum the
    // terms.
    SolverExpression plus(const SolverExpression& other, double factor = 1.0) const {
        SolverExpression sum = *this;
        for (const auto& [variable, coefficient] : other.terms) {
            sum.terms.emplace_back(variable, coefficient * factor);
        }
        sum.constant += other.constant * factor;
        return sum;
    }
    SolverExpression plus(double value) const { return {terms, constant + value}; }
};

// A relation of an expression to zero, with its priority.
struct SolverRow {
    SolverExpression expression;
    ZLVLayoutRelation relation = ZLVLayoutRelation::equal;
    float priority = ZLVLayoutPriority::required;
    const ZLVLayoutConstraint* constraint = nullptr; // none for an intrinsic size
};

// A view or layout guide of the tree, its edges and sizes in the root's superview's coordinates
// (index 0: x, 1: y).
struct SolverItem {
    ZLVLayoutItem* item = nullptr;
    ZLVView* view = nullptr; // the view itself, or the guide's owning view
    bool isGuide = false;
    size_t parent = kSolverNone; // a view's superview's item, a guide's owner's
    // The first of four consecutive variables: x, width, y, height. It stays at none for the root,
    // for views whose frame is given and for guides derived from insets.
    size_t firstVariable = kSolverNone;
    SolverExpression position[2];
    SolverExpression size[2];
};

// The arranged list decides, not the superview alone: a plain subview of a stack gives false. A
// view without a superview also gives false, as the cast of null is null.
bool solverIsArranged(const ZLVView& view) {
    const auto* stack = dynamic_cast<const ZLVStackView*>(view.superview());
    if (stack == nullptr) {
        return false;
    }
    const auto& arranged = stack->arrangedSubviews();
    return std::any_of(arranged.begin(), arranged.end(),
                       [&](const auto& held) { return held.get() == &view; });
}

// The guides whose frames follow their views: true for a safe-area guide, false for a margins guide.
using SolverDerivedGuides = std::unordered_map<const ZLVLayoutGuide*, bool>;

// Items refer to each other by index and not by pointer, because _items grows while the tree is
// walked. A parent stands before its guides and subviews, which both adding and applying rely on.
class SolverRun {
public:
    explicit SolverRun(SolverDerivedGuides derived) : _derived(std::move(derived)) {}

    void collect(ZLVView& root) {
        // The whole tree is indexed before the first constraint is read, because a constraint may
        // name a view that comes later in the walk. attribute() would not find that view yet, and
        // the row would be dropped.
        addView(root, kSolverNone, true);
        for (size_t index = 0; index < _items.size(); ++index) {
            // A guide's entry carries its owner as the view, so without this skip the owner's
            // constraints would be added again for each of its guides.
            if (_items[index].isGuide) {
                continue;
            }
            for (const auto& constraint : _items[index].view->constraints()) {
                addConstraint(*constraint);
            }
        }
        for (const SolverItem& item : _items) {
            if (!item.isGuide && item.firstVariable != kSolverNone) {
                addIntrinsicSize(item);
            }
        }
    }

    // The rows as a system over the frames' variables, solved exactly.
    void solve(bool named) {
        ZLVLayoutSystem system;
        for (const double value : _defaults) {
            system.addVariable(value);
        }
        for (SolverRow& row : _rows) {
            // The terms are moved out, which leaves the rows spent; they are cleared after the
            // loop. From here on a constraint is found through the system's own rows.
            system.addRow({std::move(row.expression.terms), row.expression.constant, row.relation,
                           row.priority, row.constraint});
        }
        _rows.clear();
        if (named) {
            system.setVariableNames(variableNames());
        }
        ZLVLayoutSystem::Solution solution = system.solve();
        for (const size_t index : solution.conflicts) {
            // Null for a row that came from an intrinsic size, which is not reported. The texts
            // are made now, so the findings do not depend on the constraint living on.
            const ZLVLayoutConstraint* constraint = system.rows()[index].constraint;
            if (constraint != nullptr) {
                _findings.conflicts.emplace_back(
                    constraint->description(),
                    constraint->holder() != nullptr ? constraint->holder()->layoutDescription() : "");
            }
        }
        if (solveObserver()) {
            solveObserver()(system, solution);
        }
        _values = std::move(solution.values);
        _determined = std::move(solution.determined);
    }

    ZLVLayoutSolver::Findings takeFindings() { return std::move(_findings); }

    void apply() {
        const std::vector<double>& values = _values;
        const auto at = [&](const SolverExpression& expression) {
            double sum = expression.constant;
            for (const auto& [variable, coefficient] : expression.terms) {
                sum += coefficient * values[variable];
            }
            return sum;
        };
        static const char* const names[] = {"x", "width", "y", "height"};
        for (const SolverItem& item : _items) {
            if (item.firstVariable != kSolverNone) {
                std::string free;
                for (size_t offset = 0; offset < 4; ++offset) {
                    // Zero marks a variable the system did not fix. An item with its x and width
                    // open is reported once, as "x width".
                    if (_determined[item.firstVariable + offset] == 0) {
                        free += (free.empty() ? "" : " ") + std::string(names[offset]);
                    }
                }
                if (!free.empty()) {
                    _findings.ambiguities.emplace_back(item.item->layoutDescription(), free);
                }
            }
            // The root keeps its frame, and so do views whose frame is given, since their offset
            // from the parent is constant. Guides are written even without variables, because a
            // derived guide changes with its owner's solved size.
            if (item.parent == kSolverNone || (!item.isGuide && item.firstVariable == kSolverNone)) {
                continue;
            }
            const SolverItem& parent = _items[item.parent];
            const ZLVRect parentBounds = parent.view->bounds();
            // Undoes the conversion made in addView. With the parent at 100, its bounds origin at
            // 20 and the view at 130, the frame's x is 130 - 100 + 20 = 50.
            const ZLVRect frame{at(item.position[0]) - at(parent.position[0]) + parentBounds.origin.x,
                                at(item.position[1]) - at(parent.position[1]) + parentBounds.origin.y,
                                at(item.size[0]), at(item.size[1])};
            if (item.isGuide) {
                static_cast<ZLVLayoutGuide*>(item.item)->setLayoutFrame(frame);
            } else {
                item.view->setFrame(frame);
            }
        }
    }

private:
    size_t newVariables(double x, double width, double y, double height) {
        const size_t first = _defaults.size();
        _defaults.insert(_defaults.end(), {x, width, y, height});
        return first;
    }

    // `current` must already be in the coordinates of the root's superview; it supplies the
    // variables' starting values. Axis 0 takes offsets 0 and 1 (x, width), axis 1 takes 2 and 3
    // (y, height).
    void setVariable(SolverItem& item, ZLVRect current) {
        item.firstVariable =
            newVariables(current.origin.x, current.size.width, current.origin.y, current.size.height);
        for (size_t axis = 0; axis < 2; ++axis) {
            item.position[axis] = SolverExpression::variable(item.firstVariable + 2 * axis);
            item.size[axis] = SolverExpression::variable(item.firstVariable + 2 * axis + 1);
        }
    }

    // Evaluates with the starting values, not the solved ones, to find where a parent lies before
    // solving. This works during the walk because a parent's variables are added before those of
    // its children.
    double defaultOf(const SolverExpression& expression) const {
        double sum = expression.constant;
        for (const auto& [variable, coefficient] : expression.terms) {
            sum += coefficient * _defaults[variable];
        }
        return sum;
    }

    void addView(ZLVView& view, size_t parent, bool isRoot) {
        const size_t index = _items.size();
        _index[&view] = index;
        SolverItem item;
        item.item = &view;
        item.view = &view;
        item.parent = parent;
        const ZLVRect frame = view.frame();
        if (isRoot) {
            // Constants, so the constraints arrange the tree inside the frame the root already has
            // and cannot move or resize the root.
            item.position[0] = SolverExpression::fixed(frame.origin.x);
            item.position[1] = SolverExpression::fixed(frame.origin.y);
            item.size[0] = SolverExpression::fixed(frame.size.width);
            item.size[1] = SolverExpression::fixed(frame.size.height);
        } else {
            const ZLVRect parentBounds = _items[parent].view->bounds();
            const SolverExpression parentX = _items[parent].position[0];
            const SolverExpression parentY = _items[parent].position[1];
            // A view gets variables only when its frame is left to constraints: its autoresizing
            // mask is not translated and no stack arranges it. Otherwise its size and its offset
            // from the parent are constants, yet it still moves along when the parent's position
            // is solved.
            if (!view.translatesAutoresizingMaskIntoConstraints() && !solverIsArranged(view)) {
                setVariable(item, {defaultOf(parentX) + frame.origin.x - parentBounds.origin.x,
                                   defaultOf(parentY) + frame.origin.y - parentBounds.origin.y,
                                   frame.size.width, frame.size.height});
            } else {
                item.position[0] = parentX.plus(frame.origin.x - parentBounds.origin.x);
                item.position[1] = parentY.plus(frame.origin.y - parentBounds.origin.y);
                item.size[0] = SolverExpression::fixed(frame.size.width);
                item.size[1] = SolverExpression::fixed(frame.size.height);
            }
        }
        _items.push_back(std::move(item));
        for (const auto& guide : view.layoutGuides()) {
            addGuide(*guide, view, index);
        }
        for (const auto& subview : view.subviews()) {
            addView(*subview, index, false);
        }
    }

    void addGuide(ZLVLayoutGuide& guide, ZLVView& owner, size_t ownerIndex) {
        SolverItem item;
        item.item = &guide;
        item.view = &owner;
        item.isGuide = true;
        item.parent = ownerIndex;
        // Valid only until the push at the end, which may reallocate _items.
        const SolverItem& view = _items[ownerIndex];
        std::optional<ZLVEdgeInsets> insets;
        if (const auto derived = _derived.find(&guide); derived != _derived.end()) {
            insets = derived->second ? owner.safeAreaInsets() : owner.layoutMargins();
        }
        if (insets) {
            // Built from the owner's expressions, so the guide follows the solved frame without
            // variables of its own. For an owner 300 wide with insets of 10 left and 20 right, it
            // starts 10 in from the owner's left and is 270 wide.
            item.position[0] = view.position[0].plus(insets->left);
            item.position[1] = view.position[1].plus(insets->top);
            item.size[0] = view.size[0].plus(-insets->left - insets->right);
            item.size[1] = view.size[1].plus(-insets->top - insets->bottom);
        } else {
            const ZLVRect frame = guide.layoutFrame();
            const ZLVRect bounds = owner.bounds();
            setVariable(item, {defaultOf(view.position[0]) + frame.origin.x - bounds.origin.x,
                               defaultOf(view.position[1]) + frame.origin.y - bounds.origin.y,
                               frame.size.width, frame.size.height});
        }
        _index[&guide] = _items.size();
        _items.push_back(std::move(item));
    }

    // The attribute's expression; none for an item outside the tree.
    std::optional<SolverExpression> attribute(ZLVLayoutItem* target, ZLVLayoutAttribute attribute) const {
        // Null is never a key, so a constraint side without an item gives none, just like an item
        // outside the tree.
        const auto found = _index.find(target);
        if (found == _index.end()) {
            return std::nullopt;
        }
        const SolverItem& item = _items[found->second];
        const auto* label = item.isGuide ? nullptr : dynamic_cast<const ZLVLabel*>(item.view);
        switch (attribute) {
        case ZLVLayoutAttribute::left:
        case ZLVLayoutAttribute::leading:
            return item.position[0];
        case ZLVLayoutAttribute::right:
        case ZLVLayoutAttribute::trailing:
            return item.position[0].plus(item.size[0]);
        case ZLVLayoutAttribute::centerX:
            return item.position[0].plus(item.size[0], 0.5);
        case ZLVLayoutAttribute::width:
            return item.size[0];
        case ZLVLayoutAttribute::top:
            return item.position[1];
        case ZLVLayoutAttribute::bottom:
            return item.position[1].plus(item.size[1]);
        case ZLVLayoutAttribute::centerY:
            return item.position[1].plus(item.size[1], 0.5);
        case ZLVLayoutAttribute::height:
            return item.size[1];
        case ZLVLayoutAttribute::firstBaseline:
            // A view without text has its baseline at its bottom.
            return label != nullptr ? item.position[1].plus(label->firstBaselineOffset())
                                    : item.position[1].plus(item.size[1]);
        case ZLVLayoutAttribute::lastBaseline:
            return label != nullptr
                       ? item.position[1].plus(item.size[1]).plus(-label->lastBaselineOffsetFromBottom())
                       : item.position[1].plus(item.size[1]);
        case ZLVLayoutAttribute::notAnAttribute:
            return std::nullopt;
        }
        return std::nullopt;
    }

    void addConstraint(const ZLVLayoutConstraint& constraint) {
        // A hidden arranged view takes no room: its stack leaves it where it was, and its own size
        // rules wait until it shows.
        const auto* own = dynamic_cast<const ZLVView*>(constraint.firstItem());
        // Skips just the rules that involve this view alone; constraints tying it to another item
        // still become rows.
        if (own != nullptr && own->isHidden() && solverIsArranged(*own) &&
            (constraint.secondItem() == nullptr || constraint.secondItem() == constraint.firstItem())) {
            return;
        }
        const auto first = attribute(constraint.firstItem(), constraint.firstAttribute());
        if (!first) {
            return;
        }
        // Everything moves to one side so that the relation is to zero: a.left == b.right + 8
        // becomes a.x - 8 - b.x - b.width == 0. The first item keeps its sign, so >= and <= keep
        // their direction.
        SolverExpression expression = first->plus(-constraint.constant());
        if (constraint.secondItem() != nullptr) {
            const auto second = attribute(constraint.secondItem(), constraint.secondAttribute());
            if (!second) {
                return;
            }
            expression = expression.plus(*second, -constraint.multiplier());
        }
        _rows.push_back({std::move(expression), constraint.relation(), constraint.priority(), &constraint});
    }

    void addIntrinsicSize(const SolverItem& item) {
        const ZLVSize intrinsic = item.view->intrinsicContentSize();
        const double sizes[2] = {intrinsic.width, intrinsic.height};
        const ZLVLayoutAxis axes[2] = {ZLVLayoutAxis::horizontal, ZLVLayoutAxis::vertical};
        for (size_t axis = 0; axis < 2; ++axis) {
            // A negative size means there is no intrinsic size on this axis. Zero counts as a size
            // and gives rows.
            if (sizes[axis] < 0.0) {
                continue;
            }
            // Two one-sided rows let growing and shrinking have separate priorities. With an
            // intrinsic width of 80, a width of 100 violates just the hugging row (20 <= 0), and a
            // width of 60 just the compression row (-20 >= 0).
            const SolverExpression excess = item.size[axis].plus(-sizes[axis]);
            _rows.push_back({excess, ZLVLayoutRelation::greaterThanOrEqual,
                             item.view->contentCompressionResistancePriorityForAxis(axes[axis]), nullptr});
            _rows.push_back({excess, ZLVLayoutRelation::lessThanOrEqual,
                             item.view->contentHuggingPriorityForAxis(axes[axis]), nullptr});
        }
    }

    // "ZLVView(box).x"-like names of the variables, for an exported system.
    std::vector<std::string> variableNames() const {
        static const char* const names[] = {"x", "width", "y", "height"};
        std::vector<std::string> result(_defaults.size());
        for (const SolverItem& item : _items) {
            if (item.firstVariable != kSolverNone) {
                const std::string description = item.item->layoutDescription();
                for (size_t offset = 0; offset < 4; ++offset) {
                    result[item.firstVariable + offset] = description + "." + names[offset];
                }
            }
        }
        return result;
    }

    const SolverDerivedGuides _derived;
    std::vector<SolverItem> _items;
    std::unordered_map<const ZLVLayoutItem*, size_t> _index;
    std::vector<SolverRow> _rows;
    // Starting values, four for each solved item; the size is also the next free variable index.
    std::vector<double> _defaults;
    // What the system gave each variable, and whether it fixed it.
    std::vector<double> _values;
    std::vector<char> _determined;
    ZLVLayoutSolver::Findings _findings;
};

} // namespace

// Has to cover the tree before the run collects it, because addGuide looks each guide up in this
// result and gives those it does not find variables of their own. A view whose guide pointer is
// null adds nothing.
void ZLVLayoutSolver::collectDerivedGuides(const ZLVView& view,
                                           std::vector<std::pair<const ZLVLayoutGuide*, bool>>& guides) {
    if (view._safeAreaGuide != nullptr) {
        guides.emplace_back(view._safeAreaGuide, true);
    }
    if (view._marginsGuide != nullptr) {
        guides.emplace_back(view._marginsGuide, false);
    }
    for (const auto& subview : view.subviews()) {
        collectDerivedGuides(*subview, guides);
    }
}

ZLVLayoutSolver::Findings ZLVLayoutSolver::solve(ZLVView& root) {
    std::vector<std::pair<const ZLVLayoutGuide*, bool>> guides;
    collectDerivedGuides(root, guides);
    SolverRun run(SolverDerivedGuides(guides.begin(), guides.end()));
    run.collect(root);
    // Variable names are built only when an observer is set, which spares an ordinary solve a
    // string for every variable.
    run.solve(static_cast<bool>(solveObserver()));
    run.apply();
    return run.takeFindings();
}

void ZLVLayoutSolver::setSystemObserver(SystemObserver observer) {
    solveObserver() = std::move(observer);
}

// Solving itself logs no findings, so a caller that wants them seen passes them here. Each one
// goes both to the log and to the UI recorder.
void ZLVLayoutSolver::report(const Findings& findings) {
    for (const auto& [constraint, holder] : findings.conflicts) {
        ZLV_LOG_WARNING("Unable to satisfy the layout constraint %s (held by %s): it is broken",
                        constraint.c_str(), holder.c_str());
        ZLVUIRecorder::shared().record("layoutConflict", constraint, holder);
    }
    for (const auto& [item, free] : findings.ambiguities) {
        ZLV_LOG_WARNING("The layout of %s is ambiguous: %s not fixed by its constraints", item.c_str(),
                        free.c_str());
        ZLVUIRecorder::shared().record("layoutAmbiguous", item, free);
    }
}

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
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

constexpr size_t kSolverNone = std::numeric_limits<size_t>::max();
// Coefficients and residuals below these count as zero (points).
constexpr double kSolverCoefficientEpsilon = 1e-9;
constexpr double kSolverValueEpsilon = 1e-6;
// Rounds of clamps that weaker rows broke before the solver settles for what it has (per group of rows
// that share variables).
constexpr int kSolverClampRounds = 64;
// How many systems one group's solve may build on trial to let a clamp go (each costs as much as a
// round of it).
constexpr int kSolverReleaseTrials = 16;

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

// The equalities taken so far, reduced: each pivot variable is a constant plus multiples of variables
// that are no pivot (free ones).
class SolverSystem {
public:
    enum class Outcome { added, redundant, inconsistent };

    explicit SolverSystem(size_t variables)
        : _pivotOf(variables, kSolverNone), _users(variables), _scratch(variables, 0.0),
          _marked(variables, 0) {}

    // `residual` is the expression's value when the equalities taken fix it.
    Outcome add(const SolverExpression& expression, double& residual) {
        double constant = expression.constant;
        for (const auto& [variable, coefficient] : expression.terms) {
            const size_t pivot = _pivotOf[variable];
            if (pivot == kSolverNone) {
                accumulate(variable, coefficient);
                continue;
            }
            constant += coefficient * _pivots[pivot].constant;
            for (const auto& [free, factor] : _pivots[pivot].terms) {
                accumulate(free, coefficient * factor);
            }
        }
        SolverTerms reduced = collect();
        if (reduced.empty()) {
            residual = constant;
            return std::abs(constant) < kSolverValueEpsilon ? Outcome::redundant : Outcome::inconsistent;
        }
        // The largest coefficient keeps the division well conditioned.
        const auto chosen =
            std::max_element(reduced.begin(), reduced.end(), [](const auto& a, const auto& b) {
                return std::abs(a.second) < std::abs(b.second);
            });
        const size_t variable = chosen->first;
        const double divisor = chosen->second;
        Pivot pivot{variable, {}, -constant / divisor};
        for (const auto& [free, coefficient] : reduced) {
            if (free != variable) {
                pivot.terms.emplace_back(free, -coefficient / divisor);
            }
        }
        // The new pivot is no longer free: the others name it no more.
        const size_t index = _pivots.size();
        const std::vector<size_t> users = std::move(_users[variable]);
        _users[variable].clear();
        for (const size_t user : users) {
            Pivot& other = _pivots[user];
            const auto at = std::find_if(other.terms.begin(), other.terms.end(),
                                         [&](const auto& term) { return term.first == variable; });
            if (at == other.terms.end()) {
                continue;
            }
            const double factor = at->second;
            other.terms.erase(at);
            other.constant += factor * pivot.constant;
            for (const auto& [free, coefficient] : other.terms) {
                accumulate(free, coefficient);
            }
            for (const auto& [free, coefficient] : pivot.terms) {
                accumulate(free, factor * coefficient);
                _users[free].push_back(user);
            }
            other.terms = collect();
        }
        for (const auto& [free, coefficient] : pivot.terms) {
            _users[free].push_back(index);
        }
        _pivotOf[variable] = _pivots.size();
        _pivots.push_back(std::move(pivot));
        return Outcome::added;
    }

    // Free variables take their value from `defaults`.
    double value(size_t variable, const std::vector<double>& defaults) const {
        const size_t pivot = _pivotOf[variable];
        if (pivot == kSolverNone) {
            return defaults[variable];
        }
        double sum = _pivots[pivot].constant;
        for (const auto& [free, coefficient] : _pivots[pivot].terms) {
            sum += coefficient * defaults[free];
        }
        return sum;
    }

    bool determined(size_t variable) const {
        const size_t pivot = _pivotOf[variable];
        return pivot != kSolverNone && _pivots[pivot].terms.empty();
    }

private:
    struct Pivot {
        size_t variable;
        SolverTerms terms;
        double constant;
    };

    void accumulate(size_t variable, double coefficient) {
        if (_marked[variable] == 0) {
            _marked[variable] = 1;
            _scratch[variable] = 0.0;
            _touched.push_back(variable);
        }
        _scratch[variable] += coefficient;
    }
    SolverTerms collect() {
        SolverTerms terms;
        for (const size_t variable : _touched) {
            if (std::abs(_scratch[variable]) > kSolverCoefficientEpsilon) {
                terms.emplace_back(variable, _scratch[variable]);
            }
            _marked[variable] = 0;
        }
        _touched.clear();
        return terms;
    }

    std::vector<Pivot> _pivots;
    std::vector<size_t> _pivotOf;
    std::vector<std::vector<size_t>> _users; // per free variable, the pivots that may name it
    std::vector<double> _scratch;
    std::vector<char> _marked;
    std::vector<size_t> _touched;
};

// A view or layout guide of the tree, its edges and sizes in the root's superview's coordinates
// (index 0: x, 1: y).
struct SolverItem {
    ZLVLayoutItem* item = nullptr;
    ZLVView* view = nullptr; // the view itself, or the guide's owning view
    bool isGuide = false;
    size_t parent = kSolverNone; // a view's superview's item, a guide's owner's
    size_t firstVariable = kSolverNone;
    SolverExpression position[2];
    SolverExpression size[2];
};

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

class SolverRun {
public:
    explicit SolverRun(SolverDerivedGuides derived) : _derived(std::move(derived)) {}

    void collect(ZLVView& root) {
        addView(root, kSolverNone, true);
        for (size_t index = 0; index < _items.size(); ++index) {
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
        _itemOfVariable.assign(_defaults.size(), kSolverNone);
        for (size_t index = 0; index < _items.size(); ++index) {
            if (_items[index].firstVariable != kSolverNone) {
                for (size_t offset = 0; offset < 4; ++offset) {
                    _itemOfVariable[_items[index].firstVariable + offset] = index;
                }
            }
        }
    }

    // Rows that share no variable cannot affect each other: each group of rows linked through their
    // variables is solved on its own, with its own rounds and trials, so that a tree of many independent
    // parts (a table's cells) neither pays for the others' rounds nor runs out of them on their account.
    void solve() {
        std::stable_sort(_rows.begin(), _rows.end(),
                         [](const SolverRow& a, const SolverRow& b) { return a.priority > b.priority; });
        if (solveObserver()) {
            for (const double value : _defaults) {
                _observed.addVariable(value);
            }
            for (const SolverRow& row : _rows) {
                _observed.addRow({row.expression.terms, row.expression.constant, row.relation, row.priority,
                                  row.constraint});
            }
            _observed.setVariableNames(variableNames());
        }
        const size_t variables = _defaults.size();
        _values = _defaults;
        _determined.assign(variables, 0);
        std::vector<SolverRow> rows = std::move(_rows);
        std::vector<double> defaults = std::move(_defaults);
        std::vector<size_t> itemOfVariable = std::move(_itemOfVariable);

        std::vector<size_t> group(variables);
        for (size_t variable = 0; variable < variables; ++variable) {
            group[variable] = variable;
        }
        const auto root = [&group](size_t variable) {
            while (group[variable] != variable) {
                group[variable] = group[group[variable]];
                variable = group[variable];
            }
            return variable;
        };
        for (const SolverRow& row : rows) {
            for (const auto& [variable, coefficient] : row.expression.terms) {
                group[root(variable)] = root(row.expression.terms.front().first);
            }
        }
        // The groups in the order of their first row (strongest first); rows without a variable only
        // check for conflicts and go with the first group.
        std::unordered_map<size_t, size_t> groupIndex;
        std::vector<std::vector<size_t>> groupRows;
        for (size_t index = 0; index < rows.size(); ++index) {
            const auto& terms = rows[index].expression.terms;
            const size_t key = terms.empty() ? kSolverNone : root(terms.front().first);
            const auto [at, added] = groupIndex.emplace(key, groupRows.size());
            if (added) {
                groupRows.emplace_back();
            }
            groupRows[at->second].push_back(index);
        }

        std::vector<size_t> local(variables, kSolverNone);
        for (const auto& members : groupRows) {
            std::vector<size_t> global;
            _rows.clear();
            for (const size_t index : members) {
                SolverRow row = rows[index];
                for (auto& [variable, coefficient] : row.expression.terms) {
                    if (local[variable] == kSolverNone) {
                        local[variable] = global.size();
                        global.push_back(variable);
                    }
                    variable = local[variable];
                }
                _rows.push_back(std::move(row));
            }
            _defaults.assign(global.size(), 0.0);
            _itemOfVariable.assign(global.size(), kSolverNone);
            for (size_t variable = 0; variable < global.size(); ++variable) {
                _defaults[variable] = defaults[global[variable]];
                _itemOfVariable[variable] = itemOfVariable[global[variable]];
            }
            solveGroup();
            for (size_t variable = 0; variable < global.size(); ++variable) {
                _values[global[variable]] = _system.value(variable, _defaults);
                _determined[global[variable]] = _system.determined(variable) ? 1 : 0;
                local[global[variable]] = kSolverNone;
            }
        }
        _rows = std::move(rows);
        _defaults = std::move(defaults);
        _itemOfVariable = std::move(itemOfVariable);
        _system = SolverSystem(0);
        if (solveObserver()) {
            ZLVLayoutSystem::Solution solution{_values, _determined, {}};
            for (size_t index = 0; index < _observed.rows().size(); ++index) {
                if (_conflicting.count(_observed.rows()[index].constraint) != 0) {
                    solution.conflicts.push_back(index);
                }
            }
            solveObserver()(_observed, solution);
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
                    if (_determined[item.firstVariable + offset] == 0) {
                        free += (free.empty() ? "" : " ") + std::string(names[offset]);
                    }
                }
                if (!free.empty()) {
                    _findings.ambiguities.emplace_back(item.item->layoutDescription(), free);
                }
            }
            if (item.parent == kSolverNone || (!item.isGuide && item.firstVariable == kSolverNone)) {
                continue;
            }
            const SolverItem& parent = _items[item.parent];
            const ZLVRect parentBounds = parent.view->bounds();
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
    // The rounds on the rows in _rows, over the variables of _defaults (one group of them).
    void solveGroup() {
        _releaseTrials = 0;
        // Clamps taken as equalities: added after the rest while they fit, and in their place among
        // the others once a weaker row stood in their way.
        std::vector<char> taken(_rows.size(), 0);
        std::vector<const ZLVLayoutConstraint*> conflicts;
        for (int round = 0;; ++round) {
            _system = SolverSystem(_defaults.size());
            conflicts.clear();
            for (size_t index = 0; index < _rows.size(); ++index) {
                const SolverRow& row = _rows[index];
                if (row.relation != ZLVLayoutRelation::equal && taken[index] == 0) {
                    continue;
                }
                double residual = 0.0;
                if (_system.add(row.expression, residual) == SolverSystem::Outcome::inconsistent &&
                    !satisfies(row, residual) && row.priority >= ZLVLayoutPriority::required &&
                    row.constraint != nullptr) {
                    conflicts.push_back(row.constraint);
                }
            }
            if (round == kSolverClampRounds || !takeBrokenClamps(taken)) {
                break;
            }
        }
        // Clamps met exactly fix what they can, so that a layout found once stays unambiguous.
        for (size_t index = 0; index < _rows.size(); ++index) {
            const SolverRow& row = _rows[index];
            if (taken[index] == 0 && std::abs(evaluate(row.expression)) < kSolverValueEpsilon) {
                double residual = 0.0;
                _system.add(row.expression, residual);
            }
        }
        for (const ZLVLayoutConstraint* constraint : conflicts) {
            _conflicting.insert(constraint);
            _findings.conflicts.emplace_back(
                constraint->description(),
                constraint->holder() != nullptr ? constraint->holder()->layoutDescription() : "");
        }
    }

    size_t newVariables(double x, double width, double y, double height) {
        const size_t first = _defaults.size();
        _defaults.insert(_defaults.end(), {x, width, y, height});
        return first;
    }

    void setVariable(SolverItem& item, ZLVRect current) {
        item.firstVariable =
            newVariables(current.origin.x, current.size.width, current.origin.y, current.size.height);
        for (size_t axis = 0; axis < 2; ++axis) {
            item.position[axis] = SolverExpression::variable(item.firstVariable + 2 * axis);
            item.size[axis] = SolverExpression::variable(item.firstVariable + 2 * axis + 1);
        }
    }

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
            item.position[0] = SolverExpression::fixed(frame.origin.x);
            item.position[1] = SolverExpression::fixed(frame.origin.y);
            item.size[0] = SolverExpression::fixed(frame.size.width);
            item.size[1] = SolverExpression::fixed(frame.size.height);
        } else {
            const ZLVRect parentBounds = _items[parent].view->bounds();
            const SolverExpression parentX = _items[parent].position[0];
            const SolverExpression parentY = _items[parent].position[1];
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
        const SolverItem& view = _items[ownerIndex];
        std::optional<ZLVEdgeInsets> insets;
        if (const auto derived = _derived.find(&guide); derived != _derived.end()) {
            insets = derived->second ? owner.safeAreaInsets() : owner.layoutMargins();
        }
        if (insets) {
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
        if (own != nullptr && own->isHidden() && solverIsArranged(*own) &&
            (constraint.secondItem() == nullptr || constraint.secondItem() == constraint.firstItem())) {
            return;
        }
        const auto first = attribute(constraint.firstItem(), constraint.firstAttribute());
        if (!first) {
            return;
        }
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
            if (sizes[axis] < 0.0) {
                continue;
            }
            const SolverExpression excess = item.size[axis].plus(-sizes[axis]);
            _rows.push_back({excess, ZLVLayoutRelation::greaterThanOrEqual,
                             item.view->contentCompressionResistancePriorityForAxis(axes[axis]), nullptr});
            _rows.push_back({excess, ZLVLayoutRelation::lessThanOrEqual,
                             item.view->contentHuggingPriorityForAxis(axes[axis]), nullptr});
        }
    }

    double evaluate(const SolverExpression& expression) const { return evaluate(expression, _system); }
    double evaluate(const SolverExpression& expression, const SolverSystem& system) const {
        double sum = expression.constant;
        for (const auto& [variable, coefficient] : expression.terms) {
            sum += coefficient * system.value(variable, _defaults);
        }
        return sum;
    }

    static bool satisfies(const SolverRow& row, double value) {
        switch (row.relation) {
        case ZLVLayoutRelation::lessThanOrEqual:
            return value <= kSolverValueEpsilon;
        case ZLVLayoutRelation::greaterThanOrEqual:
            return value >= -kSolverValueEpsilon;
        case ZLVLayoutRelation::equal:
            return std::abs(value) < kSolverValueEpsilon;
        }
        return false;
    }

    // Adds the clamps the values break, strongest first, until none is broken; true when one did not
    // fit after the rows already taken, so that the system must be built again with it in its place.
    bool takeBrokenClamps(std::vector<char>& taken) {
        for (bool added = true; added;) {
            added = false;
            for (size_t index = 0; index < _rows.size(); ++index) {
                const SolverRow& row = _rows[index];
                if (taken[index] != 0 || row.relation == ZLVLayoutRelation::equal ||
                    satisfies(row, evaluate(row.expression))) {
                    continue;
                }
                taken[index] = 1;
                double residual = 0.0;
                if (_system.add(row.expression, residual) == SolverSystem::Outcome::inconsistent &&
                    !satisfies(row, residual)) {
                    releaseClampInTheWay(taken, index);
                    return true;
                }
                added = true;
            }
        }
        return false;
    }

    // A clamp taken as an equality earlier may be what keeps the clamp just taken from holding, while
    // it would hold with slack once that one is met: a card at least as wide as its spinner's margins
    // and as its label's text takes the wider of the two. The first such clamp is let go.
    // Only clamps on the blocked row's own items, their superviews or their siblings are tried, within a
    // budget per group: a large one must not pay a system per clamp it holds.
    void releaseClampInTheWay(std::vector<char>& taken, size_t blocked) {
        std::unordered_set<size_t> near;
        for (const auto& [variable, coefficient] : _rows[blocked].expression.terms) {
            const size_t item = _itemOfVariable[variable];
            near.insert(item);
            near.insert(_items[item].parent);
        }
        const auto isNear = [&](const SolverRow& row) {
            return std::any_of(row.expression.terms.begin(), row.expression.terms.end(),
                               [&](const auto& term) {
                                   const size_t item = _itemOfVariable[term.first];
                                   return near.count(item) != 0 || near.count(_items[item].parent) != 0;
                               });
        };
        for (size_t candidate = 0; candidate < _rows.size() && _releaseTrials < kSolverReleaseTrials;
             ++candidate) {
            if (candidate == blocked || taken[candidate] == 0 || !isNear(_rows[candidate])) {
                continue;
            }
            ++_releaseTrials;
            SolverSystem trial(_defaults.size());
            for (size_t index = 0; index < _rows.size(); ++index) {
                const SolverRow& row = _rows[index];
                if (index != candidate && (row.relation == ZLVLayoutRelation::equal || taken[index] != 0)) {
                    double residual = 0.0;
                    trial.add(row.expression, residual);
                }
            }
            if (satisfies(_rows[blocked], evaluate(_rows[blocked].expression, trial)) &&
                satisfies(_rows[candidate], evaluate(_rows[candidate].expression, trial))) {
                taken[candidate] = 0;
                return;
            }
        }
    }

    const SolverDerivedGuides _derived;
    std::vector<SolverItem> _items;
    std::unordered_map<const ZLVLayoutItem*, size_t> _index;
    std::vector<SolverRow> _rows;
    std::vector<double> _defaults;
    std::vector<size_t> _itemOfVariable; // each variable's item
    // What the groups' systems gave each variable, and whether it fixed it.
    std::vector<double> _values;
    std::vector<char> _determined;
    int _releaseTrials = 0;
    SolverSystem _system{0};
    ZLVLayoutSolver::Findings _findings;
    ZLVLayoutSystem _observed;
    std::unordered_set<const ZLVLayoutConstraint*> _conflicting;
};

} // namespace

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
    run.solve();
    run.apply();
    return run.takeFindings();
}

void ZLVLayoutSolver::setSystemObserver(SystemObserver observer) {
    solveObserver() = std::move(observer);
}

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

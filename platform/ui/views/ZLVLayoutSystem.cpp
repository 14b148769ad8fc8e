/*
 * Solves a system of weighted linear rows by cutting it into independent groups and handing each
 * to its own simplex tableau, then merging the answers back under the caller's variable numbers.
 * Rows are sorted by strength first, and that order carries through the grouping into each
 * tableau, so it decides which of two clashing required rows is kept. Each tableau is optimised,
 * asked which variables the optimum fixes, and optimised again with the free ones pulled towards
 * their earlier values. The text export reads a system together with the solution made from it and
 * changes neither.
 */
#include "platform/ui/views/ZLVLayoutSystem.h"

#include "platform/ui/views/ZLVLayoutConstraint.h"
#include "platform/ui/views/ZLVLayoutTableau.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <limits>
#include <numeric>
#include <ostream>

namespace {

// Marks a variable that has no group or no local number yet; no real index can reach it.
constexpr size_t kSystemNone = std::numeric_limits<size_t>::max();
// A required row without variables holds when its constant is this near zero (points).
constexpr double kSystemValueEpsilon = 1e-6;

// `value` is the constant of a row without variables, so it is the whole left side: at 5, `<=`
// fails and `>=` holds.
bool systemHolds(ZLVLayoutRelation relation, double value) {
    switch (relation) {
    case ZLVLayoutRelation::lessThanOrEqual:
        return value <= kSystemValueEpsilon;
    case ZLVLayoutRelation::greaterThanOrEqual:
        return value >= -kSystemValueEpsilon;
    case ZLVLayoutRelation::equal:
        return std::abs(value) < kSystemValueEpsilon;
    }
    return false;
}

} // namespace

// Every variable number in a row's terms must come from addVariable, since it indexes the arrays
// here unchecked. Conflicts are listed as they are found, rows without variables first and then
// group by group, not in index order.
ZLVLayoutSystem::Solution ZLVLayoutSystem::solve() const {
    const size_t variables = _before.size();
    Solution solution;
    // A variable that no row mentions reaches no tableau, so these defaults are its final result:
    // its earlier value, not determined.
    solution.values = _before;
    solution.determined.assign(variables, 0);

    std::vector<size_t> order(_rows.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // From the strongest priority down; among the required rows the equalities first, so that an
    // inequality is what yields to an equality it conflicts with.
    const auto rank = [this](size_t index) {
        const Row& row = _rows[index];
        // Negating the priority makes an ascending sort put the strongest first, and false sorts
        // before true: a required equality ranks (-1000, false), a required inequality (-1000,
        // true), an optional row at 750 (-750, false).
        return std::make_pair(-row.priority, row.priority >= ZLVLayoutPriority::required &&
                                                 row.relation != ZLVLayoutRelation::equal);
    };
    // Stable, so that rows of equal rank stay in the order they were added.
    std::stable_sort(order.begin(), order.end(), [&rank](size_t a, size_t b) { return rank(a) < rank(b); });

    // Rows that share no variable cannot affect each other: each group of rows linked through their
    // variables is a tableau of its own, so that a tree of many independent parts (a table's cells)
    // pays for each part alone.
    std::vector<size_t> group(variables);
    std::iota(group.begin(), group.end(), size_t{0});
    // Finds the representative of a variable's group, halving the path on the way so that later
    // lookups are short.
    const auto root = [&group](size_t variable) {
        while (group[variable] != variable) {
            group[variable] = group[group[variable]];
            variable = group[variable];
        }
        return variable;
    };
    for (const Row& row : _rows) {
        for (const auto& term : row.terms) {
            // Rows over {0, 1}, {1, 2} and {3} give two groups, {0, 1, 2} and {3}.
            group[root(term.first)] = root(row.terms.front().first);
        }
    }
    std::vector<size_t> groupOf(variables, kSystemNone); // a group's index by its root variable
    std::vector<std::vector<size_t>> groupRows;
    for (const size_t index : order) {
        const Row& row = _rows[index];
        if (row.terms.empty()) {
            // An optional row without variables is dropped silently: its miss is a constant that
            // no solution can change.
            if (row.priority >= ZLVLayoutPriority::required && !systemHolds(row.relation, row.constant)) {
                solution.conflicts.push_back(index);
            }
            continue;
        }
        size_t& at = groupOf[root(row.terms.front().first)];
        if (at == kSystemNone) {
            at = groupRows.size();
            groupRows.emplace_back();
        }
        groupRows[at].push_back(index);
    }

    // Maps a system variable to its number within the current group, and `global` maps back. One
    // array serves every group because no variable belongs to two.
    std::vector<size_t> local(variables, kSystemNone);
    for (const auto& members : groupRows) {
        std::vector<size_t> global;
        std::vector<float> levels;
        for (const size_t index : members) {
            for (const auto& term : _rows[index].terms) {
                if (local[term.first] == kSystemNone) {
                    local[term.first] = global.size();
                    global.push_back(term.first);
                }
            }
            if (_rows[index].priority < ZLVLayoutPriority::required) {
                levels.push_back(_rows[index].priority);
            }
        }
        std::sort(levels.begin(), levels.end(), std::greater<>());
        // Sorting comes first because unique drops only adjacent duplicates. Priorities 750, 250,
        // 750 leave [750, 250]: 750 becomes level 0, the strongest, and 250 level 1.
        levels.erase(std::unique(levels.begin(), levels.end()), levels.end());

        ZLVLayoutTableau tableau(global.size(), levels.size(), members.size());
        ZLVLayoutTableau::Terms terms;
        for (const size_t index : members) {
            const Row& row = _rows[index];
            // `<=` as `>=` of the negated expression.
            const double sign = row.relation == ZLVLayoutRelation::lessThanOrEqual ? -1.0 : 1.0;
            // The sign must reach the constant as well as the coefficients: `x - 100 <= 0` goes in
            // as `-x + 100 >= 0`.
            terms.clear();
            for (const auto& [variable, coefficient] : row.terms) {
                terms.emplace_back(local[variable], sign * coefficient);
            }
            const auto relation = row.relation == ZLVLayoutRelation::equal
                                      ? ZLVLayoutTableau::Relation::equal
                                      : ZLVLayoutTableau::Relation::atLeast;
            if (row.priority >= ZLVLayoutPriority::required) {
                // Required rows lead each group, so they are tested only against required rows
                // already taken, never against optional ones.
                if (!tableau.addRequired(terms, sign * row.constant, relation)) {
                    solution.conflicts.push_back(index);
                }
            } else {
                // Exact float comparison is sound here, as the levels are copies of these same
                // priorities.
                const size_t level = static_cast<size_t>(
                    std::find(levels.begin(), levels.end(), row.priority) - levels.begin());
                tableau.addOptional(terms, sign * row.constant, relation, level);
            }
        }
        tableau.optimize();

        std::vector<double> before(global.size());
        for (size_t variable = 0; variable < global.size(); ++variable) {
            before[variable] = _before[global[variable]];
        }
        // Must follow optimize, whose final costs it reads, and precede addStays, which would pin
        // the free variables and hide the ambiguity.
        const std::vector<char> determined = tableau.determinedVariables();
        std::vector<size_t> free;
        std::vector<double> freeBefore;
        for (size_t variable = 0; variable < global.size(); ++variable) {
            if (determined[variable] == 0) {
                free.push_back(variable);
                freeBefore.push_back(before[variable]);
            }
        }
        if (!free.empty()) {
            // The stays form a new level below the others, so they choose only among optima. With
            // just `x + y = 100` and earlier values 30 and 50, the two move by 20 points in total.
            tableau.addStays(free, freeBefore);
            tableau.optimize();
        }
        for (size_t variable = 0; variable < global.size(); ++variable) {
            solution.values[global[variable]] = tableau.value(variable, before);
            // Uses the flags taken before the stays, so a free variable is still reported as
            // ambiguous although it now has a value.
            solution.determined[global[variable]] = determined[variable];
            local[global[variable]] = kSystemNone;
        }
    }
    return solution;
}

// The solution must come from this system with no variables or rows added since: its values are
// read by variable number and its conflicts by row index.
void ZLVLayoutSystem::write(std::ostream& out, const std::string& name, const Solution& solution,
                            const std::string& unnamedRow) const {
    // Every digit of a double, so that the reader solves the very system.
    const auto exact = [](double value) {
        char text[32];
        std::snprintf(text, sizeof text, "%.17g", value);
        return std::string(text);
    };
    out << "system " << name << "\n";
    for (size_t variable = 0; variable < _before.size(); ++variable) {
        out << "var " << exact(_before[variable]) << " " << exact(solution.values[variable]) << " "
            << (solution.determined[variable] != 0 ? 1 : 0) << " "
            << (variable < _names.size() ? _names[variable] : "v" + std::to_string(variable)) << "\n";
    }
    std::vector<char> conflict(_rows.size(), 0);
    for (const size_t index : solution.conflicts) {
        conflict[index] = 1;
    }
    for (size_t index = 0; index < _rows.size(); ++index) {
        const Row& row = _rows[index];
        const char* relation = row.relation == ZLVLayoutRelation::equal             ? "="
                               : row.relation == ZLVLayoutRelation::lessThanOrEqual ? "<="
                                                                                    : ">=";
        // The flag is a char, so without the cast the stream would write a control character
        // instead of 0 or 1.
        out << "row " << relation << " " << exact(row.priority) << " " << exact(row.constant) << " "
            << static_cast<int>(conflict[index]) << " " << row.terms.size();
        for (const auto& [variable, coefficient] : row.terms) {
            out << " " << variable << " " << exact(coefficient);
        }
        // The description goes last, after the bar, because it is free text that may hold spaces.
        out << " | " << (row.constraint != nullptr ? row.constraint->description() : unnamedRow) << "\n";
    }
    out << "end\n";
}

#pragma once

#include "platform/ui/views/ZLVLayoutAttribute.h"

#include <cstddef>
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

class ZLVLayoutConstraint;

// The linear system a layout pass solves: numbered variables (points) with the values they had before,
// and rows `constant + Σ coefficient × variable (relation) 0`, each with its priority (1000 required,
// below it optional). What the layout model means by them:
//   - every optional priority is a level of its own, and a stronger level's violation outweighs any
//     number of violations at weaker ones; at one level the violations add up (points);
//   - required rows are taken in their order, the equalities before the inequalities: one that cannot
//     hold with those taken before it is a conflict and left out;
//   - a value that the optimum leaves free (ambiguous) takes the value nearest its value before that
//     keeps the optimum.
// solve() finds the optimum exactly (ZLVLayoutTableau), over each group of rows that share variables
// apart.
class ZLVLayoutSystem {
public:
    using Terms = std::vector<std::pair<size_t, double>>; // variable, coefficient
    struct Row {
        Terms terms;
        double constant = 0.0;
        ZLVLayoutRelation relation = ZLVLayoutRelation::equal;
        float priority = ZLVLayoutPriority::required;
        const ZLVLayoutConstraint* constraint =
            nullptr; // what the row stands for; none for a size of its own
    };
    struct Solution {
        std::vector<double> values;
        std::vector<char> determined;  // per variable: 1 when the optimum fixes it
        std::vector<size_t> conflicts; // indexes of the required rows left out, in rows()
    };

    size_t addVariable(double before) {
        _before.push_back(before);
        return _before.size() - 1;
    }
    void addRow(Row row) { _rows.push_back(std::move(row)); }
    // Names for people reading an exported system (optional, one per variable).
    void setVariableNames(std::vector<std::string> names) { _names = std::move(names); }

    size_t variableCount() const { return _before.size(); }
    const std::vector<double>& valuesBefore() const { return _before; }
    const std::vector<Row>& rows() const { return _rows; }
    const std::vector<std::string>& variableNames() const { return _names; }

    Solution solve() const;

    // The system and a solution of it as text, for tools that check or time it elsewhere:
    //   system NAME
    //   var BEFORE VALUE DETERMINED NAME                     per variable, from 0
    //   row REL PRIORITY CONSTANT CONFLICT N V1 C1 ... | WHAT  per row: REL "=", "<=" or ">=", CONFLICT 1
    //   end                                                  for a required row left out, WHAT the
    //                                                        constraint's description or `unnamedRow`
    void write(std::ostream& out, const std::string& name, const Solution& solution,
               const std::string& unnamedRow = "a size of its own") const;

private:
    std::vector<double> _before;
    std::vector<Row> _rows;
    std::vector<std::string> _names;
};

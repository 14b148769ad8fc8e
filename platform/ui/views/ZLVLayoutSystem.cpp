#include "platform/ui/views/ZLVLayoutSystem.h"

#include "platform/ui/views/ZLVLayoutConstraint.h"

#include <cstddef>
#include <cstdio>
#include <ostream>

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
        out << "row " << relation << " " << exact(row.priority) << " " << exact(row.constant) << " "
            << static_cast<int>(conflict[index]) << " " << row.terms.size();
        for (const auto& [variable, coefficient] : row.terms) {
            out << " " << variable << " " << exact(coefficient);
        }
        out << " | " << (row.constraint != nullptr ? row.constraint->description() : unnamedRow) << "\n";
    }
    out << "end\n";
}

// Generated layout systems checked against kiwisolver: required and optional equalities and
// inequalities at mixed priorities, conflicting required rows, stronger rows outnumbered by weaker
// ones, values the rows leave free. Our solution must be kiwisolver's where the rows fix it, and an
// optimum where they do not.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <string>

#include "platform/ui/views/ZLVLayoutSystem.h"
#include "support/TempFolder.h"

#include "LayoutOracle.h"

namespace {

struct GeneratedShape {
    const char* name;
    int systems;
    int minVariables;
    int maxVariables;
    int rowsPerVariable; // up to this many rows per variable, at least one row
    int maxTerms;
};

// A system of the shape, from the generator: small integer constants and the coefficients layouts use
// (1, -1, a half, two), the toolkit's common priorities and a few odd ones.
ZLVLayoutSystem generatedSystem(std::mt19937& random, const GeneratedShape& shape) {
    static const float priorities[] = {1000, 1000, 1000, 1000, 999, 750, 750, 500, 251, 250, 250, 50, 1};
    static const double coefficients[] = {1, 1, 1, -1, -1, 0.5, -0.5, 2};
    static const ZLVLayoutRelation relations[] = {
        ZLVLayoutRelation::equal, ZLVLayoutRelation::lessThanOrEqual, ZLVLayoutRelation::greaterThanOrEqual};
    const auto below = [&random](int bound) {
        return static_cast<int>(random() % static_cast<unsigned>(bound));
    };
    ZLVLayoutSystem system;
    const int variables = shape.minVariables + below(shape.maxVariables - shape.minVariables + 1);
    for (int variable = 0; variable < variables; ++variable) {
        system.addVariable(below(200) - 100);
    }
    const int rows = 1 + below(shape.rowsPerVariable * variables);
    for (int index = 0; index < rows; ++index) {
        ZLVLayoutSystem::Row row;
        // Mostly near each other, as constraints between neighbouring views are.
        const int first = below(variables);
        const int terms = 1 + below(shape.maxTerms);
        for (int term = 0; term < terms; ++term) {
            const int near = std::min(variables - 1, std::max(0, first + below(7) - 3));
            row.terms.emplace_back(static_cast<size_t>(term == 0 ? first : near), coefficients[below(8)]);
        }
        row.constant = below(200) - 100;
        row.relation = relations[below(3)];
        row.priority = priorities[below(13)];
        system.addRow(std::move(row));
    }
    return system;
}

TEST(GeneratedLayoutOracleTest, EverySystemSolvesToKiwisolversOptimum) {
    const std::vector<GeneratedShape> shapes{
        {"small", 2500, 1, 8, 2, 3},
        {"medium", 400, 8, 24, 2, 3},
        {"crowded", 300, 2, 6, 4, 2},
        {"large", 30, 60, 120, 2, 3},
    };
    const TempFolder folder;
    std::ofstream file(folder.file("systems.txt"));
    std::mt19937 random(20261229);
    int written = 0;
    for (const GeneratedShape& shape : shapes) {
        for (int index = 0; index < shape.systems; ++index) {
            const ZLVLayoutSystem system = generatedSystem(random, shape);
            system.write(file, std::string(shape.name) + " " + std::to_string(index), system.solve(),
                         "generated");
            ++written;
        }
    }
    file.close();
    expectTheOracleAgrees(folder.file("systems.txt"), written);
}

} // namespace

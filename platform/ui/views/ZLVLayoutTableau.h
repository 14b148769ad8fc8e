#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// The exact solver under the layout model: the simplex method as the Cassowary algorithm runs it,
// over one group of rows that share variables, with priorities as strengths that are compared level
// by level, never added up: a violation at a level outweighs ANY NUMBER OF VIOLATIONS BELOW IT, of any
// size. Within a level the violations add up (points): |expression| for an equality, how far it falls
// below zero for an `>=`.
//
// The variables (numbered from 0, points) are unrestricted; the tableau keeps its own non-negative
// slack and error symbols beside them. A required row is taken only if it can hold together with the
// required rows taken before it (the first ones win a conflict); optional rows always join, and
// optimize() then finds the optimum: it minimises the strongest level's violation, then the next one's
// among those optima, and so on. Pivots follow Bland's rule (the lowest symbol enters and, among
// equal ratios, the lowest leaves), so the search ends without a budget of rounds.
//
// A variable may keep many values over the optima (the layout is ambiguous): determinedVariables()
// tells which have one value only; addStays() adds a level below all others that pulls the free ones
// towards values given (their values before), which optimize() then meets as closely as the others
// allow.
//
// Coefficients below 1e-9 count as zero. One instance per solve; not thread-safe.
class ZLVLayoutTableau {
public:
    using Terms = std::vector<std::pair<size_t, double>>; // variable, coefficient
    enum class Relation { equal, atLeast };               // expression == 0, expression >= 0

    // `levels` optional levels, 0 the strongest; room made for about `rows` rows.
    ZLVLayoutTableau(size_t variables, size_t levels, size_t rows);

    // constant + Σ coefficient × variable (relation) 0. False when it cannot hold with the required rows
    // taken before: it is left out and the tableau stays as it was.
    bool addRequired(const Terms& terms, double constant, Relation relation);
    void addOptional(const Terms& terms, double constant, Relation relation, size_t level);
    void optimize();

    // Per variable: 1 when every optimum gives it the same value. Call after optimize(); may move to
    // another optimum (the values it fixes stay).
    std::vector<char> determinedVariables();
    // A new weakest level: each variable named equal to its value. Call optimize() after.
    void addStays(const std::vector<size_t>& variables, const std::vector<double>& values);

    // The variable's value at the optimum found; a variable no row fixes takes `free[variable]`.
    double value(size_t variable, const std::vector<double>& free) const;

private:
    using Symbol = uint32_t;
    enum class Kind : uint8_t { variable, slack, error, artificial };
    struct Row {
        double constant = 0.0;
        std::vector<std::pair<Symbol, double>> cells; // by symbol
    };
    static constexpr Symbol kNoSymbol = UINT32_MAX;

    Symbol newSymbol(Kind kind);
    bool isRestricted(Symbol symbol) const { return _kind[symbol] != Kind::variable; }
    // The row of an expression over variables, with the basic ones replaced by their rows.
    Row rowOf(const Terms& terms, double constant);
    // row += coefficient × symbol (the symbol new to no column: for a row not yet in the tableau).
    static void addCell(Row& row, Symbol symbol, double coefficient);
    // target += factor × source; `owner` is the basic symbol of target (kNoSymbol for an objective).
    void addScaled(Row& target, Symbol owner, const Row& source, double factor);
    // Takes the symbol's cell out of the row: its coefficient, 0 when absent.
    static double takeCell(Row& row, Symbol symbol);
    static double cellOf(const Row& row, Symbol symbol);
    // The new row (constant ≥ 0) made basic in `subject`, or left to an artificial variable.
    bool addRow(Row row, const std::vector<Symbol>& own);
    Symbol chooseSubject(const Row& row, const std::vector<Symbol>& own) const;
    void makeBasic(Symbol subject, Row row);
    // Replaces the symbol, just made basic, by its row wherever it appears.
    void substitute(Symbol symbol);
    void pivot(Symbol entering, Symbol leaving);
    Symbol leavingFor(Symbol entering) const;
    // Pivots until no symbol lowers the objective: the artificial one when given, else the levels.
    // False when it is unbounded.
    bool minimise(const Row* artificial);
    Symbol enteringFor(const Row* artificial);
    bool addWithArtificial(Row row);

    size_t _variables;
    std::vector<Kind> _kind;
    std::vector<char> _basic;
    std::vector<Row> _rows;                    // by symbol: its row while basic
    std::vector<std::vector<Symbol>> _columns; // by symbol: basic symbols whose rows may hold it
    std::vector<Row> _levels;                  // the objective, strongest level first
    Row _artificial;
    bool _hasArtificial = false;
    // Scratch of enteringFor: by symbol, 0 undecided, 1 lowers the objective, 2 raises it.
    std::vector<uint8_t> _decided;
    std::vector<std::pair<Symbol, double>> _merged;
};

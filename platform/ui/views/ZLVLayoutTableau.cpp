#include "platform/ui/views/ZLVLayoutTableau.h"

#include "engine/core/__ZLVLogger.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTableauEpsilon = 1e-9;
// How far from zero a required row may end and still hold (points).
constexpr double kTableauHoldsEpsilon = 1e-7;
// Bland's rule ends every search in exact arithmetic; this bounds one that rounding would make cycle
// (never met in practice), pivots per symbol of the tableau.
constexpr size_t kTableauPivotsPerSymbol = 64;

bool tableauNearZero(double value) {
    return std::abs(value) < kTableauEpsilon;
}

} // namespace

ZLVLayoutTableau::ZLVLayoutTableau(size_t variables, size_t levels, size_t rows)
    : _variables(variables), _levels(levels) {
    // A slack or an error or two per row beside the variables.
    const size_t symbols = variables + 2 * rows;
    _kind.reserve(symbols);
    _basic.reserve(symbols);
    _rows.reserve(symbols);
    _columns.reserve(symbols);
    _decided.reserve(symbols);
    for (size_t variable = 0; variable < variables; ++variable) {
        newSymbol(Kind::variable);
    }
}

ZLVLayoutTableau::Symbol ZLVLayoutTableau::newSymbol(Kind kind) {
    const auto symbol = static_cast<Symbol>(_kind.size());
    _kind.push_back(kind);
    _basic.push_back(0);
    _rows.emplace_back();
    _columns.emplace_back();
    _decided.push_back(0);
    return symbol;
}

double ZLVLayoutTableau::cellOf(const Row& row, Symbol symbol) {
    const auto at = std::lower_bound(row.cells.begin(), row.cells.end(), symbol,
                                     [](const auto& cell, Symbol key) { return cell.first < key; });
    return at != row.cells.end() && at->first == symbol ? at->second : 0.0;
}

double ZLVLayoutTableau::takeCell(Row& row, Symbol symbol) {
    const auto at = std::lower_bound(row.cells.begin(), row.cells.end(), symbol,
                                     [](const auto& cell, Symbol key) { return cell.first < key; });
    if (at == row.cells.end() || at->first != symbol) {
        return 0.0;
    }
    const double coefficient = at->second;
    row.cells.erase(at);
    return coefficient;
}

void ZLVLayoutTableau::addCell(Row& row, Symbol symbol, double coefficient) {
    const auto at = std::lower_bound(row.cells.begin(), row.cells.end(), symbol,
                                     [](const auto& cell, Symbol key) { return cell.first < key; });
    if (at == row.cells.end() || at->first != symbol) {
        row.cells.insert(at, {symbol, coefficient});
    } else if (tableauNearZero(at->second += coefficient)) {
        row.cells.erase(at);
    }
}

void ZLVLayoutTableau::addScaled(Row& target, Symbol owner, const Row& source, double factor) {
    target.constant += factor * source.constant;
    _merged.clear();
    auto mine = target.cells.begin();
    auto theirs = source.cells.begin();
    while (mine != target.cells.end() || theirs != source.cells.end()) {
        if (theirs == source.cells.end() || (mine != target.cells.end() && mine->first < theirs->first)) {
            _merged.push_back(*mine++);
            continue;
        }
        double coefficient = factor * theirs->second;
        const bool present = mine != target.cells.end() && mine->first == theirs->first;
        if (present) {
            coefficient += mine->second;
            ++mine;
        }
        if (!tableauNearZero(coefficient)) {
            _merged.emplace_back(theirs->first, coefficient);
            if (!present && owner != kNoSymbol) {
                _columns[theirs->first].push_back(owner);
            }
        }
        ++theirs;
    }
    target.cells.swap(_merged);
}

ZLVLayoutTableau::Row ZLVLayoutTableau::rowOf(const Terms& terms, double constant) {
    Row row;
    row.constant = constant;
    row.cells.reserve(terms.size() + 2);
    for (const auto& [variable, coefficient] : terms) {
        const auto symbol = static_cast<Symbol>(variable);
        if (_basic[symbol] != 0) {
            addScaled(row, kNoSymbol, _rows[symbol], coefficient);
        } else {
            addCell(row, symbol, coefficient);
        }
    }
    return row;
}

bool ZLVLayoutTableau::addRequired(const Terms& terms, double constant, Relation relation) {
    Row row = rowOf(terms, constant);
    std::vector<Symbol> own;
    if (relation == Relation::atLeast) {
        // expression - slack == 0, slack ≥ 0.
        own.push_back(newSymbol(Kind::slack));
        addCell(row, own.back(), -1.0);
    }
    return addRow(std::move(row), own);
}

void ZLVLayoutTableau::addOptional(const Terms& terms, double constant, Relation relation, size_t level) {
    Row row = rowOf(terms, constant);
    std::vector<Symbol> own;
    Row& objective = _levels[level];
    if (relation == Relation::atLeast) {
        // expression - slack + shortfall == 0: the shortfall weighs.
        own.push_back(newSymbol(Kind::slack));
        own.push_back(newSymbol(Kind::error));
        addCell(row, own[0], -1.0);
        addCell(row, own[1], 1.0);
        addCell(objective, own[1], 1.0);
    } else {
        // expression - above + below == 0: both weigh.
        own.push_back(newSymbol(Kind::error));
        own.push_back(newSymbol(Kind::error));
        addCell(row, own[0], -1.0);
        addCell(row, own[1], 1.0);
        addCell(objective, own[0], 1.0);
        addCell(objective, own[1], 1.0);
    }
    addRow(std::move(row), own);
}

bool ZLVLayoutTableau::addRow(Row row, const std::vector<Symbol>& own) {
    // Restricted symbols keep non-negative values: a basic one's row constant must not be negative.
    if (row.constant < 0.0) {
        row.constant = -row.constant;
        for (auto& cell : row.cells) {
            cell.second = -cell.second;
        }
    }
    const Symbol subject = chooseSubject(row, own);
    if (subject != kNoSymbol) {
        makeBasic(subject, std::move(row));
        return true;
    }
    if (row.cells.empty()) {
        return tableauNearZero(row.constant);
    }
    return addWithArtificial(std::move(row));
}

ZLVLayoutTableau::Symbol ZLVLayoutTableau::chooseSubject(const Row& row,
                                                         const std::vector<Symbol>& own) const {
    // A variable if there is one: the one in the fewest other rows keeps the substitution short.
    Symbol best = kNoSymbol;
    for (const auto& [symbol, coefficient] : row.cells) {
        if (!isRestricted(symbol) && (best == kNoSymbol || _columns[symbol].size() < _columns[best].size() ||
                                      (_columns[symbol].size() == _columns[best].size() &&
                                       std::abs(coefficient) > std::abs(cellOf(row, best))))) {
            best = symbol;
        }
    }
    if (best != kNoSymbol) {
        return best;
    }
    // Else one of the row's own new slack or error symbols with a negative coefficient takes the row's
    // constant, non-negative; it appears in no other row, whose values it therefore leaves as they are.
    for (const Symbol symbol : own) {
        if (cellOf(row, symbol) < -kTableauEpsilon) {
            return symbol;
        }
    }
    return kNoSymbol;
}

void ZLVLayoutTableau::makeBasic(Symbol subject, Row row) {
    // subject = -(constant + Σ others) / coefficient.
    const double coefficient = takeCell(row, subject);
    const double factor = -1.0 / coefficient;
    row.constant *= factor;
    for (auto& cell : row.cells) {
        cell.second *= factor;
    }
    _rows[subject] = std::move(row);
    _basic[subject] = 1;
    for (const auto& cell : _rows[subject].cells) {
        _columns[cell.first].push_back(subject);
    }
    substitute(subject);
}

void ZLVLayoutTableau::substitute(Symbol symbol) {
    std::vector<Symbol> users;
    users.swap(_columns[symbol]);
    const Row& expression = _rows[symbol];
    for (const Symbol user : users) {
        if (user == symbol || _basic[user] == 0) {
            continue;
        }
        Row& row = _rows[user];
        const double coefficient = takeCell(row, symbol);
        if (coefficient != 0.0) {
            addScaled(row, user, expression, coefficient);
        }
    }
    for (Row& objective : _levels) {
        const double coefficient = takeCell(objective, symbol);
        if (coefficient != 0.0) {
            addScaled(objective, kNoSymbol, expression, coefficient);
        }
    }
    if (_hasArtificial) {
        const double coefficient = takeCell(_artificial, symbol);
        if (coefficient != 0.0) {
            addScaled(_artificial, kNoSymbol, expression, coefficient);
        }
    }
}

void ZLVLayoutTableau::pivot(Symbol entering, Symbol leaving) {
    Row row = std::move(_rows[leaving]);
    _rows[leaving] = Row{};
    _basic[leaving] = 0;
    // leaving = constant + a × entering + rest  →  entering = (leaving - constant - rest) / a.
    const auto at = std::lower_bound(row.cells.begin(), row.cells.end(), leaving,
                                     [](const auto& cell, Symbol key) { return cell.first < key; });
    row.cells.insert(at, {leaving, -1.0});
    makeBasic(entering, std::move(row));
}

ZLVLayoutTableau::Symbol ZLVLayoutTableau::leavingFor(Symbol entering) const {
    // The rows that bound the entering symbol's growth; the least bound, the lowest basic symbol among
    // equal ones.
    const auto ratioOf = [this, entering](Symbol user) {
        if (_basic[user] == 0 || !isRestricted(user)) {
            return -1.0;
        }
        const double coefficient = cellOf(_rows[user], entering);
        return coefficient < -kTableauEpsilon ? std::max(0.0, -_rows[user].constant / coefficient) : -1.0;
    };
    double least = -1.0;
    for (const Symbol user : _columns[entering]) {
        const double ratio = ratioOf(user);
        if (ratio >= 0.0 && (least < 0.0 || ratio < least)) {
            least = ratio;
        }
    }
    Symbol leaving = kNoSymbol;
    for (const Symbol user : _columns[entering]) {
        const double ratio = ratioOf(user);
        if (ratio >= 0.0 && ratio <= least + kTableauEpsilon && user < leaving) {
            leaving = user;
        }
    }
    return leaving;
}

ZLVLayoutTableau::Symbol ZLVLayoutTableau::enteringFor(const Row* artificial) {
    if (artificial != nullptr) {
        for (const auto& [symbol, coefficient] : artificial->cells) {
            if (_kind[symbol] != Kind::artificial && isRestricted(symbol) && coefficient < -kTableauEpsilon) {
                return symbol;
            }
        }
        return kNoSymbol;
    }
    // The reduced cost of a symbol is its coefficients level by level; the first that is not zero
    // decides whether it lowers the objective.
    std::vector<Symbol> seen;
    Symbol entering = kNoSymbol;
    for (const Row& objective : _levels) {
        for (const auto& [symbol, coefficient] : objective.cells) {
            if (_decided[symbol] != 0 || tableauNearZero(coefficient)) {
                continue;
            }
            _decided[symbol] = coefficient < 0.0 ? 1 : 2;
            seen.push_back(symbol);
            if (coefficient < 0.0 && _kind[symbol] != Kind::artificial && isRestricted(symbol) &&
                symbol < entering) {
                entering = symbol;
            }
        }
    }
    for (const Symbol symbol : seen) {
        _decided[symbol] = 0;
    }
    return entering;
}

bool ZLVLayoutTableau::minimise(const Row* artificial) {
    const size_t limit = kTableauPivotsPerSymbol * _kind.size() + 1024;
    for (size_t pivots = 0;; ++pivots) {
        const Symbol entering = enteringFor(artificial);
        if (entering == kNoSymbol) {
            return true;
        }
        const Symbol leaving = leavingFor(entering);
        if (leaving == kNoSymbol) {
            return false; // unbounded
        }
        if (pivots == limit) {
            ZLV_LOG_ERROR("The layout solver stopped short of the optimum (%zu symbols)", _kind.size());
            return true;
        }
        pivot(entering, leaving);
    }
}

void ZLVLayoutTableau::optimize() {
    // The objective, a sum of non-negative violations, cannot fall for ever: only rounding could make
    // it seem unbounded.
    if (!minimise(nullptr)) {
        ZLV_LOG_ERROR("The layout solver met an unbounded objective (%zu symbols)", _kind.size());
    }
}

bool ZLVLayoutTableau::addWithArtificial(Row row) {
    // artificial = row ≥ 0, minimised: the row can hold when it reaches zero.
    const Symbol artificial = newSymbol(Kind::artificial);
    _artificial = row;
    _hasArtificial = true;
    _rows[artificial] = std::move(row);
    _basic[artificial] = 1;
    for (const auto& cell : _rows[artificial].cells) {
        _columns[cell.first].push_back(artificial);
    }
    minimise(&_artificial);
    const bool holds = std::abs(_artificial.constant) < kTableauHoldsEpsilon;
    _hasArtificial = false;
    _artificial = Row{};
    if (_basic[artificial] != 0) {
        Row& left = _rows[artificial];
        Symbol entering = kNoSymbol;
        for (const auto& cell : left.cells) {
            if (isRestricted(cell.first) && _kind[cell.first] != Kind::artificial) {
                entering = cell.first;
                break;
            }
        }
        if (!holds || entering == kNoSymbol) {
            // Its row names it alone: dropping the row leaves the rows before, which imply it (when it
            // held) or the one thing it adds to them, `row ≥ 0`, which they already imply.
            _basic[artificial] = 0;
            _rows[artificial] = Row{};
            return holds;
        }
        pivot(entering, artificial);
    }
    // Non-basic at zero from now on.
    std::vector<Symbol> users;
    users.swap(_columns[artificial]);
    for (const Symbol user : users) {
        if (_basic[user] != 0) {
            takeCell(_rows[user], artificial);
        }
    }
    for (Row& objective : _levels) {
        takeCell(objective, artificial);
    }
    return holds;
}

std::vector<char> ZLVLayoutTableau::determinedVariables() {
    // The optima are the values the symbols reach from this one without raising the objective: a
    // non-basic symbol whose reduced cost is above zero at some level stays at zero, one whose reduced
    // cost is zero at every level may grow, as may a variable no row fixes. A value whose row names a
    // variable, or a growing symbol that no row at zero keeps from growing, is free; one whose row names
    // only symbols held at zero is fixed. Others (their growth blocked by a row at zero, which other
    // symbols growing may free) are measured: their least and greatest value over the optima.
    std::vector<char> costly(_kind.size(), 0);
    for (const Row& objective : _levels) {
        for (const auto& [symbol, coefficient] : objective.cells) {
            if (!tableauNearZero(coefficient)) {
                costly[symbol] = 1;
            }
        }
    }
    enum : uint8_t { held, grows, blocked };
    std::vector<uint8_t> growth(_kind.size(), held);
    for (Symbol symbol = 0; symbol < _kind.size(); ++symbol) {
        if (_basic[symbol] != 0 || _kind[symbol] == Kind::artificial || costly[symbol] != 0) {
            continue;
        }
        growth[symbol] = grows;
        for (const Symbol user : _columns[symbol]) {
            if (_basic[user] != 0 && isRestricted(user) && _rows[user].constant < kTableauEpsilon &&
                cellOf(_rows[user], symbol) < -kTableauEpsilon) {
                growth[symbol] = isRestricted(symbol) ? blocked : grows;
                break;
            }
        }
    }
    std::vector<char> determined(_variables, 0);
    std::vector<Symbol> measured;
    for (Symbol variable = 0; variable < _variables; ++variable) {
        if (_basic[variable] == 0) {
            continue;
        }
        bool anyBlocked = false;
        bool anyGrows = false;
        for (const auto& cell : _rows[variable].cells) {
            anyGrows = anyGrows || growth[cell.first] == grows;
            anyBlocked = anyBlocked || growth[cell.first] == blocked;
        }
        if (!anyGrows && anyBlocked) {
            measured.push_back(variable);
        }
        determined[variable] = !anyGrows && !anyBlocked ? 1 : 0;
    }
    // The measure is a level below all others, minimising the value and then its opposite: it moves
    // along the optima alone, so what was found above holds still.
    for (const Symbol variable : measured) {
        const double at = _rows[variable].constant;
        bool fixed = true;
        for (const double sign : {1.0, -1.0}) {
            _levels.emplace_back();
            for (const auto& cell : _rows[variable].cells) {
                _levels.back().cells.emplace_back(cell.first, sign * cell.second);
            }
            fixed =
                minimise(nullptr) && std::abs(_rows[variable].constant - at) < kTableauHoldsEpsilon && fixed;
            _levels.pop_back();
        }
        determined[variable] = fixed ? 1 : 0;
    }
    return determined;
}

void ZLVLayoutTableau::addStays(const std::vector<size_t>& variables, const std::vector<double>& values) {
    _levels.emplace_back();
    for (size_t index = 0; index < variables.size(); ++index) {
        addOptional({{variables[index], 1.0}}, -values[index], Relation::equal, _levels.size() - 1);
    }
}

double ZLVLayoutTableau::value(size_t variable, const std::vector<double>& free) const {
    if (_basic[variable] == 0) {
        return free[variable];
    }
    const Row& row = _rows[variable];
    double sum = row.constant;
    for (const auto& [symbol, coefficient] : row.cells) {
        if (!isRestricted(symbol)) {
            sum += coefficient * free[symbol];
        }
    }
    return sum;
}

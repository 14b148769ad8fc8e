#!/usr/bin/python3
"""Solves exported layout systems with kiwisolver and compares our solver's answers with its own.

Input (a file named on the command line), one system after another:

    system NAME
    var BEFORE OURS DETERMINED NAME            one line per variable, numbered from 0
    row REL PRIORITY CONSTANT CONFLICT N V1 C1 ... VN CN | LABEL
    end

A row means CONSTANT + sum(Ci * vVi) REL 0, REL one of = <= >=. PRIORITY 1000 is required, 1 to 999
optional. CONFLICT is 1 where our solver left the required row out as a conflict; OURS is our value
of the variable and DETERMINED 1 where our solver found it fixed by the system.

How priorities become kiwisolver strengths. Kiwisolver's strength is one number, at most
strength.create(1000, 1000, 1000) == strength.required (about 1e9), and the violations of all optional
constraints are added up weighted by it. A higher priority must outweigh any number of lower ones, and
999 levels cannot each sit a large factor above the next within 1e9. So: required stays required, and
the optional priorities are solved as levels, strongest first, each alone at one strength ("strong"):
the level's constraints are stated with explicit violation variables (required, non-negative), their
sum is minimised, and the minimum found is then pinned as a required bound on that sum before the next
level is solved. That is exactly "a higher priority dominates any number of lower ones", with
kiwisolver doing every solve; within a level the violations add up in points, as in our solver.

Required rows are added in file order, the equalities before the inequalities; one that kiwisolver refuses (UnsatisfiableConstraint) is a
conflict and left out (kiwisolver's solver is rebuilt without it: after the refusal its state is not
to be trusted).

Which values the system determines: after the last level, each variable alone is pulled to a far
target above its value before, then to one below, at a level below all others: its highest and lowest
values over the optima. A value that comes out the same in both is determined, one that moves is free
(ambiguous). In a group of more than ALONE_LIMIT variables that costs too many solves: there only the
values our solver found free are pulled (they must move), and those it found fixed must be
kiwisolver's optimum after the last level.

Checks, per system: the conflicts are the same rows; each variable is determined for both or free for
both; a determined value is ours within 0.01 point; and our whole solution, free values included, is an
optimum: it meets every required row that is no conflict, and at each level its violations add up to
kiwisolver's minimum (within 0.01 point per row of the level).

Prints one line per mismatch (at most a few per system) and a summary; exits 1 on any mismatch.
"""

import sys

import kiwisolver as kiwi

TOLERANCE = 0.01  # points
PIN_SLACK = 1e-6  # how far a level's pinned minimum may be exceeded (points, and millionths of it)
FREE_DISTANCE = 5e-3  # a value moving more than this between the two pulls is free (points)
ALONE_LIMIT = 40  # variables of a group whose every variable is pulled alone
FAR = 1e5  # how far a pull reaches beyond a value's value before (points)
REQUIRED = 1000.0
# The components checked so far: one met again (the same rows, values before and ours) is not checked
# again; a layout pass solves the screens that did not change as before.
SOLVED = {}  # key: the positions of kiwisolver's conflicts among its rows


class System:
    def __init__(self, name):
        self.name = name
        self.before = []
        self.ours = []
        self.determined = []
        self.names = []
        self.rows = []  # (relation, priority, constant, conflict, terms, label)


def read_systems(path):
    systems = []
    current = None
    with open(path, encoding="utf-8") as file:
        for line in file:
            line = line.rstrip("\n")
            if line.startswith("system "):
                current = System(line[len("system "):])
            elif line.startswith("var "):
                parts = line.split(" ", 4)
                current.before.append(float(parts[1]))
                current.ours.append(float(parts[2]))
                current.determined.append(parts[3] == "1")
                current.names.append(parts[4] if len(parts) > 4 else "v%d" % (len(current.names)))
            elif line.startswith("row "):
                head, _, label = line.partition(" | ")
                parts = head.split()
                count = int(parts[5])
                terms = [(int(parts[6 + 2 * i]), float(parts[7 + 2 * i])) for i in range(count)]
                current.rows.append((parts[1], float(parts[2]), float(parts[3]), parts[4] == "1", terms, label))
            elif line == "end":
                systems.append(current)
                current = None
    return systems


def kiwi_constraint(relation, expression, strength="required"):
    """expression REL 0 at the strength, for kiwisolver."""
    if relation == "=":
        made = expression == 0
    elif relation == ">=":
        made = expression >= 0
    else:
        made = expression <= 0
    return made | strength


def violation(relation, value):
    if relation == "=":
        return abs(value)
    if relation == ">=":
        return max(0.0, -value)
    return max(0.0, value)


def evaluate(constant, terms, values):
    return constant + sum(coefficient * values[variable] for variable, coefficient in terms)


class Component:
    """The rows of one group of variables that share rows, solved by kiwisolver level by level."""

    def __init__(self, system, rows, variables):
        self.system = system
        self.rows = rows  # indexes into system.rows, in file order
        self.variables = variables
        self.kiwi = {v: kiwi.Variable(system.names[v]) for v in variables}

    def key(self):
        """What decides the component's check: its rows and variables, numbered within it."""
        local = {v: k for k, v in enumerate(self.variables)}
        rows = tuple((relation, priority, constant, conflict, tuple((local[v], c) for v, c in terms))
                     for relation, priority, constant, conflict, terms, _ in (self.system.rows[i] for i in self.rows))
        values = tuple((self.system.before[v], self.system.ours[v], self.system.determined[v]) for v in self.variables)
        return rows, values

    def expression(self, constant, terms):
        expression = kiwi.Expression([], constant)
        for variable, coefficient in terms:
            expression = expression + coefficient * self.kiwi[variable]
        return expression

    def constraint(self, relation, expression, strength="required"):
        return kiwi_constraint(relation, expression, strength)

    def solve(self):
        rows = self.system.rows
        # Equalities first, then inequalities, each in file order: our solver's order.
        required = sorted((i for i in self.rows if rows[i][1] >= REQUIRED), key=lambda i: rows[i][0] != "=")
        accepted = []
        conflicts = []
        solver = kiwi.Solver()
        for index in required:
            relation, _, constant, _, terms, _ = rows[index]
            try:
                solver.addConstraint(self.constraint(relation, self.expression(constant, terms)))
                accepted.append(index)
            except kiwi.UnsatisfiableConstraint:
                conflicts.append(index)
                solver = kiwi.Solver()
                for kept in accepted:
                    relation, _, constant, _, terms, _ = rows[kept]
                    solver.addConstraint(self.constraint(relation, self.expression(constant, terms)))
        # The levels one after another in this solver: each level's violations are stated with explicit
        # variables and their sum is minimised ("strong"); the minimum found is then pinned as a
        # required bound, which leaves the goals of the levels above without pull on what follows.
        # (No constraint is ever removed: kiwisolver can fail when one that shaped the optimum goes.)
        held = [self.constraint(rows[i][0], self.expression(rows[i][2], rows[i][4])) for i in accepted]
        levels = sorted({rows[i][1] for i in self.rows if rows[i][1] < REQUIRED}, reverse=True)
        minimums = {}
        for level in levels:
            errors = []
            added = []
            for index in self.rows:
                relation, priority, constant, _, terms, _ = rows[index]
                if priority != level:
                    continue
                expression = self.expression(constant, terms)
                above = kiwi.Variable("above%d" % index)
                below = kiwi.Variable("below%d" % index)
                added += [(above >= 0) | "required", (below >= 0) | "required"]
                if relation == "=":
                    added.append((expression == above - below) | "required")
                    errors += [above, below]
                elif relation == ">=":
                    added.append((expression + below >= 0) | "required")
                    errors.append(below)
                else:
                    added.append((expression - above <= 0) | "required")
                    errors.append(above)
            total_expression = kiwi.Expression([kiwi.Term(error) for error in errors], 0.0)
            for constraint in added:
                solver.addConstraint(constraint)
            solver.addConstraint((total_expression == 0) | "strong")
            solver.updateVariables()
            total = sum(error.value() for error in errors)
            minimums[level] = total
            pin = (total_expression <= total + PIN_SLACK + PIN_SLACK * 1e-3 * total) | "required"
            solver.addConstraint(pin)
            held += added + [pin]
        # Pulled up and down below every level: a variable alone gives its highest and lowest value over
        # the optima. The pull's one weak constraint goes again after the solve.
        def pull(variables, side):
            stays = [(self.kiwi[v] == self.system.before[v] + side * FAR) | "weak" for v in variables]
            for stay in stays:
                solver.addConstraint(stay)
            solver.updateVariables()
            found = {v: self.kiwi[v].value() for v in self.variables}
            for stay in stays:
                solver.removeConstraint(stay)
            return found

        pulled = ({}, {})
        alone = self.variables
        if len(self.variables) > ALONE_LIMIT:
            solver.updateVariables()
            for found in pulled:
                found.update({v: self.kiwi[v].value() for v in self.variables})
            alone = [v for v in self.variables if not self.system.determined[v]]
        for v in alone:
            for side, found in zip((1.0, -1.0), pulled):
                found[v] = pull([v], side)[v]
        return conflicts, minimums, pulled


def components(system):
    parent = list(range(len(system.before)))

    def root(v):
        while parent[v] != v:
            parent[v] = parent[parent[v]]
            v = parent[v]
        return v

    for _, _, _, _, terms, _ in system.rows:
        for variable, _ in terms:
            parent[root(variable)] = root(terms[0][0])
    grouped = {}
    for index, (_, _, _, _, terms, _) in enumerate(system.rows):
        if terms:
            grouped.setdefault(root(terms[0][0]), []).append(index)
    result = []
    for rows in grouped.values():
        variables = sorted({v for i in rows for v, _ in system.rows[i][4]})
        result.append(Component(system, rows, variables))
    return result


def check(system, report):
    """Returns the number of values compared; reports mismatches through report(text)."""
    compared = 0
    kiwi_conflicts = set()
    rows = system.rows
    for index, (relation, priority, constant, _, terms, _) in enumerate(rows):
        if not terms and priority >= REQUIRED and violation(relation, constant) > 1e-6:
            kiwi_conflicts.add(index)
    constrained = set()
    for component in components(system):
        key = component.key()
        constrained.update(component.variables)
        if key in SOLVED:
            kiwi_conflicts.update(component.rows[k] for k in SOLVED[key])
            continue
        conflicts, minimums, pulled = component.solve()
        SOLVED[key] = [component.rows.index(i) for i in conflicts]
        kiwi_conflicts.update(conflicts)
        for v in component.variables:
            free = abs(pulled[0][v] - pulled[1][v]) > FREE_DISTANCE
            if free:
                if system.determined[v]:
                    report("%s: ours fixed at %.6g, kiwisolver leaves it free (%.6g or %.6g)" %
                           (system.names[v], system.ours[v], pulled[0][v], pulled[1][v]))
                continue
            compared += 1
            if not system.determined[v]:
                report("%s: ours reported free, kiwisolver fixes it at %.6g" % (system.names[v], pulled[0][v]))
            if abs(pulled[0][v] - system.ours[v]) > TOLERANCE:
                report("%s: ours %.6g, kiwisolver %.6g" % (system.names[v], system.ours[v], pulled[0][v]))
        # Our whole solution is an optimum too.
        for level, minimum in minimums.items():
            level_rows = [i for i in component.rows if rows[i][1] == level]
            ours = sum(violation(rows[i][0], evaluate(rows[i][2], rows[i][4], system.ours)) for i in level_rows)
            if ours > minimum + TOLERANCE * len(level_rows):
                report("priority %g: our constraints miss by %.6g in all, kiwisolver's by %.6g" %
                       (level, ours, minimum))
    for v in range(len(system.before)):
        if v not in constrained and system.determined[v]:
            report("%s: in no row, yet ours fixed it" % system.names[v])
    ours_conflicts = {i for i, row in enumerate(rows) if row[3]}
    for index in sorted(ours_conflicts ^ kiwi_conflicts):
        report("%s: a conflict for %s only" % (rows[index][5], "ours" if index in ours_conflicts else "kiwisolver"))
    for index, (relation, priority, constant, conflict, terms, label) in enumerate(rows):
        if priority >= REQUIRED and not conflict and index not in kiwi_conflicts:
            missed = violation(relation, evaluate(constant, terms, system.ours))
            if missed > TOLERANCE:
                report("%s: required, ours misses it by %.6g" % (label, missed))
    return compared


def main():
    systems = read_systems(sys.argv[1])
    mismatched = 0
    compared = 0
    for system in systems:
        lines = []
        compared += check(system, lines.append)
        if lines:
            mismatched += 1
            print("system %s:" % system.name)
            for line in lines[:8]:
                print("  " + line)
            if len(lines) > 8:
                print("  ... and %d more" % (len(lines) - 8))
    print("layout oracle: %d systems, %d determined values compared, %d systems differ" %
          (len(systems), compared, mismatched))
    return 1 if mismatched else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/python3
"""Times our layout solver and kiwisolver on the same system, in one run.

    bench/layout_kiwi_bench.py build/release/bench/layout_solver_bench

Runs the benchmark's BM_LayoutByConstraints (a whole layout pass of its 300-view tree: the system
built from the views, solved, the frames set), has it write the system it solves
(ZELVOR_LAYOUT_SYSTEM_FILE), then times kiwisolver (Debian's python3-kiwisolver, through /usr/bin/python3)
building a solver with every constraint of that system and solving it, and prints both and their ratio.
Both figures are processor time (a shared machine's load leaves them as they are), the median of their
runs. Kiwisolver's counts the solve only (the constraints as kiwisolver objects are made beforehand),
ours the whole pass. Required rows are required to kiwisolver; optional ones (the bench has none) take
strengths by their priority's rank, a factor of 1000 apart from "strong" down.
"""

import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

import kiwisolver as kiwi

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "platform", "ui",
                                "layout-oracle"))
import layout_oracle  # noqa: E402  (the reader of the systems' text form)


def kiwi_constraints(system):
    variables = [kiwi.Variable(name) for name in system.names]
    optional = sorted({row[1] for row in system.rows if row[1] < layout_oracle.REQUIRED}, reverse=True)
    made = []
    for relation, priority, constant, _, terms, _ in system.rows:
        expression = kiwi.Expression([kiwi.Term(variables[v], c) for v, c in terms], constant)
        if priority >= layout_oracle.REQUIRED:
            strength = "required"
        else:
            strength = max(1e-3, kiwi.strength.strong / 1000.0 ** optional.index(priority))
        made.append(layout_oracle.kiwi_constraint(relation, expression, strength))
    return made


def time_kiwi(constraints, repetitions):
    times = []
    for _ in range(repetitions):
        start = time.process_time()
        solver = kiwi.Solver()
        for constraint in constraints:
            solver.addConstraint(constraint)
        solver.updateVariables()
        times.append(time.process_time() - start)
    return statistics.median(times)


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "system.txt")
        environment = dict(os.environ, ZELVOR_LAYOUT_SYSTEM_FILE=path)
        result = subprocess.run([sys.argv[1], "--benchmark_filter=BM_LayoutByConstraints$", "--benchmark_format=json"],
                                env=environment, check=True, capture_output=True, text=True)
        report = json.loads(result.stdout)
        ours = next(b for b in report["benchmarks"] if b["name"] == "BM_LayoutByConstraints")
        scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[ours["time_unit"]]
        ours_ms = ours["cpu_time"] * scale
        system = layout_oracle.read_systems(path)[0]
    constraints = kiwi_constraints(system)
    kiwi_ms = time_kiwi(constraints, 50) * 1e3
    print("system: %d variables, %d rows" % (len(system.names), len(system.rows)))
    print("ours (whole layout pass): %.3f ms" % ours_ms)
    print("kiwisolver (solve only):  %.3f ms" % kiwi_ms)
    print("kiwisolver / ours:        %.2f" % (kiwi_ms / ours_ms))
    return 0


if __name__ == "__main__":
    sys.exit(main())

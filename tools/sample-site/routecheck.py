"""The library's routes against the shortest walkable paths, for the sample site's check.

The shortest walkable path is computed independently of the library: a search over a 0.25 m grid of
the walkable floor (the level outline minus the obstacles, points at least 0.05 m from an obstacle,
moves to the eight neighbours), then straightened by line of sight over the same floor. The routes
come from zelvor_route_printer, a small program of the project that runs the library's route search
over the same content files.
"""

import glob
import math
import os
import random
import subprocess

import numpy as np
from scipy.sparse import coo_matrix
from scipy.sparse.csgraph import dijkstra
from shapely.geometry import LineString, Point

import corridorgraph as cg

GRID_STEP = 0.25  # metres
GRID_CLEARANCE = 0.05  # metres kept from obstacles by the grid's points
SEED = 45
SAME_LEVEL_PAIRS = 200
CROSS_LEVEL_PAIRS = 100
ROUTE_TOLERANCE = 0.05  # metres a drawn route may stray over an obstacle's edge (rounding)
MEDIAN_RATIO = 1.05
P90_RATIO = 1.15


def find_route_printer(repository):
    """The built zelvor_route_printer, newest first."""
    found = glob.glob(os.path.join(repository, "build", "*", "tools", "route-printer", "zelvor_route_printer"))
    found = [path for path in found if os.access(path, os.X_OK)]
    return max(found, key=os.path.getmtime) if found else None


def seeded_pairs(pois):
    """200 pairs of places on one piece of a level's floor and 100 across levels, the same on every run."""
    generator = random.Random(SEED)
    by_level = {}
    by_piece = {}
    for poi in pois:
        by_level.setdefault(poi["level"], []).append(poi)
        by_piece.setdefault((poi["level"], poi["piece"]), []).append(poi)
    levels = sorted(by_level)
    same, cross = [], []
    # One level, one piece of its floor: a walk that never takes a lift or stairs.
    while len(same) < SAME_LEVEL_PAIRS:
        a = generator.choice(pois)
        b = generator.choice(by_piece[(a["level"], a["piece"])])
        if b is not a:
            same.append((a, b))
    while len(cross) < CROSS_LEVEL_PAIRS:
        first, second = generator.sample(levels, 2)
        cross.append((generator.choice(by_level[first]), generator.choice(by_level[second])))
    return same, cross


def run_route_printer(printer, content, frame, pairs):
    """name -> [(level, x, y), ...] or None, for pairs of (name, a, b) with a/b dicts (level, point)."""
    lines = []
    for name, a, b in pairs:
        # Full precision: the rounding of the written coordinates is not wanted here.
        alon, alat = frame.longitude + a["point"].x / frame._east, frame.latitude + a["point"].y / frame._north
        blon, blat = frame.longitude + b["point"].x / frame._east, frame.latitude + b["point"].y / frame._north
        lines.append("%s %d %.10f %.10f %d %.10f %.10f" % (name, a["level"], alat, alon, b["level"], blat, blon))
    result = subprocess.run([printer, content], input="\n".join(lines) + "\n", capture_output=True, text=True, check=True)
    routes = {}
    names = {name for name, _, _ in pairs}
    for line in result.stdout.splitlines():
        fields = line.split()
        if len(fields) < 2 or fields[0] not in names:
            continue  # the library's log lines
        if fields[1] == "none":
            routes[fields[0]] = None
            continue
        values = fields[2:]
        routes[fields[0]] = [
            (int(values[k]), *frame.to_local(float(values[k + 2]), float(values[k + 1]))) for k in range(0, len(values), 3)
        ]
    return routes


class FloorGrid:
    """The walkable floor of one level as a grid graph, for shortest walkable paths."""

    def __init__(self, walkable, walk_prepared):
        self.walk_prepared = walk_prepared
        points = cg.grid_points(walkable.buffer(-GRID_CLEARANCE), GRID_STEP)
        self.points = points
        index = {(int(round(x / GRID_STEP)), int(round(y / GRID_STEP))): n for n, (x, y) in enumerate(points)}
        self.index = index
        rows, columns, weights = [], [], []
        for (i, j), n in index.items():
            for di, dj in ((1, 0), (0, 1), (1, 1), (1, -1)):
                m = index.get((i + di, j + dj))
                if m is None:
                    continue
                if di and dj and ((i + di, j) not in index or (i, j + dj) not in index):
                    continue  # a diagonal move only between four walkable points
                rows.append(n)
                columns.append(m)
                weights.append(GRID_STEP * math.hypot(di, dj))
        count = len(points)
        self.matrix = coo_matrix((weights + weights, (rows + columns, columns + rows)), shape=(count, count)).tocsr()
        self.tree = cg.cKDTree(points)

    def nearest(self, x, y):
        """The nearest grid point in sight of (x, y)."""
        _, found = self.tree.query((x, y), k=16)
        for n in found:
            if n < len(self.points) and self.sees((x, y), tuple(self.points[n])):
                return int(n)
        return int(found[0])

    def shortest(self, a, b):
        """The straightened shortest walkable path from a to b (points), or None."""
        source, target = self.nearest(*a), self.nearest(*b)
        _, predecessors = dijkstra(self.matrix, indices=source, return_predecessors=True)
        if predecessors[target] < 0 and source != target:
            return None
        cells = [target]
        while cells[-1] != source:
            cells.append(int(predecessors[cells[-1]]))
        path = [tuple(b)] + [tuple(self.points[n]) for n in cells] + [tuple(a)]
        path.reverse()
        return self.straightened(path)

    def straightened(self, path):
        """Greedy line of sight: from each kept point, the farthest later point it sees."""
        kept = [path[0]]
        i = 0
        while i < len(path) - 1:
            step = 1
            best = i + 1
            while i + step < len(path) and self.sees(path[i], path[i + step]):
                best = i + step
                step *= 2
            low, high = best, min(len(path) - 1, i + step)
            while high - low > 1:
                middle = (low + high) // 2
                if self.sees(path[i], path[middle]):
                    low = middle
                else:
                    high = middle
            if high != low and self.sees(path[i], path[high]):
                low = high
            i = low
            kept.append(path[i])
        return kept

    def sees(self, a, b):
        return self.walk_prepared.contains(LineString([a, b]))


def length(points):
    return sum(math.hypot(b[0] - a[0], b[1] - a[1]) for a, b in zip(points, points[1:]))


def percentile(values, fraction):
    ordered = sorted(values)
    position = fraction * (len(ordered) - 1)
    low = int(math.floor(position))
    high = min(len(ordered) - 1, low + 1)
    return ordered[low] + (ordered[high] - ordered[low]) * (position - low)


def check_routes(printer, content, frame, pois, walkable, route_prepared, walk_prepared, outline_prepared):
    """Runs the seeded pairs through the library and returns (report, failures)."""
    failures = []
    same, cross = seeded_pairs(pois)
    pairs = [("same%03d" % n, a, b) for n, (a, b) in enumerate(same)]
    pairs += [("cross%03d" % n, a, b) for n, (a, b) in enumerate(cross)]
    routes = run_route_printer(printer, content, frame, pairs)
    grids = {}
    ratios = []
    worst = []
    for name, a, b in pairs:
        route = routes.get(name)
        label = "%s (%s, level %d) to %s (level %d)" % (name, a["name"], a["level"], b["name"], b["level"])
        if route is None:
            failures.append("no route for %s" % label)
            continue
        for (la, xa, ya), (lb, xb, yb) in zip(route, route[1:]):
            if la != lb:
                continue
            segment = LineString([(xa, ya), (xb, yb)])
            if not outline_prepared[la].contains(segment):
                failures.append(
                    "the route for %s leaves the building's outline on level %d from (%.1f, %.1f) to (%.1f, %.1f)"
                    % (label, la, xa, ya, xb, yb)
                )
                break
            if not route_prepared[la].contains(segment):
                failures.append(
                    "the route for %s crosses an obstacle on level %d from (%.1f, %.1f) to (%.1f, %.1f)"
                    % (label, la, xa, ya, xb, yb)
                )
                break
        if a["level"] != b["level"]:
            continue
        level = a["level"]
        if level not in grids:
            grids[level] = FloorGrid(walkable[level], walk_prepared[level])
        shortest = grids[level].shortest((a["point"].x, a["point"].y), (b["point"].x, b["point"].y))
        if shortest is None:
            failures.append("no walkable path for %s" % label)
            continue
        drawn = length([(x, y) for _, x, y in route])
        best = max(length(shortest), 0.5)
        ratios.append(drawn / best)
        worst.append((drawn / best, label, round(drawn, 1), round(best, 1)))
    report = {}
    if ratios:
        median, p90 = percentile(ratios, 0.5), percentile(ratios, 0.9)
        report = {
            "same-level pairs": len(ratios),
            "route / shortest walkable path": {"median": round(median, 3), "p90": round(p90, 3), "worst": round(max(ratios), 3)},
            "longest against the shortest path": [w[1:] + (round(w[0], 2),) for w in sorted(worst, reverse=True)[:5]],
            "routes": sum(1 for r in routes.values() if r is not None),
            "pairs": len(pairs),
        }
        if median > MEDIAN_RATIO:
            failures.append("routes are %.3f times the shortest walkable path at the median (at most %.2f)" % (median, MEDIAN_RATIO))
        if p90 > P90_RATIO:
            failures.append("routes are %.3f times the shortest walkable path at the 90th percentile (at most %.2f)" % (p90, P90_RATIO))
    return report, failures

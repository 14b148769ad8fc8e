"""Centre lines of a walkable area, as a lean routing graph.

The centre lines are the medial axis of the area, approximated by the Voronoi diagram of points
spaced along its boundary: the Voronoi edges that stay well inside the area. Short spurs that run
into corners are dropped, each run between junctions is simplified (Douglas-Peucker, the tolerance a
fraction of the corridor's half-width, every simplified link kept on walkable floor), and junctions
closer than a metre and a half are merged. Wide areas the centre lines leave far away get extra
nodes linked to the graph.

Everything is deterministic: the same area gives the same nodes in the same order.
"""

import math

import numpy as np
from scipy.spatial import Voronoi, cKDTree
from shapely import vectorized
from shapely.geometry import LineString, Point, box
from shapely.prepared import prep

import sitegeometry as geo

BOUNDARY_SPACING = 0.5  # metres between the boundary points the medial axis is built from
CENTRE_CLEARANCE = 0.35  # metres: centre lines closer than this to the boundary are not walked
SPUR_FACTOR = 1.6  # a dead end shorter than this many half-widths of its junction runs into a corner
SPUR_LENGTH = 2.0  # metres: a dead end shorter than this is always dropped
SIMPLIFY_FRACTION = 0.35  # Douglas-Peucker tolerance, as a fraction of the corridor's half-width
SIMPLIFY_LARGEST = 1.5  # metres
SIMPLIFY_SMALLEST = 0.15  # metres
MERGE_DISTANCE = 1.5  # metres: junctions closer than this become one


def _boundary_points(area, spacing):
    points = []
    for polygon in geo.polygons_of(area):
        for ring in [polygon.exterior] + list(polygon.interiors):
            coordinates = list(ring.coords)
            for (ax, ay), (bx, by) in zip(coordinates, coordinates[1:]):
                length = math.hypot(bx - ax, by - ay)
                count = max(1, int(math.ceil(length / spacing)))
                for k in range(count):
                    t = k / count
                    points.append((ax + (bx - ax) * t, ay + (by - ay) * t))
    unique = sorted(set((round(x, 4), round(y, 4)) for x, y in points))
    return np.array(unique, dtype=float)


class Skeleton:
    """Nodes (x, y, half-width) and undirected links of the centre lines."""

    def __init__(self):
        self.points = {}  # id -> (x, y)
        self.radius = {}  # id -> distance to the boundary
        self.links = {}  # id -> set of ids

    def add(self, node, x, y, radius):
        self.points[node] = (x, y)
        self.radius[node] = radius
        self.links.setdefault(node, set())

    def link(self, a, b):
        if a != b:
            self.links[a].add(b)
            self.links[b].add(a)

    def remove(self, node):
        for other in self.links.pop(node):
            self.links[other].discard(node)
        del self.points[node]
        del self.radius[node]

    def length(self, a, b):
        (ax, ay), (bx, by) = self.points[a], self.points[b]
        return math.hypot(bx - ax, by - ay)


def medial_axis(area, clearance=CENTRE_CLEARANCE, spacing=BOUNDARY_SPACING):
    boundary = _boundary_points(area, spacing)
    skeleton = Skeleton()
    if len(boundary) < 4:
        return skeleton
    diagram = Voronoi(boundary)
    vertices = diagram.vertices
    inner = area.buffer(-clearance)
    if inner.is_empty:
        return skeleton
    inside = vectorized.contains(inner, vertices[:, 0], vertices[:, 1])
    radius = np.full(len(vertices), -1.0)
    for (p, _), (a, b) in zip(diagram.ridge_points, diagram.ridge_vertices):
        if a < 0 or b < 0 or not inside[a] or not inside[b]:
            continue
        for v in (a, b):
            if radius[v] < 0:
                radius[v] = math.hypot(vertices[v][0] - boundary[p][0], vertices[v][1] - boundary[p][1])
                skeleton.add(int(v), float(vertices[v][0]), float(vertices[v][1]), float(radius[v]))
        skeleton.link(int(a), int(b))
    return skeleton


def _chain(skeleton, start, first):
    """The run from `start` through `first` up to the next node that is not a plain corridor point."""
    chain = [start, first]
    while len(skeleton.links[chain[-1]]) == 2:
        following = [n for n in skeleton.links[chain[-1]] if n != chain[-2]]
        if not following or following[0] == start:
            break
        chain.append(following[0])
    return chain


def prune_spurs(skeleton, rounds=4):
    """Drops dead ends that only run into a corner of the corridor."""
    for _ in range(rounds):
        changed = False
        for leaf in sorted(n for n in skeleton.points if len(skeleton.links.get(n, ())) == 1):
            if leaf not in skeleton.points or len(skeleton.links[leaf]) != 1:
                continue
            chain = _chain(skeleton, leaf, next(iter(skeleton.links[leaf])))
            end = chain[-1]
            if len(skeleton.links[end]) < 3:
                continue  # a piece of its own: keep it
            length = sum(skeleton.length(a, b) for a, b in zip(chain, chain[1:]))
            if length < max(SPUR_LENGTH, SPUR_FACTOR * skeleton.radius[end]):
                for node in chain[:-1]:
                    skeleton.remove(node)
                changed = True
        if not changed:
            break


def _simplify_chain(skeleton, chain, walkable):
    """Douglas-Peucker over one run, each kept link on walkable floor."""
    points = [skeleton.points[n] for n in chain]
    half_width = min(skeleton.radius[n] for n in chain)
    tolerance = min(SIMPLIFY_LARGEST, max(SIMPLIFY_SMALLEST, SIMPLIFY_FRACTION * half_width))
    kept = {0, len(chain) - 1}
    stack = [(0, len(chain) - 1)]
    while stack:
        first, last = stack.pop()
        if last - first < 2:
            continue
        (ax, ay), (bx, by) = points[first], points[last]
        length = math.hypot(bx - ax, by - ay)
        worst, worst_index = -1.0, None
        for k in range(first + 1, last):
            px, py = points[k]
            if length < 1e-9:
                distance = math.hypot(px - ax, py - ay)
            else:
                distance = abs((bx - ax) * (ay - py) - (ax - px) * (by - ay)) / length
            if distance > worst:
                worst, worst_index = distance, k
        if worst > tolerance or not walkable.contains(LineString([points[first], points[last]])):
            kept.add(worst_index)
            stack.append((first, worst_index))
            stack.append((worst_index, last))
    return [chain[k] for k in sorted(kept)]


def simplify(skeleton, walkable):
    """Replaces every run between junctions and ends by its simplified polyline."""
    done = set()
    runs = []
    for node in sorted(skeleton.points):
        if len(skeleton.links[node]) == 2:
            continue
        for first in sorted(skeleton.links[node]):
            chain = _chain(skeleton, node, first)
            key = (min(chain[0], chain[-1]), max(chain[0], chain[-1]), min(chain[1], chain[-2]))
            if key in done:
                continue
            done.add(key)
            runs.append(chain)
    # Closed loops without any junction keep one of their points as an end.
    seen = {n for chain in runs for n in chain}
    for node in sorted(skeleton.points):
        if node in seen or len(skeleton.links[node]) != 2:
            continue
        first = min(skeleton.links[node])
        chain = _chain(skeleton, node, first)
        seen.update(chain)
        runs.append(chain)
    result = Skeleton()
    for chain in runs:
        kept = _simplify_chain(skeleton, chain, walkable)
        for n in kept:
            if n not in result.points:
                result.add(n, *skeleton.points[n], skeleton.radius[n])
        for a, b in zip(kept, kept[1:]):
            result.link(a, b)
    return result


def merge_close(skeleton, walkable, distance=MERGE_DISTANCE):
    """Joins linked nodes closer than `distance` into one where the merged links stay walkable."""
    changed = True
    while changed:
        changed = False
        pairs = sorted(
            (round(skeleton.length(a, b), 6), a, b) for a in skeleton.points for b in skeleton.links[a] if a < b
        )
        for length, a, b in pairs:
            if length >= distance:
                break
            if a not in skeleton.points or b not in skeleton.points or b not in skeleton.links[a]:
                continue
            (ax, ay), (bx, by) = skeleton.points[a], skeleton.points[b]
            # An end of the graph stays where it is; otherwise the middle.
            if len(skeleton.links[a]) == 1:
                x, y = ax, ay
            elif len(skeleton.links[b]) == 1:
                x, y = bx, by
            else:
                x, y = (ax + bx) / 2, (ay + by) / 2
            others = (skeleton.links[a] | skeleton.links[b]) - {a, b}
            if not all(walkable.contains(LineString([(x, y), skeleton.points[o]])) for o in others if skeleton.points[o] != (x, y)):
                continue
            skeleton.points[a] = (x, y)
            skeleton.radius[a] = max(skeleton.radius[a], skeleton.radius[b])
            for o in sorted(skeleton.links[b] - {a}):
                skeleton.link(a, o)
            skeleton.remove(b)
            changed = True


def straighten(skeleton, walkable):
    """Drops plain corridor points whose two links can become one straight walkable link."""
    changed = True
    while changed:
        changed = False
        for node in sorted(skeleton.points):
            if node not in skeleton.points or len(skeleton.links[node]) != 2:
                continue
            a, b = sorted(skeleton.links[node])
            if b in skeleton.links[a]:
                continue
            (ax, ay), (bx, by) = skeleton.points[a], skeleton.points[b]
            px, py = skeleton.points[node]
            length = math.hypot(bx - ax, by - ay)
            if length < 1e-9:
                continue
            deviation = abs((bx - ax) * (ay - py) - (ax - px) * (by - ay)) / length
            tolerance = min(SIMPLIFY_LARGEST, max(SIMPLIFY_SMALLEST, SIMPLIFY_FRACTION * skeleton.radius[node]))
            if deviation > tolerance or not walkable.contains(LineString([(ax, ay), (bx, by)])):
                continue
            skeleton.remove(node)
            skeleton.link(a, b)
            changed = True


def centre_lines(area, walkable):
    """The lean centre-line graph of `area`, its links checked against `walkable` (prepared)."""
    skeleton = medial_axis(area)
    prune_spurs(skeleton)
    skeleton = simplify(skeleton, walkable)
    merge_close(skeleton, walkable)
    straighten(skeleton, walkable)
    return skeleton


def densified(segments, step=0.5):
    """Points every `step` metres along the segments (for distance look-ups)."""
    points = []
    for (ax, ay), (bx, by) in segments:
        count = max(1, int(math.ceil(math.hypot(bx - ax, by - ay) / step)))
        for k in range(count + 1):
            t = k / count
            points.append((ax + (bx - ax) * t, ay + (by - ay) * t))
    return points


def grid_points(area, step):
    """Points of a `step` grid inside `area`, in row order."""
    if area.is_empty:
        return np.zeros((0, 2))
    minx, miny, maxx, maxy = area.bounds
    xs = np.arange(math.floor(minx / step) * step, maxx + step, step)
    ys = np.arange(math.floor(miny / step) * step, maxy + step, step)
    # Tile by tile: the point test over a whole level's area is slow.
    tile = 24.0
    found = []
    for ty in np.arange(math.floor(miny / tile) * tile, maxy, tile):
        for tx in np.arange(math.floor(minx / tile) * tile, maxx, tile):
            piece = area.intersection(box(tx - 0.01, ty - 0.01, tx + tile + 0.01, ty + tile + 0.01))
            if piece.is_empty:
                continue
            sx = xs[(xs >= tx) & (xs < tx + tile)]
            sy = ys[(ys >= ty) & (ys < ty + tile)]
            if len(sx) == 0 or len(sy) == 0:
                continue
            gx, gy = np.meshgrid(sx, sy)
            gx, gy = gx.ravel(), gy.ravel()
            mask = vectorized.contains(piece, gx, gy)
            found += list(zip(gx[mask], gy[mask]))
    found.sort(key=lambda p: (p[1], p[0]))
    return np.array(found, dtype=float).reshape(-1, 2)


def uncovered(area, segments, reach, step=1.0):
    """Grid points of `area` farther than `reach` from every segment, farthest first."""
    points = grid_points(area, step)
    if len(points) == 0:
        return []
    line_points = densified(segments)
    if not line_points:
        return [tuple(p) for p in points]
    distances, _ = cKDTree(np.array(line_points)).query(points)
    far = [(-round(float(d), 6), round(float(p[0]), 6), round(float(p[1]), 6)) for d, p in zip(distances, points) if d > reach]
    return [(x, y) for _, x, y in sorted(far)]


__all__ = ["Skeleton", "centre_lines", "medial_axis", "uncovered", "grid_points", "densified", "Point", "prep"]

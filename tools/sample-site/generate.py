#!/usr/bin/python3
"""Builds the sample site's offline content from the real floor plans.

Reads tests/fixtures/floorplans/site1 (five levels of one mall) and writes resources/sample-site:
the content documents in the archive's own layout under content/, and ZelvorContent.zip with its
signature. The output depends only on the plans and on this file: running it again gives the same
bytes. See README.md beside this file for what each document holds.
"""

import argparse
import glob
import hashlib
import html
import json
import math
import os
import re
import sys
import uuid
import zipfile

from shapely.geometry import LineString, Point, Polygon
from shapely.ops import polylabel
from shapely.prepared import prep

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import corridorgraph as cg  # noqa: E402
import sitegeometry as geo  # noqa: E402

# Identifiers of the one site and its one building. Distinct numbers, so that a reader that confuses
# the two is caught.
SITE_ID = 1
BUILDING_ID = 10
SITE_EXTERNAL_ID = "sample-mall"
BUILDING_EXTERNAL_ID = "sample-mall-main"
LEVELS = [("B1", -1, "Basement 1"), ("F1", 1, "Floor 1"), ("F2", 2, "Floor 2"), ("F3", 3, "Floor 3"), ("F4", 4, "Floor 4")]
# The version of every content type. Raise it whenever the written content changes: a backend or an
# application that already stored an older copy replaces it only when the version is newer.
CONTENT_VERSION = 4

# The mall's map in the map stand-in's own formats (platform/map/README.md): a style document and a tile
# set, written to map/ beside the content. They are not part of the offline archive: the development
# backend serves them (GET /map/style.json and /map/tiles.json), and the site's configuration points
# at them there.
MAP_FOLDER = "map"
MAP_STYLE = "style.json"
MAP_TILES = "tiles.json"
# The development backend chooses its port when it starts, so the configuration cannot name it: the
# map addresses begin with this, and the backend puts its own address in its place when it serves the
# configuration. Read as it stands (from the offline archive) it is no address at all.
BACKEND_ADDRESS_PLACEHOLDER = "{developmentBackendAddress}"
# The level the style shows before the library's map filters its layers by the displayed level.
MAP_FIRST_LEVEL = 1

# Every identifier is a name-based UUID under this namespace, so that they never change.
NAMESPACE = uuid.UUID("5a6f1c2e-3d4b-5e6f-8a9b-0c1d2e3f4a5b")
BEACON_UUID = str(uuid.uuid5(NAMESPACE, "beacons"))

# The archive's signature: MD5 over the archive's file name, then this many passes over every
# ".json" entry in byte order of the names, each adding name, content and name again. The library's
# archive reader uses the same number.
SIGNATURE_PASS_COUNT = 3
ARCHIVE_NAME = "ZelvorContent.zip"
ZIP_TIMESTAMP = (2020, 1, 1, 0, 0, 0)

WALL_THICKNESS = 0.25  # metres, drawn inside each shop outline
DOOR_HALF_WIDTH = 1.0  # metres
GRAPH_CLEARANCE = 0.6  # metres kept between added graph nodes and obstacles
# Every walkable point stands at most this far from a graph link (plus the clearance), well inside the
# library's 10 m connection radius.
COVER_REACH = 7.0
# Inside a unit, walls keep the library's connections to the straight way out: nodes are added only
# where a spot lies farther than this from the door and from the unit's links.
UNIT_REACH = 8.5
CONNECTION_RADIUS = 10.0  # metres: the library's node connection radius
SPLIT_MARGIN = 2.0  # metres: a link is joined at its end rather than split this close to it
BEACON_SPACING = 8.0  # metres
BEACON_TX_POWER = -65  # received strength at 1 m (dBm) of power level 4
BEACON_POWER_LEVEL = 4
MAIN_FLOOR_AREA = 1000.0  # square metres: the wings and the car park; the plans' cut-off pieces are smaller
OUTLINE_WALL_THICKNESS = 0.5  # metres: the wall around each level, outside its outline
SLIVER_AREA = 30.0  # square metres: corridor pieces smaller than this are gaps between outlines
NARROW_WIDTH = 0.2  # metres: floor narrower than this is a gap between outlines
NARROW_AREA = 0.05  # square metres: smaller narrow bits are only the rounded corners of the test

# Units the plans name by kind rather than by tenant.
ATRIUM = "zhongkong"
SERVICE_AREA = "fuzhumian"
CLOSED_AREA = "feikaifangquyu"
VACANT = "kongpu"
WASHROOM = "xishoujianfuzhumian"
REST_AREA = "xiuxiqu"
PARKING_BAY = re.compile(r"^[A-C]\d{3}$")  # numbered bays of the basement car park

SOLID_KINDS = {ATRIUM: "atrium", SERVICE_AREA: "service-area", CLOSED_AREA: "closed-area", VACANT: "vacant-unit"}

# Obstacle type codes. The library's public obstacle model knows wall types only (a wall, a solid or
# permanent wall, a transparent wall) and warns of every other code, so a solid unit or a piece of
# floor closed off is filled with a solid wall; its `eid` still tells which unit or closing it is.
WALL = "wall"  # a unit's wall band, the band around a level's outline
SOLID_WALL = "solid-wall"  # solid units (atrium voids, service, closed and vacant areas), floor closed off

# A second language (Chinese) and keywords for a handful of points of interest.
POI_EXTRAS = {
    "STARBUCKS COFFEE": {"keywords": ["coffee", "cafe"], "zh": {"name": "星巴克", "keywords": ["咖啡"]}},
    "UNIQLO": {"keywords": ["clothing", "fashion"], "zh": {"name": "优衣库", "keywords": ["服装"]}},
    "kendeji": {"keywords": ["KFC", "fast food", "chicken"], "zh": {"name": "肯德基", "keywords": ["快餐", "炸鸡"]}},
    "bishengke": {"keywords": ["Pizza Hut", "pizza"], "zh": {"name": "必胜客", "keywords": ["披萨"]}},
    "ruixingkafei": {"keywords": ["Luckin", "coffee"], "zh": {"name": "瑞幸咖啡", "keywords": ["咖啡"]}},
    "yonghuichaoshi": {"keywords": ["supermarket", "groceries"], "zh": {"name": "永辉超市", "keywords": ["超市"]}},
    "wuyinliangpin": {"keywords": ["MUJI", "homeware"], "zh": {"name": "无印良品"}},
    "adidas": {"keywords": ["sportswear", "shoes"], "zh": {"name": "阿迪达斯", "keywords": ["运动"]}},
    "nike": {"keywords": ["sportswear", "shoes"], "zh": {"name": "耐克", "keywords": ["运动"]}},
    "quanjia": {"keywords": ["FamilyMart", "convenience store"], "zh": {"name": "全家", "keywords": ["便利店"]}},
}
WASHROOM_TEXTS = {"name": "Washroom", "keywords": ["toilet", "restroom", "WC"], "zh": {"name": "洗手间", "keywords": ["厕所", "卫生间"]}}
REST_AREA_TEXTS = {"name": "Rest area", "keywords": ["seating", "bench"], "zh": {"name": "休息区", "keywords": ["座椅"]}}
GEOFENCE_SHOP = ("F1", "UNIQLO")

FEATURE_TYPES = [
    # code, title, class, shapes, searchable, walkable
    ("shop", "Shop", "poi", ["polygon", "point"], True, False),
    ("washroom", "Washroom", "poi", ["polygon", "point"], True, False),
    ("rest-area", "Rest area", "poi", ["polygon", "point"], True, True),
    ("geofence", "Geofence", "geofence", ["polygon"], False, True),
    ("corridor-node", "Corridor node", "graph", ["point"], False, True),
    ("door-node", "Door node", "graph", ["point"], False, True),
    ("lift-node", "Elevator", "portal", ["point"], False, True),
    ("rotational-stairs-node", "Stairs", "portal", ["point"], False, True),
    ("ibeacon", "Beacon", "beacon", ["point"], False, True),
    (WALL, "Wall", "none", ["polygon"], False, False),
    (SOLID_WALL, "Solid wall", "none", ["polygon"], False, False),
]


def identifier(*parts):
    return str(uuid.uuid5(NAMESPACE, "/".join(str(p) for p in parts)))


def dump_json(value):
    return json.dumps(value, ensure_ascii=False, sort_keys=True, separators=(",", ":")) + "\n"


def location_properties(level_index):
    return {"sid": SITE_ID, "bid": BUILDING_ID, "lvl": level_index}


class Unit:
    def __init__(self, level, index, feature, polygon):
        properties = feature["properties"]
        self.level = level
        self.source_id = properties.get("id") or "%s-%d" % (level, index)
        self.name = html.unescape(properties.get("name", "")).strip()
        self.display = html.unescape(properties.get("display", "")).strip()
        self.polygon = polygon
        self.door = None  # (x, y) of the door's middle
        self.closed_off = False
        self.door_half_width = 0.0
        if self.name in SOLID_KINDS:
            self.kind = SOLID_KINDS[self.name]
        elif self.display == VACANT:
            self.kind = "vacant-unit"
        elif self.name == WASHROOM:
            self.kind = "washroom"
        elif self.name == REST_AREA:
            self.kind = "rest-area"
        elif level == "B1" and PARKING_BAY.match(self.name):
            self.kind = "parking-bay"
        else:
            self.kind = "shop"

    @property
    def is_solid(self):
        return self.kind in SOLID_KINDS.values()

    @property
    def is_poi(self):
        return self.kind in ("shop", "washroom", "rest-area") and not self.closed_off

    @property
    def has_walls(self):
        return self.kind in ("shop", "washroom") and not self.polygon.buffer(-(WALL_THICKNESS + 0.3)).is_empty


class Level:
    def __init__(self, name, index, long_title, plan, frame):
        self.name = name
        self.index = index
        self.long_title = long_title
        features = plan["features"]
        outline = geo.union([self._local(frame, polygon) for polygon in self._polygons(features[0]["geometry"])])
        self.wings = geo.polygons_of(outline)
        self.polygon = self._closed_outline(outline)
        self.units = []
        for number, feature in enumerate(features[1:]):
            for part, polygon in enumerate(self._polygons(feature["geometry"])):
                local = self._local(frame, polygon).intersection(outline)
                for piece in geo.polygons_of(local):
                    if piece.area > 0.5:
                        self.units.append(Unit(name, number, feature, piece))

    @staticmethod
    def _polygons(geometry):
        if geometry["type"] == "Polygon":
            return [geometry["coordinates"]]
        return geometry["coordinates"]

    @staticmethod
    def _local(frame, rings):
        local = [[frame.to_local(lon, lat) for lon, lat in ring] for ring in rings]
        return Polygon(local[0], local[1:]).buffer(0)

    @staticmethod
    def _closed_outline(outline):
        """One polygon for the level: wings apart in the plans are joined across their gap."""
        parts = geo.polygons_of(outline)
        if len(parts) == 1:
            return Polygon(parts[0].exterior.coords)
        closed = outline.buffer(8.0, join_style=2).buffer(-8.0, join_style=2).union(outline)
        return Polygon(geo.polygons_of(closed)[0].exterior.coords)


def place_doors(level, corridor):
    """Each walled unit gets a door on its longest stretch of outline along the largest corridor."""
    corridor_pieces = [(piece, prep(piece.buffer(0.2))) for piece in geo.polygons_of(corridor)]
    for unit in level.units:
        if not unit.has_walls:
            continue
        boundary = unit.polygon.exterior
        pieces = []
        for rank, (piece, near) in enumerate(corridor_pieces):
            if not near.intersects(boundary):
                continue
            shared = boundary.intersection(piece.buffer(0.2))
            stretches = [g for g in getattr(shared, "geoms", [shared]) if isinstance(g, LineString) and g.length >= 1.2]
            pieces += [(rank, g) for g in stretches]
        door = None
        for rank, stretch in sorted(pieces, key=lambda p: (p[0], -round(p[1].length, 6), round(p[1].coords[0][0], 6))):
            # From the middle outwards, the first spot with open corridor in front of it.
            offsets = [0.0]
            for k in range(1, int(stretch.length / 0.5) + 1):
                offsets += [k * 0.5, -k * 0.5]
            for offset in offsets:
                along = stretch.length / 2 + offset
                if along < 0.6 or along > stretch.length - 0.6:
                    continue
                spot = stretch.interpolate(along)
                if corridor.intersection(spot.buffer(DOOR_HALF_WIDTH, 16)).area >= 0.4 * 3.14159 * DOOR_HALF_WIDTH**2:
                    door = ((spot.x, spot.y), min(DOOR_HALF_WIDTH, stretch.length * 0.45))
                    break
            if door:
                break
        if door:
            unit.door, unit.door_half_width = door
        else:
            # Enclosed by other units: the door faces the nearest corridor through the neighbour.
            nearest = boundary.interpolate(boundary.project(corridor.centroid))
            distances = [(corridor.distance(Point(c)), c) for c in boundary.coords]
            point = min(distances)[1] if distances else (nearest.x, nearest.y)
            unit.door = tuple(point)
            unit.door_half_width = DOOR_HALF_WIDTH


def wall_band(unit):
    band = unit.polygon.difference(unit.polygon.buffer(-WALL_THICKNESS, join_style=2))
    if unit.door is not None:
        band = band.difference(Point(unit.door).buffer(unit.door_half_width, 16))
    return band


class LevelContent:
    """Obstacles, walkable area, graph, beacons and points of interest of one level."""

    def __init__(self, level):
        self.level = level
        self.obstacles = []  # (type code, polygon, source id)
        self.frame_snap = lambda polygon: polygon
        self.closed_area = 0.0
        self.closed_units = []
        self.nodes = {}  # key -> dict(x, y, kind, neighbours set)
        self.portal_nodes = []
        self.sliver_count = 0
        self.sliver_area = 0.0

    def build_obstacles(self):
        level = self.level
        wings = geo.union(level.wings)
        blocked_units = [u.polygon for u in level.units if u.kind not in ("rest-area", "parking-bay")]
        corridor = wings.difference(geo.union(blocked_units))
        self.corridor_all = corridor
        main_corridor = geo.union([p for p in geo.polygons_of(corridor) if p.area >= SLIVER_AREA])
        place_doors(level, main_corridor)
        for unit in level.units:
            if unit.is_solid:
                self.add_obstacle(SOLID_WALL, unit.polygon, unit.source_id)
            elif unit.has_walls:
                for piece in geo.polygons_of(wall_band(unit)):
                    self.add_obstacle(WALL, piece, unit.source_id)
        gap = level.polygon.difference(wings)
        for piece in geo.polygons_of(gap):
            self.add_obstacle(SOLID_WALL, piece, "gap")
        walkable = level.polygon.difference(geo.union([o[1] for o in self.obstacles]))
        # Pieces of floor that no corridor reaches (gaps between neighbouring outlines) are closed.
        reachable = main_corridor.buffer(-0.05)
        for piece in geo.polygons_of(walkable):
            if not piece.intersects(reachable):
                self.add_obstacle(SOLID_WALL, piece, "sliver")
                self.sliver_count += 1
                self.sliver_area += piece.area
        # So are strips too narrow to stand in that open onto a corridor (an outline a few centimetres
        # from its neighbour): no node can reach them, yet they count as floor.
        walkable = level.polygon.difference(geo.union([o[1] for o in self.obstacles]))
        narrow = walkable.difference(walkable.buffer(-NARROW_WIDTH / 2).buffer(NARROW_WIDTH / 2))
        for piece in geo.polygons_of(narrow):
            if piece.area >= NARROW_AREA:
                self.add_obstacle(SOLID_WALL, piece, "sliver")
                self.sliver_count += 1
                self.sliver_area += piece.area
        self.walkable = level.polygon.difference(geo.union([o[1] for o in self.obstacles]))
        self.add_outline_wall()
        # The graph keeps to the corridors and rest areas; in the car park, to the aisles between bays.
        bays = geo.union([u.polygon for u in level.units if u.kind == "parking-bay"])
        rest_areas = geo.union([u.polygon for u in level.units if u.kind == "rest-area"])
        self.graph_area = main_corridor.difference(bays).union(rest_areas).intersection(self.walkable)

    def main_graph_area(self):
        """The graph's area within the main pieces of floor (the wings, the car park)."""
        main = [prep(piece) for piece in geo.polygons_of(self.walkable) if piece.area >= MAIN_FLOOR_AREA]
        return geo.union(
            [
                piece
                for piece in geo.polygons_of(self.graph_area)
                if any(area.contains(piece.representative_point()) for area in main)
            ]
        )

    def add_outline_wall(self):
        """The level's outline as a wall: a closed band just outside it. It leaves the walkable floor as
        it is, and no connection or route of the library can cross it, so none leaves the building.
        The plans mark none of the building's entrances and the content has nothing outside to lead
        to, so the band has no opening."""
        outline = self.level.polygon
        band = outline.buffer(OUTLINE_WALL_THICKNESS, join_style=2).difference(outline)
        for piece in geo.polygons_of(band):
            self.add_obstacle(WALL, piece, "outline")

    def add_obstacle(self, code, polygon, source):
        # Obstacles are kept as they will be read back (rounded coordinates), so that the walkable
        # area computed here is the one the library sees.
        if polygon.area <= 0.01:
            return
        for piece in geo.polygons_of(self.frame_snap(polygon)):
            if piece.area > 0.01:
                self.obstacles.append((code, piece, source))

    def close_unreached(self):
        """Walkable pieces without a graph node are closed off; the units inside them are named."""
        closed = []
        for piece in geo.polygons_of(self.walkable):
            grown = prep(piece.buffer(0.01))
            if any(grown.contains(Point(n["x"], n["y"])) for n in self.nodes.values() if n["kind"] != "door-node"):
                continue
            self.add_obstacle(SOLID_WALL, piece, "closed")
            for unit in self.level.units:
                if unit.is_poi and piece.buffer(0.01).contains(unit.polygon.representative_point()):
                    unit.closed_off = True
                    closed.append(unit.name)
            self.closed_area += piece.area
        self.closed_units = sorted(closed)
        for unit in self.level.units:
            key = ("door", unit.source_id)
            if unit.closed_off and key in self.nodes:
                for other in self.nodes[key]["neighbours"]:
                    self.nodes[other]["neighbours"].discard(key)
                del self.nodes[key]
        self.walkable = self.level.polygon.difference(geo.union([o[1] for o in self.obstacles]))

    def build_graph(self):
        """The corridors' centre lines, simplified, with nodes added where they leave floor far away."""
        walk_prepared = prep(self.walkable.buffer(-0.05))
        self.walk_prepared = walk_prepared
        self.add_skeleton("m", cg.centre_lines(self.graph_area, walk_prepared))
        # Narrow stretches the centre lines miss get a node of their own.
        inner = self.graph_area.buffer(-GRAPH_CLEARANCE)
        for number, piece in enumerate(geo.polygons_of(inner)):
            if not any(piece.contains(Point(n["x"], n["y"])) for n in self.nodes.values()):
                label = polylabel(piece, 0.05)
                self.add_node(("p", number), label.x, label.y, "corridor-node")
        self.bridge_components()
        self.cover(inner, "c")

    def add_skeleton(self, prefix, skeleton):
        """Adds the skeleton's nodes (keys `(prefix, n)` in position order) and links; returns the keys."""
        order = sorted(skeleton.points, key=lambda n: (round(skeleton.points[n][1], 4), round(skeleton.points[n][0], 4), n))
        keys = {}
        for number, node in enumerate(order):
            keys[node] = prefix + (number,) if isinstance(prefix, tuple) else (prefix, number)
            self.add_node(keys[node], skeleton.points[node][0], skeleton.points[node][1], "corridor-node")
        for a in order:
            for b in skeleton.links[a]:
                if a < b:
                    self.link(keys[a], keys[b])
        return [keys[n] for n in order]

    def links_of(self, keys=None):
        chosen = self.nodes if keys is None else keys
        return sorted({tuple(sorted((a, b))) for a in chosen for b in self.nodes[a]["neighbours"] if keys is None or b in keys})

    def attach_to_link(self, key, x, y, kind, links=None, reach=25.0, among=None):
        """Adds a node joined straight to the nearest link it can walk to: to the link's end when the
        foot of the perpendicular is close to it, else to a new node splitting the link there. Returns
        the node it joined, or None (the node is then left unlinked)."""
        if links is None:
            # Only corridors: a door or portal is never reached through another one.
            links = [(a, b) for a, b in self.links_of() if self.nodes[a]["kind"] == self.nodes[b]["kind"] == "corridor-node"]
        candidates = []
        for a, b in links:
            ax, ay, bx, by = self.nodes[a]["x"], self.nodes[a]["y"], self.nodes[b]["x"], self.nodes[b]["y"]
            dx, dy = bx - ax, by - ay
            squared = dx * dx + dy * dy
            t = 0.0 if squared < 1e-12 else max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / squared))
            fx, fy = ax + dx * t, ay + dy * t
            distance = math.hypot(fx - x, fy - y)
            if distance <= reach:
                candidates.append((round(distance, 6), a, b, t, fx, fy))
        candidates.sort()
        if key not in self.nodes:
            self.add_node(key, x, y, kind)
        for _, a, b, t, fx, fy in candidates[:16]:
            length = math.hypot(self.nodes[b]["x"] - self.nodes[a]["x"], self.nodes[b]["y"] - self.nodes[a]["y"])
            if t * length < SPLIT_MARGIN:
                target = a
            elif (1.0 - t) * length < SPLIT_MARGIN:
                target = b
            else:
                target = None
            end = (self.nodes[target]["x"], self.nodes[target]["y"]) if target else (fx, fy)
            if not geo.segment_inside(self.walk_prepared, (x, y), end):
                continue
            if target is None:
                target = ("e", key, a, b)
                self.add_node(target, fx, fy, "corridor-node")
                self.nodes[a]["neighbours"].discard(b)
                self.nodes[b]["neighbours"].discard(a)
                self.link(a, target)
                self.link(target, b)
            self.link(key, target)
            return target
        # No link in sight: the nearest node it can see (of `among` when given).
        del self.nodes[key]
        if self.attach(key, x, y, kind, count=1, reach=reach, among=among) == 0:
            return None
        return next(iter(self.nodes[key]["neighbours"]))

    def cover(self, area, prefix, keys=None, reach=COVER_REACH, step=1.0):
        """Adds nodes where `area` lies farther than COVER_REACH from every link (widest gaps first),
        each joined to the graph (to the links of `keys` when given)."""
        links = self.links_of(keys)
        segments = [((self.nodes[a]["x"], self.nodes[a]["y"]), (self.nodes[b]["x"], self.nodes[b]["y"])) for a, b in links]
        if keys is not None:
            segments += [((self.nodes[k]["x"], self.nodes[k]["y"]),) * 2 for k in keys]
        far = cg.uncovered(area, segments, reach, step)
        number = 0
        # In passes: a spot that sees no link yet may see one added for a spot before it.
        while far:
            added = False
            while far:
                x, y = far[0]
                key = (prefix, number) if isinstance(prefix, str) else prefix + (number,)
                members = None if keys is None else set(keys)
                links = None if members is None else self.links_of(members)
                target = self.attach_to_link(key, x, y, "corridor-node", links=links, among=members)
                if target is None:
                    self.nodes.pop(key, None)
                    far = far[1:]
                    continue
                number += 1
                added = True
                if keys is not None:
                    keys += [k for k in (target, key) if k not in keys]
                new = [((x, y), (self.nodes[o]["x"], self.nodes[o]["y"])) for o in self.nodes[key]["neighbours"]]
                distances, _ = cg.cKDTree(cg.np.array(cg.densified(new))).query(cg.np.array(far))
                far = [p for p, d in zip(far, distances) if d > reach]
            if not added:
                break
            links = self.links_of(None if keys is None else set(keys))
            segments = [((self.nodes[a]["x"], self.nodes[a]["y"]), (self.nodes[b]["x"], self.nodes[b]["y"])) for a, b in links]
            if keys is not None:
                segments += [((self.nodes[k]["x"], self.nodes[k]["y"]),) * 2 for k in keys]
            far = cg.uncovered(area, segments, reach, step)

    def cover_unit(self, unit):
        """A unit larger than its door's reach gets nodes inside, joined to the door."""
        door_key = ("door", unit.source_id)
        if door_key not in self.nodes:
            return
        interior = unit.polygon.buffer(-WALL_THICKNESS, join_style=2).intersection(self.walkable)
        inner = interior.buffer(-GRAPH_CLEARANCE)
        if inner.area < 1.0:
            inner = interior.buffer(-0.15)  # a narrow unit: its middle, then
        floor = unit.polygon.intersection(self.walkable)
        if inner.is_empty or floor.hausdorff_distance(Point(unit.door)) <= CONNECTION_RADIUS - 1.0:
            return
        keys = [door_key]
        # Aisles along the unit's long side, each joined to the door or an aisle before it; the
        # rest of the unit is then covered spot by spot.
        rectangle = list(inner.minimum_rotated_rectangle.exterior.coords)
        sides = sorted(
            ((rectangle[k + 1][0] - rectangle[k][0], rectangle[k + 1][1] - rectangle[k][1]) for k in range(2)),
            key=lambda v: -math.hypot(*v),
        )
        (ux, uy), (vx, vy) = sides
        along, across = math.hypot(ux, uy), math.hypot(vx, vy)
        if across > 2 * UNIT_REACH:
            count = int(math.ceil(across / (2 * UNIT_REACH - 1.0)))
            ox, oy = rectangle[0]
            if sides[0] != (rectangle[1][0] - rectangle[0][0], rectangle[1][1] - rectangle[0][1]):
                ox, oy = rectangle[1]  # the long side starts at the second corner
                ux, uy = rectangle[2][0] - ox, rectangle[2][1] - oy
                vx, vy = rectangle[0][0] - ox, rectangle[0][1] - oy
            aisles = []
            for k in range(count):
                t = (k + 0.5) / count
                sx, sy = ox + vx * t, oy + vy * t
                line = LineString([(sx - ux * 0.1, sy - uy * 0.1), (sx + ux * 1.1, sy + uy * 1.1)]).intersection(inner)
                for piece in sorted(
                    (g for g in getattr(line, "geoms", [line]) if isinstance(g, LineString) and g.length > 2.0),
                    key=lambda g: (round(g.coords[0][0], 4), round(g.coords[0][1], 4)),
                ):
                    aisles.append(piece)
            pending = list(range(len(aisles)))
            while pending:
                joined = []
                for index in pending:
                    ends = [aisles[index].coords[0], aisles[index].coords[-1]]
                    first, second = ("ua", unit.source_id, index, 0), ("ua", unit.source_id, index, 1)
                    members = set(keys)
                    for near, far in (ends, ends[::-1]):
                        target = self.attach_to_link(
                            first, near[0], near[1], "corridor-node", links=self.links_of(members), among=members
                        )
                        if target is not None:
                            self.add_node(second, far[0], far[1], "corridor-node")
                            self.link(first, second)
                            keys += [k for k in (target, first, second) if k not in keys]
                            joined.append(index)
                            break
                        self.nodes.pop(first, None)
                if not joined:
                    break
                pending = [index for index in pending if index not in joined]
        self.cover(inner, ("u", unit.source_id), keys=keys, reach=UNIT_REACH, step=0.5)
        if keys == [door_key]:
            # Reached from the door alone by a small margin: one node at the far end all the same.
            far = sorted(
                (-round(Point(p).distance(Point(unit.door)), 6), round(p[0], 6), round(p[1], 6))
                for p in cg.grid_points(inner, 0.5)
            )
            for _, x, y in far:
                if self.attach_to_link(("u", unit.source_id, 0), x, y, "corridor-node", links=[], among={door_key}):
                    break
                self.nodes.pop(("u", unit.source_id, 0), None)

    def add_node(self, key, x, y, kind):
        self.nodes[key] = {"x": x, "y": y, "kind": kind, "neighbours": set()}

    def link(self, a, b):
        self.nodes[a]["neighbours"].add(b)
        self.nodes[b]["neighbours"].add(a)

    def components(self):
        parent = {k: k for k in self.nodes}

        def find(k):
            while parent[k] != k:
                parent[k] = parent[parent[k]]
                k = parent[k]
            return k

        for key in sorted(self.nodes):
            for other in self.nodes[key]["neighbours"]:
                ra, rb = find(key), find(other)
                if ra != rb:
                    parent[max(ra, rb)] = min(ra, rb)
        return find

    def bridge_components(self, reach=16.0):
        """Joins graph pieces through the shortest walkable links (a spanning forest)."""
        keys = sorted(self.nodes)
        cells = {}
        for key in keys:
            n = self.nodes[key]
            cells.setdefault((int(n["x"] // reach), int(n["y"] // reach)), []).append(key)
        find = self.components()
        candidates = []
        for key in keys:
            n = self.nodes[key]
            cx, cy = int(n["x"] // reach), int(n["y"] // reach)
            for dx in (-1, 0, 1):
                for dy in (-1, 0, 1):
                    for other in cells.get((cx + dx, cy + dy), []):
                        if other <= key or find(other) == find(key):
                            continue
                        o = self.nodes[other]
                        d = ((n["x"] - o["x"]) ** 2 + (n["y"] - o["y"]) ** 2) ** 0.5
                        if d <= reach:
                            candidates.append((round(d, 6), key, other))
        candidates.sort()
        parent = {}

        def root(k):
            k = find(k)
            while parent.get(k, k) != k:
                k = parent[k]
            return k

        for d, a, b in candidates:
            ra, rb = root(a), root(b)
            if ra == rb:
                continue
            na, nb = self.nodes[a], self.nodes[b]
            if geo.segment_inside(self.walk_prepared, (na["x"], na["y"]), (nb["x"], nb["y"])):
                self.link(a, b)
                parent[max(ra, rb)] = min(ra, rb)

    def attach(self, key, x, y, kind, count=2, reach=20.0, among=None):
        """Adds a node and links it to the nearest graph nodes (of `among` when given) it can walk to in
        a straight line."""
        existing = sorted(
            (round((n["x"] - x) ** 2 + (n["y"] - y) ** 2, 6), k)
            for k, n in self.nodes.items()
            if (n["kind"] == "corridor-node" if among is None else k in among)
        )
        self.add_node(key, x, y, kind)
        linked = 0
        for squared, other in existing:
            if squared > reach * reach or linked >= count:
                break
            n = self.nodes[other]
            if geo.segment_inside(self.walk_prepared, (x, y), (n["x"], n["y"])):
                self.link(key, other)
                linked += 1
        return linked

    def connect_by_flood(self, step=0.5, clearance=0.3):
        """Joins every graph piece to its neighbours over the walkable floor.

        A flood over a fine grid (cells at least `clearance` from any obstacle, so that a step of
        `step` never crosses one) starts from every node at once; where floods of two graph pieces
        meet, the two meeting paths form a bridge. The shortest bridges join the pieces (a spanning
        forest), each added as a chain of corridor nodes.
        """
        area = prep(self.walkable.buffer(-clearance))
        minx, miny, maxx, maxy = self.walkable.bounds
        cells = set()
        for i in range(int(minx // step), int(maxx // step) + 2):
            for j in range(int(miny // step), int(maxy // step) + 2):
                if area.contains(Point(i * step, j * step)):
                    cells.add((i, j))
        find = self.components()
        origin = {}  # cell -> (component, node key, previous cell)
        frontier = []
        for key in sorted(self.nodes):
            n = self.nodes[key]
            i, j = round(n["x"] / step), round(n["y"] / step)
            best = None
            for di in (-1, 0, 1):
                for dj in (-1, 0, 1):
                    c = (i + di, j + dj)
                    if c in cells and c not in origin:
                        d = (c[0] * step - n["x"]) ** 2 + (c[1] * step - n["y"]) ** 2
                        if best is None or d < best[0]:
                            best = (d, c)
            if best is not None and best[0] <= (1.5 * step) ** 2:
                origin[best[1]] = (find(key), key, None)
                frontier.append(best[1])
        meetings = {}
        distance = {c: 0 for c in frontier}
        while frontier:
            following = []
            for cell in frontier:
                component = origin[cell][0]
                for di, dj in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                    other = (cell[0] + di, cell[1] + dj)
                    if other not in cells:
                        continue
                    if other not in origin:
                        origin[other] = (component, origin[cell][1], cell)
                        distance[other] = distance[cell] + 1
                        following.append(other)
                    elif origin[other][0] != component:
                        pair = tuple(sorted((component, origin[other][0])))
                        length = distance[cell] + distance[other]
                        if pair not in meetings or (length, cell, other) < meetings[pair]:
                            meetings[pair] = (length, cell, other)
            frontier = sorted(set(following))
        joined = {}

        def root(k):
            while joined.get(k, k) != k:
                k = joined[k]
            return k

        for pair, (length, a, b) in sorted(meetings.items(), key=lambda item: (item[1][0], item[0])):
            ra, rb = root(pair[0]), root(pair[1])
            if ra == rb:
                continue
            joined[max(ra, rb)] = min(ra, rb)
            path = list(reversed(self._trace(origin, a))) + self._trace(origin, b)
            self._add_chain(origin[a][1], path, origin[b][1], step)

    @staticmethod
    def _trace(origin, cell):
        cells = []
        while cell is not None:
            cells.append(cell)
            cell = origin[cell][2]
        return cells

    def _add_chain(self, start, cells, end, step):
        points = [(self.nodes[start]["x"], self.nodes[start]["y"])] + [(c[0] * step, c[1] * step) for c in cells]
        points.append((self.nodes[end]["x"], self.nodes[end]["y"]))
        # Keep the fewest corners whose straight runs still stay on walkable floor.
        kept = [0]
        while kept[-1] < len(points) - 1:
            last = kept[-1]
            reach = last + 1
            for candidate in range(len(points) - 1, last, -1):
                if geo.segment_inside(self.walk_prepared, points[last], points[candidate]):
                    reach = candidate
                    break
            kept.append(reach)
        previous = start
        for index in kept[1:-1]:
            x, y = points[index]
            key = ("b", round(x, 3), round(y, 3))
            if key not in self.nodes:
                self.add_node(key, x, y, "corridor-node")
            self.link(previous, key)
            previous = key
        if previous != end:
            self.link(previous, end)

    def split_door_links(self, longest=8.0):
        """Long links from a door get intermediate nodes, so every door has a node close by."""
        for key in sorted(k for k in self.nodes if k[0] == "door"):
            door = self.nodes[key]
            for other in sorted(door["neighbours"]):
                if other[0] in ("u", "ua"):
                    continue  # inside its own unit
                n = self.nodes[other]
                length = ((n["x"] - door["x"]) ** 2 + (n["y"] - door["y"]) ** 2) ** 0.5
                if length <= longest:
                    continue
                parts = int(length // longest) + 1
                door["neighbours"].discard(other)
                n["neighbours"].discard(key)
                previous = key
                for k in range(1, parts):
                    t = k / parts
                    x, y = door["x"] + (n["x"] - door["x"]) * t, door["y"] + (n["y"] - door["y"]) * t
                    middle = ("s", key[1], other, k)
                    self.add_node(middle, x, y, "corridor-node")
                    self.link(previous, middle)
                    previous = middle
                self.link(previous, other)

    def simplify(self):
        """Drops corridor nodes in the middle of straight runs."""
        changed = True
        while changed:
            changed = False
            for key in sorted(self.nodes):
                node = self.nodes.get(key)
                if node is None or node["kind"] != "corridor-node" or len(node["neighbours"]) != 2:
                    continue
                a, b = sorted(node["neighbours"])
                na, nb = self.nodes[a], self.nodes[b]
                ax, ay = na["x"] - node["x"], na["y"] - node["y"]
                bx, by = nb["x"] - node["x"], nb["y"] - node["y"]
                if abs(ax * by - ay * bx) > 1e-6 or ax * bx + ay * by >= 0:
                    continue
                if b in na["neighbours"]:
                    continue
                na["neighbours"].discard(key)
                nb["neighbours"].discard(key)
                self.link(a, b)
                del self.nodes[key]
                changed = True


def pick_portal_points(contents, joined, wing, prefer_far_from=None):
    """A point in the given wing that stands well inside the corridors of every joined level, and the
    levels the portal serves there: (x, y), [level name, ...]; or None.

    A point inside the main corridors of every level (the wings, the car park) comes first. Where
    there is none, the point may stand in a piece of floor the plans wall off from the wings on some
    levels (a lobby of a few hundred square metres); the portal does not stop there, since nobody
    could walk to it, and serves the other levels (two at least)."""
    clearance = GRAPH_CLEARANCE + 1.0
    main = {name: prep(contents[name].main_graph_area().buffer(-clearance)) for name in joined}
    point = portal_point([main[name] for name in joined], wing, prefer_far_from)
    if point is not None:
        return point, list(joined)
    areas = [prep(contents[name].graph_area.buffer(-clearance)) for name in joined]
    point = portal_point(areas, wing, prefer_far_from)
    if point is None:
        return None
    served = [name for name in joined if main[name].contains(Point(point))]
    return (point, served) if len(served) >= 2 else None


def portal_point(areas, wing, prefer_far_from):
    minx, miny, maxx, maxy = wing.bounds
    candidates = []
    for i in range(int(minx), int(maxx) + 1):
        for j in range(int(miny), int(maxy) + 1):
            p = Point(i, j)
            if wing.contains(p) and all(a.contains(p) for a in areas):
                candidates.append((i, j))
    if not candidates:
        return None
    if prefer_far_from is None:
        c = wing.centroid
        return min(candidates, key=lambda q: ((q[0] - c.x) ** 2 + (q[1] - c.y) ** 2, q))
    fx, fy = prefer_far_from
    return max(candidates, key=lambda q: ((q[0] - fx) ** 2 + (q[1] - fy) ** 2, q))


def poi_polygon(unit, content):
    """The unit's outline, or where other units' obstacles overlap it, the walkable part of it.

    The library places a polygon's point of interest at the polygon's pole of inaccessibility, which
    must stand on walkable floor.
    """
    walkable = content.walkable
    if walkable.buffer(-0.1).contains(polylabel(unit.polygon, 0.01)):
        return unit.polygon
    own_walls = geo.union([o[1] for o in content.obstacles if o[2] == unit.source_id and o[0] == "wall"])
    pieces = [p for p in geo.polygons_of(unit.polygon.intersection(walkable.union(own_walls))) if p.area >= 1.0]
    return pieces[0] if pieces else None


def snapped(frame, polygon):
    """The polygon as it reads back from the written coordinates."""
    parts = [geo.polygon_from_geojson(frame, geo.polygon_to_geojson(frame, p)) for p in geo.polygons_of(polygon)]
    return geo.union(parts) if len(parts) != 1 else parts[0]


def catalogue_defaults(repository):
    """The base configuration: every catalogue item with its registered default."""
    item = re.compile(
        r'add(Boolean|Float|Integer|String|StringList)\(\s*\d+,\s*"([^"]+)",\s*"(?:[^"\\]|\\.)*",\s*k\w+\s*(?:,\s*(.*?))?\);\s*$'
    )
    enum_texts = {
        "__ZLVPerformanceModeToString(__ZLVPerformanceMode::HighPerformance)": "HighPerformance",
        "__ZLVPerformanceModeToString(__ZLVPerformanceMode::Unknown)": "Unknown",
    }
    sections = {}
    for path in sorted(glob.glob(os.path.join(repository, "engine", "**", "__ZLV*Configuration.cpp"), recursive=True)):
        class_name = os.path.basename(path)[len("__ZLV") : -len(".cpp")]
        if class_name == "Configuration":
            continue
        member = class_name[0].lower() + class_name[1:]
        values = {}
        for line in open(path, encoding="utf-8"):
            match = item.match(line.strip())
            if not match or match.group(3) is None:
                continue
            kind, key, rest = match.groups()
            text = rest.strip()
            if text.startswith('"'):
                default = json.loads(text[: text.index('"', 1) + 1])
            else:
                text = text.split(",")[0].strip()
                if text in ("ZLV::kUnset", "ZLV::kUnsetReal"):
                    continue  # unset: nothing to write
                if text in enum_texts:
                    default = enum_texts[text]
                elif text in ("true", "false"):
                    default = text == "true"
                elif kind == "Integer":
                    default = int(text)
                else:
                    default = float(text)
            values[key] = default
        if values:
            sections[member] = values
    return sections


def feature(geometry, properties):
    return {"type": "Feature", "geometry": geometry, "properties": properties}


def build(plans, repository):
    raw = {name: json.load(open(os.path.join(plans, name, "geojson_map.json"), encoding="utf-8")) for name, _, _ in LEVELS}
    # Reference point: middle of the first level's bounding box, rounded so the frame is exact.
    lons = [c[0] for poly in raw["F1"]["features"][0]["geometry"]["coordinates"] for c in poly[0]]
    lats = [c[1] for poly in raw["F1"]["features"][0]["geometry"]["coordinates"] for c in poly[0]]
    frame = geo.LocalFrame(round((min(lons) + max(lons)) / 2, 4), round((min(lats) + max(lats)) / 2, 4))
    levels = [Level(name, index, title, raw[name], frame) for name, index, title in LEVELS]
    contents = {}
    for level in levels:
        content = LevelContent(level)
        content.frame_snap = lambda polygon: snapped(frame, polygon)
        level.polygon = snapped(frame, level.polygon)
        content.build_obstacles()
        content.build_graph()
        contents[level.name] = content

    # Portals: one lift per wing through every level, one staircase per wing through the floors.
    wings = levels[1].wings  # the ground floor's wings
    portals = []
    for number, wing in enumerate(wings):
        all_levels = [name for name, _, _ in LEVELS]
        lift = pick_portal_points(contents, all_levels, wing)
        if lift is not None:
            portals.append(("lift-node", "Lift %s" % "AB"[number], lift[1], lift[0]))
        lift_point = lift[0] if lift is not None else None
        stairs = pick_portal_points(contents, ["F1", "F2", "F3", "F4"], wing, prefer_far_from=lift_point)
        if stairs is not None:
            portals.append(("rotational-stairs-node", "Stairs %s" % "AB"[number], stairs[1], stairs[0]))
        basement = pick_portal_points(contents, ["B1", "F1"], wing, prefer_far_from=lift_point)
        if basement is not None:
            portals.append(("rotational-stairs-node", "Basement stairs %s" % "AB"[number], basement[1], basement[0]))

    for code, name, joined, (x, y) in portals:
        for level_name in joined:
            contents[level_name].attach_to_link(("portal", name), x, y, code, reach=10.0)

    for level in levels:
        content = contents[level.name]
        for unit in level.units:
            if unit.door is not None:
                content.attach_to_link(("door", unit.source_id), unit.door[0], unit.door[1], "door-node")
        for unit in level.units:
            if unit.door is not None:
                content.cover_unit(unit)
        # Whatever floor is still far from the graph (open units, corners of the car park).
        content.cover(content.walkable.buffer(-0.15), "f", reach=UNIT_REACH)
        content.bridge_components(reach=30.0)
        content.connect_by_flood()
        content.connect_by_flood(step=0.25, clearance=0.12)
        content.simplify()
        content.split_door_links()
        content.close_unreached()

    return frame, levels, contents, portals


def write_documents(frame, levels, contents, portals, repository):
    level_by_name = {level.name: level for level in levels}
    documents = {}

    # Sites: one site, one building, five levels.
    building_polygon = geo.union([level.polygon for level in levels])
    building_polygon = Polygon(geo.polygons_of(building_polygon)[0].exterior.coords)
    site_polygon = building_polygon.buffer(20.0, join_style=2).simplify(0.5)
    documents["sites.json"] = [
        {
            "siteInternalIdentifier": SITE_ID,
            "siteExternalIdentifier": SITE_EXTERNAL_ID,
            "siteTitle": "Sample Mall",
            "geometry": geo.polygon_to_geojson(frame, site_polygon),
            "siteExtraData": {"city": "Hangzhou", "source": "site1 floor plans (MIT licence)"},
            "buildings": [
                {
                    "buildingInternalIdentifier": BUILDING_ID,
                    "buildingExternalIdentifier": BUILDING_EXTERNAL_ID,
                    "buildingTitle": "Sample Mall Main Building",
                    "data": {
                        "geometry": geo.polygon_to_geojson(frame, building_polygon),
                        "buildingUtcTimeOffsetSeconds": 28800,
                        "buildingExtraData": {"openingHours": "10:00-22:00"},
                        "levels": [
                            {
                                "levelIndex": level.index,
                                "levelShortTitle": level.name,
                                "levelLongTitle": level.long_title,
                                "levelDescription": "%d units in the plans" % len(level.units),
                                "geometry": geo.polygon_to_geojson(frame, level.polygon),
                            }
                            for level in levels
                        ],
                    },
                }
            ],
        }
    ]

    # Points of interest.
    pois = []
    for level in levels:
        for unit in level.units:
            if not unit.is_poi:
                continue
            properties = dict(location_properties(level.index))
            properties["fid"] = identifier("poi", unit.source_id, level.name)
            properties["eid"] = unit.source_id
            properties["typeCode"] = unit.kind
            if unit.kind == "washroom":
                texts = WASHROOM_TEXTS
            elif unit.kind == "rest-area":
                texts = REST_AREA_TEXTS
            else:
                texts = dict(POI_EXTRAS.get(unit.name, {}))
                texts["name"] = unit.name
            properties["name"] = texts["name"]
            if texts.get("keywords"):
                properties["keywords"] = texts["keywords"]
            if texts.get("zh"):
                properties["translations"] = {"zh": texts["zh"]}
            if unit.display and unit.display != unit.name and unit.kind == "shop":
                properties["extra"] = {"signage": unit.display}
            if unit.door is not None:
                properties["description"] = "%s, %s" % (texts["name"], level.long_title)
            polygon = poi_polygon(unit, contents[level.name])
            if polygon is None:
                # Covered by other units' obstacles in the plans: nowhere to stand.
                contents[level.name].closed_units.append(unit.name)
                continue
            pois.append(feature(geo.polygon_to_geojson(frame, polygon), properties))
    pois.sort(key=lambda f: (f["properties"]["lvl"], f["properties"]["eid"], f["properties"]["fid"]))
    documents["%d/pois.json" % SITE_ID] = {"type": "FeatureCollection", "features": pois}

    # Obstacles.
    obstacles = []
    for level in levels:
        for number, (code, polygon, source) in enumerate(contents[level.name].obstacles):
            properties = dict(location_properties(level.index))
            properties["fid"] = identifier("obstacle", level.name, number)
            properties["typeCode"] = code
            properties["eid"] = source
            obstacles.append(feature(geo.polygon_to_geojson(frame, polygon), properties))
    documents["%d/obstacles.json" % SITE_ID] = {"type": "FeatureCollection", "features": obstacles}

    # Graph: corridor, door and portal nodes of every level.
    graph_features = []
    node_ids = {}
    for level in levels:
        for key, node in contents[level.name].nodes.items():
            node_ids[(level.name, key)] = identifier("node", level.name, *key)
    portal_groups = {name: (code, joined) for code, name, joined, _ in portals}
    for level in levels:
        content = contents[level.name]
        for key in sorted(content.nodes):
            node = content.nodes[key]
            properties = dict(location_properties(level.index))
            properties["fid"] = node_ids[(level.name, key)]
            properties["typeCode"] = node["kind"]
            properties["neighbors"] = sorted(({"fid": node_ids[(level.name, other)]} for other in node["neighbours"]), key=lambda n: n["fid"])
            if key[0] == "portal":
                code, joined = portal_groups[key[1]]
                properties["eid"] = key[1]
                properties["portalGroupId"] = identifier("portal-group", key[1])
                position = joined.index(level.name)
                if code == "lift-node":
                    others = [name for name in joined if name != level.name]
                    properties.update({"travelTime": 30, "isAccessible": True, "isComfortable": True})
                else:
                    others = joined[max(0, position - 1) : position] + joined[position + 1 : position + 2]
                    properties.update({"travelTime": 45, "isAccessible": False, "isComfortable": False})
                properties["portalNeighbors"] = sorted(({"fid": node_ids[(name, key)]} for name in others), key=lambda n: n["fid"])
            elif key[0] == "door":
                properties["eid"] = key[1]
            graph_features.append(feature(geo.point_to_geojson(frame, node["x"], node["y"]), properties))
    documents["%d/graphs.json" % SITE_ID] = {"type": "FeatureCollection", "features": graph_features}

    # Mapped beacons on a grid over the walkable floor.
    beacons = []
    for level in levels:
        content = contents[level.name]
        area = prep(content.walkable.buffer(-0.3))
        minx, miny, maxx, maxy = content.walkable.bounds
        half = BEACON_SPACING / 2
        minor = 0
        for j in range(int(miny // BEACON_SPACING) - 1, int(maxy // BEACON_SPACING) + 2):
            for i in range(int(minx // BEACON_SPACING) - 1, int(maxx // BEACON_SPACING) + 2):
                x, y = i * BEACON_SPACING + half, j * BEACON_SPACING + half
                if not area.contains(Point(x, y)):
                    continue
                minor += 1
                major = 100 + level.index
                properties = dict(location_properties(level.index))
                properties.update(
                    {
                        "fid": identifier("beacon", major, minor),
                        "typeCode": "ibeacon",
                        "uuid": BEACON_UUID,
                        "major": major,
                        "minor": minor,
                        "isEnabled": True,
                        "txPower": BEACON_TX_POWER,
                        "powerLevel": BEACON_POWER_LEVEL,
                    }
                )
                beacons.append(feature(geo.point_to_geojson(frame, x, y), properties))
    documents["beacons.json"] = {"type": "FeatureCollection", "features": beacons}

    documents["codecs.json"] = ["lookup"]

    documents["featureTypes.json"] = [
        {
            "title": title,
            "code": code,
            "properties": {
                "class": kind,
                "shape": shapes,
                "isSearchable": searchable,
                "isWalkable": walkable,
                "isMapObject": kind in ("poi", "portal"),
                "isTitleEnabled": kind == "poi",
                "isGeoJsonEnabled": True,
            },
        }
        for code, title, kind, shapes, searchable, walkable in FEATURE_TYPES
    ]

    # Geofences: an atrium on every level (the voids of the upper floors, the floor under them
    # below), a named shop, and the whole building as a global geofence.
    site_geofences = []
    atriums = [u.polygon for name in ("F2", "F3", "F4") for u in level_by_name[name].units if u.kind == "atrium"]
    main_atrium = geo.polygons_of(geo.union(atriums))[0]
    for level in levels:
        own = [u.polygon for u in level.units if u.kind == "atrium" and u.polygon.intersects(main_atrium)]
        area = geo.union(own) if own else main_atrium
        fence = geo.polygons_of(area.buffer(3.0, join_style=2).intersection(level.polygon))[0]
        properties = dict(location_properties(level.index))
        properties.update({"fid": identifier("geofence", "atrium", level.name), "typeCode": "geofence", "name": "Atrium %s" % level.name})
        site_geofences.append(feature(geo.polygon_to_geojson(frame, fence), properties))
    shop_level, shop_name = GEOFENCE_SHOP
    shop = sorted((u for u in level_by_name[shop_level].units if u.name == shop_name), key=lambda u: -u.polygon.area)[0]
    properties = dict(location_properties(level_by_name[shop_level].index))
    properties.update({"fid": identifier("geofence", "shop", shop.source_id), "typeCode": "geofence", "name": shop_name, "eid": shop.source_id})
    site_geofences.append(feature(geo.polygon_to_geojson(frame, shop.polygon.buffer(1.0, join_style=2)), properties))
    documents["%d/geofences.json" % SITE_ID] = {"type": "FeatureCollection", "features": site_geofences}
    documents["geofences.json"] = {
        "type": "FeatureCollection",
        "features": [
            feature(
                geo.polygon_to_geojson(frame, building_polygon.buffer(10.0, join_style=2).simplify(0.5)),
                {"fid": identifier("geofence", "building"), "typeCode": "geofence", "name": "Sample Mall"},
            )
        ],
    }

    # Configuration: the base file holds every catalogue default; the content adds the site's values.
    documents["baseconfiguration.json"] = catalogue_defaults(repository)
    documents["configurations.json"] = {
        "data": {
            "globalConfiguration": {
                "sdkConfiguration": {
                    "uuidList": [BEACON_UUID],
                    "styleJsonUrl": "%s/%s/%s" % (BACKEND_ADDRESS_PLACEHOLDER, MAP_FOLDER, MAP_STYLE),
                    "mapBaseUrl": "%s/%s/%s" % (BACKEND_ADDRESS_PLACEHOLDER, MAP_FOLDER, MAP_TILES),
                },
                "dataManagerConfiguration": {"isBeaconStatusesUploadEnabled": False},
            }
        },
        "sites": [
            {
                "siteInternalIdentifier": SITE_ID,
                "siteConfiguration": {"poiManagerConfiguration": {}},
                "buildings": [
                    {
                        "buildingInternalIdentifier": BUILDING_ID,
                        "data": {
                            "buildingConfiguration": {
                                "positionManagerConfiguration": {"beaconPowerLevel": BEACON_POWER_LEVEL},
                                "pathManagerConfiguration": {"arrivalThresholdInMetres": 3.0},
                            }
                        },
                    }
                ],
            }
        ],
    }
    prune_unknown_configuration(documents, repository)

    # Versions: the global types at the root, the site types per building of the site.
    building_versions = {
        "buildingInternalIdentifier": BUILDING_ID,
        "poi": CONTENT_VERSION,
        "graph": CONTENT_VERSION,
        "obstacle": CONTENT_VERSION,
        "geofence": CONTENT_VERSION,
    }
    site_versions = {"siteInternalIdentifier": SITE_ID, "buildings": [building_versions]}
    documents["versions.json"] = {
        "configuration": CONTENT_VERSION,
        "beacon": CONTENT_VERSION,
        "site": CONTENT_VERSION,
        "geofence": CONTENT_VERSION,
        "featureType": CONTENT_VERSION,
        "codec": CONTENT_VERSION,
        "sites": [site_versions],
    }
    documents["%d/versions.json" % SITE_ID] = {"sites": [site_versions]}
    return documents


def map_documents(frame, levels, pois):
    """The map's style document and tile set (see MAP_FOLDER), by file name."""

    def located(level_index, fid, type_code):
        properties = dict(location_properties(level_index))
        properties.update({"fid": fid, "typeCode": type_code})
        return properties

    outlines, corridors, units, symbols = [], [], [], []
    for level in levels:
        properties = located(level.index, identifier("map", "level", level.name), "level")
        properties["name"] = level.long_title
        outlines.append(feature(geo.polygon_to_geojson(frame, level.polygon), properties))
        # The floor outside the units (the car park's bays are floor).
        taken = geo.union([unit.polygon for unit in level.units if unit.kind != "parking-bay"])
        for number, piece in enumerate(geo.polygons_of(level.polygon.difference(taken))):
            fid = identifier("map", "corridor", level.name, number)
            corridors.append(feature(geo.polygon_to_geojson(frame, piece), located(level.index, fid, "corridor")))
        for unit in level.units:
            if unit.is_solid:
                fid = identifier("map", "unit", level.name, unit.source_id)
                units.append(feature(geo.polygon_to_geojson(frame, unit.polygon), located(level.index, fid, unit.kind)))
    # Points of interest: their outline among the units, their symbol at the outline's pole of
    # inaccessibility, both with the point of interest's own identifier.
    for poi in pois:
        properties = {key: poi["properties"][key] for key in ("fid", "sid", "bid", "lvl", "typeCode", "name")}
        units.append(feature(poi["geometry"], properties))
        point = polylabel(geo.polygon_from_geojson(frame, poi["geometry"]), 0.05)
        symbols.append(feature(geo.point_to_geojson(frame, point.x, point.y), dict(properties)))

    def collection(features):
        return {"type": "FeatureCollection", "features": features}

    tiles = {
        "zelvorTileSet": 1,
        "name": "Sample Mall",
        "layers": [
            {"id": "levels", "features": collection(outlines)},
            {"id": "corridors", "features": collection(corridors)},
            {"id": "units", "features": collection(units)},
            {"id": "pois", "features": collection(symbols)},
        ],
    }
    first_level = {"or": [{"key": "lvl", "op": "==", "value": MAP_FIRST_LEVEL}, {"key": "lvl", "op": "==", "value": "*ALL*"}]}

    def site_layer(name, kind, source_layer, properties, **limits):
        layer = {"id": name, "type": kind, "source": "source_zlv", "sourceLayer": source_layer, "filter": first_level}
        layer.update(limits)
        layer["properties"] = properties
        return layer

    label = {"text": {"key": "name"}, "textFontSize": 12, "textColor": "#333333"}
    style = {
        "zelvorStyle": 1,
        "name": "Sample Mall",
        "layers": [
            site_layer("levels_fill_zlv", "fill", "levels", {"fillColor": "#EDEAE4"}),
            site_layer("corridors_fill_zlv", "fill", "corridors", {"fillColor": "#FFFFFF"}),
            site_layer("units_fill_zlv", "fill", "units", {"fillColor": "#D6E2F0", "fillOutlineColor": "#8096B0"}),
            site_layer("units_outline_zlv", "line", "units", {"lineColor": "#8096B0", "lineWidth": 1}),
            site_layer("levels_outline_zlv", "line", "levels", {"lineColor": "#5A5A5A", "lineWidth": 2}),
            {
                "id": "path_default_zlv",
                "type": "line",
                "source": "source_path_zlv",
                "visible": False,
                "properties": {"lineColor": "#0080FF", "lineWidth": 8},
            },
            site_layer("poi_symbols_zlv", "symbol", "pois", dict(label, iconImageName="poi"), minZoom=17),
            {"id": "selected_marker_zlv", "type": "symbol", "source": "source_selected_zlv", "properties": dict(label, iconImageName="selected")},
            {"id": "symbol_annotations_zlv", "type": "symbol", "source": "source_annotations_zlv", "properties": dict(label, iconImageName="annotation")},
        ],
    }
    return {MAP_STYLE: style, MAP_TILES: tiles}


def prune_unknown_configuration(documents, repository):
    """Fails loudly when a site value names an item the catalogues lack."""
    base = documents["baseconfiguration.json"]
    config = documents["configurations.json"]
    scopes = [config["data"]["globalConfiguration"]]
    for site in config["sites"]:
        scopes.append(site["siteConfiguration"])
        scopes += [b["data"]["buildingConfiguration"] for b in site["buildings"]]
    known_sdk = {"uuidList", "baseUrl", "clientIdentifier"} | set(base.get("sdkConfiguration", {}))
    for scope in scopes:
        for section, values in scope.items():
            known = known_sdk if section == "sdkConfiguration" else set(base.get(section, {}))
            unknown = set(values) - known
            if unknown:
                raise SystemExit("configuration items not in the catalogues: %s %s" % (section, sorted(unknown)))


def signature(archive_name, entries):
    signed = sorted((name.encode("utf-8"), data) for name, data in entries.items() if name.rsplit(".", 1)[-1] == "json")
    digest = hashlib.md5()
    digest.update(archive_name.encode("utf-8"))
    for _ in range(SIGNATURE_PASS_COUNT):
        for name, data in signed:
            digest.update(name)
            digest.update(data)
            digest.update(name)
    return digest.hexdigest()


def write_output(documents, map_files, output):
    for name in sorted(map_files):
        path = os.path.join(output, MAP_FOLDER, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as stream:
            stream.write(dump_json(map_files[name]).encode("utf-8"))
    entries = {name: dump_json(value).encode("utf-8") for name, value in documents.items()}
    entries["signature.txt"] = signature(ARCHIVE_NAME, entries).encode("ascii")
    content_folder = os.path.join(output, "content")
    for name in sorted(entries):
        path = os.path.join(content_folder, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as stream:
            stream.write(entries[name])
    archive_path = os.path.join(output, ARCHIVE_NAME)
    with zipfile.ZipFile(archive_path, "w") as archive:
        for name in sorted(entries):
            info = zipfile.ZipInfo(name, date_time=ZIP_TIMESTAMP)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.external_attr = 0o644 << 16
            info.create_system = 3
            archive.writestr(info, entries[name], compresslevel=9)
    return entries


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    repository = os.path.abspath(os.path.join(here, "..", ".."))
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--plans", default=os.path.join(repository, "tests", "fixtures", "floorplans", "site1"))
    parser.add_argument("--output", default=os.path.join(repository, "resources", "sample-site"))
    arguments = parser.parse_args()
    frame, levels, contents, portals = build(arguments.plans, repository)
    documents = write_documents(frame, levels, contents, portals, repository)
    map_files = map_documents(frame, levels, documents["%d/pois.json" % SITE_ID]["features"])
    entries = write_output(documents, map_files, arguments.output)
    summary = {
        level.name: {
            "units": len(level.units),
            "obstacles": len(contents[level.name].obstacles),
            "graph nodes": len(contents[level.name].nodes),
            "slivers closed": contents[level.name].sliver_count,
            "closed off m2": round(contents[level.name].closed_area, 1),
            "closed off units": contents[level.name].closed_units,
            "sliver area m2": round(contents[level.name].sliver_area, 1),
        }
        for level in levels
    }
    print(json.dumps(summary, indent=1, sort_keys=True))
    print("portals:", [(name, joined) for _, name, joined, _ in portals])
    print("files:", {name: len(data) for name, data in sorted(entries.items())})
    print("map:", {name: len(dump_json(value)) for name, value in sorted(map_files.items())})


if __name__ == "__main__":
    main()

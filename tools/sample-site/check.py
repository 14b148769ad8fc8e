#!/usr/bin/python3
"""Checks the geometric promises of the generated sample site, reading only the written files.

- every point of interest's location and every mapped beacon lies inside its level's walkable area
  (the level outline minus the obstacles, as the library sees it);
- a closed band of obstacle runs around every level's outline;
- every graph link runs over walkable floor;
- each level's graph is connected within each piece of walkable floor, and the site's graph,
  portals included, is one piece; no portal stands in a piece of floor the plans cut off;
- every walled point of interest has a door node within 10 m of a corridor node of the graph, and
  every open one (rest areas) lies within 10 m of a graph node;
- every spot of walkable floor lies within the library's connection radius (10 m) of a graph link,
  and every unit whose floor reaches farther than that from its door has graph nodes inside;
- the library's routes (printed by zelvor_route_printer) for 300 seeded pairs of places, 200 on one
  level and 100 across levels: every pair has a route, no route segment leaves the level's outline
  or crosses an obstacle, and on one level the routes are at most 1.05 times the shortest walkable path at
  the median and 1.15 times at the 90th percentile (see routecheck.py);
- every obstacle's type code is one the library's public obstacle model recognises;
- each level's walkable area is reported piece by piece.

Exits with status 1 and a list of failures when a promise does not hold.
"""

import argparse
import json
import os
import sys
import zipfile

from shapely.geometry import LineString, Point
from shapely.ops import polylabel
from shapely.prepared import prep

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import corridorgraph as cg  # noqa: E402
import generate  # noqa: E402
import routecheck  # noqa: E402
import sitegeometry as geo  # noqa: E402

DOOR_REACH = 10.0
CONNECTION_RADIUS = 10.0  # the library's node connection radius (nodeConnectionGridRadius)
PASSAGE = 0.3  # metres: the narrowest gap that joins two pieces of floor
MAIN_FLOOR_AREA = 1000.0  # square metres: the wings and the car park; the plans' cut-off pieces are smaller
OUTLINE_BAND = 0.3  # metres outside the outline that obstacles must close all around
# The library's pole of inaccessibility may differ from Shapely's by its own precision; a location
# must stand this far inside the walkable area to count.
LOCATION_MARGIN = 0.05
# The obstacle type codes the library's public obstacle model (api/model/ZLVObstacle.cpp) recognises,
# compared as it compares them: without "-", "_", blanks and "/", in lower case. It warns of any other.
RECOGNISED_OBSTACLE_TYPES = {"wall", "solidwall", "permanentwall", "transparentwall"}


def load(folder, name):
    with open(os.path.join(folder, name), encoding="utf-8") as stream:
        return json.load(stream)


def obstacle_type_recognised(code):
    if not isinstance(code, str):
        return False
    return "".join(c for c in code if c not in "-_ /").lower() in RECOGNISED_OBSTACLE_TYPES


def location_of(frame, geometry):
    if geometry["type"] == "Point":
        return Point(frame.to_local(*geometry["coordinates"]))
    polygon = geo.polygon_from_geojson(frame, geometry)
    return polylabel(polygon, 0.01)


def check_map(map_folder, frame, pois):
    """The map's promises: a symbol inside every point of interest's outline, with its identifier and
    level; every site layer of the style reads a layer of the tile set; the layers the library's map
    view needs are there."""
    failures = []
    style = load(map_folder, generate.MAP_STYLE)
    tiles = load(map_folder, generate.MAP_TILES)
    layers = {layer["id"]: layer["features"]["features"] for layer in tiles["layers"]}
    symbols = {symbol["properties"]["fid"]: symbol for symbol in layers.get("pois", [])}
    for poi in pois:
        p = poi["properties"]
        symbol = symbols.get(p["fid"])
        if symbol is None or symbol["properties"]["lvl"] != p["lvl"]:
            failures.append("map: POI %s (%s) has no symbol on its level" % (p["name"], p["eid"]))
        elif not geo.polygon_from_geojson(frame, poi["geometry"]).contains(Point(frame.to_local(*symbol["geometry"]["coordinates"]))):
            failures.append("map: the symbol of POI %s (%s) lies outside its outline" % (p["name"], p["eid"]))
    for layer in style["layers"]:
        if layer["source"] == "source_zlv" and layer.get("sourceLayer") not in layers:
            failures.append("map: style layer %s reads no layer of the tile set" % layer["id"])
    names = {layer["id"] for layer in style["layers"]}
    for needed in ("path_default_zlv", "symbol_annotations_zlv"):
        if needed not in names:
            failures.append("map: the style lacks the layer %s" % needed)
    return failures


def check(folder, route_printer=None):
    failures = []
    report = {}
    sites = load(folder, "sites.json")
    building = sites[0]["buildings"][0]["data"]
    first = building["levels"][0]["geometry"]["coordinates"][0][0]
    frame = geo.LocalFrame(first[0], first[1])
    levels = {level["levelIndex"]: level for level in building["levels"]}
    site = str(sites[0]["siteInternalIdentifier"])

    obstacles = {index: [] for index in levels}
    unrecognised = {}
    for obstacle in load(folder, os.path.join(site, "obstacles.json"))["features"]:
        obstacles[obstacle["properties"]["lvl"]].append(geo.polygon_from_geojson(frame, obstacle["geometry"]))
        code = obstacle["properties"].get("typeCode")
        if not obstacle_type_recognised(code):
            unrecognised[repr(code)] = unrecognised.get(repr(code), 0) + 1
    for code, count in sorted(unrecognised.items()):
        failures.append("%d obstacles have the type code %s, which the library does not recognise" % (count, code))
    walkable = {}
    outlines = {}
    for index, level in levels.items():
        outlines[index] = geo.polygon_from_geojson(frame, level["geometry"])
        walkable[index] = outlines[index].difference(geo.union(obstacles[index]))
    # The outline is an obstacle as walls are: a closed band of obstacle runs all around it, so that
    # no connection or route of the library can leave the building.
    for index, outline in outlines.items():
        ring = outline.buffer(OUTLINE_BAND, join_style=2).difference(outline)
        gaps = ring.difference(geo.union(obstacles[index]).buffer(0.005))
        if gaps.area > 0.01:
            first = gaps.representative_point()
            failures.append(
                "level %d: the outline is open over %.2f m2 of its band, at (%.1f, %.1f)" % (index, gaps.area, first.x, first.y)
            )
    inside = {index: prep(area.buffer(-LOCATION_MARGIN)) for index, area in walkable.items()}
    # Specks below this size come from rounding the written coordinates; they hold nothing.
    # Pieces count as one only through passages a person fits through.
    pieces = {
        index: [p.buffer(PASSAGE / 2) for p in geo.polygons_of(area.buffer(-PASSAGE / 2)) if p.area >= 0.5]
        for index, area in walkable.items()
    }

    # Points of interest.
    pois = load(folder, os.path.join(site, "pois.json"))["features"]
    for poi in pois:
        p = poi["properties"]
        if not inside[p["lvl"]].contains(location_of(frame, poi["geometry"])):
            failures.append("POI %s (%s) on level %d lies outside the walkable area" % (p["name"], p["eid"], p["lvl"]))

    # Beacons.
    beacons = load(folder, "beacons.json")["features"]
    for beacon in beacons:
        p = beacon["properties"]
        if not inside[p["lvl"]].contains(Point(frame.to_local(*beacon["geometry"]["coordinates"]))):
            failures.append("beacon %d/%d lies outside the walkable area" % (p["major"], p["minor"]))

    # Graph.
    nodes = {}
    for node in load(folder, os.path.join(site, "graphs.json"))["features"]:
        p = node["properties"]
        nodes[p["fid"]] = (p, Point(frame.to_local(*node["geometry"]["coordinates"])))
    walk_prepared = {index: prep(area.buffer(0.01)) for index, area in walkable.items()}
    parent = {fid: fid for fid in nodes}

    def find(fid):
        while parent[fid] != fid:
            parent[fid] = parent[parent[fid]]
            fid = parent[fid]
        return fid

    def join(a, b):
        ra, rb = find(a), find(b)
        if ra != rb:
            parent[max(ra, rb)] = min(ra, rb)

    for fid, (p, point) in nodes.items():
        for neighbour in p["neighbors"]:
            other = nodes.get(neighbour["fid"])
            if other is None or other[0]["lvl"] != p["lvl"]:
                failures.append("graph node %s links to a missing node or another level" % fid)
                continue
            if not walk_prepared[p["lvl"]].contains(LineString([point, other[1]])):
                failures.append("graph link from %s on level %d crosses an obstacle" % (fid, p["lvl"]))
            join(fid, neighbour["fid"])
    for index in levels:
        level_nodes = [fid for fid, (p, _) in nodes.items() if p["lvl"] == index]
        by_piece = {}
        for fid in level_nodes:
            point = nodes[fid][1]
            piece = next((n for n, area in enumerate(pieces[index]) if area.buffer(0.02).contains(point)), None)
            if piece is None:
                failures.append("graph node %s on level %d is outside the walkable area" % (fid, index))
                continue
            by_piece.setdefault(piece, set()).add(find(fid))
        for piece, roots in sorted(by_piece.items()):
            if len(roots) != 1:
                failures.append("level %d: the graph has %d parts in walkable piece %d" % (index, len(roots), piece))
        report["level %d" % index] = {
            "walkable pieces m2": [round(area.area) for area in pieces[index]],
            "walkable pieces with graph": len(by_piece),
            "graph nodes": len(level_nodes),
            "beacons": sum(1 for b in beacons if b["properties"]["lvl"] == index),
            "pois": sum(1 for poi in pois if poi["properties"]["lvl"] == index),
        }
        for n, area in enumerate(pieces[index]):
            if n not in by_piece:
                failures.append("level %d: walkable piece %d (%.1f m2) has no graph" % (index, n, area.area))
    for fid, (p, _) in nodes.items():
        for neighbour in p.get("portalNeighbors", []):
            if neighbour["fid"] not in nodes:
                failures.append("portal node %s names a missing portal neighbour" % fid)
                continue
            join(fid, neighbour["fid"])
    # A lift or staircase in a piece the plans cut off would be offered as a way nobody can walk to.
    for fid, (p, point) in nodes.items():
        if p.get("portalGroupId"):
            area = next((a.area for a in pieces[p["lvl"]] if a.buffer(0.02).contains(point)), 0.0)
            if area < MAIN_FLOOR_AREA:
                failures.append("portal %s on level %d stands in a piece of %.0f m2 cut off from the mall" % (p["eid"], p["lvl"], area))
    portal_roots = {find(fid) for fid, (p, _) in nodes.items() if p.get("portalGroupId")}
    if len(portal_roots) != 1:
        failures.append("the portals join %d separate parts of the site's graph" % len(portal_roots))
    # Pieces of floor that no portal reaches: closed off from the rest of the mall in the plans.
    poi_points = [(poi["properties"], location_of(frame, poi["geometry"])) for poi in pois]
    closed_off = []
    for fid, (p, point) in sorted(nodes.items()):
        root = find(fid)
        if root in portal_roots or root in {c["root"] for c in closed_off}:
            continue
        members = [nodes[f][1] for f in nodes if find(f) == root]
        hull = geo.union([m.buffer(12.0) for m in members])
        names = sorted(q["name"] for q, location in poi_points if q["lvl"] == p["lvl"] and hull.contains(location))
        closed_off.append({"root": root, "level": p["lvl"], "nodes": len(members), "points of interest nearby": names})
    report["closed off"] = [{k: v for k, v in c.items() if k != "root"} for c in closed_off]

    # Doors.
    doors = {p["eid"]: (p, point) for p, point in nodes.values() if p["typeCode"] == "door-node"}
    corridor = [point for p, point in nodes.values() if p["typeCode"] != "door-node"]
    for poi in pois:
        p = poi["properties"]
        if p["eid"] not in doors:  # an open unit: no walls, no door
            location = location_of(frame, poi["geometry"])
            nearest = min(location.distance(nodes[f][1]) for f in nodes if nodes[f][0]["lvl"] == p["lvl"])
            if nearest > DOOR_REACH:
                failures.append("rest area %s is %.1f m from the graph" % (p["eid"], nearest))
            continue
        door = doors.get(p["eid"])
        if door is None:
            failures.append("POI %s (%s) has no door node" % (p["name"], p["eid"]))
            continue
        door_properties, door_point = door
        reach = min(
            (door_point.distance(nodes[n["fid"]][1]) for n in door_properties["neighbors"] if nodes[n["fid"]][0]["typeCode"] != "door-node"),
            default=float("inf"),
        )
        if reach > DOOR_REACH:
            failures.append("door of %s (%s) is %.1f m from a corridor node" % (p["name"], p["eid"], reach))
    del corridor

    # Every spot of floor within the connection radius of a link; large units have nodes inside.
    for index in levels:
        segments = [
            (tuple(point.coords[0]), tuple(nodes[n["fid"]][1].coords[0]))
            for fid, (p, point) in nodes.items()
            if p["lvl"] == index
            for n in p["neighbors"]
        ]
        segments += [(tuple(point.coords[0]),) * 2 for p, point in nodes.values() if p["lvl"] == index]
        far = cg.uncovered(walkable[index], segments, CONNECTION_RADIUS - 0.5)
        if far:
            failures.append(
                "level %d: %d spots of floor lie farther than %.1f m from the graph, the first at (%.1f, %.1f)"
                % (index, len(far), CONNECTION_RADIUS - 0.5, far[0][0], far[0][1])
            )
    level_nodes = {index: [point for p, point in nodes.values() if p["lvl"] == index] for index in levels}
    large_units = 0
    for poi in pois:
        p = poi["properties"]
        door = doors.get(p["eid"])
        if door is None:
            continue
        outline = geo.polygon_from_geojson(frame, poi["geometry"])
        floor = outline.intersection(walkable[p["lvl"]])
        if floor.is_empty or floor.hausdorff_distance(door[1]) <= CONNECTION_RADIUS:
            continue
        large_units += 1
        inside_outline = prep(outline)
        if not any(inside_outline.contains(point) for point in level_nodes[p["lvl"]]):
            failures.append("unit %s (%s) reaches %.1f m from its door but has no graph node inside" % (p["name"], p["eid"], floor.hausdorff_distance(door[1])))
    report["units larger than the connection radius"] = large_units
    report["graph"] = {"nodes": len(nodes), "links": sum(len(p["neighbors"]) for p, _ in nodes.values()) // 2}

    # The library's routes against the shortest walkable paths.
    if route_printer is None:
        failures.append("zelvor_route_printer is not built (cmake --build BUILD --target zelvor_route_printer)")
    else:
        # Places in pieces of floor the plans cut off from the portals have no route to offer.
        grown = {index: [prep(area.buffer(0.02)) for area in pieces[index]] for index in levels}
        joined_pieces = set()
        for fid, (p, point) in nodes.items():
            if find(fid) in portal_roots:
                piece = next((n for n, area in enumerate(grown[p["lvl"]]) if area.contains(point)), None)
                joined_pieces.add((p["lvl"], piece))
        places = []
        for q, location in poi_points:
            piece = next((n for n, area in enumerate(grown[q["lvl"]]) if area.contains(location)), None)
            if piece is not None and (q["lvl"], piece) in joined_pieces:
                places.append({"name": q["name"], "level": q["lvl"], "point": location, "piece": piece})
        report["places cut off from the portals"] = sorted(
            "%s (level %d)" % (q["name"], q["lvl"]) for q, _ in poi_points if not any(p["name"] == q["name"] and p["level"] == q["lvl"] for p in places)
        )
        route_prepared = {index: prep(area.buffer(routecheck.ROUTE_TOLERANCE)) for index, area in walkable.items()}
        outline_prepared = {index: prep(area.buffer(routecheck.ROUTE_TOLERANCE)) for index, area in outlines.items()}
        routes_report, route_failures = routecheck.check_routes(
            route_printer, folder, frame, places, walkable, route_prepared, walk_prepared, outline_prepared
        )
        report["routes"] = routes_report
        failures += route_failures

    failures += check_map(os.path.join(os.path.dirname(folder.rstrip("/")), generate.MAP_FOLDER), frame, pois)

    # The archive's signature.
    archive_path = os.path.join(os.path.dirname(folder.rstrip("/")), generate.ARCHIVE_NAME)
    with zipfile.ZipFile(archive_path) as archive:
        entries = {name: archive.read(name) for name in archive.namelist()}
    if entries.get("signature.txt", b"").decode("ascii") != generate.signature(generate.ARCHIVE_NAME, entries):
        failures.append("the archive's signature does not match its entries")
    for name, data in entries.items():
        with open(os.path.join(folder, name), "rb") as stream:
            if stream.read() != data:
                failures.append("archive entry %s differs from the file beside it" % name)
    return report, failures


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    default = os.path.join(here, "..", "..", "resources", "sample-site", "content")
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--content", default=os.path.abspath(default))
    parser.add_argument("--route-printer", help="zelvor_route_printer to use (default: the newest under build/)")
    arguments = parser.parse_args()
    printer = arguments.route_printer or routecheck.find_route_printer(os.path.abspath(os.path.join(here, "..", "..")))
    report, failures = check(arguments.content, printer)
    print(json.dumps(report, indent=1, sort_keys=True))
    for failure in failures:
        print("FAIL:", failure)
    print("%d failures" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

"""Planar helpers shared by the sample-site generator and its check.

Frame: a local east-north plane in metres about the site's reference point (an equirectangular
projection, error well under 1 cm across the 300 m of the mall). Longitude and latitude are
written with 7 decimals (about 1 cm).
"""

import math

from shapely.geometry import LineString, MultiPolygon, Point, Polygon
from shapely.ops import unary_union

EARTH_RADIUS_METRES = 6378137.0
COORDINATE_DECIMALS = 7


class LocalFrame:
    def __init__(self, longitude, latitude):
        self.longitude = longitude
        self.latitude = latitude
        self._east = math.radians(1.0) * EARTH_RADIUS_METRES * math.cos(math.radians(latitude))
        self._north = math.radians(1.0) * EARTH_RADIUS_METRES

    def to_local(self, longitude, latitude):
        return ((longitude - self.longitude) * self._east, (latitude - self.latitude) * self._north)

    def to_geographic(self, x, y):
        return (
            round(self.longitude + x / self._east, COORDINATE_DECIMALS),
            round(self.latitude + y / self._north, COORDINATE_DECIMALS),
        )


def polygons_of(geometry):
    """The polygons of any areal geometry, largest first, ties broken by position."""
    if geometry.is_empty:
        return []
    if isinstance(geometry, Polygon):
        parts = [geometry]
    elif isinstance(geometry, MultiPolygon):
        parts = list(geometry.geoms)
    else:
        parts = [g for g in getattr(geometry, "geoms", []) if isinstance(g, (Polygon, MultiPolygon))]
        parts = [p for g in parts for p in polygons_of(g)]
    return sorted(parts, key=lambda p: (-round(p.area, 6), round(p.bounds[0], 6), round(p.bounds[1], 6)))


def ring_to_geographic(frame, coordinates):
    ring = [list(frame.to_geographic(x, y)) for x, y in coordinates]
    # Rounding may merge neighbouring vertices; a ring keeps distinct consecutive points.
    cleaned = []
    for point in ring:
        if not cleaned or cleaned[-1] != point:
            cleaned.append(point)
    if cleaned[0] != cleaned[-1]:
        cleaned.append(cleaned[0])
    return cleaned


def polygon_to_geojson(frame, polygon):
    polygon = polygon_oriented(polygon)
    rings = [ring_to_geographic(frame, polygon.exterior.coords)]
    rings += [ring_to_geographic(frame, interior.coords) for interior in polygon.interiors]
    return {"type": "Polygon", "coordinates": rings}


def polygon_oriented(polygon):
    from shapely.geometry.polygon import orient

    return orient(polygon, sign=1.0)


def polygon_from_geojson(frame, geometry):
    rings = [[frame.to_local(lon, lat) for lon, lat in ring] for ring in geometry["coordinates"]]
    return Polygon(rings[0], rings[1:]).buffer(0)


def point_to_geojson(frame, x, y):
    return {"type": "Point", "coordinates": list(frame.to_geographic(x, y))}


def segment_inside(prepared_area, a, b):
    return prepared_area.contains(LineString([a, b]))


def union(geometries):
    geometries = [g for g in geometries if not g.is_empty]
    return unary_union(geometries) if geometries else Polygon()


__all__ = [
    "LocalFrame",
    "Point",
    "Polygon",
    "LineString",
    "polygons_of",
    "polygon_to_geojson",
    "polygon_from_geojson",
    "point_to_geojson",
    "segment_inside",
    "union",
]

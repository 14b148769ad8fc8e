#pragma once

#include "engine/model/__ZLVBspTree.h"
#include "engine/model/__ZLVLine.h"
#include "engine/model/__ZLVPoint.h"
#include "engine/model/__ZLVPolygon.h"

#include <random>
#include <vector>

// Brute-force answers over all walls, and random layouts to ask them on, for the planar geometry
// tests.
namespace PlanarReference {

// Every edge of every ring (outer, then holes), zero-length edges left out.
std::vector<__ZLVLine> wallsOf(const __ZLVMultiPolygon& polygons);

// Even-odd count of the walls crossed by a ray towards +x.
bool isInside(const std::vector<__ZLVLine>& walls, const __ZLVPoint& p);

// The segment cut at every wall it crosses, each piece flagged by the inside test of its middle,
// neighbours with equal flags merged; ordered from the segment's start.
std::vector<__ZLVBspIntersection> pieces(const std::vector<__ZLVLine>& walls, const __ZLVLine& segment);

// Distance (metres) from p to the nearest wall.
double distance(const std::vector<__ZLVLine>& walls, const __ZLVPoint& p);

// True when p is farther than `margin` from every wall.
bool isClear(const std::vector<__ZLVLine>& walls, const __ZLVPoint& p, double margin);
// True when the segment's end points are clear of every wall and every wall's end points are clear
// of the segment: no query through a corner or along a wall, where "exact" has no single answer.
bool isClear(const std::vector<__ZLVLine>& walls, const __ZLVLine& segment, double margin);

// Square rooms on a grid, about half of the cells taken, neighbours sharing walls exactly; each
// ring given in a random direction.
__ZLVMultiPolygon randomRooms(std::mt19937& rng, double originX, double originY);
// Star-shaped polygons, one per grid cell, some with a star-shaped hole; random directions.
__ZLVMultiPolygon randomStars(std::mt19937& rng, double originX, double originY);

__ZLVPoint randomPoint(std::mt19937& rng, double minX, double minY, double maxX, double maxY);

} // namespace PlanarReference

/*
 * Turns a scene tree into a flat picture plan in two stages, because the scale and origin depend
 * on everything that is drawn. First the tree is walked, and each visible geometry is broken into
 * polygon faces, moved to world space and flattened to x and z. Then the extent of those points
 * fixes the origin, scale and size, and only after that do positions and faces become pixels and
 * the legend get counted. The helpers before make() work in a node's own coordinates and know
 * nothing of the world or of pixels.
 */
#include "platform/ui/scene/ZLVSceneTopDownLayout.h"

#include "platform/ui/scene/ZLVSceneBox.h"
#include "platform/ui/scene/ZLVSceneCylinder.h"
#include "platform/ui/scene/ZLVSceneNode.h"
#include "platform/ui/scene/ZLVSceneShape.h"
#include "platform/ui/scene/ZLVSceneSphere.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace {

using Face = std::vector<ZLVSceneVector3>;

// Must stay even: the sphere uses half of it as its number of rings from pole to pole.
constexpr int kRoundSteps = 24; // points on a circle
constexpr int kCurveSteps = 8;  // points on a curve of a shape's outline

void addBoxFaces(std::vector<Face>& faces, const ZLVSceneVector3& min, const ZLVSceneVector3& max) {
    // Each bit of the corner number picks the far side on one axis: 1 for x, 2 for y, 4 for z.
    // Corner 5 is thus max x, min y, max z.
    const auto corner = [&](int bits) {
        return ZLVSceneVector3{(bits & 1) != 0 ? max.x : min.x, (bits & 2) != 0 ? max.y : min.y,
                               (bits & 4) != 0 ? max.z : min.z};
    };
    // Neighbouring numbers in a row differ in one bit, so each row walks round the edge of its
    // side. Listing 0, 1, 2, 3 instead would cross over itself.
    const int sides[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4},
                             {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
    for (const auto& side : sides) {
        faces.push_back({corner(side[0]), corner(side[1]), corner(side[2]), corner(side[3])});
    }
}

// A prism: `outline` in the x-y plane at z = -depth / 2 and + depth / 2, and the band between them.
void addPrismFaces(std::vector<Face>& faces, const std::vector<ZLVPoint>& outline, double depth) {
    if (outline.size() < 2) {
        return;
    }
    const auto near = static_cast<float>(-depth / 2);
    const auto far = static_cast<float>(depth / 2);
    Face front;
    Face back;
    for (size_t i = 0; i < outline.size(); ++i) {
        const auto x = static_cast<float>(outline[i].x);
        const auto y = static_cast<float>(outline[i].y);
        front.push_back({x, y, near});
        back.push_back({x, y, far});
        // The index wraps, so the last point joins the first and the band closes. An outline of n
        // points gives n side faces plus the two ends, so 24 points make 26 faces.
        const ZLVPoint& next = outline[(i + 1) % outline.size()];
        const auto nx = static_cast<float>(next.x);
        const auto ny = static_cast<float>(next.y);
        faces.push_back({{x, y, near}, {nx, ny, near}, {nx, ny, far}, {x, y, far}});
    }
    faces.push_back(std::move(front));
    faces.push_back(std::move(back));
}

// The outlines of a path's subpaths, curves and arcs as short lines.
std::vector<std::vector<ZLVPoint>> pathOutlines(const ZLVBezierPath& path) {
    using Kind = ZLVBezierPath::Kind;
    std::vector<std::vector<ZLVPoint>> outlines;
    // Makes an outline on demand, so a path that begins with a line rather than a move still has
    // somewhere to put its points, and back() is not called on an empty list.
    const auto current = [&]() -> std::vector<ZLVPoint>& {
        if (outlines.empty()) {
            outlines.emplace_back();
        }
        return outlines.back();
    };
    const auto last = [&] { return current().empty() ? ZLVPoint{} : current().back(); };
    const auto ellipse = [&](const ZLVRect& box) {
        std::vector<ZLVPoint> points;
        for (int i = 0; i < kRoundSteps; ++i) {
            const double angle = 2 * std::numbers::pi * i / kRoundSteps;
            points.push_back({box.midX() + box.size.width / 2 * std::cos(angle),
                              box.midY() + box.size.height / 2 * std::sin(angle)});
        }
        return points;
    };
    for (const auto& element : path.elements()) {
        switch (element.kind) {
        case Kind::move:
            outlines.push_back({element.point});
            break;
        case Kind::line:
            current().push_back(element.point);
            break;
        case Kind::curve:
        case Kind::quadCurve: {
            // Copied before the loop, because last() moves on with every point pushed and the
            // formulas need the curve's true start throughout.
            const ZLVPoint start = last();
            const ZLVPoint c1 = element.control1;
            const ZLVPoint c2 = element.kind == Kind::curve ? element.control2 : element.control1;
            // Starts at 1, as t = 0 would repeat the point the curve sets out from. For a
            // quadratic curve from (0, 0) to (2, 0) with control (1, 2), step 4 has t = 0.5 and
            // gives (1, 1).
            for (int i = 1; i <= kCurveSteps; ++i) {
                const double t = double(i) / kCurveSteps;
                const double u = 1 - t;
                if (element.kind == Kind::curve) {
                    current().push_back({u * u * u * start.x + 3 * u * u * t * c1.x + 3 * u * t * t * c2.x +
                                             t * t * t * element.point.x,
                                         u * u * u * start.y + 3 * u * u * t * c1.y + 3 * u * t * t * c2.y +
                                             t * t * t * element.point.y});
                } else {
                    current().push_back({u * u * start.x + 2 * u * t * c1.x + t * t * element.point.x,
                                         u * u * start.y + 2 * u * t * c1.y + t * t * element.point.y});
                }
            }
            break;
        }
        case Kind::arc:
            // Unlike a curve, an arc carries its own start, so both ends are pushed: 9 points for
            // 8 steps. A point already in the outline is joined to the arc's start by a straight
            // edge.
            for (int i = 0; i <= kCurveSteps; ++i) {
                const double angle =
                    element.startAngle + (element.endAngle - element.startAngle) * i / kCurveSteps;
                current().push_back({element.center.x + element.radius * std::cos(angle),
                                     element.center.y + element.radius * std::sin(angle)});
            }
            break;
        case Kind::close:
            // An empty outline is opened so that what follows does not join the closed one. If
            // nothing follows, the filter at the end drops it.
            outlines.emplace_back();
            break;
        case Kind::rect:
        case Kind::roundedRect: {
            // Standardized first, so a rectangle given with a negative size still has its corners
            // in order. A rounded rectangle is taken with square corners.
            const ZLVRect box = element.rect.standardized();
            outlines.push_back({{box.minX(), box.minY()},
                                {box.maxX(), box.minY()},
                                {box.maxX(), box.maxY()},
                                {box.minX(), box.maxY()}});
            outlines.emplace_back();
            break;
        }
        case Kind::oval:
            outlines.push_back(ellipse(element.rect.standardized()));
            outlines.emplace_back();
            break;
        }
    }
    // Fewer than three points enclose no area. This also clears the empty outlines left after
    // closed figures.
    std::erase_if(outlines, [](const auto& outline) { return outline.size() < 3; });
    return outlines;
}

// The geometry's faces in its node's own coordinates.
std::vector<Face> geometryFaces(const ZLVSceneGeometry& geometry) {
    std::vector<Face> faces;
    if (const auto* box = dynamic_cast<const ZLVSceneBox*>(&geometry)) {
        const auto half = [](double size) { return static_cast<float>(size / 2); };
        addBoxFaces(faces, {-half(box->width), -half(box->height), -half(box->length)},
                    {half(box->width), half(box->height), half(box->length)});
    } else if (const auto* cylinder = dynamic_cast<const ZLVSceneCylinder*>(&geometry)) {
        // Its round side stands along y: the same prism as an outline in x-y pulled along z, turned.
        std::vector<ZLVPoint> circle;
        for (int i = 0; i < kRoundSteps; ++i) {
            const double angle = 2 * std::numbers::pi * i / kRoundSteps;
            circle.push_back({cylinder->radius * std::cos(angle), cylinder->radius * std::sin(angle)});
        }
        std::vector<Face> along;
        addPrismFaces(along, circle, cylinder->height);
        for (auto& face : along) {
            // Swaps y and z so the height runs along y: with height 2, a point (x, y, -1) becomes
            // (x, -1, y). The swap mirrors the faces, which does no harm because make() turns them
            // all one way afterwards.
            for (auto& point : face) {
                point = {point.x, point.z, point.y};
            }
        }
        faces = std::move(along);
    } else if (const auto* sphere = dynamic_cast<const ZLVSceneSphere*>(&geometry)) {
        // 12 rings of 24 steps make 288 four-cornered faces. At the poles two corners of a face
        // fall together, leaving a triangle in effect. Step 24 comes round to step 0 by its angle,
        // so no wrap is needed.
        const int rings = kRoundSteps / 2;
        const auto at = [&](int ring, int step) {
            const double polar = std::numbers::pi * ring / rings;
            const double around = 2 * std::numbers::pi * step / kRoundSteps;
            return ZLVSceneVector3{static_cast<float>(sphere->radius * std::sin(polar) * std::cos(around)),
                                   static_cast<float>(sphere->radius * std::cos(polar)),
                                   static_cast<float>(sphere->radius * std::sin(polar) * std::sin(around))};
        };
        for (int ring = 0; ring < rings; ++ring) {
            for (int step = 0; step < kRoundSteps; ++step) {
                faces.push_back(
                    {at(ring, step), at(ring, step + 1), at(ring + 1, step + 1), at(ring + 1, step)});
            }
        }
    } else if (const auto* shape = dynamic_cast<const ZLVSceneShape*>(&geometry)) {
        for (const auto& outline : pathOutlines(shape->path)) {
            addPrismFaces(faces, outline, shape->extrusionDepth);
        }
    } else {
        // A geometry with no branch above, such as text, still gets a footprint from its box.
        const ZLVSceneBoundingBox bounds = geometry.boundingBox();
        addBoxFaces(faces, bounds.min, bounds.max);
    }
    return faces;
}

} // namespace

// layout.marks and worldFootprints run in parallel: entry i of one belongs to entry i of the
// other, so whatever adds a mark must add a footprint too, even an empty one.
ZLVSceneTopDownLayout ZLVSceneTopDownLayout::make(const ZLVSceneNode& root, double pixelsPerMetre,
                                                  const std::vector<Mark>& extra) {
    ZLVSceneTopDownLayout layout;
    // World x and z of each mark's faces, made pixels once the picture's extent is known.
    std::vector<std::vector<std::vector<ZLVPoint>>> worldFootprints;
    // A std::function, since the lambda has to call itself. It looks only at children, so the
    // root's own hidden flag and opacity play no part.
    const std::function<void(const ZLVSceneNode&)> visit = [&](const ZLVSceneNode& node) {
        for (const auto& child : node.getChildNodes()) {
            // A node's opacity multiplies down its subtree: at 0 none of it shows.
            if (child->isHidden() || !(child->getOpacity() > 0.0F)) {
                continue;
            }
            const auto& geometry = child->getGeometry();
            // A node with neither name nor geometry gets no mark, but its children are still
            // visited.
            if (!child->getName().empty() || geometry) {
                ZLVColor color{0.2, 0.2, 0.2, 1.0};
                std::vector<std::vector<ZLVPoint>> footprint;
                std::string kind;
                if (geometry) {
                    if (!geometry->materials().empty()) {
                        color = geometry->materials().front().diffuse.withAlphaComponent(1.0);
                    }
                    kind = child->getName().empty() ? geometry->kindName() : child->getName();
                    const ZLVSceneMatrix4 toWorld = child->getWorldTransform();
                    for (const Face& face : geometryFaces(*geometry)) {
                        std::vector<ZLVPoint> seen;
                        double area = 0.0;
                        for (const auto& point : face) {
                            const ZLVSceneVector3 world = toWorld.transformPoint(point);
                            seen.push_back({world.x, world.z});
                        }
                        // Sums twice the signed area of the flattened face: the square (0, 0), (1,
                        // 0), (1, 1), (0, 1) gives 2, and the same corners in reverse give -2.
                        // Near zero means the face is seen edge-on; a negative sum means it has to
                        // be reversed.
                        for (size_t i = 0; i < seen.size(); ++i) {
                            const ZLVPoint& a = seen[i];
                            const ZLVPoint& b = seen[(i + 1) % seen.size()];
                            area += a.x * b.y - b.x * a.y;
                        }
                        if (std::abs(area) < 1e-12) {
                            continue;
                        }
                        if (area < 0) {
                            std::reverse(seen.begin(), seen.end());
                        }
                        footprint.push_back(std::move(seen));
                    }
                }
                // Filled in by position, so a change to the order of Mark's fields must be
                // followed here. The pixel point and footprint stay empty until the scale is
                // known.
                layout.marks.push_back({child->getName(), child->getWorldPosition(), {}, color, {}, kind});
                worldFootprints.push_back(std::move(footprint));
            }
            visit(*child);
        }
    };
    visit(root);
    for (Mark mark : extra) {
        // Whatever footprint or kind the caller filled in is replaced, so an extra is always a
        // bare place named in the legend by its own name.
        mark.footprint.clear();
        mark.kind = mark.name;
        layout.marks.push_back(std::move(mark));
        worldFootprints.emplace_back();
    }

    double minX = 0.0;
    double maxX = 0.0;
    double minZ = 0.0;
    double maxZ = 0.0;
    // Lets the first point set the bounds, so world zero is not drawn in by itself: marks at x = 5
    // and 8 give 5 to 8, not 0 to 8. With no marks the bounds stay 0 and only the margins remain,
    // 80 by 80 pixels at scale 40.
    bool first = true;
    const auto extend = [&](double x, double z) {
        minX = first ? x : std::min(minX, x);
        maxX = first ? x : std::max(maxX, x);
        minZ = first ? z : std::min(minZ, z);
        maxZ = first ? z : std::max(maxZ, z);
        first = false;
    };
    for (size_t index = 0; index < layout.marks.size(); ++index) {
        // The node's origin counts as well as its faces, since it may lie outside them and a mark
        // without a footprint has nothing else.
        extend(layout.marks[index].worldPosition.x, layout.marks[index].worldPosition.z);
        for (const auto& face : worldFootprints[index]) {
            for (const auto& point : face) {
                extend(point.x, point.y);
            }
        }
    }
    layout.minX = minX - kMarginMetres;
    layout.minZ = minZ - kMarginMetres;
    const double spanX = maxX - minX + 2 * kMarginMetres;
    const double spanZ = maxZ - minZ + 2 * kMarginMetres;
    // Zero, negative, infinite or not-a-number scales fall back to 40.
    const double scale = pixelsPerMetre > 0 && std::isfinite(pixelsPerMetre) ? pixelsPerMetre : 40.0;
    // The longer side decides: a span of 200 metres at 40 would need 8000 pixels, so the scale
    // drops to 4096 / 200 = 20.48. The margins keep the span at 2 metres or more, so there is no
    // division by zero.
    layout.pixelsPerMetre = std::min(scale, kMaximumPixels / std::max(spanX, spanZ));
    layout.width = std::ceil(spanX * layout.pixelsPerMetre);
    layout.height = std::ceil(spanZ * layout.pixelsPerMetre);
    for (size_t index = 0; index < layout.marks.size(); ++index) {
        Mark& mark = layout.marks[index];
        // pointOf() reads minX, minZ and pixelsPerMetre, so these must be final by now. With minX
        // = -3 and scale 40, world x = 1 lands at pixel 160.
        mark.point = layout.pointOf(mark.worldPosition.x, mark.worldPosition.z);
        for (const auto& face : worldFootprints[index]) {
            std::vector<ZLVPoint> pixels;
            for (const auto& point : face) {
                pixels.push_back(layout.pointOf(point.x, point.y));
            }
            mark.footprint.push_back(std::move(pixels));
        }
        // A named node without geometry keeps its mark and position but gets no legend line.
        if (mark.kind.empty()) {
            continue;
        }
        // Kind and colour must both match, so boxes in two colours take two lines. New entries go
        // at the end, which keeps the order of first appearance.
        const auto entry =
            std::find_if(layout.legend.begin(), layout.legend.end(),
                         [&](const LegendEntry& e) { return e.kind == mark.kind && e.color == mark.color; });
        if (entry == layout.legend.end()) {
            layout.legend.push_back({mark.kind, mark.color, 1, !mark.footprint.empty()});
        } else {
            ++entry->count;
        }
    }
    return layout;
}

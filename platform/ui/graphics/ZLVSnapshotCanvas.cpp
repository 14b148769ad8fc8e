/*
 * Draws a tree of views, or a scene seen from above, into a Cairo image in memory and writes it as
 * a PNG file. A snapshot call makes the surface, hands it to a canvas that lives as long as the
 * call, and draws through it. drawView() walks the views and lets each draw itself with the
 * canvas's methods; drawSublayers() and drawLayer() call one another down a tree of layers,
 * showing animations as they stand at the clock's time. All drawing shares one Cairo context, so
 * transforms, clips and groups must be undone in the reverse order they were set.
 */
#include "platform/ui/graphics/ZLVSnapshotCanvas.h"

#include "engine/core/__ZLVLogger.h"
#include "platform/ui/layers/ZLVAnimationGroup.h"
#include "platform/ui/layers/ZLVBasicAnimation.h"
#include "platform/ui/layers/ZLVKeyframeAnimation.h"
#include "platform/ui/layers/ZLVLayer.h"
#include "platform/ui/layers/ZLVShapeLayer.h"
#include "platform/ui/resources/ZLVImage.h"
#include "platform/ui/scene/ZLVSceneTopDownLayout.h"
#include "platform/ui/views/ZLVUIClock.h"
#include "platform/ui/views/ZLVView.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <span>
#include <string>
#include <utility>
#include <variant>

namespace {

constexpr double kSnapshotPlaceholderTextSize = 12.0;

void snapshotSetColor(cairo_t* context, const ZLVColor& color) {
    cairo_set_source_rgba(context, color.red, color.green, color.blue, color.alpha);
}

// Adds a rectangle with rounded corners to the path, as a subpath of its own.
void snapshotAddRoundedRect(cairo_t* context, const ZLVRect& rect, double radius) {
    const ZLVRect box = rect.standardized();
    // A radius above half the shorter side would make the corner arcs overlap: 50 on a 100 by 40
    // box becomes 20. A negative one becomes 0 and takes the plain rectangle below.
    const double r = std::clamp(radius, 0.0, std::min(box.size.width, box.size.height) / 2.0);
    // Drops the current point, as cairo_arc would otherwise draw a line from the piece before to
    // the first corner.
    cairo_new_sub_path(context);
    if (r <= 0.0) {
        cairo_rectangle(context, box.origin.x, box.origin.y, box.size.width, box.size.height);
        return;
    }
    const double half = std::numbers::pi / 2.0;
    // The corners run clockwise from the top right. Cairo joins the end of one arc to the start of
    // the next with a straight line, which makes the right, bottom and left sides; closing the
    // path makes the top one.
    cairo_arc(context, box.maxX() - r, box.minY() + r, r, -half, 0.0);
    cairo_arc(context, box.maxX() - r, box.maxY() - r, r, 0.0, half);
    cairo_arc(context, box.minX() + r, box.maxY() - r, r, half, 2.0 * half);
    cairo_arc(context, box.minX() + r, box.minY() + r, r, 2.0 * half, 3.0 * half);
    cairo_close_path(context);
}

void snapshotRoundedPath(cairo_t* context, const ZLVRect& rect, double radius) {
    // Cairo keeps a path until it is consumed or cleared, so anything left over from earlier
    // drawing would be painted along with this one.
    cairo_new_path(context);
    snapshotAddRoundedRect(context, rect, radius);
}

// The toolkit's path as Cairo's current path.
void snapshotBezierPath(cairo_t* context, const ZLVBezierPath& path) {
    using Kind = ZLVBezierPath::Kind;
    cairo_new_path(context);
    for (const auto& element : path.elements()) {
        switch (element.kind) {
        case Kind::move:
            cairo_move_to(context, element.point.x, element.point.y);
            break;
        case Kind::line:
            cairo_line_to(context, element.point.x, element.point.y);
            break;
        case Kind::curve:
            cairo_curve_to(context, element.control1.x, element.control1.y, element.control2.x,
                           element.control2.y, element.point.x, element.point.y);
            break;
        case Kind::quadCurve: {
            // Cairo draws cubic curves only: the same curve with its control points two thirds of the
            // way from each end to the quadratic's control point.
            double startX = element.point.x;
            double startY = element.point.y;
            // A quadratic curve needs its start, which the element does not hold. With no current
            // point to ask for, the curve's own end stands in for it.
            if (cairo_has_current_point(context)) {
                cairo_get_current_point(context, &startX, &startY);
            }
            const ZLVPoint& control = element.control1;
            // On one axis, with start 0, control 3 and end 6, the cubic's control points are 0 +
            // 2/3·3 = 2 and 6 + 2/3·(3 - 6) = 4.
            cairo_curve_to(context, startX + 2.0 / 3.0 * (control.x - startX),
                           startY + 2.0 / 3.0 * (control.y - startY),
                           element.point.x + 2.0 / 3.0 * (control.x - element.point.x),
                           element.point.y + 2.0 / 3.0 * (control.y - element.point.y), element.point.x,
                           element.point.y);
            break;
        }
        case Kind::arc:
            // Cairo's angles, like the path's, grow clockwise on a screen whose y runs downwards.
            if (element.clockwise) {
                // The path has already moved the end angle to the asked side of the start, so
                // Cairo adds no turns of its own. If there is a current point, Cairo first draws a
                // line from it to the arc's start.
                cairo_arc(context, element.center.x, element.center.y, element.radius, element.startAngle,
                          element.endAngle);
            } else {
                cairo_arc_negative(context, element.center.x, element.center.y, element.radius,
                                   element.startAngle, element.endAngle);
            }
            break;
        case Kind::close:
            cairo_close_path(context);
            break;
        case Kind::rect: {
            const ZLVRect box = element.rect.standardized();
            cairo_rectangle(context, box.origin.x, box.origin.y, box.size.width, box.size.height);
            break;
        }
        case Kind::roundedRect:
            snapshotAddRoundedRect(context, element.rect, element.radius);
            break;
        case Kind::oval: {
            const ZLVRect box = element.rect.standardized();
            // A flat box would mean a scale of zero, which Cairo refuses by putting the context
            // into an error state that stops all later drawing.
            if (box.size.width <= 0.0 || box.size.height <= 0.0) {
                break;
            }
            // A unit circle scaled to the box; the path keeps its points in device space.
            cairo_new_sub_path(context);
            cairo_save(context);
            cairo_translate(context, box.midX(), box.midY());
            cairo_scale(context, box.size.width / 2.0, box.size.height / 2.0);
            cairo_arc(context, 0.0, 0.0, 1.0, 0.0, 2.0 * std::numbers::pi);
            // Restored before anything is painted, so that a later stroke has the same width all
            // round and is not stretched with the oval.
            cairo_restore(context);
            cairo_close_path(context);
            break;
        }
        }
    }
}

// Straight RGBA rows as Cairo's premultiplied native-endian ARGB; none when Cairo cannot make it.
cairo_surface_t* snapshotImageSurface(const ZLVImage& image) {
    const auto width = static_cast<int>(image.pixelWidth());
    const auto height = static_cast<int>(image.pixelHeight());
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    // Cairo reports failure through the surface's status and not by a null pointer; even a failed
    // surface is given back with destroy.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    // Cairo asks for a flush before the pixels are touched directly and for mark_dirty afterwards,
    // so that it does not go on using what it knew of the old contents.
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    // Rows are stepped by Cairo's stride, in bytes, which need not be taken as four times the
    // width.
    const int stride = cairo_image_surface_get_stride(surface);
    const std::span<const uint8_t> rgba = image.pixels();
    // Adding 127 rounds to the nearest whole number: 200 at alpha 128 gives 25727 / 255 = 100. The
    // result cannot exceed alpha, as a premultiplied pixel requires, since 255 gives alpha itself.
    const auto premultiplied = [](uint32_t value, uint32_t alpha) { return (value * alpha + 127) / 255; };
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            const uint8_t* pixel =
                rgba.data() + (static_cast<size_t>(y) * static_cast<size_t>(width) + x) * 4;
            const uint32_t alpha = pixel[3];
            // Written as one 32-bit number, the layout is right on either byte order. Opaque red,
            // bytes 255, 0, 0, 255, becomes 0xFFFF0000.
            row[x] = alpha << 24 | premultiplied(pixel[0], alpha) << 16 |
                     premultiplied(pixel[1], alpha) << 8 | premultiplied(pixel[2], alpha);
        }
    }
    cairo_surface_mark_dirty(surface);
    // The caller owns the surface and has to destroy it.
    return surface;
}

// What a layer shows at a moment: its own values, or those its running animations give.
struct SnapshotPresentation {
    double opacity = 1.0;
    ZLVAffineTransform transform;
};

// Opacity and a whole transform replace what is shown, while scale and rotation are put in front
// of the current transform and so add up. The order of the calls therefore matters: a whole
// transform applied after a scale discards that scale. A value of the wrong type for its key path,
// or an unknown key path, changes nothing.
void snapshotApplyAnimatedValue(SnapshotPresentation& shown, const std::string& keyPath,
                                const ZLVAnimationValue& value) {
    const double* number = std::get_if<double>(&value);
    if (keyPath == "opacity" && number != nullptr) {
        shown.opacity = *number;
    } else if ((keyPath == "transform.scale.xy" || keyPath == "transform.scale") && number != nullptr) {
        shown.transform = shown.transform.scaledBy(*number, *number);
    } else if ((keyPath == "transform.rotation.z" || keyPath == "transform.rotation") && number != nullptr) {
        shown.transform = shown.transform.rotatedBy(*number);
    } else if (const auto* transform = std::get_if<ZLVTransform3D>(&value);
               keyPath == "transform" && transform) {
        shown.transform = transform->affineTransform();
    }
}

// The model value an animation leaves open, for a basic animation's missing end.
std::optional<ZLVAnimationValue> snapshotModelValue(const ZLVLayer& layer, const std::string& keyPath) {
    if (keyPath == "opacity") {
        return layer.opacity();
    }
    // Scale and rotation are applied on top of the layer's own transform, so their open end is the
    // neutral value and not the layer's present scale or angle. Returning the latter would count
    // it twice.
    if (keyPath == "transform.scale.xy" || keyPath == "transform.scale") {
        return 1.0;
    }
    if (keyPath == "transform.rotation.z" || keyPath == "transform.rotation") {
        return 0.0;
    }
    if (keyPath == "transform") {
        return layer.transform();
    }
    return std::nullopt;
}

// Works out the animation's value at the given progress and lays it over what is shown. Groups
// recurse with the same progress, and null members are passed over. An animation of another kind,
// or one that yields no value, leaves the presentation as it was.
void snapshotApplyAnimation(SnapshotPresentation& shown, const ZLVLayer& layer, const ZLVAnimation& animation,
                            double progress) {
    if (const auto* group = dynamic_cast<const ZLVAnimationGroup*>(&animation)) {
        // The members run on the group's timing.
        for (const auto& member : group->animations()) {
            if (member) {
                snapshotApplyAnimation(shown, layer, *member, progress);
            }
        }
    } else if (const auto* frames = dynamic_cast<const ZLVKeyframeAnimation*>(&animation)) {
        if (const auto value = frames->valueAtProgress(progress)) {
            snapshotApplyAnimatedValue(shown, frames->keyPath(), *value);
        }
    } else if (const auto* basic = dynamic_cast<const ZLVBasicAnimation*>(&animation)) {
        if (const auto value =
                basic->valueAtProgress(progress, snapshotModelValue(layer, basic->keyPath()))) {
            snapshotApplyAnimatedValue(shown, basic->keyPath(), *value);
        }
    }
}

SnapshotPresentation snapshotPresentation(const ZLVLayer& layer, double now) {
    // The layer's own values come first; the animations then change them in the order of their
    // keys, each working on the result of the one before.
    SnapshotPresentation shown{layer.opacity(), layer.affineTransform()};
    for (const auto& key : layer.animationKeys()) {
        const auto animation = layer.animationForKey(key);
        const auto start = layer.animationStartSeconds(key);
        if (!animation || !start) {
            continue;
        }
        const double elapsed = now - *start;
        const std::string& fill = animation->fillMode();
        const bool holdsBefore = fill == "backwards" || fill == "both";
        const bool holdsAfter = fill == "forwards" || fill == "both";
        // An animation counts from its start up to, but not including, the end of its active
        // duration; outside that its fill mode decides. With a duration of 2, an elapsed time of
        // exactly 2 falls back to the layer's own values unless the mode is "forwards" or "both".
        if ((elapsed < 0.0 && !holdsBefore) || (elapsed >= animation->activeDuration() && !holdsAfter)) {
            continue;
        }
        // Before the start, a fill that holds backwards shows the first moment, so negative time
        // becomes 0.
        snapshotApplyAnimation(shown, layer, *animation, animation->progressAt(std::max(elapsed, 0.0)));
    }
    return shown;
}

// Puts the transform in front of the context's current one, so it acts on coordinates first. Cairo
// takes the six numbers in the same order and with the same meaning as the toolkit.
void snapshotTransform(cairo_t* context, const ZLVAffineTransform& transform) {
    cairo_matrix_t matrix;
    cairo_matrix_init(&matrix, transform.a, transform.b, transform.c, transform.d, transform.tx,
                      transform.ty);
    cairo_transform(context, &matrix);
}

// Where contents of `size` points sit in `bounds` by the platform's gravity names; y runs down here,
// so the platform's "top" is the bottom edge.
ZLVRect snapshotContentsRect(const std::string& gravity, ZLVSize size, const ZLVRect& bounds) {
    const ZLVRect box = bounds.standardized();
    // Contents without a positive size also fill the box, which keeps the divisions below away
    // from zero. Written as a negation, the test catches NaN as well.
    if (gravity == "resize" || !(size.width > 0.0 && size.height > 0.0)) {
        return box;
    }
    if (gravity == "resizeAspect" || gravity == "resizeAspectFill") {
        const double x = box.size.width / size.width;
        const double y = box.size.height / size.height;
        // The smaller factor fits the contents inside, the larger one covers the box. For 100 by
        // 50 in a box of 200 by 200 the factors are 2 and 4, giving 200 by 100 or 400 by 200.
        const double scale = gravity == "resizeAspect" ? std::min(x, y) : std::max(x, y);
        size = {size.width * scale, size.height * scale};
    }
    // Centred unless the gravity names an edge. Contents larger than the box stick out evenly: 400
    // wide in a box from 0 to 200 starts at 100 - 200 = -100.
    double x = box.midX() - size.width / 2.0;
    double y = box.midY() - size.height / 2.0;
    if (gravity.find("left") != std::string::npos) {
        x = box.minX();
    } else if (gravity.find("right") != std::string::npos) {
        x = box.maxX() - size.width;
    }
    if (gravity == "bottom" || gravity.starts_with("bottom")) {
        y = box.minY();
    } else if (gravity == "top" || gravity.starts_with("top")) {
        y = box.maxY() - size.height;
    }
    return {x, y, size.width, size.height};
}

} // namespace

// Owns the Cairo surface and its context, and releases both however a snapshot ends, early returns
// included.
struct ZLVSnapshotCanvas::Surface {
    cairo_surface_t* surface = nullptr;
    cairo_t* context = nullptr;

    ~Surface() {
        if (context != nullptr) {
            cairo_destroy(context);
        }
        if (surface != nullptr) {
            cairo_surface_destroy(surface);
        }
    }
};

ZLVSnapshotCanvas::ZLVSnapshotCanvas(std::unique_ptr<Surface> surface) : _surface(std::move(surface)) {}

// Defined here, where Surface is a complete type, because the unique_ptr needs that to delete it.
ZLVSnapshotCanvas::~ZLVSnapshotCanvas() = default;

bool ZLVSnapshotCanvas::snapshot(const ZLVView& view, const std::string& file) {
    const ZLVRect bounds = view.bounds();
    // Rounded up so that a partly covered last row or column still gets its pixel: 100.2 points
    // make 101 pixels.
    const double width = std::ceil(bounds.width());
    const double height = std::ceil(bounds.height());
    // Checked before the casts to int below. The comparisons are written for the good case and
    // negated, so that a NaN size, which fails all of them, is refused too.
    if (!(width >= 1.0 && height >= 1.0 && width <= 32767.0 && height <= 32767.0)) {
        ZLV_LOG_ERROR("No snapshot of a view of %g x %g points", bounds.width(), bounds.height());
        return false;
    }
    auto surface = std::make_unique<Surface>();
    surface->surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(width), static_cast<int>(height));
    surface->context = cairo_create(surface->surface);
    // Creating a context on a failed surface gives a context that carries the surface's error, so
    // this one check covers both calls.
    if (cairo_status(surface->context) != CAIRO_STATUS_SUCCESS) {
        ZLV_LOG_ERROR("No drawing surface for a snapshot: %s",
                      cairo_status_to_string(cairo_status(surface->context)));
        return false;
    }
    ZLVSnapshotCanvas canvas(std::move(surface));
    canvas.drawView(view, true);
    // Finishes any pending drawing before the pixels are read for the file.
    cairo_surface_flush(canvas._surface->surface);
    const cairo_status_t written = cairo_surface_write_to_png(canvas._surface->surface, file.c_str());
    if (written != CAIRO_STATUS_SUCCESS) {
        ZLV_LOG_ERROR("Could not write the snapshot %s: %s", file.c_str(), cairo_status_to_string(written));
        return false;
    }
    return true;
}

bool ZLVSnapshotCanvas::snapshotSceneFromAbove(const ZLVSceneTopDownLayout& layout, const std::string& file) {
    constexpr double kLegendRow = 16.0;    // pixels
    constexpr double kLegendWidth = 220.0; // at least, so that the legend's lines fit
    const double sceneWidth = std::ceil(layout.width);
    const double sceneHeight = std::ceil(layout.height);
    // The picture may be wider than the scene to make room for the legend, but the grid below
    // still stops at the scene's own width.
    const double width = layout.legend.empty() ? sceneWidth : std::max(sceneWidth, kLegendWidth);
    // One row per entry and 8 pixels of margin: three entries take 16·3 + 8 = 56.
    const double legendHeight = layout.legend.empty() ? 0.0 : kLegendRow * double(layout.legend.size()) + 8.0;
    const double height = sceneHeight + legendHeight;
    if (!(sceneWidth >= 1.0 && sceneHeight >= 1.0 && width <= 32767.0 && height <= 32767.0)) {
        ZLV_LOG_ERROR("No snapshot of a scene of %g x %g pixels", layout.width, layout.height);
        return false;
    }
    auto surface = std::make_unique<Surface>();
    surface->surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(width), static_cast<int>(height));
    surface->context = cairo_create(surface->surface);
    if (cairo_status(surface->context) != CAIRO_STATUS_SUCCESS) {
        ZLV_LOG_ERROR("No drawing surface for a snapshot: %s",
                      cairo_status_to_string(cairo_status(surface->context)));
        return false;
    }
    ZLVSnapshotCanvas canvas(std::move(surface));
    cairo_t* context = canvas._surface->context;
    const ZLVColor floor{240.0 / 255, 240.0 / 255, 235.0 / 255, 1.0};
    const ZLVColor line{0.82, 0.82, 0.80, 1.0};
    const ZLVColor axis{0.55, 0.55, 0.60, 1.0};
    const ZLVColor ink{0.15, 0.15, 0.2, 1.0};
    canvas.fillRect({0, 0, width, height}, 0, floor);
    // A line on every whole metre, the origin's two axes darker.
    const double metre = layout.pixelsPerMetre;
    // Starts at the first whole metre inside the scene. With minX at -1.5 and 40 pixels to the
    // metre, that is -1, drawn at 0.5·40 = 20. Stepping by whole numbers keeps x exact, so the
    // test for the axis can compare with 0.0; it also accepts the -0.0 that ceil() gives for -0.4.
    for (double x = std::ceil(layout.minX); (x - layout.minX) * metre <= sceneWidth; x += 1.0) {
        const double at = (x - layout.minX) * metre;
        canvas.fillRect({at - 0.5, 0, 1, sceneHeight}, 0, x == 0.0 ? axis : line);
    }
    for (double z = std::ceil(layout.minZ); (z - layout.minZ) * metre <= sceneHeight; z += 1.0) {
        const double at = (z - layout.minZ) * metre;
        canvas.fillRect({0, at - 0.5, sceneWidth, 1}, 0, z == 0.0 ? axis : line);
    }
    const auto darker = [](const ZLVColor& color) {
        // The tone is opaque whatever the colour's own alpha.
        return ZLVColor{color.red * 0.55, color.green * 0.55, color.blue * 0.55, 1.0};
    };
    constexpr double kMarkRadius = 5.0; // pixels
    const auto roundMark = [&](ZLVPoint at, double radius, const ZLVColor& color) {
        // A white disc one pixel larger goes underneath as a rim, so that the mark stands out from
        // what it covers. The corner radius is half the side, which makes the rounded rectangle a
        // circle: for a radius of 5, a 12 pixel box with corners of 6.
        canvas.fillRect({at.x - radius - 1, at.y - radius - 1, 2 * radius + 2, 2 * radius + 2}, radius + 1,
                        ZLVColor::white());
        canvas.fillRect({at.x - radius, at.y - radius, 2 * radius, 2 * radius}, radius, color);
    };
    // Seen from above, what is higher covers what is lower.
    // At one height (within a centimetre) the larger footprint goes first, so that what lies on it shows.
    const auto area = [](const ZLVSceneTopDownLayout::Mark& mark) {
        // The area is that of the upright box around the footprint and the mark's point, not of
        // the shape itself. A mark without a footprint gets 0 and so comes after the footprints at
        // its height, on top of them.
        ZLVRect box{mark.point, {0, 0}};
        for (const auto& face : mark.footprint) {
            for (const auto& point : face) {
                box = box.unionWith({point, {0, 0}});
            }
        }
        return box.size.width * box.size.height;
    };
    std::vector<std::pair<double, const ZLVSceneTopDownLayout::Mark*>> order;
    for (const auto& mark : layout.marks) {
        // Marks without a kind are not drawn. The list keeps pointers into layout.marks, which
        // stays unchanged while they are used.
        if (!mark.kind.empty()) {
            order.emplace_back(area(mark), &mark);
        }
    }
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
        // Heights are rounded to whole centimetres before they are compared, so 0.751 and 0.754
        // both count as 75. Testing for a small difference instead could make a equal to b and b
        // to c but not a to c, which a sort does not allow. Full ties keep the layout's order.
        const double aHeight = std::round(a.second->worldPosition.y * 100.0);
        const double bHeight = std::round(b.second->worldPosition.y * 100.0);
        return aHeight != bHeight ? aHeight < bHeight : a.first > b.first;
    });
    for (const auto& [size, mark] : order) {
        if (mark->footprint.empty()) {
            roundMark(mark->point, kMarkRadius, mark->color);
            continue;
        }
        // The faces, all turned the same way, fill as one by the winding rule: their union, without
        // seams. Their outline first, in a darker tone, so that the fill leaves its outer half.
        cairo_new_path(context);
        for (const auto& face : mark->footprint) {
            // front() requires that a face has at least one point.
            cairo_move_to(context, face.front().x, face.front().y);
            for (const auto& point : face) {
                cairo_line_to(context, point.x, point.y);
            }
            cairo_close_path(context);
        }
        cairo_set_line_join(context, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_width(context, 2.0);
        snapshotSetColor(context, darker(mark->color));
        // The stroke must keep the path, since the fill below uses the same one. The line is 2
        // pixels wide and centred on the edge, so an opaque fill leaves a rim of 1 pixel.
        cairo_stroke_preserve(context);
        cairo_set_fill_rule(context, CAIRO_FILL_RULE_WINDING);
        snapshotSetColor(context, mark->color);
        cairo_fill(context);
    }
    // The legend: one line per kind and colour, under the scene.
    for (size_t index = 0; index < layout.legend.size(); ++index) {
        const auto& entry = layout.legend[index];
        // Half of the legend's 8 pixels of margin lies above the first row. The second row starts
        // at sceneHeight + 4 + 16.
        const double top = sceneHeight + 4.0 + kLegendRow * double(index);
        if (entry.hasFootprint) {
            canvas.fillRect({8, top + 2, 12, 12}, 2, darker(entry.color));
            canvas.fillRect({9, top + 3, 10, 10}, 1.5, entry.color);
        } else {
            roundMark({14, top + 8}, 5, entry.color);
        }
        // The count is written out from two upwards; a single mark shows its kind alone.
        const std::string text =
            entry.count > 1 ? entry.kind + " \u00D7 " + std::to_string(entry.count) : entry.kind;
        // The text begins to the right of the sample and ends 4 pixels before the picture's edge:
        // 26 + (width - 30) = width - 4.
        canvas.drawText(text, {26, top, width - 30, kLegendRow}, 11, false, ink, ZLVTextAlignment::left);
    }
    if (legendHeight > 0.0) {
        canvas.fillRect({0, sceneHeight, width, 1}, 0, axis);
    }
    cairo_surface_flush(canvas._surface->surface);
    const cairo_status_t written = cairo_surface_write_to_png(canvas._surface->surface, file.c_str());
    if (written != CAIRO_STATUS_SUCCESS) {
        ZLV_LOG_ERROR("Could not write the snapshot %s: %s", file.c_str(), cairo_status_to_string(written));
        return false;
    }
    return true;
}

// Draws a view and then its subviews, from first to last, so that later ones lie on top. A hidden
// or fully transparent view takes its whole subtree with it. The save here and the restore at the
// end keep its transform and clip from reaching its siblings.
void ZLVSnapshotCanvas::drawView(const ZLVView& view, bool isRoot) {
    if (view.isHidden() || view.alpha() <= 0.0) {
        return;
    }
    cairo_t* context = _surface->context;
    cairo_save(context);
    if (isRoot) {
        // The root's place in its superview does not count; its bounds' origin goes to the
        // picture's corner. With bounds starting at (0, 120), as in a scrolled view, everything
        // moves up by 120.
        cairo_translate(context, -view.bounds().origin.x, -view.bounds().origin.y);
    } else {
        const ZLVAffineTransform toSuperview = view.transformToSuperview();
        cairo_matrix_t matrix;
        cairo_matrix_init(&matrix, toSuperview.a, toSuperview.b, toSuperview.c, toSuperview.d, toSuperview.tx,
                          toSuperview.ty);
        cairo_transform(context, &matrix);
    }
    const bool translucent = view.alpha() < 1.0;
    if (translucent) {
        // The view and its subviews are drawn opaque into a group and faded once as a whole.
        // Fading them one by one would let overlapping subviews show through each other.
        cairo_push_group(context);
    }
    // Drawn before the clip is set, so the clip bounds the subviews while the view's own drawing
    // may reach outside.
    view.drawSnapshot(*this);
    if (view.clipsToBounds()) {
        snapshotRoundedPath(context, view.bounds(), view.layer()->cornerRadius());
        cairo_clip(context);
    }
    for (const auto& subview : view.subviews()) {
        drawView(*subview, false);
    }
    if (translucent) {
        // Popping the group also undoes the clip set since the push, as Cairo saves and restores
        // its state around a group.
        cairo_pop_group_to_source(context);
        cairo_paint_with_alpha(context, view.alpha());
    }
    cairo_restore(context);
}

void ZLVSnapshotCanvas::fillRect(const ZLVRect& rect, double cornerRadius, const ZLVColor& color) {
    cairo_t* context = _surface->context;
    snapshotRoundedPath(context, rect, cornerRadius);
    snapshotSetColor(context, color);
    cairo_fill(context);
}

void ZLVSnapshotCanvas::strokeRect(const ZLVRect& rect, double cornerRadius, double width,
                                   const ZLVColor& color) {
    cairo_t* context = _surface->context;
    // The platform draws a border inside the bounds.
    const double half = width / 2.0;
    // The line is centred on its path, so the path moves in by half the width and its radius
    // shrinks as much. A border 2 wide with radius 8 follows a path 1 further in with radius 7,
    // and its outer edge keeps the 8.
    snapshotRoundedPath(context, rect.insetBy(half, half), std::max(0.0, cornerRadius - half));
    cairo_set_line_width(context, width);
    snapshotSetColor(context, color);
    cairo_stroke(context);
}

void ZLVSnapshotCanvas::fillPath(const ZLVBezierPath& path, const ZLVColor& color) {
    cairo_t* context = _surface->context;
    snapshotBezierPath(context, path);
    cairo_save(context);
    // With the even-odd rule a shape inside another leaves a hole, whichever way the two are
    // drawn. The rule is part of the saved state, so the restore brings back the one that held
    // before.
    cairo_set_fill_rule(context, CAIRO_FILL_RULE_EVEN_ODD);
    snapshotSetColor(context, color);
    cairo_fill(context);
    cairo_restore(context);
}

void ZLVSnapshotCanvas::strokePath(const ZLVBezierPath& path, double width, const ZLVColor& color) {
    cairo_t* context = _surface->context;
    snapshotBezierPath(context, path);
    // Half of the width falls on either side of the path, unlike strokeRect(), which stays inside
    // its rectangle.
    cairo_set_line_width(context, width);
    snapshotSetColor(context, color);
    cairo_stroke(context);
}

void ZLVSnapshotCanvas::drawText(const std::string& text, const ZLVRect& box, double size, bool bold,
                                 const ZLVColor& color, ZLVTextAlignment alignment) {
    const ZLVFont font = bold ? ZLVFont::boldSystemFontOfSize(size) : ZLVFont::systemFontOfSize(size);
    // One line of plain text, by way of the general form below: whatever does not fit the box's
    // width is clipped and not wrapped.
    ZLVTextLayout::Options oneLine;
    oneLine.width = box.size.width;
    oneLine.maximumLines = 1;
    oneLine.lineBreak = ZLVTextLayout::LineBreak::clip;
    drawText(ZLVAttributedString(text), {font, color, alignment}, oneLine, box);
}

void ZLVSnapshotCanvas::drawText(const ZLVAttributedString& text, const ZLVTextLayout::Style& style,
                                 const ZLVTextLayout::Options& options, const ZLVRect& box) {
    ZLVTextLayout::draw(_surface->context, text, style, options, box);
}

void ZLVSnapshotCanvas::drawImage(const ZLVImage& image, const ZLVRect& rect,
                                  const std::optional<ZLVColor>& tint) {
    // An animated image is shown by its frame at the clock's present time. Its description for the
    // placeholder or the log still comes from the image as a whole.
    const ZLVImage& frame = image.frameAt(ZLVUIClock::nowSeconds());
    if (!frame.hasPixels()) {
        drawPlaceholder(rect, image.description());
        return;
    }
    const ZLVRect box = rect.standardized();
    // An empty box would lead to a scale of zero, which puts the Cairo context into an error
    // state.
    if (!(box.size.width > 0.0 && box.size.height > 0.0)) {
        return;
    }
    cairo_surface_t* pixels = snapshotImageSurface(frame);
    if (pixels == nullptr) {
        ZLV_LOG_ERROR("No drawing surface for the image %s", image.description().c_str());
        return;
    }
    cairo_t* context = _surface->context;
    cairo_save(context);
    cairo_translate(context, box.origin.x, box.origin.y);
    // From here on one unit is one image pixel: a frame 200 pixels wide in a box of 100 is drawn
    // at a scale of 0.5.
    cairo_scale(context, box.size.width / frame.pixelWidth(), box.size.height / frame.pixelHeight());
    cairo_new_path(context);
    // The clip is needed because of the padding below: painting a padded pattern would otherwise
    // spread its edge colours over everything around the box.
    cairo_rectangle(context, 0, 0, frame.pixelWidth(), frame.pixelHeight());
    cairo_clip(context);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(pixels);
    // Padded, so that the edge pixels keep their colour when the image is scaled.
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
    if (tint) {
        // With a tint the image serves as a stencil: its alpha lets the tint through and its own
        // colours are ignored.
        snapshotSetColor(context, *tint);
        cairo_mask(context, pattern);
    } else {
        cairo_set_source(context, pattern);
        cairo_paint(context);
    }
    // The pattern holds its own reference to the surface, so both references made here have to be
    // given up.
    cairo_pattern_destroy(pattern);
    cairo_restore(context);
    cairo_surface_destroy(pixels);
}

void ZLVSnapshotCanvas::drawSublayers(const ZLVLayer& layer) {
    // One reading of the clock serves all the sublayers of this layer, so that their animations
    // are shown at the same moment.
    const double now = ZLVUIClock::nowSeconds();
    cairo_t* context = _surface->context;
    cairo_save(context);
    const ZLVRect box = layer.bounds();
    const ZLVPoint anchor{box.minX() + box.size.width * layer.anchorPoint().x,
                          box.minY() + box.size.height * layer.anchorPoint().y};
    // The sublayer transform turns and scales about the layer's anchor point: move there,
    // transform, move back. Without the two moves it would work about the origin of the
    // coordinates.
    cairo_translate(context, anchor.x, anchor.y);
    snapshotTransform(context, layer.sublayerTransform().affineTransform());
    cairo_translate(context, -anchor.x, -anchor.y);
    // A copy is sorted, as the layer's own order must stay. The sort is stable, so sublayers at
    // the same zPosition keep that order and later ones lie on top.
    auto sublayers = layer.sublayers();
    std::stable_sort(sublayers.begin(), sublayers.end(),
                     [](const auto& a, const auto& b) { return a->zPosition() < b->zPosition(); });
    for (const auto& sublayer : sublayers) {
        drawLayer(*sublayer, now);
    }
    cairo_restore(context);
}

// Draws a layer from back to front: shadow, background, contents, shape, border, then the
// sublayers. The order is what decides which part covers which.
void ZLVSnapshotCanvas::drawLayer(const ZLVLayer& layer, double now) {
    const SnapshotPresentation shown = snapshotPresentation(layer, now);
    // Tests the animated opacity, so a layer whose own opacity is 0 still appears while an
    // animation raises it. Its sublayers are skipped along with it.
    if (layer.isHidden() || !(shown.opacity > 0.0)) {
        return;
    }
    cairo_t* context = _surface->context;
    cairo_save(context);
    // Its bounds' anchor point at its position, turned and scaled about it.
    const ZLVRect box = layer.bounds();
    // Cairo applies the last call first: the anchor point goes to the origin, is transformed
    // there, and is moved to the position. Bounds of 100 by 40 with anchor (0.5, 0.5) and position
    // (200, 100), untransformed, begin at (150, 80).
    cairo_translate(context, layer.position().x, layer.position().y);
    snapshotTransform(context, shown.transform);
    cairo_translate(context, -(box.minX() + box.size.width * layer.anchorPoint().x),
                    -(box.minY() + box.size.height * layer.anchorPoint().y));
    const bool translucent = shown.opacity < 1.0;
    if (translucent) {
        // The group collects the whole layer with its sublayers, so that they fade as one picture.
        cairo_push_group(context);
    }
    // A mask counts when it is a shape layer with a path, and acts as a hard clip along that path;
    // its colours and opacity are not looked at. Being set before the shadow, it cuts that too.
    if (const auto mask = std::dynamic_pointer_cast<ZLVShapeLayer>(layer.mask()); mask && mask->path()) {
        const ZLVRect maskBox = mask->bounds();
        cairo_save(context);
        cairo_translate(context, mask->position().x, mask->position().y);
        snapshotTransform(context, mask->affineTransform());
        cairo_translate(context, -(maskBox.minX() + maskBox.size.width * mask->anchorPoint().x),
                        -(maskBox.minY() + maskBox.size.height * mask->anchorPoint().y));
        snapshotBezierPath(context, *mask->path());
        // Restore does not undo the path, whose points are already in device space, but it would
        // undo a clip. So the mask's transform is dropped first and the clip is set after it.
        cairo_restore(context);
        cairo_clip(context);
    }
    const auto shape = dynamic_cast<const ZLVShapeLayer*>(&layer);
    if (layer.shadowOpacity() > 0.0 && layer.shadowColor()) {
        // A shadow of the shadow path, else of the background's or the shape's outline: the outline
        // drawn a few times wider and fainter for the blur, then filled.
        cairo_save(context);
        cairo_translate(context, layer.shadowOffset().width, layer.shadowOffset().height);
        if (layer.shadowPath()) {
            snapshotBezierPath(context, *layer.shadowPath());
        } else if (shape && shape->path()) {
            snapshotBezierPath(context, *shape->path());
        } else {
            snapshotRoundedPath(context, box, layer.cornerRadius());
        }
        ZLVColor shadow = *layer.shadowColor();
        // Four paints follow, three strokes and one fill, and each gets a quarter of the strength.
        // Where all four overlap, a full shadow reaches 1 - 0.75^4, about 0.68.
        shadow.alpha *= layer.shadowOpacity() / 4.0;
        snapshotSetColor(context, shadow);
        for (const double share : {1.0, 2.0 / 3.0, 1.0 / 3.0}) {
            // Half of a stroke lies outside the outline. For a shadow radius of 6 the widths are
            // 12, 8 and 4, reaching 6, 4 and 2 outwards, so the shadow grows fainter with
            // distance.
            cairo_set_line_width(context, 2.0 * layer.shadowRadius() * share);
            cairo_stroke_preserve(context);
        }
        cairo_fill(context);
        cairo_restore(context);
    }
    if (const auto& color = layer.backgroundColor()) {
        fillRect(box, layer.cornerRadius(), *color);
    }
    if (const auto& contents = layer.contents()) {
        // Turns pixels into points: 200 pixels at a scale of 2 take 100 points. A scale that is
        // not positive counts as 1.
        const double scale = layer.contentsScale() > 0.0 ? layer.contentsScale() : 1.0;
        const ZLVSize size{contents->pixelWidth() / scale, contents->pixelHeight() / scale};
        drawImage(*contents, snapshotContentsRect(layer.contentsGravity(), size, box));
    }
    if (shape && shape->path()) {
        // Built anew, because the shadow and the background above have used up or replaced the
        // context's path.
        snapshotBezierPath(context, *shape->path());
        if (shape->fillColor()) {
            snapshotSetColor(context, *shape->fillColor());
            // Filled before it is stroked, so that the inner half of the line stays visible over
            // the fill.
            cairo_fill_preserve(context);
        }
        if (shape->strokeColor() && shape->lineWidth() > 0.0) {
            cairo_set_line_width(context, shape->lineWidth());
            snapshotSetColor(context, *shape->strokeColor());
            cairo_stroke_preserve(context);
        }
        // The preserving calls leave the path in place; it is cleared so that it does not reach
        // later drawing.
        cairo_new_path(context);
    }
    if (layer.borderWidth() > 0.0 && layer.borderColor()) {
        // The border comes before the sublayers, so they can cover it.
        strokeRect(box, layer.cornerRadius(), layer.borderWidth(), *layer.borderColor());
    }
    if (!layer.sublayers().empty()) {
        if (layer.masksToBounds()) {
            // Clips the sublayers alone, as the layer's own parts are already drawn. The clip ends
            // with the group or the restore below.
            snapshotRoundedPath(context, box, layer.cornerRadius());
            cairo_clip(context);
        }
        drawSublayers(layer);
    }
    if (translucent) {
        cairo_pop_group_to_source(context);
        cairo_paint_with_alpha(context, shown.opacity);
    }
    cairo_restore(context);
}

// Stands in for an image without pixels: a grey box with a border, both diagonals and the name
// across it.
void ZLVSnapshotCanvas::drawPlaceholder(const ZLVRect& rect, const std::string& name) {
    cairo_t* context = _surface->context;
    fillRect(rect, 0.0, ZLVColor::colorWithWhite(0.85, 1.0));
    const ZLVColor line = ZLVColor::colorWithWhite(0.55, 1.0);
    strokeRect(rect, 0.0, 1.0, line);
    cairo_new_path(context);
    cairo_move_to(context, rect.minX(), rect.minY());
    cairo_line_to(context, rect.maxX(), rect.maxY());
    // A second move starts a separate line, so the two diagonals are not joined along the right
    // side.
    cairo_move_to(context, rect.maxX(), rect.minY());
    cairo_line_to(context, rect.minX(), rect.maxY());
    cairo_set_line_width(context, 1.0);
    snapshotSetColor(context, line);
    cairo_stroke(context);
    drawText(name, rect, kSnapshotPlaceholderTextSize, false, ZLVColor::black(), ZLVTextAlignment::center);
}

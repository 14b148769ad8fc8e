#pragma once

#include "platform/ui/graphics/ZLVBezierPath.h"
#include "platform/ui/graphics/ZLVColor.h"
#include "platform/ui/graphics/ZLVRect.h"
#include "platform/ui/graphics/ZLVTextAlignment.h"
#include "platform/ui/graphics/ZLVTextLayout.h"

#include <memory>
#include <optional>
#include <string>

class ZLVImage;
class ZLVLayer;
class ZLVView;
struct ZLVSceneTopDownLayout;

// A picture of a laid-out view tree: snapshot(view, file) writes it as a PNG of the view's bounds
// (one pixel per point, the size rounded up), each view drawn through its drawSnapshot over its
// superview's drawing, back to front, in its frame with its transform, alpha and clipping; hidden and
// fully transparent views are left out. Views draw with the canvas's operations, in their own
// coordinates; texts are set by ZLVTextLayout (Pango), in DejaVu Sans (Debian's fonts-dejavu-core) for
// the system fonts. Main thread only.
class ZLVSnapshotCanvas {
public:
    // False, with a log line, when the picture cannot be made or written.
    static bool snapshot(const ZLVView& view, const std::string& file);
    // A scene seen from straight above, as `layout` places it (ZLVSceneTopDownLayout::make): the floor
    // plane with a line every metre and the world origin's axes, each node's footprint in its colour
    // with a darker outline, lowest first, the places given as extras round marks, and under the scene
    // a legend naming each kind of mark with its colour and count. False, with a log line, as
    // snapshot().
    static bool snapshotSceneFromAbove(const ZLVSceneTopDownLayout& layout, const std::string& file);

    ~ZLVSnapshotCanvas();
    ZLVSnapshotCanvas(const ZLVSnapshotCanvas&) = delete;
    ZLVSnapshotCanvas& operator=(const ZLVSnapshotCanvas&) = delete;

    // A rectangle filled, or its outline drawn inside it `width` points wide, with rounded corners.
    void fillRect(const ZLVRect& rect, double cornerRadius, const ZLVColor& color);
    void strokeRect(const ZLVRect& rect, double cornerRadius, double width, const ZLVColor& color);
    // A path filled by the even-odd rule (so a polygon's holes stay open), or its line drawn `width`
    // points wide, centred on the path.
    void fillPath(const ZLVBezierPath& path, const ZLVColor& color);
    void strokePath(const ZLVBezierPath& path, double width, const ZLVColor& color);
    // One line of text in `box`, vertically centred, at `size` points, clipped at the box's edges.
    void drawText(const std::string& text, const ZLVRect& box, double size, bool bold, const ZLVColor& color,
                  ZLVTextAlignment alignment);
    // A text as ZLVTextLayout sets it with these options, vertically centred in `box`.
    void drawText(const ZLVAttributedString& text, const ZLVTextLayout::Style& style,
                  const ZLVTextLayout::Options& options, const ZLVRect& box);
    // An image's pixels stretched over `rect` (an animated image's frame of the moment, on the
    // toolkit's clock); with a tint, as a template: its alpha alone, in the tint colour. An image
    // without pixels is drawn as its placeholder.
    void drawImage(const ZLVImage& image, const ZLVRect& rect, const std::optional<ZLVColor>& tint = {});
    // The sublayers of `layer` (a view's layer, whose coordinates are the view's), as the platform
    // composites them at the moment of the toolkit's clock: back to front by z position, each at its
    // position about its anchor point with the affine part of its transform (and of the layer's
    // sublayer transform), with its shadow (softened, not blurred), background, contents (by its
    // gravity, named as the platform names them: "bottom" keeps to the top edge on a screen whose y
    // runs down), shape layer's path, border and own sublayers, clipped by its mask's path and by its
    // bounds when it masks to them; the opacity and the scale, rotation and transform that its
    // running animations give at that moment stand for the property values.
    void drawSublayers(const ZLVLayer& layer);
    // What stands for an image that has no pixels: the rectangle in light grey, crossed, with the name
    // in its middle.
    void drawPlaceholder(const ZLVRect& rect, const std::string& name);

private:
    struct Surface;

    explicit ZLVSnapshotCanvas(std::unique_ptr<Surface> surface);
    void drawView(const ZLVView& view, bool isRoot);
    void drawLayer(const ZLVLayer& layer, double now);

    std::unique_ptr<Surface> _surface;
};

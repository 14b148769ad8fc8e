#pragma once

#include "platform/ui/graphics/ZLVBezierPath.h"
#include "platform/ui/graphics/ZLVColor.h"
#include "platform/ui/graphics/ZLVRect.h"
#include "platform/ui/graphics/ZLVTransform3D.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ZLVAnimation;
class ZLVImage;

// A layer of the platform's compositing tree, kept as a record of its properties: geometry, look,
// sublayers. Nothing is composited; a snapshot or a test reads the values.
//
// Geometry as the platform defines it: `bounds` in the layer's own coordinates, `position` in its
// superlayer's, `anchorPoint` in unit coordinates of the bounds (0.5, 0.5 is the centre) marking the
// point of the bounds that sits at `position`, and `transform` applied about that point. `frame` is the
// smallest upright rectangle, in the superlayer's coordinates, holding the transformed bounds; setting
// it sets the bounds' size and the position as if the transform were the identity. Points; opacity
// from 0 to 1.
//
// Animations (ZLVAnimation) run on the main loop's clock: one added starts after its begin time (its
// delegate hears animationDidStart) and stops at the end of its active duration (the delegate and the
// stop handler hear finished true; the layer lets it go unless it is kept on completion). Removing it,
// or adding another under its key, stops it at once with finished false; one that repeats forever
// stops only so. A layer that goes away drops its animations without a word. Property values do not
// change: an animation is a record a test or snapshot reads (see ZLVAnimation::progressAt).
//
// Every view has a layer (ZLVView::layer) that holds the view's frame, alpha, visibility, background
// colour and clipping; its sublayers are only those added to it, not the layers of the view's
// subviews. Layers live in shared pointers; a superlayer holds its sublayers, a sublayer knows its
// superlayer by address. Main thread only.
class ZLVLayer : public std::enable_shared_from_this<ZLVLayer> {
public:
    ZLVLayer();
    virtual ~ZLVLayer();
    ZLVLayer(const ZLVLayer&) = delete;
    ZLVLayer& operator=(const ZLVLayer&) = delete;

    // Geometry.
    ZLVRect bounds() const { return _bounds; }
    void setBounds(ZLVRect bounds) { _bounds = bounds; }
    ZLVPoint position() const { return _position; }
    void setPosition(ZLVPoint position) { _position = position; }
    ZLVPoint anchorPoint() const { return _anchorPoint; }
    void setAnchorPoint(ZLVPoint anchorPoint) { _anchorPoint = anchorPoint; }
    double zPosition() const { return _zPosition; }
    void setZPosition(double zPosition) { _zPosition = zPosition; }
    ZLVRect frame() const;
    void setFrame(ZLVRect frame);
    const ZLVTransform3D& transform() const { return _transform; }
    void setTransform(const ZLVTransform3D& transform) { _transform = transform; }
    ZLVAffineTransform affineTransform() const { return _transform.affineTransform(); }
    void setAffineTransform(const ZLVAffineTransform& transform) {
        _transform = ZLVTransform3D::makeAffineTransform(transform);
    }
    const ZLVTransform3D& sublayerTransform() const { return _sublayerTransform; }
    void setSublayerTransform(const ZLVTransform3D& transform) { _sublayerTransform = transform; }

    // Look.
    double opacity() const { return _opacity; }
    void setOpacity(double opacity) { _opacity = opacity; }
    bool isHidden() const { return _hidden; }
    void setHidden(bool hidden) { _hidden = hidden; }
    const std::optional<ZLVColor>& backgroundColor() const { return _backgroundColor; }
    void setBackgroundColor(std::optional<ZLVColor> color) { _backgroundColor = color; }
    double cornerRadius() const { return _cornerRadius; }
    void setCornerRadius(double radius) { _cornerRadius = radius; }
    double borderWidth() const { return _borderWidth; }
    void setBorderWidth(double width) { _borderWidth = width; }
    const std::optional<ZLVColor>& borderColor() const { return _borderColor; }
    void setBorderColor(std::optional<ZLVColor> color) { _borderColor = color; }
    bool masksToBounds() const { return _masksToBounds; }
    void setMasksToBounds(bool masks) { _masksToBounds = masks; }

    // Shadow (the platform's defaults: opaque black, transparent, 3 points up, radius 3).
    const std::optional<ZLVColor>& shadowColor() const { return _shadowColor; }
    void setShadowColor(std::optional<ZLVColor> color) { _shadowColor = color; }
    double shadowOpacity() const { return _shadowOpacity; }
    void setShadowOpacity(double opacity) { _shadowOpacity = opacity; }
    ZLVSize shadowOffset() const { return _shadowOffset; }
    void setShadowOffset(ZLVSize offset) { _shadowOffset = offset; }
    double shadowRadius() const { return _shadowRadius; }
    void setShadowRadius(double radius) { _shadowRadius = radius; }
    const std::optional<ZLVBezierPath>& shadowPath() const { return _shadowPath; }
    void setShadowPath(std::optional<ZLVBezierPath> path) { _shadowPath = std::move(path); }

    // Rendering hints, kept as set.
    bool shouldRasterize() const { return _shouldRasterize; }
    void setShouldRasterize(bool rasterize) { _shouldRasterize = rasterize; }
    double rasterizationScale() const { return _rasterizationScale; }
    void setRasterizationScale(double scale) { _rasterizationScale = scale; }
    bool drawsAsynchronously() const { return _drawsAsynchronously; }
    void setDrawsAsynchronously(bool asynchronously) { _drawsAsynchronously = asynchronously; }
    bool allowsGroupOpacity() const { return _allowsGroupOpacity; }
    void setAllowsGroupOpacity(bool allows) { _allowsGroupOpacity = allows; }

    // Contents: an image, where it sits ("resize", "center", "top", "bottom"... as the platform names
    // the gravities) and its scale.
    const std::shared_ptr<ZLVImage>& contents() const { return _contents; }
    void setContents(std::shared_ptr<ZLVImage> image) { _contents = std::move(image); }
    const std::string& contentsGravity() const { return _contentsGravity; }
    void setContentsGravity(std::string gravity) { _contentsGravity = std::move(gravity); }
    double contentsScale() const { return _contentsScale; }
    void setContentsScale(double scale) { _contentsScale = scale; }
    // A layer whose shape clips this one; it belongs to no tree.
    const std::shared_ptr<ZLVLayer>& mask() const { return _mask; }
    void setMask(std::shared_ptr<ZLVLayer> mask) { _mask = std::move(mask); }
    const std::string& name() const { return _name; }
    void setName(std::string name) { _name = std::move(name); }

    // Tree. Adding a layer that has a superlayer moves it.
    ZLVLayer* superlayer() const { return _superlayer; }
    const std::vector<std::shared_ptr<ZLVLayer>>& sublayers() const { return _sublayers; }
    void addSublayer(std::shared_ptr<ZLVLayer> layer);
    // An index past the end appends.
    void insertSublayerAtIndex(std::shared_ptr<ZLVLayer> layer, size_t index);
    // Appends when `sibling` is not a sublayer.
    void insertSublayerBelow(std::shared_ptr<ZLVLayer> layer, const ZLVLayer* sibling);
    void insertSublayerAbove(std::shared_ptr<ZLVLayer> layer, const ZLVLayer* sibling);
    void removeFromSuperlayer();
    // Replaces every sublayer (none: an empty list).
    void setSublayers(std::vector<std::shared_ptr<ZLVLayer>> layers);

    // An empty key gets one of the layer's own ("animation-1", "animation-2"...).
    void addAnimation(std::shared_ptr<ZLVAnimation> animation, std::string key);
    std::shared_ptr<ZLVAnimation> animationForKey(const std::string& key) const;
    // In the order they were added.
    std::vector<std::string> animationKeys() const;
    void removeAnimationForKey(const std::string& key);
    void removeAllAnimations();
    // When the animation under the key starts (its begin time included), in seconds of the installed
    // clock; none when there is none.
    std::optional<double> animationStartSeconds(const std::string& key) const;

private:
    struct AnimationRun {
        std::string key;
        std::shared_ptr<ZLVAnimation> animation;
        double startSeconds;
        uint64_t id;
        bool stopped; // ran to its end and kept on completion
    };

    std::shared_ptr<ZLVLayer> detachSublayer(const ZLVLayer& layer);
    // Appends when `sibling` is not a sublayer.
    void insertSublayerBeside(std::shared_ptr<ZLVLayer> layer, const ZLVLayer* sibling, bool above);
    void animationStarted(uint64_t id);
    void animationEnded(uint64_t id);
    // Tells the animation's delegate and stop handler, with the layer kept alive meanwhile.
    void tellStopped(const std::shared_ptr<ZLVAnimation>& animation, bool finished);

    ZLVRect _bounds;
    ZLVPoint _position;
    ZLVPoint _anchorPoint{0.5, 0.5};
    double _zPosition = 0.0;
    ZLVTransform3D _transform;
    ZLVTransform3D _sublayerTransform;
    double _opacity = 1.0;
    bool _hidden = false;
    std::optional<ZLVColor> _backgroundColor;
    double _cornerRadius = 0.0;
    double _borderWidth = 0.0;
    std::optional<ZLVColor> _borderColor = ZLVColor::black();
    bool _masksToBounds = false;
    std::optional<ZLVColor> _shadowColor = ZLVColor::black();
    double _shadowOpacity = 0.0;
    ZLVSize _shadowOffset{0.0, -3.0};
    double _shadowRadius = 3.0;
    std::optional<ZLVBezierPath> _shadowPath;
    bool _shouldRasterize = false;
    double _rasterizationScale = 1.0;
    bool _drawsAsynchronously = false;
    bool _allowsGroupOpacity = true;
    std::shared_ptr<ZLVImage> _contents;
    std::string _contentsGravity = "resize";
    double _contentsScale = 1.0;
    std::shared_ptr<ZLVLayer> _mask;
    std::string _name;

    ZLVLayer* _superlayer = nullptr; // cleared by the superlayer when it lets this layer go or goes away
    std::vector<std::shared_ptr<ZLVLayer>> _sublayers;
    std::vector<AnimationRun> _animations;
    uint64_t _nextAnimationId = 0;
    uint64_t _ownKeys = 0;
    // The layer's address while it lives, for the work scheduled on the clock: a layer may start an
    // animation while it is being built, before anything can refer to it weakly.
    const std::shared_ptr<ZLVLayer*> _life;
};

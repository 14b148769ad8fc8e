#pragma once

#include "platform/ui/graphics/ZLVColor.h"
#include "platform/ui/views/ZLVView.h"

#include <memory>

class ZLVShapeLayer;

// The library's activity indicator: a thin full ring (borderLayer) with a thicker arc of a quarter of
// its path (arcLayer) that runs round it without end, one turn every spinCompleteDuration seconds.
//
// The ring's path is drawn in drawRect: a circle of radius r = half the smaller side of the bounds,
// centred at (r, r), so A VIEW WIDER THAN TALL PUTS THE RING AT ITS LEADING EDGE, not in its middle.
// The path runs 480° (from π/6 to 17π/6, clockwise) and the arc's stroke start and end both travel
// three quarters of it per cycle, so the visible arc always covers 120° and turns 360° per cycle.
//
// The colours are read once, at creation: changing them later does not recolour the layers; the
// thicknesses do change the layers' line widths. The animation starts when isSpinning first becomes
// true and starts again from its beginning on each redraw and each return of the application to the
// foreground (the platform stops layer animations in the background); setting isSpinning to false
// takes the animation off, so that a later true starts it again.
//
// Main thread only; the foreground notification, posted on any thread, is handed to the main
// operation queue, and does nothing once the view is gone.
class ZLVSpinnerView : public ZLVView {
public:
    // The animations' keys on arcLayer.
    static constexpr const char* kStrokeStartAnimationKey = "strokeStartAnimation";
    static constexpr const char* kStrokeEndAnimationKey = "strokeEndAnimation";

    ZLVSpinnerView();
    explicit ZLVSpinnerView(ZLVRect frame);
    ~ZLVSpinnerView() override;

    const ZLVColor& borderColor() const { return _borderColor; }
    void setBorderColor(const ZLVColor& color) { _borderColor = color; }
    // Points.
    double borderThickness() const { return _borderThickness; }
    void setBorderThickness(double thickness);
    const ZLVColor& spinnerColor() const { return _spinnerColor; }
    void setSpinnerColor(const ZLVColor& color) { _spinnerColor = color; }
    // Points.
    double spinnerThickness() const { return _spinnerThickness; }
    void setSpinnerThickness(double thickness);
    // Seconds per turn; read when the animation starts.
    double spinCompleteDuration() const { return _spinCompleteDuration; }
    void setSpinCompleteDuration(double seconds) { _spinCompleteDuration = seconds; }

    bool isSpinning() const { return _spinning; }
    void setIsSpinning(bool spinning);

    const std::shared_ptr<ZLVShapeLayer>& borderLayer() const { return _borderLayer; }
    const std::shared_ptr<ZLVShapeLayer>& arcLayer() const { return _arcLayer; }

    // Adds the stroke-start and stroke-end animations to arcLayer.
    void startAnimating();
    void drawRect(ZLVRect rect) override;
    // The ring in the border colour and, over it, the arc where it rests (its first quarter), as dots
    // of the spinner's thickness: the canvas draws no arcs.
    void drawSnapshot(ZLVSnapshotCanvas& canvas) const override;

private:
    // What the foreground notification does once it reaches the main thread.
    void restartAfterForeground();

    ZLVColor _borderColor;
    double _borderThickness = 2.0;
    ZLVColor _spinnerColor;
    double _spinnerThickness = 4.0;
    double _spinCompleteDuration = 2.0;
    bool _spinning = false;
    std::shared_ptr<ZLVShapeLayer> _borderLayer;
    std::shared_ptr<ZLVShapeLayer> _arcLayer;
    // The view's address while it lives: the foreground observer, called on any thread, holds it weakly
    // and reads it only on the main thread, where the view goes away.
    const std::shared_ptr<ZLVSpinnerView*> _life;
};

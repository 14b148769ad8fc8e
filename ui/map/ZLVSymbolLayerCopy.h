#pragma once

class ZLVMapStyle;
class ZLVMapStyleLayer;
class ZLVMapViewAnnotationLayer;

// Draws an application's annotation layer with a new symbol layer that looks like a symbol layer of the
// map's style (the template), except for what the annotation layer gives: its icon, whether symbols may
// overlap, and its text colour.
class ZLVSymbolLayerCopy {
public:
    // Suffix of the style image name under which an annotation layer's icon is registered, after the
    // annotation layer's identifier.
    static constexpr const char* kImageNameSuffix = "-image-name";

    // Sets on `layer` (the new one):
    // - iconImageName: the annotation layer's icon, registered in `style` under its identifier followed
    //   by kImageNameSuffix (not set without an icon);
    // - iconAllowsOverlap and textAllowsOverlap: the annotation layer's choice, else the template's;
    // - textColor: the annotation layer's colour, else the template's;
    // - text: always the feature's "name";
    // - the template's other icon and text placement properties (anchors, offsets, paddings, rotations,
    //   scale, fitting, translations, fonts, sizes, spacing, widths, transforms, writing modes).
    // Nothing else of the template (opacities, halos, icon colour, placement) is carried over; the caller
    // gives the new layer its identifier, source and filter.
    static void copySymbolProperties(ZLVMapStyleLayer& layer, const ZLVMapStyleLayer& templateLayer,
                                     const ZLVMapViewAnnotationLayer& annotationLayer, ZLVMapStyle& style);

    ZLVSymbolLayerCopy() = delete;
};

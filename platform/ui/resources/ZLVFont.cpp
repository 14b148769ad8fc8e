/*
 * Builds font values from names or weights, asking the shared registry only about names that are
 * not system fonts. Sizes are stored as given, without a range check.
 */
#include "platform/ui/resources/ZLVFont.h"

#include "platform/ui/resources/ZLVFontRegistry.h"

#include <cstdio>

std::optional<ZLVFont> ZLVFont::fontWithName(const std::string& name, double size) {
    const ZLVFont font{name, size};
    if (font.isSystemFont() || ZLVFontRegistry::shared().isRegistered(name)) {
        return font;
    }
    return std::nullopt;
}

ZLVFont ZLVFont::systemFontOfSize(double size, Weight weight) {
    switch (weight) {
    case Weight::regular:
        return {"System", size};
    case Weight::medium:
        return {"System-Medium", size};
    case Weight::semibold:
        return {"System-Semibold", size};
    case Weight::bold:
        return {"System-Bold", size};
    }
    return {"System", size};
}

bool ZLVFont::isSystemFont() const {
    // An exact, case-sensitive match. A weight added to systemFontOfSize needs its name here too,
    // or fontWithName would look for it in the registry.
    return name == "System" || name == "System-Medium" || name == "System-Semibold" || name == "System-Bold";
}

std::string ZLVFont::description() const {
    char size[32];
    // %g drops trailing zeros and keeps six significant digits: 24.0 prints as "24", 12.5 as
    // "12.5".
    std::snprintf(size, sizeof size, "%g", pointSize);
    return name + " " + size;
}

#pragma once

#include <optional>
#include <string>

// A font as the toolkit's views hold it: a name and a size in points; whether a named font exists is
// the registry's answer (ZLVFontRegistry), and which face sets its texts the text layout's
// (ZLVTextLayout: DejaVu Sans for the system fonts).
//
// The system fonts are always there, named "System", "System-Medium", "System-Semibold" and
// "System-Bold"; any other name must have been registered.
struct ZLVFont {
    enum class Weight { regular, medium, semibold, bold };

    std::string name;
    double pointSize = 0.0;

    // The font of that name and size; none when no font of that name is registered (the platform's
    // nil, after which callers fall back to a system font).
    static std::optional<ZLVFont> fontWithName(const std::string& name, double size);
    static ZLVFont systemFontOfSize(double size) { return {"System", size}; }
    static ZLVFont boldSystemFontOfSize(double size) { return {"System-Bold", size}; }
    static ZLVFont systemFontOfSize(double size, Weight weight);

    ZLVFont fontWithSize(double size) const { return {name, size}; }
    bool isSystemFont() const;
    // "Quicksand-Bold 24".
    std::string description() const;

    friend bool operator==(const ZLVFont&, const ZLVFont&) = default;
};

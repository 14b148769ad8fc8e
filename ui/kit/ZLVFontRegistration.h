#pragma once

#include <string>

// The screens' fonts, registered with the toolkit's font registry (ZLVFontRegistry) before the views
// that use them are built. A font the registry cannot register (the view assets lack it, or it is
// registered already) is passed over quietly: the views then fall back to a system font.
//
// Safe from any thread, as the registry.
class ZLVFontRegistration {
public:
    // Registers one font by its name ("Quicksand-Bold").
    static void registerFont(const std::string& name);
    // "Quicksand-Bold", "Quicksand-Regular" and "Quicksand-Medium", in that order.
    static void registerScreenFonts();

    ZLVFontRegistration() = delete;
};

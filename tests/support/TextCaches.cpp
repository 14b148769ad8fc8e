// The text layout, Cairo and the font configuration they set texts with keep caches for the program's
// life: freed at its end, so that the leak checker sees what the views themselves leave (fontconfig keeps
// its pointers as offsets, which the checker cannot follow). Linked into every test program of the
// drawing services and the screens.
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include "platform/ui/graphics/ZLVTextLayout.h"

namespace {

class TextCaches : public ::testing::Environment {
public:
    void TearDown() override {
        ZLVTextLayout::releaseResources();
        cairo_debug_reset_static_data();
        FcFini();
    }
};

const auto* const textCaches = ::testing::AddGlobalTestEnvironment(new TextCaches);

} // namespace

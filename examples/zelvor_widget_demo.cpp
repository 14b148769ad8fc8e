// The widget demo: the map widget on the sample mall, driven by a script, where nothing reaches a screen
// (examples/widget_demo/WidgetDemoRun.h says what a run does).
//
//   zelvor_widget_demo [PICTURES_FOLDER] [--no-dumps]
//
// PICTURES_FOLDER receives a PNG of the window after each step; --no-dumps leaves out the view tree and
// the map's layers after each step.
#include "examples/sample/SampleOutput.h"
#include "examples/sample/SampleSignals.h"
#include "examples/widget_demo/WidgetDemoRun.h"
#include "platform/ui/graphics/ZLVTextLayout.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <string>

namespace {

constexpr const char* kWidgetDemoUsage = "usage: zelvor_widget_demo [PICTURES_FOLDER] [--no-dumps]\n";

} // namespace

int main(int argc, char** argv) {
    WidgetDemoOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            std::fputs(kWidgetDemoUsage, stdout);
            return 0;
        }
        if (argument == "--no-dumps") {
            options.dumps = false;
        } else if (!argument.starts_with("-") && options.pictures.empty()) {
            options.pictures = argument;
        } else {
            std::fprintf(stderr, "zelvor_widget_demo: unknown argument %s\n%s", argument.c_str(),
                         kWidgetDemoUsage);
            return 2;
        }
    }
    options.sample.interrupted = sampleStopOnSignals();
    SampleConsole console;
    const int status = runWidgetDemo(options, console);
    // The pictures' renderer and its fonts keep caches for the program's life: freed here, so that a
    // leak checker sees only what the program itself leaves.
    ZLVTextLayout::releaseResources();
    cairo_debug_reset_static_data();
    FcFini();
    return status;
}

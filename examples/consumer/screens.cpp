// An application of the installed library's screens, with nothing but the installed public headers:
// around the start and the stop of ConsumerRun, it shows the map widget full screen over its own first
// view controller (the root of a navigation controller in a phone-sized window), opens a shop's details
// through showPoiDetails, prints the widget's layout state and the details' title as the window's tree
// shows it, and writes the window as a PNG picture. The screens' resources are the folder the package
// installs, copied beside the program (CMakeLists.txt); it prints where the library found them.
//
//   app_screens BACKEND_PROGRAM SITE_FOLDER PICTURE
//
// BACKEND_PROGRAM and SITE_FOLDER are those of `app`; PICTURE is the PNG file written. The exit status
// is 0 when every step did its job.
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "ConsumerRun.h"
#include "api/Zelvor.h"
#include "api/managers/ZLVPoiManager.h"
#include "api/model/ZLVPoi.h"
#include "platform/mainloop/ZLVMainLoop.h"
#include "platform/ui/controllers/ZLVNavigationController.h"
#include "platform/ui/controllers/ZLVViewController.h"
#include "platform/ui/controls/ZLVLabel.h"
#include "platform/ui/graphics/ZLVSnapshotCanvas.h"
#include "platform/ui/graphics/ZLVTextLayout.h"
#include "platform/ui/views/ZLVWindow.h"
#include "ui/kit/ZLVStrings.h"
#include "ui/kit/ZLVViewAssets.h"
#include "ui/map/ZLVMapViewController.h"
#include "ui/screens/ZLVPoiDetailViewController.h"
#include "ui/screens/ZLVPoiLocationDetailsView.h"
#include "ui/widget/ZLVMapWidgetConfiguration.h"
#include "ui/widget/ZLVMapWidgetLayoutState.h"
#include "ui/widget/ZLVMapWidgetViewController.h"

namespace {

constexpr const char* kScreensShop = "UNIQLO";
// A phone's window, in points: the picture has one pixel per point.
constexpr ZLVRect kScreensWindow{0.0, 0.0, 390.0, 844.0};
constexpr ZLVEdgeInsets kScreensSafeArea{47.0, 0.0, 34.0, 0.0};
// How often a wait looks at the screen.
constexpr auto kScreensLook = std::chrono::milliseconds(50);

// The screen as the application holds it; made, read and released on the main thread only.
struct ScreensHost {
    std::shared_ptr<ZLVWindow> window;
    std::shared_ptr<ZLVViewController> first; // the application's own first screen
    std::shared_ptr<ZLVMapWidgetViewController> widget;
};

// Runs `task` on the main thread and returns once it ran; false when the main loop did not run it.
bool onMain(const std::function<void()>& task) {
    return ZLVMainLoop::installed()->runSync(task);
}

// Looks on the main thread until `holds` does, at most the step's time; whether it came to hold.
bool waitOnMain(const std::function<bool()>& holds) {
    const auto end = std::chrono::steady_clock::now() + kConsumerWait;
    for (;;) {
        bool held = false;
        if (!onMain([&] { held = holds(); })) {
            return false;
        }
        if (held || std::chrono::steady_clock::now() > end) {
            return held;
        }
        std::this_thread::sleep_for(kScreensLook);
    }
}

// The line of the details' tree that shows `title` in a label not hidden, without its indent; empty
// when the details are not in the window or show no such label.
std::string screensDetailsTitleLine(const ScreensHost& host, const std::string& title) {
    const auto details = host.widget->poiDetailViewController();
    const auto view = details ? details->viewIfLoaded() : nullptr;
    if (!view || view->window() != host.window.get()) {
        return "";
    }
    std::istringstream tree(view->dumpTree());
    const std::string text = "text=\"" + title + "\"";
    for (std::string line; std::getline(tree, line);) {
        const size_t start = line.find_first_not_of(' ');
        if (start != std::string::npos && line.compare(start, 9, "ZLVLabel ") == 0 &&
            line.find(text) != std::string::npos && line.find(" hidden") == std::string::npos) {
            return line.substr(start);
        }
    }
    return "";
}

// As an application shows the map: over its own first screen, full screen. The first screen is the
// root of a navigation controller, the window's root.
void screensShow(ScreensHost& host) {
    host.window = std::make_shared<ZLVWindow>(kScreensWindow);
    host.window->setSafeAreaInsets(kScreensSafeArea);
    host.first = std::make_shared<ZLVViewController>();
    host.window->setRootViewController(std::make_shared<ZLVNavigationController>(host.first));
    host.window->makeKeyAndVisible();
    host.widget =
        ZLVMapWidgetViewController::initWithConfiguration(ZLVMapWidgetConfiguration::defaultConfiguration());
    host.widget->setModalPresentationStyle(ZLVModalPresentationStyle::fullScreen);
    host.first->presentViewController(host.widget, false);
    host.window->layoutIfNeeded();
}

void screensClose(ScreensHost& host) {
    host.first->dismissViewControllerAnimated(false);
    host.window->setRootViewController(nullptr);
    host.window->setHidden(true);
    host = ScreensHost{};
}

// The job: the resources found, the widget shown and on the map, the shop's details opened and seen,
// the picture written.
bool screensUseTheMall(Zelvor& zelvor, const std::shared_ptr<ZLVSite>& mall, const std::string& picture) {
    const auto bundle = ZLVViewAssets::bundlePath();
    const auto base = ZLVStrings::languageBundle("en");
    consumerSay("view assets: " + bundle.value_or("none"));
    consumerSay("Base table: " + base.value_or("none"));
    if (!bundle || !base) {
        consumerSay("screens: the screens' resources were not found");
        return false;
    }
    const auto places = zelvor.poiManager();
    const auto shop = places ? consumerPlace(*places, mall, kScreensShop) : nullptr;
    if (!shop) {
        consumerSay(std::string("screens: no shop titled ") + kScreensShop);
        return false;
    }

    ScreensHost host;
    if (!onMain([&] { screensShow(host); })) {
        consumerSay("screens: the main loop did not run");
        return false;
    }
    bool done = waitOnMain([&] {
        return host.widget->layoutState().value() == ZLVMapWidgetLayoutState::Case::base &&
               host.widget->mapViewController()->isMapFullyRendered();
    });
    consumerSay(done ? "widget: base, the map rendered" : "screens: the widget did not show the map");

    // Any thread may ask; the widget does it on the main thread.
    if (done) {
        host.widget->showPoiDetails(shop);
        std::string detailsOf;
        std::string titleLine;
        done = waitOnMain([&] {
            const auto& state = host.widget->layoutState();
            detailsOf = state.value() == ZLVMapWidgetLayoutState::Case::poiDetails && state.poi()
                            ? state.poi()->title()
                            : "";
            titleLine = detailsOf == shop->title() ? screensDetailsTitleLine(host, detailsOf) : "";
            return !titleLine.empty();
        });
        if (done) {
            consumerSay("widget: layout state poiDetails (" + detailsOf + ")");
            consumerSay("details' title: " + titleLine);
        } else {
            consumerSay("screens: the widget did not show the shop's details");
        }
    }
    if (done) {
        // The picture once the drawer's move has ended: the details' title at rest in the window between
        // two looks.
        const auto title = host.widget->poiDetailViewController()->locationDetailsView()->titleLabel();
        std::optional<ZLVRect> before;
        waitOnMain([&] {
            host.window->layoutIfNeeded();
            const ZLVRect now = title->convertRectToView(title->bounds(), nullptr);
            const bool resting = before == now;
            before = now;
            return resting;
        });
        bool written = false;
        onMain([&] { written = ZLVSnapshotCanvas::snapshot(*host.window, picture); });
        consumerSay(written ? "window picture: " + picture : "screens: the window's picture was not written");
        done = written;
    }
    onMain([&] { screensClose(host); });
    return done;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s BACKEND_PROGRAM SITE_FOLDER PICTURE\n", argv[0]);
        return 2;
    }
    const std::string picture = argv[3];
    // The map's addresses come with the backend's configuration.
    const int status = consumerRun(argv[1], argv[2], ConsumerSource::backendOnly,
                                   [&picture](Zelvor& zelvor, const std::shared_ptr<ZLVSite>& mall) {
                                       return screensUseTheMall(zelvor, mall, picture);
                                   });
    // The pictures' renderer and its fonts keep caches for the program's life: freed here (the text
    // layout's fonts first), so that a leak checker sees only what the program and the library leave.
    ZLVTextLayout::releaseResources();
    cairo_debug_reset_static_data();
    FcFini();
    return status;
}

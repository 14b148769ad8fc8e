#pragma once

// The map widget with `defaultConfiguration`, presented full screen in a toolkit window of a phone's
// size (390 × 844 points, safe-area insets 47 at the top and 34 at the bottom), and what the demo reads
// off it: a line per change of what the user sees (the loading view, the layout state, the levels of
// the map, the selector and the user, the tracking mode, the puck, toasts, popups, the highlighted
// shop, the level the library's map layers keep to) and per event of the map (taps, a failed load), the
// toolkit's text dump of the window, the map style's layers with their predicates, and a PNG of the window.
//
// The state is compared with the last one seen by watch(): a repeating timer of the main loop calls it
// every kWatchSeconds of the program's clock, and the script calls it before it looks at the screen, so
// a change that is undone before either looks is not printed (the lines keep what settles).
//
// Main thread only (the main loop's), from show() to close(). Lines go to the output as they come.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "examples/sample/SampleOutput.h"
#include "examples/widget_demo/WidgetDemoArWatch.h"
#include "examples/widget_demo/WidgetDemoFailureWatch.h"
#include "examples/widget_demo/WidgetDemoGuidanceWatch.h"
#include "ui/map/ZLVMapEventsListener.h"
#include "ui/map/ZLVMapTrackingMode.h"

class ZLVLabel;
class ZLVLevel;
class ZLVMapWidgetViewController;
class ZLVPopupView;
class ZLVRunLoopTimer;
class ZLVViewController;
class ZLVWindow;

class WidgetDemoScreen final : public ZLVMapEventsListener,
                               public std::enable_shared_from_this<WidgetDemoScreen> {
public:
    static constexpr double kWatchSeconds = 0.1; // of the program's clock

    // The window shown with the widget presented in it; `resources` is the folder of the library's
    // images and string tables (the repository's resources/).
    static std::shared_ptr<WidgetDemoScreen> show(SampleOutput& output, const std::string& resources);
    // Stops watching and takes the widget and the window down.
    void close();

    const std::shared_ptr<ZLVMapWidgetViewController>& widget() const { return _widget; }
    const std::shared_ptr<ZLVWindow>& window() const { return _window; }

    // Prints a line for each change since the last look.
    void watch();
    const WidgetDemoGuidanceWatch& guidanceWatch() const { return _guidanceWatch; }

    // What shows now, read by the script's steps.
    bool isLoadingViewShown() const;
    bool isMapRendered() const;
    // The popup over the widget with `title`; none when no such popup shows.
    std::shared_ptr<ZLVPopupView> popupTitled(const std::string& title) const;
    std::shared_ptr<ZLVLevel> mapLevel() const;
    std::shared_ptr<ZLVLevel> selectorLevel() const;
    ZLVMapTrackingMode trackingMode() const;
    // The puck's alpha; none while the map shows no user.
    std::optional<double> puckAlpha() const;
    // How many times the puck moved since the widget showed.
    size_t puckMoves() const { return _puckMoves; }
    // The failure path's lines and readings (the details' spinner, the route request's answer).
    const WidgetDemoFailureWatch& failureWatch() const { return _failureWatch; }
    // What the AR lines were made from: the AR button, the camera permission and the AR screen.
    const WidgetDemoArWatch& arWatch() const { return _arWatch; }
    // The identifiers of the style's layers that the library adds ("_zlv" in their names) and how many
    // of them keep to the level of `index` and to no other.
    size_t libraryLayerCount() const;
    size_t libraryLayersOnLevel(int32_t index) const;

    // The window as the toolkit records it, one view a line.
    std::string treeDump() const;
    // The map style's layers, bottom first: identifier, kind, source, visibility, zoom range, predicate.
    std::vector<std::string> layerLines() const;
    // The window as a PNG; false when it could not be written.
    bool snapshot(const std::string& file) const;

    // --- The map's events (ZLVMapEventsListener)
    void mapDidFailToLoadWith(ZLVMapViewController& map, ZLVMapLoadingFailure error) override;
    void mapDidReceiveTapOnMarker(ZLVMapViewController& map,
                                  const std::shared_ptr<ZLVMapViewMarker>& marker) override;
    void mapDidReceiveTap(ZLVMapViewController& map) override;

    // Use show(); public for std::make_shared.
    WidgetDemoScreen(SampleOutput& output, std::shared_ptr<ZLVWindow> window,
                     std::shared_ptr<ZLVMapWidgetViewController> widget);

private:
    // What the user sees, as the lines name it; each field compared on its own.
    struct Seen {
        bool loadingView = false;
        std::string layoutState;
        std::string levels;
        std::string trackingMode;
        std::string puck;
        std::string highlighted;
        std::string filters;
        std::string popup;
        const void* toast = nullptr; // the toast last presented, by address: each new one is a line
    };

    Seen look() const;
    void event(const std::string& text) const;

    SampleOutput& _output;
    const std::shared_ptr<ZLVWindow> _window;
    const std::shared_ptr<ZLVViewController> _host;
    const std::shared_ptr<ZLVMapWidgetViewController> _widget;
    std::shared_ptr<ZLVRunLoopTimer> _watchTimer;
    std::optional<Seen> _seen;
    std::optional<std::pair<double, double>> _puckAt; // latitude, longitude (degrees)
    size_t _puckMoves = 0;
    WidgetDemoFailureWatch _failureWatch;
    WidgetDemoGuidanceWatch _guidanceWatch{_output};
    WidgetDemoArWatch _arWatch;
};

// A level as the lines name it: its short title ("F1"), else "level <index>"; "none" for none.
std::string widgetDemoLevelName(const std::shared_ptr<ZLVLevel>& level);
// A label's text as the user reads it, on one line; empty for none or while it is hidden.
std::string widgetDemoTextOf(const std::shared_ptr<ZLVLabel>& label);

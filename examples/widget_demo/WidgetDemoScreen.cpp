/*
 * Shows the widget in a phone-sized window and turns its changing state into printed lines.
 * watch() takes a fresh Seen from look(), compares it with the stored one, prints a line for what
 * differs, and then lets the failure, guidance and AR watches do their own comparing. A repeating
 * timer drives it, while the map's events arrive through the listener registered in show() and are
 * printed at once, without passing through Seen. The query methods read the widget anew at each
 * call. close() undoes show(), and both belong on the main thread.
 */
#include "examples/widget_demo/WidgetDemoScreen.h"

#include "api/model/ZLVLevel.h"
#include "api/model/ZLVModelText.h"
#include "api/model/ZLVPoi.h"
#include "platform/mainloop/ZLVMainLoop.h"
#include "platform/mainloop/ZLVRunLoopTimer.h"
#include "platform/map/ZLVBaseMapView.h"
#include "platform/map/ZLVMapStyle.h"
#include "platform/map/ZLVMapStyleLayer.h"
#include "platform/ui/controllers/ZLVViewController.h"
#include "platform/ui/controls/ZLVLabel.h"
#include "platform/ui/graphics/ZLVSnapshotCanvas.h"
#include "platform/ui/views/ZLVWindow.h"
#include "ui/kit/ZLVPopupConfiguration.h"
#include "ui/kit/ZLVPopupView.h"
#include "ui/kit/ZLVToastContainerView.h"
#include "ui/kit/ZLVToastView.h"
#include "ui/kit/ZLVViewAssets.h"
#include "ui/map/ZLV3DUserAnnotationView.h"
#include "ui/map/ZLVFeatureMapViewMarker.h"
#include "ui/map/ZLVMapView.h"
#include "ui/map/ZLVMapViewController.h"
#include "ui/widget/ZLVLevelSelectorViewController.h"
#include "ui/widget/ZLVLoadingView.h"
#include "ui/widget/ZLVMapWidgetComponentContainerView.h"
#include "ui/widget/ZLVMapWidgetConfiguration.h"
#include "ui/widget/ZLVMapWidgetViewController.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

namespace {

// The name goes into Seen and is compared as text. The switch has no default, so a compiler that
// checks enum switches can point out a new state; until it is added here it prints as "?".
const char* widgetDemoLayoutStateName(ZLVMapWidgetLayoutState::Case value) {
    switch (value) {
    case ZLVMapWidgetLayoutState::Case::poiDetails:
        return "poiDetails";
    case ZLVMapWidgetLayoutState::Case::routeSummary:
        return "routeSummary";
    case ZLVMapWidgetLayoutState::Case::pathFinding:
        return "pathFinding";
    case ZLVMapWidgetLayoutState::Case::base:
        return "base";
    case ZLVMapWidgetLayoutState::Case::offline:
        return "offline";
    }
    return "?";
}

const char* widgetDemoTrackingModeName(ZLVMapTrackingMode mode) {
    switch (mode) {
    case ZLVMapTrackingMode::noTracking:
        return "noTracking";
    case ZLVMapTrackingMode::locationTracking:
        return "locationTracking";
    case ZLVMapTrackingMode::locationTrackingWithRotation:
        return "locationTrackingWithRotation";
    case ZLVMapTrackingMode::pathTracking:
        return "pathTracking";
    }
    return "?";
}

// The first view of the tree under `view` (itself included) that `found` accepts; none when none does.
std::shared_ptr<ZLVView> widgetDemoFind(const std::shared_ptr<ZLVView>& view,
                                        const std::function<bool(const std::shared_ptr<ZLVView>&)>& found) {
    // Covers a widget whose view is not loaded yet: the callers pass viewIfLoaded() straight in
    // and get none back.
    if (!view) {
        return nullptr;
    }
    // A view is tried before its subviews, so of two nested matches the outer one is returned.
    if (found(view)) {
        return view;
    }
    // Depth first, in subview order: the first subview's whole branch is searched before the
    // second is looked at.
    for (const auto& subview : view->subviews()) {
        if (auto hit = widgetDemoFind(subview, found)) {
            return hit;
        }
    }
    return nullptr;
}

// Whether a layer's predicate names the level of `index`, as the map's level filter writes it.
bool widgetDemoLayerKeepsToLevel(const ZLVMapStyleLayer& layer, int32_t index) {
    // For index 2 the text sought is "lvl == 2". The spelling has to agree with the map's filter,
    // or no layer counts as keeping to a level.
    const std::string description = layer.description();
    return description.find("lvl == " + std::to_string(index)) != std::string::npos;
}

// The mark may stand anywhere in the identifier, not just at its start.
bool widgetDemoIsLibraryLayer(const ZLVMapStyleLayer& layer) {
    return layer.identifier().find("_zlv") != std::string::npos;
}

} // namespace

std::string widgetDemoLevelName(const std::shared_ptr<ZLVLevel>& level) {
    if (!level) {
        return "none";
    }
    const std::string shortTitle = level->shortTitle();
    // A level without a short title and with index -1 reads "level -1".
    return shortTitle.empty() ? "level " + std::to_string(level->index()) : shortTitle;
}

std::string widgetDemoTextOf(const std::shared_ptr<ZLVLabel>& label) {
    std::string text = label && !label->isHidden() ? label->text().value_or("") : "";
    // Keeps one label to one output line: "Food\nCourt" becomes "Food Court".
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

// Registers nothing itself: shared_from_this() and the listener need an owner, which exists only
// once make_shared has returned, so show() does the wiring. `_guidanceWatch` is initialized from
// `_output` in the class, so `_output` must stay declared before it.
WidgetDemoScreen::WidgetDemoScreen(SampleOutput& output, std::shared_ptr<ZLVWindow> window,
                                   std::shared_ptr<ZLVMapWidgetViewController> widget)
    : _output(output), _window(std::move(window)), _host(std::make_shared<ZLVViewController>()),
      _widget(std::move(widget)), _arWatch(output) {}

std::shared_ptr<WidgetDemoScreen> WidgetDemoScreen::show(SampleOutput& output, const std::string& resources) {
    // Set first, so the folder is known before any view of the widget is built.
    ZLVViewAssets::setBundlePath(resources);
    auto window = std::make_shared<ZLVWindow>(ZLVRect{0.0, 0.0, 390.0, 844.0});
    window->setSafeAreaInsets({47.0, 0.0, 34.0, 0.0});
    auto widget =
        ZLVMapWidgetViewController::initWithConfiguration(ZLVMapWidgetConfiguration::defaultConfiguration());
    const auto screen = std::make_shared<WidgetDemoScreen>(output, window, widget);
    // Registered before the widget is presented, so a load that fails during the presentation is
    // heard too.
    widget->mapViewController()->addListener(screen);
    // As an application shows the map: over its own first screen, full screen.
    window->setRootViewController(screen->_host);
    window->makeKeyAndVisible();
    // Has to be set before presentViewController, which acts on it.
    widget->setModalPresentationStyle(ZLVModalPresentationStyle::fullScreen);
    screen->_host->presentViewController(widget, false);
    // Lays the window out now, so the first look below does not read views that still wait for
    // their layout.
    window->layoutIfNeeded();
    // The screen owns the timer and the timer owns this block; a strong pointer here would close
    // the circle and neither would ever be freed.
    std::weak_ptr<WidgetDemoScreen> weak = screen;
    screen->_watchTimer = ZLVMainLoop::installed()->scheduleTimer(kWatchSeconds, true, [weak] {
        if (const auto strong = weak.lock()) {
            strong->watch();
        }
    });
    // The first lines come at once instead of one timer interval later.
    screen->watch();
    return screen;
}

// Taken down in the reverse sense of show(): the timer goes first, so no look falls on a
// half-dismissed widget, then the listener, the widget and the window.
void WidgetDemoScreen::close() {
    if (_watchTimer) {
        _watchTimer->invalidate();
        _watchTimer = nullptr;
    }
    _widget->mapViewController()->removeListener(shared_from_this());
    _host->dismissViewControllerAnimated(false);
    _window->setRootViewController(nullptr);
    _window->setHidden(true);
}

void WidgetDemoScreen::event(const std::string& text) const {
    _output.line(SampleLineKind::WidgetEvent, "  widget: " + text);
}

// Fields are built as the text the lines print, so two looks differ just when the printed line
// would. Only reads; watch() does the storing.
WidgetDemoScreen::Seen WidgetDemoScreen::look() const {
    Seen seen;
    seen.loadingView = isLoadingViewShown();
    const auto& state = _widget->layoutState();
    seen.layoutState = widgetDemoLayoutStateName(state.value());
    // With the shop's title in the text, going from one shop's details straight to another's is a
    // change too, though the state's case stays the same.
    if (state.poi()) {
        seen.layoutState += " (" + state.poi()->title() + ")";
    }
    const auto selector = _widget->levelSelectorViewController();
    // The three levels share one field, so a change of one prints all three side by side, such as
    // "map F1, selector F2, user none".
    seen.levels =
        ZLVModelText::format("map %s, selector %s, user %s", widgetDemoLevelName(mapLevel()).c_str(),
                             widgetDemoLevelName(selectorLevel()).c_str(),
                             widgetDemoLevelName(selector ? selector->userLevel() : nullptr).c_str());
    seen.trackingMode = widgetDemoTrackingModeName(trackingMode());
    const auto alpha = puckAlpha();
    // One decimal is also the threshold: a fade from 0.42 to 0.38 stays "0.4" and makes no line.
    seen.puck = !alpha ? "none" : ZLVModelText::format("shown at alpha %.1f", *alpha);
    const auto highlighted = _widget->mapViewController()->highlightedPoi();
    seen.highlighted = highlighted ? highlighted->title() : "";
    const size_t layers = libraryLayerCount();
    const auto level = mapLevel();
    // Left empty while the style has no library layers or the map has no level.
    if (layers > 0 && level) {
        const size_t kept = libraryLayersOnLevel(level->index());
        // With 6 layers, 6 kept reads "all of the 6" and 4 kept reads "4 of the 6". The temporary
        // string behind c_str() lives until the whole assignment is done, so format() may read it.
        seen.filters = ZLVModelText::format("%s of the %zu \"_zlv\" layers keep to %s",
                                            kept == layers ? "all" : std::to_string(kept).c_str(), layers,
                                            widgetDemoLevelName(level).c_str());
    }
    const auto popup = std::dynamic_pointer_cast<ZLVPopupView>(
        widgetDemoFind(_widget->viewIfLoaded(), [](const std::shared_ptr<ZLVView>& view) {
            return std::dynamic_pointer_cast<ZLVPopupView>(view) != nullptr;
        }));
    const auto configuration = popup ? popup->configuration() : nullptr;
    // The title names the popup, its message stands in when there is no title, and an empty text
    // means no popup.
    seen.popup = configuration ? configuration->title.value_or(configuration->message.value_or("")) : "";
    const auto toast = _widget->componentContainerView()->toastContainerView()->lastShown();
    // The address is only compared, never followed: the toast may be gone by the next look.
    seen.toast = toast.get();
    return seen;
}

void WidgetDemoScreen::watch() {
    const Seen now = look();
    // The baseline of the first look, in the order of Seen's fields. "none" for the puck and the
    // empty texts keep the first look from announcing a missing puck, shop or popup.
    const Seen before = _seen.value_or(Seen{false, "", "", "", "none", "", "", "", nullptr});
    const bool first = !_seen;
    // `before` is a copy, so storing the new look here does not disturb the comparisons below.
    _seen = now;
    // Both sides are false when the first look finds no loading view; `first` makes that a line
    // anyway.
    if (first || now.loadingView != before.loadingView) {
        event(now.loadingView ? "loading view shown" : "loading view gone");
    }
    if (now.layoutState != before.layoutState) {
        event("layout state " + now.layoutState);
    }
    if (now.levels != before.levels) {
        event("levels: " + now.levels);
    }
    if (now.trackingMode != before.trackingMode) {
        event("tracking mode " + now.trackingMode);
    }
    if (now.puck != before.puck) {
        event("puck " + now.puck);
    }
    if (now.highlighted != before.highlighted) {
        event(now.highlighted.empty() ? "no shop highlighted" : "highlighted on the map: " + now.highlighted);
    }
    // Turning empty prints nothing but is remembered, so the same text is printed again when the
    // layers come back.
    if (now.filters != before.filters && !now.filters.empty()) {
        event("map layers: " + now.filters);
    }
    if (now.popup != before.popup) {
        event(now.popup.empty() ? "popup closed" : "popup \"" + now.popup + "\"");
    }
    if (now.toast && now.toast != before.toast) {
        // Fetched again for its text, since Seen keeps just the address.
        const auto toast = _widget->componentContainerView()->toastContainerView()->lastShown();
        event("toast \"" + (toast ? toast->label()->text().value_or("") : std::string()) + "\"");
    }
    _failureWatch.watch(*_widget, _output);
    _guidanceWatch.watch(*this);
    // The puck's moves are counted, not printed: how many depends on the pace of the walk.
    if (const auto fix = _widget->mapViewController()->mapView()->lastLocationUpdate()) {
        const std::pair<double, double> at{fix->latitude, fix->longitude};
        // The first fix only sets the starting point. Positions A, A, B, A over four looks count
        // as two moves; several moves between two looks count as one.
        if (_puckAt && *_puckAt != at) {
            ++_puckMoves;
        }
        _puckAt = at;
    }
    _arWatch.watch(*_widget);
}

bool WidgetDemoScreen::isLoadingViewShown() const {
    const auto loading = widgetDemoFind(_widget->viewIfLoaded(), [](const std::shared_ptr<ZLVView>& view) {
        return std::dynamic_pointer_cast<ZLVLoadingView>(view) != nullptr;
    });
    // Being in the tree is not enough: a view that is hidden or has no window counts as not shown.
    return loading && !loading->isHidden() && loading->window();
}

bool WidgetDemoScreen::isMapRendered() const {
    return _widget->mapViewController()->isMapFullyRendered();
}

std::shared_ptr<ZLVPopupView> WidgetDemoScreen::popupTitled(const std::string& title) const {
    return std::dynamic_pointer_cast<ZLVPopupView>(
        widgetDemoFind(_widget->viewIfLoaded(), [&title](const std::shared_ptr<ZLVView>& view) {
            const auto popup = std::dynamic_pointer_cast<ZLVPopupView>(view);
            // The title is part of the search, so popups with other titles are passed over, where
            // look() takes the first popup it finds. A popup without a title matches no text, not
            // even an empty one.
            return popup && popup->configuration() && popup->configuration()->title == title;
        }));
}

std::shared_ptr<ZLVLevel> WidgetDemoScreen::mapLevel() const {
    return _widget->mapViewController()->level();
}

std::shared_ptr<ZLVLevel> WidgetDemoScreen::selectorLevel() const {
    const auto selector = _widget->levelSelectorViewController();
    // None while the widget has no selector, as well as when the selector has no level selected.
    return selector ? selector->selectedLevel() : nullptr;
}

ZLVMapTrackingMode WidgetDemoScreen::trackingMode() const {
    return _widget->mapTrackingMode();
}

std::optional<double> WidgetDemoScreen::puckAlpha() const {
    const auto puck = _widget->mapViewController()->mapView()->userLocationView();
    // A puck view that sits in no parent counts as no user. One in the map with alpha 0 still
    // returns 0, so "transparent" and "absent" stay apart.
    if (!puck || !puck->superview()) {
        return std::nullopt;
    }
    return puck->alpha();
}

size_t WidgetDemoScreen::libraryLayerCount() const {
    const auto& style = _widget->mapViewController()->mapView()->mapboxView()->style();
    size_t count = 0;
    // A map without a style yet counts as zero layers. The conditional yields a vector of its own,
    // which the loop keeps alive to its end.
    for (const auto& layer : style ? style->layers() : std::vector<std::shared_ptr<ZLVMapStyleLayer>>{}) {
        count += widgetDemoIsLibraryLayer(*layer) ? 1 : 0;
    }
    return count;
}

size_t WidgetDemoScreen::libraryLayersOnLevel(int32_t index) const {
    const auto& style = _widget->mapViewController()->mapView()->mapboxView()->style();
    size_t count = 0;
    for (const auto& layer : style ? style->layers() : std::vector<std::shared_ptr<ZLVMapStyleLayer>>{}) {
        if (widgetDemoIsLibraryLayer(*layer) && widgetDemoLayerKeepsToLevel(*layer, index)) {
            bool other = false;
            // A predicate can name several levels. For index 1, a layer naming 1 and 2 passes the
            // test above, but 2 is found here and the layer is not counted. The range has to cover
            // the site's other levels.
            for (int32_t level = -1; level <= 4; ++level) {
                other = other || (level != index && widgetDemoLayerKeepsToLevel(*layer, level));
            }
            count += other ? 0 : 1;
        }
    }
    return count;
}

std::string WidgetDemoScreen::treeDump() const {
    return _window->dumpTree();
}

// Takes all layers of the style, not just the library's, and prints the same descriptions that the
// level count searches.
std::vector<std::string> WidgetDemoScreen::layerLines() const {
    std::vector<std::string> lines;
    const auto& style = _widget->mapViewController()->mapView()->mapboxView()->style();
    for (const auto& layer : style ? style->layers() : std::vector<std::shared_ptr<ZLVMapStyleLayer>>{}) {
        lines.push_back(layer->description());
    }
    return lines;
}

bool WidgetDemoScreen::snapshot(const std::string& file) const {
    // Applies pending layout first, so the picture shows the current state and not that of the
    // last pass.
    _window->layoutIfNeeded();
    return ZLVSnapshotCanvas::snapshot(*_window, file);
}

// The map's events have no field in Seen, so a repeated failure or tap prints a line each time.
void WidgetDemoScreen::mapDidFailToLoadWith(ZLVMapViewController&, ZLVMapLoadingFailure error) {
    event(error == ZLVMapLoadingFailure::InvalidUrl ? "the map failed to load: no usable style address"
                                                    : "the map failed to load");
}

void WidgetDemoScreen::mapDidReceiveTapOnMarker(ZLVMapViewController&,
                                                const std::shared_ptr<ZLVMapViewMarker>& marker) {
    // The marker is either the shop itself or a feature wrapping one. Both are tried, and a marker
    // that is neither is told without a name.
    const auto poi = std::dynamic_pointer_cast<ZLVPoi>(marker);
    const auto feature = std::dynamic_pointer_cast<ZLVFeatureMapViewMarker>(marker);
    const auto featurePoi = feature ? std::dynamic_pointer_cast<ZLVPoi>(feature->feature()) : nullptr;
    const auto shown = poi ? poi : featurePoi;
    event("the map heard a tap on " + (shown ? "the symbol of " + shown->title() : std::string("a marker")));
}

// Has its own line, so a tap that missed its symbol can be told from one that hit.
void WidgetDemoScreen::mapDidReceiveTap(ZLVMapViewController&) {
    event("the map heard a tap away from every symbol");
}

#include "examples/widget_demo/WidgetDemoSteps.h"

#include "api/Zelvor.h"
#include "api/managers/ZLVPathManager.h"
#include "api/managers/ZLVPoiManager.h"
#include "api/model/ZLVLevel.h"
#include "api/model/ZLVLocation.h"
#include "api/model/ZLVModelText.h"
#include "api/model/ZLVPath.h"
#include "api/model/ZLVPoi.h"
#include "api/model/ZLVPoiContainer.h"
#include "examples/sample/SampleRouteWalk.h"
#include "examples/sample/SampleRun.h"
#include "examples/sample/SampleStart.h"
#include "examples/widget_demo/WidgetDemoArSteps.h"
#include "examples/widget_demo/WidgetDemoScreen.h"
#include "examples/widget_demo/WidgetDemoScript.h"
#include "examples/widget_demo/WidgetDemoSite.h"
#include "platform/map/ZLVBaseMapView.h"
#include "platform/ui/controls/ZLVButton.h"
#include "platform/ui/input/ZLVPanGestureRecognizer.h"
#include "platform/ui/input/ZLVTapGestureRecognizer.h"
#include "tools/walk-simulator/ProgramClock.h"
#include "tools/walk-simulator/SampleWalk.h"
#include "ui/kit/ZLVPopupView.h"
#include "ui/map/ZLVMapView.h"
#include "ui/map/ZLVMapViewController.h"
#include "ui/widget/ZLVDrawerViewController.h"
#include "ui/widget/ZLVMapTrackingModeButton.h"
#include "ui/widget/ZLVMapWidgetViewController.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

constexpr const char* kMapNotAvailable = "Map not available.";
// The levels the walk goes between: it starts on level 1 and rides a lift to level 2.
constexpr int32_t kFirstLevel = 1;
constexpr int32_t kSecondLevel = 2;
// The zoom levels of a shop seen close (its symbol drawn) and of the mall seen whole.
constexpr double kShopZoom = 20.0;
constexpr double kMallZoom = 16.0;
// Where the script looks for a place the map draws nothing at the mall's zoom: below the window's top
// components, above the drawer, every 20 points.
constexpr double kEmptySearchTop = 150.0;
constexpr double kEmptySearchBottom = 550.0;
constexpr double kEmptySearchStep = 20.0;
// Long enough for a camera move of the map (0.3 s) to end.
constexpr double kCameraSettleSeconds = 0.5;
// A pan long enough to count as the user taking the map over (more than the map's 80 points).
constexpr double kPanPoints = 150.0;

bool isOnLevel(const std::shared_ptr<ZLVLevel>& level, int32_t index) {
    return level && level->index() == index;
}

// The first by title of the sample mall's shops on `index`, the walk's own start left out (the tap opens
// another); none when the level has no shop.
std::shared_ptr<ZLVPoi> shopToTap(WidgetDemoScript& script, int32_t index) {
    const auto site = sampleMall(script.zelvor());
    const auto poiManager = script.zelvor().poiManager();
    const auto all = site && poiManager ? poiManager->poisForSite(site) : nullptr;
    std::vector<std::shared_ptr<ZLVPoi>> shops;
    for (const auto& poi : all ? all->pois() : std::vector<std::shared_ptr<ZLVPoi>>{}) {
        const auto location = poi->location();
        if (poi->typeCode() == "shop" && location && isOnLevel(location->level(), index) &&
            poi->title() != script.options().sample.walkFrom) {
            shops.push_back(poi);
        }
    }
    std::sort(shops.begin(), shops.end(),
              [](const auto& first, const auto& second) { return first->title() < second->title(); });
    return shops.empty() ? nullptr : shops.front();
}

bool libraryStarts(WidgetDemoScript& script) {
    const auto shouldStop = [&script] { return script.shouldStop(); };
    SampleStart& start = script.start();
    start.startLibrary(script.zelvor());
    return start.waitUntilRunning(shouldStop) && start.loadContent(script.zelvor(), shouldStop);
}

bool comesUpWithoutAStyleAddress(WidgetDemoScript& script) {
    if (!script.showScreen()) {
        script.say("zelvor_widget_demo: the widget could not be shown");
        return false;
    }
    script.say("  the backend's configuration names no style address: the map has nothing to load");
    return script.waitUntil("the popup \"Map not available.\"", [](WidgetDemoScreen& screen) {
        return screen.popupTitled(kMapNotAvailable) != nullptr;
    });
}

bool backendPublishesTheAddress(WidgetDemoScript& script) {
    std::string error;
    if (!script.site().publishStyleAddress(error)) {
        script.say("zelvor_widget_demo: " + error);
        return false;
    }
    script.say("  the backend's configuration names the map's style again, under a newer version");
    return script.start().loadContent(script.zelvor(), [&script] { return script.shouldStop(); });
}

bool retryLoadsTheMap(WidgetDemoScript& script) {
    script.say("  tap: the popup's \"Try again\"");
    bool tapped = false;
    script.onMain([&tapped](WidgetDemoScreen& screen) {
        if (const auto popup = screen.popupTitled(kMapNotAvailable)) {
            popup->actionButton()->sendActionsForControlEvents(ZLVControl::Events::touchUpInside);
            tapped = true;
        }
    });
    if (!tapped) {
        script.say("zelvor_widget_demo: no popup to tap");
    }
    return tapped && script.waitUntil("the map to load", [](WidgetDemoScreen& screen) {
        return screen.isMapRendered() && !screen.isLoadingViewShown() &&
               !screen.popupTitled(kMapNotAvailable);
    });
}

bool overAShop(WidgetDemoScript& script) {
    const auto shop = shopToTap(script, kFirstLevel);
    if (!shop) {
        script.say("zelvor_widget_demo: no shop on level 1 of the sample mall");
        return false;
    }
    const ZLVCoordinate at = shop->location()->coordinate();
    script.say(
        ZLVModelText::format("  the map moves over %s at zoom %.0f", shop->title().c_str(), kShopZoom));
    script.onMain([at](WidgetDemoScreen& screen) {
        screen.widget()->mapViewController()->mapView()->mapboxView()->setCenterCoordinate(
            {at.latitude, at.longitude}, kShopZoom, 0, false);
    });
    // The building in focus brings its default level (the mall has no level 0: its lowest).
    if (!script.waitUntil("a level of the mall on the map",
                          [](WidgetDemoScreen& screen) { return screen.mapLevel() != nullptr; })) {
        return false;
    }
    const auto level = shop->location()->level();
    script.say("  the application shows " + widgetDemoLevelName(level));
    script.onMain(
        [level](WidgetDemoScreen& screen) { screen.widget()->mapViewController()->setLevel(level, false); });
    return script.waitUntil("level 1 on the map", [](WidgetDemoScreen& screen) {
        return screen.isMapRendered() && isOnLevel(screen.mapLevel(), kFirstLevel) &&
               screen.libraryLayersOnLevel(kFirstLevel) == screen.libraryLayerCount();
    });
}

bool tapOnAShopsSymbol(WidgetDemoScript& script) {
    const auto shop = shopToTap(script, kFirstLevel);
    if (!shop) {
        return false;
    }
    const ZLVCoordinate at = shop->location()->coordinate();
    script.say("  tap: the symbol of " + shop->title());
    script.onMain([at](WidgetDemoScreen& screen) {
        const auto& mapView = screen.widget()->mapViewController()->mapView();
        const ZLVPoint point = mapView->mapboxView()->convertCoordinateToPoint({at.latitude, at.longitude});
        mapView->tapGestureRecognizer()->simulateTapAtLocation(point);
    });
    return script.waitUntil("the details of " + shop->title(), [](WidgetDemoScreen& screen) {
        const auto& state = screen.widget()->layoutState();
        return state.value() == ZLVMapWidgetLayoutState::Case::poiDetails &&
               screen.widget()->mapViewController()->highlightedPoi();
    }) && script.waitForClock(ZLVDrawerViewController::kMoveSeconds + 0.1);
}

bool tapOnTheMap(WidgetDemoScript& script) {
    script.onMain([](WidgetDemoScreen& screen) {
        const auto& mapView = screen.widget()->mapViewController()->mapView();
        mapView->mapboxView()->setZoomLevel(kMallZoom, false);
    });
    if (!script.waitForClock(0.1)) {
        return false;
    }
    // The first place, row by row from the top, where the map draws nothing: away from the mall.
    std::optional<ZLVPoint> empty;
    script.onMain([&empty](WidgetDemoScreen& screen) {
        const auto& map = screen.widget()->mapViewController()->mapView()->mapboxView();
        for (double y = kEmptySearchTop; y <= kEmptySearchBottom && !empty; y += kEmptySearchStep) {
            for (double x = kEmptySearchStep; x < 390.0 && !empty; x += kEmptySearchStep) {
                if (map->visibleFeaturesAtPoint({x, y}).empty()) {
                    empty = ZLVPoint{x, y};
                }
            }
        }
    });
    if (!empty) {
        script.say("zelvor_widget_demo: the map draws something everywhere");
        return false;
    }
    script.say(
        ZLVModelText::format("  tap: the map at (%.0f, %.0f), where it draws nothing", empty->x, empty->y));
    script.onMain([at = *empty](WidgetDemoScreen& screen) {
        screen.widget()->mapViewController()->mapView()->tapGestureRecognizer()->simulateTapAtLocation(at);
    });
    return script.waitUntil("the base state", [](WidgetDemoScreen& screen) {
        return screen.widget()->layoutState().value() == ZLVMapWidgetLayoutState::Case::base &&
               !screen.widget()->mapViewController()->highlightedPoi();
    }) && script.waitForClock(ZLVDrawerViewController::kMoveSeconds + 0.1);
}

bool walkStarts(WidgetDemoScript& script) {
    const auto& options = script.options().sample;
    const auto from = samplePlace(script.zelvor(), options.walkFrom);
    const auto to = samplePlace(script.zelvor(), options.walkTo);
    const auto pathManager = script.zelvor().pathManager();
    const auto path =
        from && to && pathManager ? pathManager->calculatePathFromLocation(from, {to}) : nullptr;
    if (!path) {
        script.say("zelvor_widget_demo: no route from \"" + options.walkFrom + "\" to \"" + options.walkTo +
                   "\"");
        return false;
    }
    std::string reason;
    auto walk =
        walk_simulator::SampleWalk::alongRoute(script.clock(), sampleRoutePoints(*path), options.walkSeed,
                                               sampleResources(options) + "/content", reason);
    if (!walk) {
        script.say("zelvor_widget_demo: cannot walk the route: " + reason);
        return false;
    }
    script.say(ZLVModelText::format("  the walk from %s to %s: a route of %.0f m, %.0f s of walking by lift",
                                    from->title().c_str(), to->title().c_str(),
                                    static_cast<double>(path->walkingDistance()), walk->durationSeconds()));
    const bool started = walk->start();
    script.setWalk(std::move(walk));
    if (!started) {
        script.say("zelvor_widget_demo: the walk did not start: the library's ranging did not");
        return false;
    }
    // The camera's move to the user ends before the picture.
    return script.waitUntil("the first counted location", [](WidgetDemoScreen& screen) {
        return screen.trackingMode() == ZLVMapTrackingMode::locationTracking && screen.puckAlpha() == 1.0 &&
               screen.puckMoves() > 0;
    }) && script.waitForClock(kCameraSettleSeconds);
}

// The clock holds still from the pan to the tracking button's tap: the walk cannot reach the lift in
// between, and the lines keep their order.
bool panStopsTracking(WidgetDemoScript& script) {
    script.clock().pause();
    script.say(ZLVModelText::format("  pan: %.0f points to the right", kPanPoints));
    script.onMain([](WidgetDemoScreen& screen) {
        const auto& pan = screen.widget()->mapViewController()->mapView()->panGestureRecognizer();
        using State = ZLVGestureRecognizer::State;
        pan->play({{State::began, {195.0, 422.0}, {0.0, 0.0}, {10.0, 0.0}, 1},
                   {State::changed, {195.0 + kPanPoints / 2, 422.0}, {kPanPoints / 2, 0.0}, {10.0, 0.0}, 1},
                   {State::changed, {195.0 + kPanPoints, 422.0}, {kPanPoints, 0.0}, {10.0, 0.0}, 1},
                   {State::ended, {195.0 + kPanPoints, 422.0}, {kPanPoints, 0.0}, {10.0, 0.0}, 1}});
    });
    const bool stopped = script.waitUntil("tracking to stop", [](WidgetDemoScreen& screen) {
        return screen.trackingMode() == ZLVMapTrackingMode::noTracking;
    });
    if (!stopped) {
        script.clock().resume();
    }
    return stopped;
}

bool trackingButtonResumes(WidgetDemoScript& script) {
    script.say("  tap: the tracking button");
    script.onMain([](WidgetDemoScreen& screen) {
        screen.widget()->mapTrackingModeButton()->sendActionsForControlEvents(
            ZLVControl::Events::touchUpInside);
    });
    const bool resumed = script.waitUntil("tracking to resume", [](WidgetDemoScreen& screen) {
        return screen.trackingMode() == ZLVMapTrackingMode::locationTracking;
    });
    script.clock().resume();
    return resumed;
}

bool liftToTheNextLevel(WidgetDemoScript& script) {
    return script.waitUntil("level 2 on the selector and the map", [](WidgetDemoScreen& screen) {
        return isOnLevel(screen.selectorLevel(), kSecondLevel) &&
               isOnLevel(screen.mapLevel(), kSecondLevel) &&
               screen.libraryLayersOnLevel(kSecondLevel) == screen.libraryLayerCount();
    });
}

bool positionFades(WidgetDemoScript& script) {
    const auto* walk = script.walk();
    if (!script.options().shortened && walk &&
        !script.waitUntil("the end of the walk", [walk](WidgetDemoScreen&) { return walk->isFinished(); })) {
        return false;
    }
    script.stopWalk();
    script.say(script.options().shortened ? "  the walk stops on level 2: no more readings"
                                          : "  the walk is over: no more readings");
    return script.waitUntil("the puck to dim", [](WidgetDemoScreen& screen) {
        const auto alpha = screen.puckAlpha();
        return alpha && *alpha > 0.0 && *alpha < 1.0;
    });
}

} // namespace

const std::vector<WidgetDemoStep>& widgetDemoSteps() {
    static const std::vector<WidgetDemoStep> steps = {
        {"start", "The library starts; the mall's content comes from the backend", libraryStarts},
        {"no-address", "The widget comes up while the map has no style address", comesUpWithoutAStyleAddress},
        {"publish", "The backend publishes the style address", backendPublishesTheAddress},
        {"retry", "Try again: the map loads", retryLoadsTheMap},
        {"shop", "The map over a shop on level 1", overAShop},
        {"details", "A tap on the shop's symbol opens its details", tapOnAShopsSymbol},
        {"base", "A tap on the map returns to the search", tapOnTheMap},
        {"walk", "The walk starts: the first counted location", walkStarts},
        {"pan", "A pan stops tracking", panStopsTracking},
        {"tracking", "The tracking button resumes it", trackingButtonResumes},
        {"lift", "The lift to level 2", liftToTheNextLevel},
        {"fade", "The position fades", positionFades},
    };
    // Then augmented reality, on a second walk.
    static const std::vector<WidgetDemoStep> withAr = [] {
        std::vector<WidgetDemoStep> all = steps;
        const auto ar = widgetDemoArSteps();
        all.insert(all.end(), ar.begin(), ar.end());
        return all;
    }();
    return withAr;
}

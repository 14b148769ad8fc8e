/*
 * Holds the demo's main steps and joins them with the failure, guidance and augmented reality
 * steps into one ordered table. A step acts on the library, the site or the screen, then polls
 * through the script until the outcome shows, and returns false to report that it did not. The
 * steps lean on the state left by earlier ones: the popup has to be up before the retry, and the
 * map has to be over the shop before its symbol is tapped.
 */
#include "examples/widget_demo/WidgetDemoSteps.h"

#include "api/Zelvor.h"
#include "api/managers/ZLVPoiManager.h"
#include "api/model/ZLVLevel.h"
#include "api/model/ZLVLocation.h"
#include "api/model/ZLVModelText.h"
#include "api/model/ZLVPoi.h"
#include "api/model/ZLVPoiContainer.h"
#include "examples/sample/SampleRun.h"
#include "examples/sample/SampleStart.h"
#include "examples/widget_demo/WidgetDemoArSteps.h"
#include "examples/widget_demo/WidgetDemoFailureSteps.h"
#include "examples/widget_demo/WidgetDemoGuidanceSteps.h"
#include "examples/widget_demo/WidgetDemoScreen.h"
#include "examples/widget_demo/WidgetDemoScript.h"
#include "examples/widget_demo/WidgetDemoSite.h"
#include "platform/map/ZLVBaseMapView.h"
#include "platform/ui/controls/ZLVButton.h"
#include "platform/ui/input/ZLVTapGestureRecognizer.h"
#include "ui/kit/ZLVPopupView.h"
#include "ui/map/ZLVMapView.h"
#include "ui/map/ZLVMapViewController.h"
#include "ui/widget/ZLVDrawerViewController.h"
#include "ui/widget/ZLVMapWidgetViewController.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <optional>

namespace {

// Shared by the step that waits for the popup and the one that taps it and waits for it to go, so
// that they look for the same title.
constexpr const char* kMapNotAvailable = "Map not available.";
// The level of the shop the map moves over (the walk starts there too).
constexpr int32_t kFirstLevel = 1;
// The zoom levels of a shop seen close (its symbol drawn) and of the mall seen whole.
constexpr double kShopZoom = 20.0;
constexpr double kMallZoom = 16.0;
// Where the script looks for a place the map draws nothing at the mall's zoom: below the window's top
// components, above the drawer, every 20 points.
constexpr double kEmptySearchTop = 150.0;
constexpr double kEmptySearchBottom = 550.0;
constexpr double kEmptySearchStep = 20.0;

// A null level matches no index, so a place without a level is passed over and a map that shows
// none yet keeps its wait going.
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
    // Without a site, a manager or a list the loop runs over an empty vector, and the result is
    // null. The conditional yields a vector of its own, which the loop keeps alive.
    for (const auto& poi : all ? all->pois() : std::vector<std::shared_ptr<ZLVPoi>>{}) {
        const auto location = poi->location();
        if (poi->typeCode() == "shop" && location && isOnLevel(location->level(), index) &&
            poi->title() != script.options().sample.walkFrom) {
            shops.push_back(poi);
        }
    }
    // Sorting makes the choice independent of the order in which the manager lists the places.
    // overAShop() and tapOnAShopsSymbol() each search anew and have to arrive at the same shop.
    std::sort(shops.begin(), shops.end(),
              [](const auto& first, const auto& second) { return first->title() < second->title(); });
    return shops.empty() ? nullptr : shops.front();
}

bool libraryStarts(WidgetDemoScript& script) {
    const auto shouldStop = [&script] { return script.shouldStop(); };
    SampleStart& start = script.start();
    start.startLibrary(script.zelvor());
    // The content is asked for only once the library runs; a failed or interrupted start skips the
    // load.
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
    // Publishing only changes the served files. The library learns of the address through this
    // load, which therefore has to come before the retry.
    return script.start().loadContent(script.zelvor(), [&script] { return script.shouldStop(); });
}

bool retryLoadsTheMap(WidgetDemoScript& script) {
    script.say("  tap: the popup's \"Try again\"");
    // Stays false when the popup is gone or the main loop could not run the work. Capturing it by
    // reference works because onMain() returns after the work ran.
    bool tapped = false;
    script.onMain([&tapped](WidgetDemoScreen& screen) {
        if (const auto popup = screen.popupTitled(kMapNotAvailable)) {
            // The event goes straight to the button, so the step does not depend on where the
            // popup lies in the window.
            popup->actionButton()->sendActionsForControlEvents(ZLVControl::Events::touchUpInside);
            tapped = true;
        }
    });
    if (!tapped) {
        script.say("zelvor_widget_demo: no popup to tap");
    }
    // All three conditions are needed: a rendered map could still be covered by the loading view
    // or the popup.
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
    // shopToTap() returns only shops that have a location and a level, so neither is checked again
    // here.
    const ZLVCoordinate at = shop->location()->coordinate();
    script.say(
        ZLVModelText::format("  the map moves over %s at zoom %.0f", shop->title().c_str(), kShopZoom));
    // The move is not animated. The coordinate is captured by value, so the work needs nothing
    // from the shop.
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
    // Set only after the mall's default level has appeared, so that the default does not arrive
    // later and replace this one.
    script.onMain(
        [level](WidgetDemoScreen& screen) { screen.widget()->mapViewController()->setLevel(level, false); });
    // The level alone is not enough: the library's layers have to follow it. With 5 of 7 layers on
    // level 1 the wait goes on; with 7 of 7 it ends.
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
        // The window point depends on the map's current centre and zoom, so it is worked out in
        // the same turn of the main loop as the tap.
        const ZLVPoint point = mapView->mapboxView()->convertCoordinateToPoint({at.latitude, at.longitude});
        mapView->tapGestureRecognizer()->simulateTapAtLocation(point);
    });
    // The state and the highlight are checked first. The drawer's move time plus 0.1 s of the
    // program's clock then passes, so that the step ends with the drawer at rest.
    return script.waitUntil("the details of " + shop->title(), [](WidgetDemoScreen& screen) {
        const auto& state = screen.widget()->layoutState();
        return state.value() == ZLVMapWidgetLayoutState::Case::poiDetails &&
               screen.widget()->mapViewController()->highlightedPoi();
    }) && script.waitForClock(ZLVDrawerViewController::kMoveSeconds + 0.1);
}

bool tapOnTheMap(WidgetDemoScript& script) {
    // Zooming out brings the mall's surroundings into the window, which gives the search below
    // empty places to find. The short wait lets the map take up the new zoom before it is asked
    // what it draws.
    script.onMain([](WidgetDemoScreen& screen) {
        const auto& mapView = screen.widget()->mapViewController()->mapView();
        mapView->mapboxView()->setZoomLevel(kMallZoom, false);
    });
    if (!script.waitForClock(0.1)) {
        return false;
    }
    // The first place, row by row from the top, where the map draws nothing: away from the mall. Found
    // and tapped in one turn of the main loop, so that no tile or symbol placed in between lies under it.
    std::optional<ZLVPoint> empty;
    script.onMain([&empty, &script](WidgetDemoScreen& screen) {
        const auto& mapView = screen.widget()->mapViewController()->mapView();
        const auto& map = mapView->mapboxView();
        // Rows run 150, 170 and so on to 550, columns 20, 40 and so on to 380: at most 21 x 19 =
        // 399 points. Testing `empty` in both conditions ends both loops at the first hit, before
        // either coordinate moves on.
        for (double y = kEmptySearchTop; y <= kEmptySearchBottom && !empty; y += kEmptySearchStep) {
            for (double x = kEmptySearchStep; x < 390.0 && !empty; x += kEmptySearchStep) {
                if (map->visibleFeaturesAtPoint({x, y}).empty()) {
                    empty = ZLVPoint{x, y};
                }
            }
        }
        if (empty) {
            script.say(ZLVModelText::format("  tap: the map at (%.0f, %.0f), where it draws nothing",
                                            empty->x, empty->y));
            mapView->tapGestureRecognizer()->simulateTapAtLocation(*empty);
        }
    });
    if (!empty) {
        script.say("zelvor_widget_demo: the map draws something everywhere");
        return false;
    }
    // The reverse of what tapOnAShopsSymbol() waits for: the details have closed and the shop is
    // no longer highlighted.
    return script.waitUntil("the base state", [](WidgetDemoScreen& screen) {
        return screen.widget()->layoutState().value() == ZLVMapWidgetLayoutState::Case::base &&
               !screen.widget()->mapViewController()->highlightedPoi();
    }) && script.waitForClock(ZLVDrawerViewController::kMoveSeconds + 0.1);
}

// The parts of the table, one after the other.
std::vector<WidgetDemoStep> widgetDemoInOrder(std::initializer_list<std::vector<WidgetDemoStep>> parts) {
    // The steps are copied, since the elements of an initializer list are const and cannot be
    // moved from.
    std::vector<WidgetDemoStep> steps;
    for (const auto& part : parts) {
        steps.insert(steps.end(), part.begin(), part.end());
    }
    return steps;
}

} // namespace

const std::vector<WidgetDemoStep>& widgetDemoSteps(bool shortened) {
    // Both tables are built once, at the first call, whichever is asked for, and live until the
    // program ends, so the returned reference stays valid. The short table has to be declared
    // first because the full one copies it.
    static const std::vector<WidgetDemoStep> shortSteps = widgetDemoInOrder({
        {
            {"start", "The library starts; the mall's content comes from the backend", libraryStarts},
            {"no-address", "The widget comes up while the map has no style address",
             comesUpWithoutAStyleAddress},
            {"publish", "The backend publishes the style address", backendPublishesTheAddress},
            {"retry", "Try again: the map loads", retryLoadsTheMap},
            {"shop", "The map over a shop on level 1", overAShop},
            {"details", "A tap on the shop's symbol opens its details", tapOnAShopsSymbol},
        },
        widgetDemoFailureSteps(),
        {
            {"base", "A tap on the map returns to the search", tapOnTheMap},
        },
        widgetDemoGuidanceSteps(),
    });
    // Then augmented reality, on a second walk.
    static const std::vector<WidgetDemoStep> steps = widgetDemoInOrder({shortSteps, widgetDemoArSteps()});
    return shortened ? shortSteps : steps;
}

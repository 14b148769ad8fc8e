#include "examples/widget_demo/WidgetDemoArSteps.h"

#include "api/Zelvor.h"
#include "api/managers/ZLVPathManager.h"
#include "api/managers/ZLVPositionManager.h"
#include "api/model/ZLVCalculatedLocation.h"
#include "api/model/ZLVLevel.h"
#include "api/model/ZLVLocation.h"
#include "api/model/ZLVModelText.h"
#include "api/model/ZLVPath.h"
#include "api/model/ZLVPoi.h"
#include "ar/api/ZLVARController.h"
#include "ar/view/ZLVARFloorScannerController.h"
#include "ar/view/ZLVARObjectCollectorController.h"
#include "ar/view/ZLVARViewController.h"
#include "examples/sample/SampleRouteWalk.h"
#include "examples/sample/SampleRun.h"
#include "examples/sample/SampleStart.h"
#include "examples/widget_demo/WidgetDemoArWatch.h"
#include "examples/widget_demo/WidgetDemoGuidanceSteps.h"
#include "examples/widget_demo/WidgetDemoScreen.h"
#include "examples/widget_demo/WidgetDemoScript.h"
#include "platform/ar/ZLVReplayARSession.h"
#include "platform/camera/ZLVCaptureDevice.h"
#include "platform/mainloop/ZLVMainLoop.h"
#include "platform/map/ZLVBaseMapView.h"
#include "platform/ui/controllers/ZLVViewController.h"
#include "platform/ui/controls/ZLVButton.h"
#include "platform/ui/input/ZLVTapGestureRecognizer.h"
#include "tools/walk-simulator/ProgramClock.h"
#include "tools/walk-simulator/SampleWalk.h"
#include "ui/map/ZLVMapView.h"
#include "ui/map/ZLVMapViewController.h"
#include "ui/screens/ZLVPoiDetailViewController.h"
#include "ui/screens/ZLVPoiLocationDetailsView.h"
#include "ui/screens/ZLVRouteSummaryViewController.h"
#include "ui/widget/ZLVArButton.h"
#include "ui/widget/ZLVDrawerViewController.h"
#include "ui/widget/ZLVLevelSelectorViewController.h"
#include "ui/widget/ZLVMapWidgetViewController.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <utility>

namespace {

using State = ZLVARViewControllerState;

// The camera's frames a second: enough for the floor scanner, the coins and the library's AR positioning,
// few enough for a loaded machine.
constexpr double kFrameRate = 10.0;
// How the AR space lies against the site's frame: turned by this angle (radians, counter-clockwise) about
// the place where tracking starts, which is its origin.
constexpr double kArSpaceTurn = 0.7;
// The camera's height above the floor (m), as the phone is held.
constexpr double kCameraHeight = 1.4;
// Below this a second's move (m) is standing still: a lift's door, its cabin, the destination.
constexpr double kStillMetres = 0.01;
// Seconds the camera stays on after the walk ends: the user stands at the destination.
constexpr double kStillAtTheEnd = 30.0;
// The floor plane world tracking finds under the camera: a square this wide (m).
constexpr double kFloorPlaneSide = 4.0;
// The zoom at which the map draws a shop's symbol.
constexpr double kShopZoom = 20.0;
// Seconds of the second walk before the user looks for the destination: the library places the user
// anew from the readings of its first steps.
constexpr double kSettleSeconds = 10.0;

// The camera's frames along `walk` from its second `from` on (the first frame at `startTimestamp`,
// seconds since 1970): each second of the walk a leg of ZLVReplayARSession::generateWalk at that
// second's pace, or the camera held still while the walker waits; its height above the floor where
// tracking started goes with the walk's (the lift). Every frame carries the floor plane under the
// camera, which the session reports only while plane detection is on.
std::vector<ZLVARSessionFrame> arFramesAlong(const walk_simulator::SampleWalk& walk, double from,
                                             double startTimestamp) {
    const auto origin = walk.planarPointAt(from);
    const double c = std::cos(kArSpaceTurn);
    const double s = std::sin(kArSpaceTurn);
    // Floor x and floor y of the AR space (floor y is minus AR z).
    const auto onTheFloor = [&](double second) {
        const auto point = walk.planarPointAt(second);
        const double east = point.x - origin.x;
        const double north = point.y - origin.y;
        return std::pair{c * east - s * north, s * east + c * north};
    };
    const auto perSecond = static_cast<size_t>(kFrameRate);
    std::vector<ZLVARSessionFrame> frames;
    const double end = walk.durationSeconds() + kStillAtTheEnd;
    for (double second = from; second < end; second += 1.0) {
        const double timestamp = startTimestamp + (second - from);
        const auto here = onTheFloor(second);
        const auto there = onTheFloor(second + 1.0);
        const double metres = std::hypot(there.first - here.first, there.second - here.second);
        std::vector<ZLVARSessionFrame> leg;
        if (metres > kStillMetres) {
            leg =
                ZLVReplayARSession::generateWalk({here, there}, metres, kFrameRate, timestamp, kCameraHeight);
            leg.resize(std::min(leg.size(), perSecond)); // the next second's leg starts where this one ends
        } else {
            // Looking where it looked last.
            ZLVARSessionFrame still = frames.empty() ? ZLVARSessionFrame{} : frames.back();
            still.matrix[3] = here.first;
            still.matrix[11] = -here.second;
            for (size_t frame = 0; frame < perSecond; ++frame) {
                still.timestamp = timestamp + static_cast<double>(frame) / kFrameRate;
                leg.push_back(still);
            }
        }
        for (auto& frame : leg) {
            const double height = walk.planarPointAt(from + (frame.timestamp - startTimestamp)).height;
            frame.matrix[7] = kCameraHeight + height - origin.height;
            ZLVARPlaneAnchor floor;
            floor.identifier = "floor";
            floor.transform[3] = frame.matrix[3];
            floor.transform[7] = frame.matrix[7] - kCameraHeight;
            floor.transform[11] = frame.matrix[11];
            floor.extent = {kFloorPlaneSide, 0.0, kFloorPlaneSide};
            frame.planes = {floor};
            frames.push_back(std::move(frame));
        }
    }
    return frames;
}

std::shared_ptr<ZLVARViewController> arScreenOf(WidgetDemoScreen& screen) {
    return WidgetDemoArWatch::arScreen(*screen.widget());
}

bool arScreenIn(WidgetDemoScreen& screen, State state) {
    const auto ar = arScreenOf(screen);
    return ar && ar->appearance() == ZLVViewController::Appearance::appeared && ar->state() == state;
}

// From the settled heading until the AR screen runs its session the walk holds still (the clock is paused):
// the user stops to look for the destination and start guidance, however fast the program's clock runs
// (at its full pace the walk is over in seconds). Only the drawers' moves let the clock on, for as long
// as they take.
// How many holds the script's thread has on the clock (the script's thread only).
int heldTimes = 0;

bool holdTheWalk(WidgetDemoScript& script) {
    script.clock().pause();
    ++heldTimes;
    return true;
}

void releaseTheWalk(WidgetDemoScript& script) {
    if (heldTimes > 0) {
        --heldTimes;
        script.clock().resume();
    }
}

// A step that fails lets the clock go: the run ends, and the library's stop runs on the clock.
WidgetDemoStep releasingOnFailure(WidgetDemoStep step) {
    step.run = [run = std::move(step.run)](WidgetDemoScript& script) {
        const bool done = run(script);
        while (!done && heldTimes > 0) {
            releaseTheWalk(script);
        }
        return done;
    };
    return step;
}

// The drawer's move after a tap, on the clock, the walk held again afterwards.
bool drawerMoves(WidgetDemoScript& script) {
    releaseTheWalk(script);
    const bool moved = script.waitForClock(ZLVDrawerViewController::kMoveSeconds + 0.1);
    holdTheWalk(script);
    return moved;
}

bool secondWalkStarts(WidgetDemoScript& script) {
    script.stopWalk();
    // The first walk's readings are over: the library gives the position up before the second walk.
    if (!script.waitUntil("the position lost", [](WidgetDemoScreen& screen) {
            const auto alpha = screen.puckAlpha();
            return (!alpha || *alpha == 0.0) && screen.trackingMode() == ZLVMapTrackingMode::noTracking;
        })) {
        return false;
    }
    if (!widgetDemoWalkTheRoute(script, "second walk")) {
        return false;
    }
    if (!script.waitUntil("the user on level 1 again", [](WidgetDemoScreen& screen) {
            const auto selector = screen.widget()->levelSelectorViewController();
            const auto user = selector ? selector->userLevel() : nullptr;
            return user && user->index() == 1;
        })) {
        return false;
    }
    // The library has placed the user anew where the second walk begins: it knew them at the first
    // walk's end, a level up.
    const auto* walk = script.walk();
    if (!script.waitUntil("the second walk's first stretch",
                          [walk](WidgetDemoScreen&) { return walk->elapsedSeconds() >= kSettleSeconds; })) {
        return false;
    }
    // AR needs the user's heading; the library settles it from the first steps of the walk.
    script.say("  the user walks on until the library has settled the heading");
    return script.waitUntil("a heading good enough for AR", [](WidgetDemoScreen&) {
        const auto positions = Zelvor::shared()->positionManager();
        const auto location = positions ? positions->currentCalculatedLocation() : nullptr;
        return location && location->headingAccuracyClass() == ZLVHeadingAccuracyClassEstimated;
    }) && holdTheWalk(script);
}

// The destination's details from a tap on its symbol. The clock holds still from the map's move to the
// tap: no location moves the map away from the symbol meanwhile.
bool tapOnTheDestinationsSymbol(WidgetDemoScript& script) {
    const auto destination = samplePlace(script.zelvor(), script.options().sample.walkTo);
    const auto location = destination ? destination->location() : nullptr;
    if (!location || !location->level()) {
        script.say("zelvor_widget_demo: the walk's destination has no place on a level");
        return false;
    }
    const ZLVCoordinate at = location->coordinate();
    const auto level = location->level();
    script.clock().pause();
    script.say(ZLVModelText::format("  the map moves over %s on %s at zoom %.0f",
                                    destination->title().c_str(), widgetDemoLevelName(level).c_str(),
                                    kShopZoom));
    script.onMain([at, level](WidgetDemoScreen& screen) {
        const auto& map = screen.widget()->mapViewController();
        map->mapView()->mapboxView()->setCenterCoordinate({at.latitude, at.longitude}, kShopZoom, 0, false);
        map->setLevel(level, false);
    });
    const int32_t index = level->index();
    bool shown = script.waitUntil("the destination's level on the map", [index](WidgetDemoScreen& screen) {
        const auto shown = screen.mapLevel();
        return screen.isMapRendered() && shown && shown->index() == index &&
               screen.libraryLayersOnLevel(index) == screen.libraryLayerCount();
    });
    if (shown) {
        script.say("  tap: the symbol of " + destination->title());
        script.onMain([at](WidgetDemoScreen& screen) {
            const auto& mapView = screen.widget()->mapViewController()->mapView();
            mapView->tapGestureRecognizer()->simulateTapAtLocation(
                mapView->mapboxView()->convertCoordinateToPoint({at.latitude, at.longitude}));
        });
    }
    script.clock().resume();
    return shown && script.waitUntil("the details of " + destination->title(), [](WidgetDemoScreen& screen) {
        return screen.widget()->layoutState().value() == ZLVMapWidgetLayoutState::Case::poiDetails &&
               screen.widget()->poiDetailViewController();
    }) && drawerMoves(script);
}

// A tap on the action button of the drawer's screen (`button` names it as it reads), then the layout
// state it leads to and the drawer's move.
bool tapTheActionButton(
    WidgetDemoScript& script, const std::string& button,
    const std::function<std::shared_ptr<ZLVPoiLocationDetailsView>(ZLVMapWidgetViewController&)>& view,
    ZLVMapWidgetLayoutState::Case next) {
    script.say("  tap: \"" + button + "\"");
    bool tapped = false;
    script.onMain([&](WidgetDemoScreen& screen) {
        if (const auto details = view(*screen.widget())) {
            details->actionButton()->sendActionsForControlEvents(ZLVControl::Events::touchUpInside);
            tapped = true;
        }
    });
    return tapped &&
           script.waitUntil(
               "the layout after \"" + button + "\"",
               [next](WidgetDemoScreen& screen) { return screen.widget()->layoutState().value() == next; }) &&
           drawerMoves(script);
}

bool directionsOpensTheSummary(WidgetDemoScript& script) {
    return tapTheActionButton(
        script, "Directions",
        [](ZLVMapWidgetViewController& widget) {
            const auto& details = widget.poiDetailViewController();
            return details ? details->locationDetailsView() : nullptr;
        },
        ZLVMapWidgetLayoutState::Case::routeSummary);
}

bool navigateStartsGuidance(WidgetDemoScript& script) {
    return tapTheActionButton(
               script, "Navigate",
               [](ZLVMapWidgetViewController& widget) {
                   const auto& summary = widget.routeSummaryViewController();
                   return summary ? summary->locationDetailsView() : nullptr;
               },
               ZLVMapWidgetLayoutState::Case::pathFinding) &&
           script.waitUntil("the map to follow the route and the AR button to turn ready",
                            [](WidgetDemoScreen& screen) {
                                return screen.trackingMode() == ZLVMapTrackingMode::pathTracking &&
                                       WidgetDemoArWatch::isArButtonReady(*screen.widget());
                            });
}

// The AR session is made while the clock holds still, so that its first frame is the walk's second at
// which the AR screen runs it: the screen appears one transition after the grant, which comes at once.
bool arButtonOpensTheArScreen(WidgetDemoScript& script) {
    const auto* walk = script.walk();
    if (!walk) {
        return false;
    }
    script.clock().pause();
    const double delay = ZLVViewController::kTransitionSeconds;
    const double from = walk->elapsedSeconds() + delay;
    auto frames = arFramesAlong(*walk, from, script.clock().wallSeconds() + delay);
    script.say(
        ZLVModelText::format("  the AR session: %zu camera frames of the walk from its second %.0f on, "
                             "the AR space turned %.0f degrees against the site's",
                             frames.size(), std::floor(from), kArSpaceTurn * 180.0 / std::numbers::pi));
    script.onMain([frames = std::move(frames)](WidgetDemoScreen&) mutable {
        const auto controller = Zelvor::shared()->arController();
        if (!controller) {
            return;
        }
        auto session = std::make_shared<ZLVReplayARSession>(std::move(frames));
        session->setDelegate(controller);
        session->deliverOnMainLoop(ZLVMainLoop::installed());
        controller->setArSession(std::move(session));
    });
    // The system's prompt, answered as the user taps "Allow".
    ZLVCaptureDevice::setRequestAnswer(true);
    script.say("  tap: the AR button; the system's camera prompt is answered \"Allow\"");
    script.onMain([](WidgetDemoScreen& screen) {
        if (const auto button = screen.widget()->arButton()) {
            button->sendActionsForControlEvents(ZLVControl::Events::touchUpInside);
        }
    });
    const bool presented = script.waitUntil(
        "the AR screen presented", [](WidgetDemoScreen& screen) { return arScreenOf(screen) != nullptr; });
    script.clock().resume();
    // The session runs once the screen appears: the walk goes on from here.
    releaseTheWalk(script);
    return presented && script.waitUntil("the AR screen scanning", [](WidgetDemoScreen& screen) {
        return arScreenIn(screen, State::scanning);
    });
}

bool startScanningFindsTheFloor(WidgetDemoScript& script) {
    script.say("  tap: the scanner's \"Start\", the camera on the floor");
    script.onMain([](WidgetDemoScreen& screen) {
        if (const auto ar = arScreenOf(screen)) {
            ar->floorScannerController()->instructionsButton()->sendActionsForControlEvents(
                ZLVControl::Events::touchUpInside);
        }
    });
    return script.waitUntil("the path on the floor", [](WidgetDemoScreen& screen) {
        const auto ar = arScreenOf(screen);
        return arScreenIn(screen, State::displayingPath) && WidgetDemoArWatch::isPathOnTheFloor(*ar);
    });
}

bool pathMovesOn(WidgetDemoScript& script) {
    return script.waitUntil("the path to move on",
                            [](WidgetDemoScreen& screen) { return screen.arWatch().pathMoves() > 0; });
}

bool portalCardAtTheLift(WidgetDemoScript& script) {
    return script.waitUntil("the portal card", [](WidgetDemoScreen& screen) {
        return arScreenIn(screen, State::changingPortal);
    });
}

bool scanningAgainAfterTheLift(WidgetDemoScript& script) {
    return script.waitUntil("scanning after the level change", [](WidgetDemoScreen& screen) {
        return arScreenIn(screen, State::scanning);
    }) && startScanningFindsTheFloor(script);
}

// Arrival, and the coins the user walked into on the way: the walk keeps to the route, along which the
// library lays the path and its coins, so a walk that meets no coin shows coins off the path or none.
bool destinationCardOnArrival(WidgetDemoScript& script) {
    if (!script.waitUntil("the destination card", [](WidgetDemoScreen& screen) {
            const auto ar = arScreenOf(screen);
            return arScreenIn(screen, State::destinationReached) && !ar->destinationView()->isHidden();
        })) {
        return false;
    }
    int64_t coins = 0;
    script.onMain([&coins](WidgetDemoScreen& screen) {
        if (const auto ar = arScreenOf(screen)) {
            coins = ar->objectCollectorController()->score();
        }
    });
    script.say(ZLVModelText::format("  coins collected on the way: %lld", static_cast<long long>(coins)));
    if (coins == 0) {
        script.say("zelvor_widget_demo: the user walked the route and met no coin");
        return false;
    }
    return true;
}

bool userClosesTheArScreen(WidgetDemoScript& script) {
    bool card = false;
    script.onMain([&card](WidgetDemoScreen& screen) {
        const auto ar = arScreenOf(screen);
        card = ar && !ar->destinationView()->isHidden();
    });
    if (card) {
        script.say("  tap: the destination card's \"OK\"");
        script.onMain([](WidgetDemoScreen& screen) {
            if (const auto ar = arScreenOf(screen)) {
                ar->destinationDismissButton()->sendActionsForControlEvents(
                    ZLVControl::Events::touchUpInside);
            }
        });
        if (!script.waitUntil("the card closed", [](WidgetDemoScreen& screen) {
                const auto ar = arScreenOf(screen);
                return ar && ar->destinationView()->isHidden();
            })) {
            return false;
        }
    }
    script.say("  tap: the AR screen's close button");
    script.onMain([](WidgetDemoScreen& screen) {
        if (const auto ar = arScreenOf(screen)) {
            ar->dismissButton()->sendActionsForControlEvents(ZLVControl::Events::touchUpInside);
        }
    });
    return script.waitUntil("the AR screen closed",
                            [](WidgetDemoScreen& screen) { return arScreenOf(screen) == nullptr; });
}

} // namespace

std::vector<WidgetDemoStep> widgetDemoArSteps() {
    std::vector<WidgetDemoStep> steps = {
        {"ar-walk", "A second walk along the same route: the user on level 1 again", secondWalkStarts},
        {"ar-details", "A tap on the destination's symbol opens its details", tapOnTheDestinationsSymbol},
        {"ar-summary", "Directions: the route's summary", directionsOpensTheSummary},
        {"ar-guidance", "Navigate: guidance, and the AR button turns ready", navigateStartsGuidance},
        {"ar-open", "The AR button: the camera permission is asked and granted, the AR screen scans",
         arButtonOpensTheArScreen},
        {"ar-floor", "Start: a floor plane is found and the path shows on the floor",
         startScanningFindsTheFloor},
        {"ar-path", "The path moves on as the user walks", pathMovesOn},
        {"ar-portal", "At the lift the portal card names the target level", portalCardAtTheLift},
        {"ar-rescan", "After the level change the floor is scanned again", scanningAgainAfterTheLift},
        {"ar-arrival", "Arrival shows the destination card", destinationCardOnArrival},
        {"ar-close", "The user closes the AR screen", userClosesTheArScreen},
    };
    for (auto& step : steps) {
        step = releasingOnFailure(std::move(step));
    }
    return steps;
}

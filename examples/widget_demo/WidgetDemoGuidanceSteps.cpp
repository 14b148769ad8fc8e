#include "examples/widget_demo/WidgetDemoGuidanceSteps.h"

#include "api/Zelvor.h"
#include "api/managers/ZLVPathManager.h"
#include "api/model/ZLVLevel.h"
#include "api/model/ZLVModelText.h"
#include "api/model/ZLVPath.h"
#include "api/model/ZLVPoi.h"
#include "examples/sample/SampleRouteWalk.h"
#include "examples/sample/SampleRun.h"
#include "examples/sample/SampleStart.h"
#include "examples/widget_demo/WidgetDemoGuidanceWatch.h"
#include "examples/widget_demo/WidgetDemoScreen.h"
#include "examples/widget_demo/WidgetDemoScript.h"
#include "platform/ui/controls/ZLVButton.h"
#include "platform/ui/controls/ZLVLabel.h"
#include "platform/ui/controls/ZLVTableView.h"
#include "platform/ui/controls/ZLVTextField.h"
#include "platform/ui/input/ZLVPanGestureRecognizer.h"
#include "tools/walk-simulator/ProgramClock.h"
#include "tools/walk-simulator/SampleWalk.h"
#include "ui/map/ZLVMapView.h"
#include "ui/map/ZLVMapViewController.h"
#include "ui/screens/ZLVPathFindingFooterViewController.h"
#include "ui/screens/ZLVPathFindingHeaderViewController.h"
#include "ui/screens/ZLVPathFindingViewController.h"
#include "ui/screens/ZLVPoiDetailViewController.h"
#include "ui/screens/ZLVPoiLocationDetailsView.h"
#include "ui/screens/ZLVRouteSummaryViewController.h"
#include "ui/screens/ZLVSearchBar.h"
#include "ui/screens/ZLVSearchViewController.h"
#include "ui/widget/ZLVDrawerViewController.h"
#include "ui/widget/ZLVMapTrackingModeButton.h"
#include "ui/widget/ZLVMapWidgetViewController.h"

#include <functional>
#include <string>

namespace {

// The level the walk rides the lift to (it starts on level 1).
constexpr int32_t kSecondLevel = 2;
// How many of the destination's first letters the user types, and the program's seconds between two
// (a quick typist: well inside the search's quiet period, so one search runs).
constexpr size_t kTypedLetters = 3;
constexpr double kLetterSeconds = 0.25;
// Long enough for a camera move of the map to the user (0.3 s) and to a route (1.5 s) to end.
constexpr double kCameraSettleSeconds = 0.5;
constexpr double kRouteCameraSeconds = 2.0;
// A pan long enough to count as the user taking the map over (more than the map's 80 points).
constexpr double kPanPoints = 150.0;
// Long enough for a drawer's move to end.
constexpr double kDrawerSeconds = ZLVDrawerViewController::kMoveSeconds + 0.1;
// A wait along the walk looks again after each stretch of this many seconds of the walk, and gives up
// this long after the walk's end (the library's last fixes and the session's last step come after it).
constexpr double kWalkStretchSeconds = 20.0;
constexpr double kAfterTheWalkSeconds = 30.0;

bool isOnSecondLevel(const std::shared_ptr<ZLVLevel>& level) {
    return level && level->index() == kSecondLevel;
}

const std::string& destination(const WidgetDemoScript& script) {
    return script.options().sample.walkTo;
}

// A tap on a button of the screens, as the finger lifts inside it.
void tap(const std::shared_ptr<ZLVButton>& button) {
    if (button) {
        button->sendActionsForControlEvents(ZLVControl::Events::touchUpInside);
    }
}

// Prints the guidance's numbers after what the watch saw, so that the lines keep their order.
bool readGuidance(WidgetDemoScript& script) {
    return script.onMain([](WidgetDemoScreen& screen) {
        screen.watch();
        screen.guidanceWatch().reading(screen);
    });
}

std::shared_ptr<ZLVPathFindingFooterViewController> footerOf(const WidgetDemoScreen& screen) {
    const auto& guidance = screen.widget()->pathFindingViewController();
    return guidance ? guidance->footerViewController() : nullptr;
}

std::string footerButton(const WidgetDemoScreen& screen) {
    const auto footer = footerOf(screen);
    return footer && footer->isViewLoaded()
               ? footer->closeButton()->titleForState(ZLVControl::State::normal).value_or("")
               : "";
}

// Waits until `done` holds while the walk goes on: a loaded machine may play the walk slower than real
// time, so the script's time-out (of real time) counts for each stretch of the walk, not for the whole.
// False when a stretch does not pass within it or the walk ended long enough ago.
bool waitAlongTheWalk(WidgetDemoScript& script, const std::string& what,
                      const std::function<bool(WidgetDemoScreen& screen)>& done) {
    const auto* walk = script.walk();
    if (!walk) {
        return script.waitUntil(what, done);
    }
    // Fixed once: the walk's end does not move, however the stretches go.
    const double giveUp = script.clock().monotonicSeconds() +
                          (walk->durationSeconds() - walk->elapsedSeconds()) + kAfterTheWalkSeconds;
    bool held = false;
    while (!held) {
        const double stretchEnd = script.clock().monotonicSeconds() + kWalkStretchSeconds;
        bool late = false;
        if (!script.waitUntil(what, [&](WidgetDemoScreen& screen) {
                held = done(screen);
                const double now = script.clock().monotonicSeconds();
                late = now >= giveUp;
                return held || late || now >= stretchEnd;
            })) {
            return false;
        }
        if (late && !held) {
            script.say("zelvor_widget_demo: the walk is over, still no " + what);
            return false;
        }
    }
    return true;
}

bool searchListsTheShop(WidgetDemoScript& script) {
    const std::string letters = destination(script).substr(0, kTypedLetters);
    script.say("  tap: the search bar");
    bool editing = false;
    script.onMain([&editing](WidgetDemoScreen& screen) {
        const auto& search = screen.widget()->searchViewController();
        search->searchBar()->searchBarTapped();
        editing = search->searchTextField()->isEditing();
    });
    if (!editing) {
        script.say("zelvor_widget_demo: the search bar took no keyboard focus");
        return false;
    }
    if (!script.waitForClock(kDrawerSeconds)) {
        return false;
    }
    // The screen takes each letter into the field itself (it normalises what is typed), so the field's
    // text tells whether the letter got in.
    std::string typed;
    for (const char letter : letters) {
        script.say(std::string("  types: \"") + letter + "\"");
        typed += letter;
        bool shown = false;
        script.onMain([letter, &typed, &shown](WidgetDemoScreen& screen) {
            const auto field = screen.widget()->searchViewController()->searchTextField();
            field->simulateTyping(std::string(1, letter));
            shown = field->text() == typed;
        });
        if (!shown || !script.waitForClock(kLetterSeconds)) {
            script.say("zelvor_widget_demo: the search bar took no letter");
            return false;
        }
    }
    // The walking time shows once the user's position counts for the shop.
    return script.waitUntil("\"" + destination(script) + "\" first in the results, with its walking time",
                            [&script, letters](WidgetDemoScreen& screen) {
                                const auto& search = screen.widget()->searchViewController();
                                const auto first = WidgetDemoGuidanceWatch::firstResult(*search);
                                return search->searchText() == letters && !search->hasPendingSearch() &&
                                       !first.empty() && first[0] == destination(script) && !first[1].empty();
                            });
}

bool resultOpensTheDetails(WidgetDemoScript& script) {
    script.say("  tap: the first result");
    bool selected = false;
    script.onMain([&selected](WidgetDemoScreen& screen) {
        selected = screen.widget()->searchViewController()->tableView()->simulateSelectRowAtIndexPath({0, 0});
    });
    if (!selected) {
        script.say("zelvor_widget_demo: the first result took no tap");
        return false;
    }
    return script.waitUntil("the details of " + destination(script), [&script](WidgetDemoScreen& screen) {
        const auto& state = screen.widget()->layoutState();
        const auto& details = screen.widget()->poiDetailViewController();
        return state.value() == ZLVMapWidgetLayoutState::Case::poiDetails && details &&
               details->isViewLoaded() && details->poi()->title() == destination(script);
    }) && script.waitForClock(kDrawerSeconds);
}

// The summary opens collapsed, its header alone; the user pulls its drawer up to read the directions.
bool directionsOpenTheSummary(WidgetDemoScript& script) {
    script.say("  tap: \"Directions\"");
    script.onMain([](WidgetDemoScreen& screen) {
        if (const auto& details = screen.widget()->poiDetailViewController()) {
            tap(details->locationDetailsView()->actionButton());
        }
    });
    const bool opened = script.waitUntil("the route summary", [](WidgetDemoScreen& screen) {
        const auto& summary = screen.widget()->routeSummaryViewController();
        return screen.widget()->layoutState().value() == ZLVMapWidgetLayoutState::Case::routeSummary &&
               summary && summary->isViewLoaded();
    });
    if (!opened || !script.waitForClock(kRouteCameraSeconds)) {
        return false;
    }
    script.say("  swipe: the summary's drawer up");
    bool expanded = false;
    script.onMain([&expanded](WidgetDemoScreen& screen) {
        const auto& summary = screen.widget()->routeSummaryViewController();
        auto* drawer =
            summary ? dynamic_cast<ZLVDrawerViewController*>(summary->parentViewController()) : nullptr;
        if (drawer) {
            drawer->moveToState(ZLVDrawerState::expanded, true);
            expanded = true;
        }
    });
    return expanded && script.waitForClock(kDrawerSeconds);
}

bool navigateStartsGuidance(WidgetDemoScript& script) {
    script.say("  tap: \"Navigate\"");
    script.onMain([](WidgetDemoScreen& screen) {
        if (const auto& summary = screen.widget()->routeSummaryViewController()) {
            tap(summary->locationDetailsView()->actionButton());
        }
    });
    return script.waitUntil("guidance with its first instruction and arrival line",
                            [](WidgetDemoScreen& screen) {
                                const auto& guidance = screen.widget()->pathFindingViewController();
                                const auto footer = footerOf(screen);
                                const auto& header = guidance ? guidance->headerViewController() : nullptr;
                                return screen.widget()->layoutState().value() ==
                                           ZLVMapWidgetLayoutState::Case::pathFinding &&
                                       header && header->currentDirection() && footer &&
                                       footer->isViewLoaded() &&
                                       footer->distanceLabel()->text().value_or("") != "";
                            }) &&
           script.waitForClock(kDrawerSeconds) && readGuidance(script);
}

// The user looks around the map while walking, before looking the shop up (in guidance a pan only pauses
// the path tracking for a few seconds, which no line would show). The clock holds still from the pan to
// the tracking button's tap: the walk cannot reach the next level in between, and the lines keep their
// order.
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
    script.onMain([](WidgetDemoScreen& screen) { tap(screen.widget()->mapTrackingModeButton()); });
    const bool resumed = script.waitUntil("tracking to resume", [](WidgetDemoScreen& screen) {
        return screen.trackingMode() == ZLVMapTrackingMode::locationTracking;
    });
    script.clock().resume();
    return resumed;
}

bool liftToTheNextLevel(WidgetDemoScript& script) {
    return waitAlongTheWalk(script, "level 2 on the selector and the map, the route drawn there",
                            [](WidgetDemoScreen& screen) {
                                const auto& path = screen.widget()->mapViewController()->mapView()->path();
                                return isOnSecondLevel(screen.selectorLevel()) &&
                                       isOnSecondLevel(screen.mapLevel()) &&
                                       screen.libraryLayersOnLevel(kSecondLevel) ==
                                           screen.libraryLayerCount() &&
                                       path && path->level().levelIndex() == kSecondLevel;
                            }) &&
           readGuidance(script);
}

bool arrivalShowsDone(WidgetDemoScript& script) {
    return waitAlongTheWalk(script, "\"Done\" in the guidance's footer",
                            [](WidgetDemoScreen& screen) { return footerButton(screen) == "Done"; }) &&
           readGuidance(script);
}

bool doneReturnsToAnEmptySearch(WidgetDemoScript& script) {
    script.say("  tap: \"Done\"");
    script.onMain([](WidgetDemoScreen& screen) {
        if (const auto footer = footerOf(screen)) {
            tap(footer->closeButton());
        }
    });
    // The layout state is left as it was: the handler takes the guidance and the details down and shows
    // the search, collapsed, without going through the state of the layout.
    return script.waitUntil("an empty search in its drawer", [](WidgetDemoScreen& screen) {
        const auto& widget = *screen.widget();
        const auto& search = widget.searchViewController();
        const auto* drawer = dynamic_cast<ZLVDrawerViewController*>(search->parentViewController());
        return !widget.pathFindingViewController() && !widget.poiDetailViewController() &&
               !search->searchText() && search->searchTextField()->text().empty() && drawer &&
               drawer->currentState() == ZLVDrawerState::collapsed;
    }) && script.waitForClock(kDrawerSeconds);
}

// The walk ends a few seconds after the arrival, at the shop: the short run plays it to its end too.
bool positionFades(WidgetDemoScript& script) {
    const auto* walk = script.walk();
    if (walk && !waitAlongTheWalk(script, "the end of the walk",
                                  [walk](WidgetDemoScreen&) { return walk->isFinished(); })) {
        return false;
    }
    script.stopWalk();
    script.say("  the walk is over: no more readings");
    return script.waitUntil("the puck to dim", [](WidgetDemoScreen& screen) {
        const auto alpha = screen.puckAlpha();
        return alpha && *alpha > 0.0 && *alpha < 1.0;
    });
}

bool walkStarts(WidgetDemoScript& script) {
    // The camera's move to the user ends before the picture.
    return widgetDemoWalkTheRoute(script, "walk") &&
           script.waitUntil("the first counted location",
                            [](WidgetDemoScreen& screen) {
                                return screen.trackingMode() == ZLVMapTrackingMode::locationTracking &&
                                       screen.puckAlpha() == 1.0 && screen.puckMoves() > 0;
                            }) &&
           script.waitForClock(kCameraSettleSeconds);
}

} // namespace

bool widgetDemoWalkTheRoute(WidgetDemoScript& script, const std::string& which) {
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
    script.say(ZLVModelText::format("  the %s from %s to %s: a route of %.0f m, %.0f s of walking by lift",
                                    which.c_str(), from->title().c_str(), to->title().c_str(),
                                    static_cast<double>(path->walkingDistance()), walk->durationSeconds()));
    const bool started = walk->start();
    script.setWalk(std::move(walk));
    if (!started) {
        script.say("zelvor_widget_demo: the " + which + " did not start: the library's ranging did not");
    }
    return started;
}

std::vector<WidgetDemoStep> widgetDemoGuidanceSteps() {
    return {
        {"walk", "The walk starts: the first counted location", walkStarts},
        {"pan", "A pan stops tracking", panStopsTracking},
        {"tracking", "The tracking button resumes it", trackingButtonResumes},
        {"search", "The first letters of the shop in the search bar list it first", searchListsTheShop},
        {"shop-details", "A tap on the result opens its details with its distance", resultOpensTheDetails},
        {"summary", "Directions opens the route summary", directionsOpenTheSummary},
        {"guidance", "Navigate starts guidance", navigateStartsGuidance},
        {"lift", "The lift to level 2: the route goes on there", liftToTheNextLevel},
        {"arrival", "Arrival: the guidance shows \"Done\"", arrivalShowsDone},
        {"done", "\"Done\" returns to an empty search", doneReturnsToAnEmptySearch},
        {"fade", "The position fades", positionFades},
    };
}

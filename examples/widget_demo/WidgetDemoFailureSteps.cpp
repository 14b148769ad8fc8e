#include "examples/widget_demo/WidgetDemoFailureSteps.h"

#include "api/Zelvor.h"
#include "api/managers/ZLVGraphManager.h"
#include "api/model/ZLVModelText.h"
#include "api/model/ZLVPoi.h"
#include "api/model/ZLVSite.h"
#include "examples/sample/SampleRun.h"
#include "examples/sample/SampleStart.h"
#include "examples/widget_demo/WidgetDemoFailureWatch.h"
#include "examples/widget_demo/WidgetDemoScreen.h"
#include "examples/widget_demo/WidgetDemoScript.h"
#include "examples/widget_demo/WidgetDemoSite.h"
#include "platform/mainloop/ZLVMainLoop.h"
#include "platform/ui/controls/ZLVButton.h"
#include "platform/ui/views/ZLVUIClock.h"
#include "tools/walk-simulator/ProgramClock.h"
#include "ui/kit/ZLVPopupView.h"
#include "ui/kit/ZLVPredefinedPopup.h"
#include "ui/screens/ZLVPoiDetailViewController.h"
#include "ui/screens/ZLVPoiLocationDetailsView.h"
#include "ui/widget/ZLVMapWidgetLayoutState.h"
#include "ui/widget/ZLVMapWidgetViewController.h"
#include "ui/widget/ZLVPathHandler.h"

#include <optional>
#include <string>

namespace {

// While it lives, each move of the program's clock waits until the main loop has run what the move made
// due. The widget's wait for the graph is a timer of the main loop, and a turn of the loop may be slow (a
// layout of the whole window, as the spinner beside the details' button shows and goes): without it the
// clock would run on through such a turn, and the popup would seem to come late by however long it took.
class ClockKeepsToTheMainLoop {
public:
    explicit ClockKeepsToTheMainLoop(walk_simulator::ProgramClock& clock) : _clock(clock) {
        _clock.setKeepUp([] {
            if (const auto loop = ZLVMainLoop::installed()) {
                loop->runSync([] {});
            }
        });
    }
    ~ClockKeepsToTheMainLoop() { _clock.setKeepUp({}); }
    ClockKeepsToTheMainLoop(const ClockKeepsToTheMainLoop&) = delete;
    ClockKeepsToTheMainLoop& operator=(const ClockKeepsToTheMainLoop&) = delete;

private:
    walk_simulator::ProgramClock& _clock;
};

std::string noPathTitle() {
    return ZLVPredefinedPopup(ZLVPredefinedPopup::noPathError).title();
}

// Whether the library holds a routing graph of the mall, asked on the script's thread (the graph manager
// answers from its own queue).
bool libraryHasTheMallsGraph(WidgetDemoScript& script) {
    const auto site = sampleMall(script.zelvor());
    const auto graphManager = script.zelvor().graphManager();
    return site && graphManager && graphManager->hasContentForSite(site->internalIdentifier());
}

bool directionsWithoutAGraph(WidgetDemoScript& script) {
    if (libraryHasTheMallsGraph(script)) {
        script.say("zelvor_widget_demo: the library has the mall's graph, which the backend withholds");
        return false;
    }
    script.say("  the backend serves the mall without its routing graph: the library has none");
    std::string button;
    std::string shop;
    script.onMain([&](WidgetDemoScreen& screen) {
        const auto& details = screen.widget()->poiDetailViewController();
        const auto header = details ? details->locationDetailsView() : nullptr;
        if (header && header->actionButton()->isEnabled() && details->poi()) {
            button = header->actionButton()->currentTitle().value_or("");
            shop = details->poi()->title();
        }
    });
    if (button.empty()) {
        script.say("zelvor_widget_demo: no details with an action button to tap");
        return false;
    }
    script.say("  tap: \"" + button + "\" in the details of " + shop);
    const ClockKeepsToTheMainLoop keepUp(script.clock());
    std::optional<double> tappedAt;
    script.onMain([&tappedAt](WidgetDemoScreen& screen) {
        const auto& details = screen.widget()->poiDetailViewController();
        if (const auto header = details ? details->locationDetailsView() : nullptr) {
            tappedAt = ZLVUIClock::nowSeconds();
            header->actionButton()->sendActionsForControlEvents(ZLVControl::Events::touchUpInside);
        }
    });
    // The widget holds the request until its answer: the time-out's popup.
    const std::string title = noPathTitle();
    std::optional<double> answeredAt;
    if (!tappedAt || !script.waitUntil("the popup \"" + title + "\"", [&](WidgetDemoScreen& screen) {
            answeredAt = screen.failureWatch().answeredAt();
            return answeredAt && screen.popupTitled(title) != nullptr;
        })) {
        return false;
    }
    const double waited = *answeredAt - *tappedAt;
    if (waited < ZLVPathHandler::kTimeoutSeconds) {
        script.say(ZLVModelText::format("zelvor_widget_demo: the popup came after %.1f s, before the "
                                        "widget's %.0f s wait for the graph was over",
                                        waited, ZLVPathHandler::kTimeoutSeconds));
        return false;
    }
    // Whole seconds: the look that sees the answer comes within a tenth of a second of it.
    script.say(ZLVModelText::format("  nothing for %.0f s of the program's clock, then the popup \"%s\"",
                                    waited, title.c_str()));
    return script.waitUntil("the spinner beside the details' button to go", [](WidgetDemoScreen& screen) {
        const auto& details = screen.widget()->poiDetailViewController();
        const auto header = details ? details->locationDetailsView() : nullptr;
        return header && header->spinnerContainerView() && header->spinnerContainerView()->isHidden();
    });
}

bool closeThePopup(WidgetDemoScript& script) {
    const std::string title = noPathTitle();
    std::string button;
    script.onMain([&](WidgetDemoScreen& screen) {
        if (const auto popup = screen.popupTitled(title)) {
            button = popup->actionButton()->currentTitle().value_or("");
        }
    });
    script.say("  tap: the popup's \"" + button + "\"");
    bool tapped = false;
    script.onMain([&](WidgetDemoScreen& screen) {
        if (const auto popup = screen.popupTitled(title)) {
            popup->actionButton()->sendActionsForControlEvents(ZLVControl::Events::touchUpInside);
            tapped = true;
        }
    });
    if (!tapped) {
        script.say("zelvor_widget_demo: no popup to tap");
        return false;
    }
    return script.waitUntil("the popup to close over the details", [&title](WidgetDemoScreen& screen) {
        return !screen.popupTitled(title) &&
               screen.widget()->layoutState().value() == ZLVMapWidgetLayoutState::Case::poiDetails;
    });
}

bool backendPublishesTheGraph(WidgetDemoScript& script) {
    std::string error;
    if (!script.site().publishGraph(error)) {
        script.say("zelvor_widget_demo: " + error);
        return false;
    }
    script.say("  the backend serves the mall's routing graph, under a newer version");
    if (!script.start().loadContent(script.zelvor(), [&script] { return script.shouldStop(); })) {
        return false;
    }
    if (!libraryHasTheMallsGraph(script)) {
        script.say("zelvor_widget_demo: the library has no graph of the mall after the content load");
        return false;
    }
    script.say("  the library's graph manager has the mall's graph");
    return true;
}

} // namespace

std::vector<WidgetDemoStep> widgetDemoFailureSteps() {
    return {
        {"no-route", "Directions while the mall's graph is withheld: no route", directionsWithoutAGraph},
        {"popup-closed", "The popup's button closes it", closeThePopup},
        {"graph", "The backend publishes the mall's graph", backendPublishesTheGraph},
    };
}

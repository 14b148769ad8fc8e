#pragma once

// The guidance screen in a real map widget (the library stays Off, so the widget starts offline and
// shows its generic popup): a tracking-mode handler that writes down what guidance tells it, the
// widget's path events handler, and a helper that enters path finding as the widget does.

#include <memory>
#include <string>
#include <vector>

#include "GuidanceTestSupport.h"
#include "api/managers/ZLVPathSession.h"
#include "ui/screens/ZLVPathEventsHandler.h"
#include "ui/screens/ZLVPathFindingViewController.h"
#include "ui/widget/ZLVMapTrackingModeEventsHandler.h"
#include "ui/widget/ZLVMapWidgetConfiguration.h"
#include "ui/widget/ZLVMapWidgetLayoutState.h"
#include "ui/widget/ZLVMapWidgetViewController.h"

namespace guidance_test {

class RecordingTrackingHandler : public ZLVMapTrackingModeEventsHandler {
public:
    using ZLVMapTrackingModeEventsHandler::ZLVMapTrackingModeEventsHandler;
    void handlePathFindingStarted() override { heard.push_back("started"); }
    void handlePathFindingStopped() override { heard.push_back("stopped"); }
    std::vector<std::string> heard;
};

class PathFindingWidgetFixture : public UIToolkitFixture {
protected:
    void SetUp() override {
        UIToolkitFixture::SetUp();
        widget = ZLVMapWidgetViewController::initWithConfiguration(
            ZLVMapWidgetConfiguration::defaultConfiguration());
        tracking = std::make_shared<RecordingTrackingHandler>(widget);
        widget->setMapTrackingModeEventsHandler(tracking);
        pathEvents = std::make_shared<ZLVPathEventsHandler>(widget);
        widget->setPathEventsHandler(pathEvents);
        window->setRootViewController(widget);
        window->makeKeyAndVisible();
        window->layoutIfNeeded();
        settle();
    }
    void TearDown() override {
        pathEvents.reset();
        tracking.reset();
        widget.reset();
        UIToolkitFixture::TearDown();
    }

    // Path finding as the widget enters it: the layout installs the screen, then the handler starts.
    std::shared_ptr<ZLVPathFindingViewController>
    enterPathFinding(const std::shared_ptr<ZLVMapViewMarker>& marker,
                     const std::shared_ptr<ZLVPathSession>& session) {
        widget->setLayoutState(ZLVMapWidgetLayoutState::pathFinding(marker, session));
        pathEvents->startHandlingPathSession(session);
        settle();
        return widget->pathFindingViewController();
    }

    SourceViewAssets assets;
    std::shared_ptr<ZLVMapWidgetViewController> widget;
    std::shared_ptr<RecordingTrackingHandler> tracking;
    std::shared_ptr<ZLVPathEventsHandler> pathEvents;
};

} // namespace guidance_test

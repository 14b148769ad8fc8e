#pragma once

// The map widget of the layout tests (library Off, out of offline) with its two route handlers' path
// handlers built over managers the test sets: the routing graph present, a route or none, a session or
// none, and the user where the test puts them. Route searches are counted, with whether they ran as the tap's
// own call.

#include <memory>
#include <set>
#include <vector>

#include "../widget/MapWidgetLayoutFixture.h"
#include "api/ZLVMultiplatformPositioningHelper.h"
#include "api/managers/ZLVGraphManagerInterface.h"
#include "api/managers/ZLVPathManagerInterface.h"
#include "api/managers/ZLVPositionManagerInterface.h"
#include "api/model/ZLVBuilding.h"
#include "api/model/ZLVCalculatedLocation.h"
#include "api/model/ZLVLevel.h"
#include "api/model/ZLVLocation.h"
#include "engine/model/__ZLVBuilding.h"
#include "engine/model/__ZLVCalculatedLocation.h"
#include "engine/model/__ZLVLevel.h"
#include "engine/model/__ZLVLocation.h"
#include "platform/mainloop/ZLVMainLoop.h"
#include "support/FixedPositionManager.h"
#include "support/ScopedEnvironment.h"
#include "ui/screens/ZLVPathEventsHandler.h"
#include "ui/screens/ZLVPoiDetailsEventsHandler.h"
#include "ui/screens/ZLVRouteSummaryEventsHandler.h"
#include "ui/widget/ZLVLocationEventsHandler.h"
#include "ui/widget/ZLVPathHandler.h"

namespace poi_details_test {

struct RoutingDoubles {
    class Graph final : public ZLVGraphManagerInterface {
    public:
        void addListener(const std::shared_ptr<ZLVGraphManagerDelegate>&) override {}
        void removeListener(const std::shared_ptr<ZLVGraphManagerDelegate>&) override {}
        bool hasContentForSite(int32_t site) const override { return sites.contains(site); }
        std::set<int32_t> sites;
    };
    class Paths final : public ZLVPathManagerInterface {
    public:
        std::shared_ptr<ZLVPathSession> startPathSessionWithDestinations(const LocationList&) override {
            ++sessionStarts;
            return session;
        }
        void setCurrentMode(ZLVPathfindingMode) override {}
        std::shared_ptr<ZLVPath> calculatePathToNearestLocationInArray(const LocationList&) override {
            searchedInsideATap.push_back(insideATap);
            return path;
        }
        std::shared_ptr<ZLVPath> calculatePathFromLocation(const std::shared_ptr<ZLVLocationAware>&,
                                                           const LocationList&) override {
            return nullptr;
        }
        float approximateDistanceFrom(const std::shared_ptr<ZLVLocation>&,
                                      const std::shared_ptr<ZLVLocation>&) const override {
            return 0;
        }
        std::shared_ptr<ZLVPath> path;
        std::shared_ptr<ZLVPathSession> session;
        // Set by the test around a tap: a search made while it is set blocked the tap.
        bool insideATap = false;
        std::vector<bool> searchedInsideATap;
        int sessionStarts = 0;
    };
    std::shared_ptr<ZLVPathHandler> handlerTo(const std::shared_ptr<ZLVPoi>& destination) const {
        return ZLVPathHandler::make(destination, positions, graph, paths);
    }

    std::shared_ptr<Graph> graph = std::make_shared<Graph>();
    std::shared_ptr<Paths> paths = std::make_shared<Paths>();
    std::shared_ptr<FixedPositionManager> positions = std::make_shared<FixedPositionManager>();
};

// The widget's handlers with their path handlers over the doubles.
template <typename Handler> class RoutedHandler : public Handler {
public:
    RoutedHandler(const std::weak_ptr<ZLVMapWidgetViewController>& widget,
                  std::shared_ptr<RoutingDoubles> doubles)
        : Handler(widget), _doubles(std::move(doubles)) {}
    std::shared_ptr<ZLVPathHandler> makePathHandler(const std::shared_ptr<ZLVPoi>& destination) override {
        return _doubles->handlerTo(destination);
    }

private:
    const std::shared_ptr<RoutingDoubles> _doubles;
};
using RoutedPoiDetailsHandler = RoutedHandler<ZLVPoiDetailsEventsHandler>;
using RoutedRouteSummaryHandler = RoutedHandler<ZLVRouteSummaryEventsHandler>;

class RoutedWidgetFixture : public map_widget_test::MapWidgetLayoutFixture {
protected:
    // Everything that may hold screens goes while the main loop still runs their listener changes.
    void TearDown() override {
        poiHandler.reset();
        summaryHandler.reset();
        doubles.reset();
        MapWidgetLayoutFixture::TearDown();
    }
    // The widget shown with the configuration's switches, its handlers routed over the doubles, the
    // graph of the cafe's site present and the user beside the cafe on its level.
    void showRouted(std::shared_ptr<ZLVMapWidgetConfiguration> configuration =
                        ZLVMapWidgetConfiguration::defaultConfiguration()) {
        show(std::move(configuration));
        poiHandler = std::make_shared<RoutedPoiDetailsHandler>(widget, doubles);
        widget->setPoiDetailsEventsHandler(poiHandler);
        summaryHandler = std::make_shared<RoutedRouteSummaryHandler>(widget, doubles);
        widget->setRouteSummaryEventsHandler(summaryHandler);
        widget->setPathEventsHandler(std::make_shared<ZLVPathEventsHandler>(widget));
        doubles->graph->sites = {12};
        doubles->positions->current = userOnLevel(1);
        doubles->paths->path = path();
        doubles->paths->session = session();
    }
    // The cafe's details on screen, their drawer settled.
    std::shared_ptr<ZLVPoiDetailViewController> showCafeDetails() {
        widget->presentPoiDetails(cafe, false);
        finishMoves();
        return widget->poiDetailViewController();
    }

    std::shared_ptr<RoutingDoubles> doubles = std::make_shared<RoutingDoubles>();
    // Metric distances and a fixed clock's zone, whatever the machine's.
    ScopedEnvironment language{"LANGUAGE", "en_GB"};
    ScopedEnvironment zone{"TZ", "UTC"};
    std::shared_ptr<RoutedPoiDetailsHandler> poiHandler;
    std::shared_ptr<RoutedRouteSummaryHandler> summaryHandler;
};

} // namespace poi_details_test

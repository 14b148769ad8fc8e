#pragma once

#include "ui/map/ZLVMapEventsListener.h"
#include "ui/widget/ZLVBaseEventsHandler.h"

#include <memory>
#include <vector>

class ZLVMapWidgetViewController;

// Answers the map's events for the widget: the loading view and the one failure popup at a time, the
// POI details on a tap (nothing while path finding shows), the widget's site, building and level (with
// the level selector and the user's pin) as the map changes level or brings buildings and sites into its
// focus area, content loading for a site newly shown, and the map's tracking-mode changes handed back to
// the tracking-mode handler. Holds no state of its own. Main thread only.
class ZLVMapEventsHandler : public ZLVBaseEventsHandler, public ZLVMapEventsListener {
public:
    using ZLVBaseEventsHandler::ZLVBaseEventsHandler;

    void mapDidStartLoading(ZLVMapViewController& map) override;
    void mapDidEndLoading(ZLVMapViewController& map) override;
    void mapDidFailToLoadWith(ZLVMapViewController& map, ZLVMapLoadingFailure error) override;
    void mapDidReceiveTapOnMarker(ZLVMapViewController& map,
                                  const std::shared_ptr<ZLVMapViewMarker>& marker) override;
    void mapDidReceiveTap(ZLVMapViewController& map) override;
    void mapDidChangeLevel(ZLVMapViewController& map, const std::shared_ptr<ZLVLevel>& level) override;
    void mapDidChangeMapTrackingMode(ZLVMapViewController& map, ZLVMapTrackingMode from,
                                     ZLVMapTrackingMode to) override;
    void mapDidDetectSitesOnFocus(ZLVMapViewController& map,
                                  const std::vector<std::shared_ptr<ZLVSite>>& sites,
                                  const std::vector<std::shared_ptr<ZLVBuilding>>& buildings) override;
    void mapDidDetectSites(ZLVMapViewController& map, const std::vector<std::shared_ptr<ZLVSite>>& sites,
                           const std::vector<std::shared_ptr<ZLVBuilding>>& buildings) override;

private:
    static void recenterOnSelectedPoi(ZLVMapWidgetViewController& widget);
    static void applyLevel(ZLVMapWidgetViewController& widget, const std::shared_ptr<ZLVLevel>& level);
    static void keepLevel(ZLVMapWidgetViewController& widget);
    static void showSite(ZLVMapWidgetViewController& widget, const std::shared_ptr<ZLVSite>& site);
    static void clearSite(ZLVMapWidgetViewController& widget);
};

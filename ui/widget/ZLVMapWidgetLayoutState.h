#pragma once

#include <memory>

class ZLVMapViewMarker;
class ZLVPath;
class ZLVPathSession;
class ZLVPoi;

// Which screen covers the lower part of the map widget: the POI details, the route summary, the path
// finding (its header and footer), the search (base), or nothing while the library is not running
// (offline). An immutable value with the case's payload.
//
// Equality, which spares needless re-layouts: the same case, and for poiDetails equal POIs, for
// routeSummary equal POIs and equal paths, for pathFinding the same path session (the marker is not
// compared).
class ZLVMapWidgetLayoutState {
public:
    enum class Case { poiDetails, routeSummary, pathFinding, base, offline };

    static ZLVMapWidgetLayoutState poiDetails(std::shared_ptr<ZLVPoi> poi);
    static ZLVMapWidgetLayoutState routeSummary(std::shared_ptr<ZLVPoi> poi, std::shared_ptr<ZLVPath> path);
    static ZLVMapWidgetLayoutState pathFinding(std::shared_ptr<ZLVMapViewMarker> marker,
                                               std::shared_ptr<ZLVPathSession> session);
    static ZLVMapWidgetLayoutState base() { return ZLVMapWidgetLayoutState(Case::base); }
    static ZLVMapWidgetLayoutState offline() { return ZLVMapWidgetLayoutState(Case::offline); }

    Case value() const { return _case; }
    // The payloads; none for the cases that have no such value.
    const std::shared_ptr<ZLVPoi>& poi() const { return _poi; }
    const std::shared_ptr<ZLVPath>& path() const { return _path; }
    const std::shared_ptr<ZLVMapViewMarker>& marker() const { return _marker; }
    const std::shared_ptr<ZLVPathSession>& pathSession() const { return _session; }

    friend bool operator==(const ZLVMapWidgetLayoutState& a, const ZLVMapWidgetLayoutState& b);

private:
    explicit ZLVMapWidgetLayoutState(Case value) : _case(value) {}

    Case _case;
    std::shared_ptr<ZLVPoi> _poi;
    std::shared_ptr<ZLVPath> _path;
    std::shared_ptr<ZLVMapViewMarker> _marker;
    std::shared_ptr<ZLVPathSession> _session;
};

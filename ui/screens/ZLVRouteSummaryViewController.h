#pragma once

#include "api/ZLVListenerManager.h"
#include "api/model/ZLVPath.h"
#include "platform/ui/controllers/ZLVViewController.h"
#include "platform/ui/controls/ZLVTableViewDataSource.h"
#include "platform/ui/controls/ZLVTableViewDelegate.h"
#include "ui/screens/ZLVPoiLocationDetailsViewDelegate.h"
#include "ui/screens/ZLVRouteSummaryEventsListener.h"
#include "ui/widget/ZLVDrawerViewControllerChildProtocol.h"

#include <memory>

class ZLVGradientLayer;
class ZLVLabel;
class ZLVPoi;
class ZLVPoiLocationDetailsView;
class ZLVStackView;
class ZLVTableView;
class ZLVView;

// The summary of a route to a point of interest, in a drawer of the map widget: the location details
// header (title, place, the route's arrival time, walking time and distance, close and "Navigate"),
// a line, the "Directions" title and the list of the route's directions (ZLVRouteSummaryDirectionCell).
// A white fade over the top of the list shows as soon as the list is scrolled away from its top and
// goes when it is back, at once.
//
// The destination and the route are fixed, so the list and the summary line are built once, when the
// view loads. Expanded, the drawer ends at the last row, or at the table's bottom when the list is
// taller than the room (the drawer at its tallest); collapsed, it ends with the header. A screen without
// a route shows an empty list.
//
// The two buttons reach the listeners (held weakly) on a later turn of the main queue; the task holds
// the screen and the listener set weakly, so a screen gone by then tells nobody. Main thread only.
class ZLVRouteSummaryViewController : public ZLVViewController,
                                      public ZLVTableViewDataSource,
                                      public ZLVTableViewDelegate,
                                      public ZLVDrawerViewControllerChildProtocol,
                                      public ZLVPoiLocationDetailsViewDelegate {
public:
    static constexpr double kSideInset = 16.0;
    static constexpr double kEstimatedRowHeight = 64.0;
    static constexpr double kGradientHeight = 48.0;

    ZLVRouteSummaryViewController(std::shared_ptr<ZLVPoi> destination, std::shared_ptr<ZLVPath> path);

    const std::shared_ptr<ZLVPoi>& destination() const { return _destination; }
    const std::shared_ptr<ZLVPath>& path() const { return _path; }
    const std::shared_ptr<ZLVListenerManager<ZLVRouteSummaryEventsListener>>& listenerManager() const {
        return _listenerManager;
    }
    void addListener(std::shared_ptr<ZLVRouteSummaryEventsListener> listener) {
        _listenerManager->addListener(std::move(listener));
    }
    void removeListener(std::shared_ptr<ZLVRouteSummaryEventsListener> listener) {
        _listenerManager->removeListener(std::move(listener));
    }

    // None until the view loads.
    const std::shared_ptr<ZLVGradientLayer>& directionsGradientLayer() const {
        return _directionsGradientLayer;
    }
    const std::shared_ptr<ZLVPoiLocationDetailsView>& locationDetailsView() const {
        return _locationDetailsView;
    }
    const std::shared_ptr<ZLVStackView>& separatorView() const { return _separatorView; }
    const std::shared_ptr<ZLVLabel>& directionsTitleLabel() const { return _directionsTitleLabel; }
    const std::shared_ptr<ZLVView>& directionsGradientView() const { return _directionsGradientView; }
    const std::shared_ptr<ZLVTableView>& directionsTableView() const { return _directionsTableView; }
    // The header's second line: arrival, walking time and distance of the route ("" without one).
    std::string arrivalSummaryText() const;

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    // --- The header's buttons (its delegate's two calls)
    void poiLocationDetailsViewDidTapClose(ZLVPoiLocationDetailsView& view) override;
    void poiLocationDetailsViewDidTapAction(ZLVPoiLocationDetailsView& view) override;

    // --- The list
    size_t tableViewNumberOfRowsInSection(ZLVTableView& tableView, size_t section) override;
    std::shared_ptr<ZLVTableViewCell> tableViewCellForRowAtIndexPath(ZLVTableView& tableView,
                                                                     ZLVIndexPath indexPath) override;
    void scrollViewDidScroll(ZLVScrollView& scrollView) override;

    // --- In the drawer
    std::optional<double> drawerContentHeight(ZLVDrawerViewController& drawer, ZLVDrawerState state) override;
    std::set<int64_t> visibleComponentTypes(ZLVDrawerViewController& drawer, ZLVDrawerState state) override;

private:
    void layOutHeader();
    void layOutSeparatorAndTitle();
    void layOutTable();
    void layOutGradient();
    // Tells every listener on a later turn of the main queue.
    void notifyListeners(void (ZLVRouteSummaryEventsListener::*event)(ZLVRouteSummaryViewController&));
    // The header's bottom edge in the screen's view: where the collapsed drawer ends.
    double headerBottom() const;

    const std::shared_ptr<ZLVPoi> _destination;
    const std::shared_ptr<ZLVPath> _path;
    // The path's, read once: the list never changes.
    const ZLVPath::DirectionList _directions;
    const std::shared_ptr<ZLVListenerManager<ZLVRouteSummaryEventsListener>> _listenerManager =
        ZLVListenerManager<ZLVRouteSummaryEventsListener>::create();
    std::shared_ptr<ZLVGradientLayer> _directionsGradientLayer;
    const std::shared_ptr<ZLVPoiLocationDetailsView> _locationDetailsView;
    const std::shared_ptr<ZLVStackView> _separatorView;
    const std::shared_ptr<ZLVLabel> _directionsTitleLabel;
    const std::shared_ptr<ZLVView> _directionsGradientView;
    const std::shared_ptr<ZLVTableView> _directionsTableView;
};

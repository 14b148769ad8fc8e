#pragma once

#include "api/ZLVPoiManagerDelegate.h"
#include "platform/ui/controls/ZLVCollectionViewDataSource.h"
#include "platform/ui/controls/ZLVCollectionViewDelegate.h"
#include "platform/ui/controls/ZLVTableViewDataSource.h"
#include "platform/ui/controls/ZLVTableViewDelegate.h"
#include "platform/ui/controls/ZLVTextFieldDelegate.h"
#include "ui/screens/ZLVBaseSearchViewController.h"
#include "ui/screens/ZLVSearchViewControllerFooterViewDelegate.h"
#include "ui/widget/ZLVDrawerViewControllerChildProtocol.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ZLVCollectionView;
class ZLVControl;
class ZLVDelayedWork;
class ZLVLabel;
class ZLVLayoutConstraint;
class ZLVPoiGroup;
class ZLVSearchBar;
class ZLVSearchResultTableViewCell;
class ZLVTableView;
class ZLVTextField;

// The map widget's point-of-interest search screen, shown in its drawer: the search bar, a building
// filter ("All" and one item per building, shown only for a site of two or more buildings), one table
// section per group of the result (its first point of interest, the rest behind the group's footer) and
// a "No results found" label for a result without groups.
//
// Typing is normalised (no leading white space, runs of white space become one space, one trailing space
// is kept) and the screen applies it itself; each accepted change restarts a 1.0-second quiet period on
// the main loop, after which the field's text becomes the search text. At most one group is expanded;
// every new result collapses it and scrolls to the top. A row shows a walking time ("2 min away" for 150
// metres: one metre per second) and the "NEAREST" badge while the user's position is known in the
// point of interest's site. Rows chosen go to the listeners as rowSelected; new point-of-interest
// content repeats the current search.
//
// Outlets are held weakly (the view tree keeps them) and are all connected once the scene's view is
// loaded; a plain instance (no scene) loads a bare view without them and shows nothing. Main thread
// only, except onPoiManagerChangedPoisForSite.
class ZLVSearchViewController : public ZLVBaseSearchViewController,
                                public ZLVTableViewDataSource,
                                public ZLVTableViewDelegate,
                                public ZLVCollectionViewDataSource,
                                public ZLVCollectionViewDelegate,
                                public ZLVTextFieldDelegate,
                                public ZLVPoiManagerDelegate,
                                public ZLVDrawerViewControllerChildProtocol,
                                public ZLVSearchViewControllerFooterViewDelegate {
public:
    static constexpr double kSearchDelaySeconds = 1.0;
    static constexpr double kFooterHeight = 36.0;
    static constexpr double kFilterShownHeight = 76.0;
    static constexpr double kFilterHiddenHeight = 8.0;
    static constexpr const char* kSingleResultCell = "SingleResultCell";
    static constexpr const char* kTopResultCell = "TopResultCell";
    static constexpr const char* kMiddleResultCell = "MiddleResultCell";
    static constexpr const char* kSearchFilterCell = "SearchFilterCell";
    static constexpr const char* kSearchBarIdentifier = "map-widget-search-bar";
    static constexpr const char* kNoResultsLabelIdentifier = "map-widget-search-no-results-label";
    static constexpr const char* kDidBeginEditingLabel = "search-view-text-field-did-begin-editing";
    static constexpr const char* kDidEndEditingLabel = "search-view-text-field-did-end-editing";

    // The scene "ZLVSearchViewController" of the storyboard "MapWidget"; a plain screen (no outlets)
    // when the scene cannot be made.
    static std::shared_ptr<ZLVSearchViewController> instantiateFromStoryboard();

    // A plain screen (no outlets); `withScene`: the scene's views, outlets and prototype cells are built
    // when the view loads.
    ZLVSearchViewController();
    explicit ZLVSearchViewController(bool withScene) : _isScene(withScene) {}
    ~ZLVSearchViewController() override;

    // The typed text with white space normalised (see above); empty when it holds only white space.
    static std::string normalizedSearchText(const std::string& text);

    void setSite(std::shared_ptr<ZLVSite> site) override;
    void updateUi() override;
    // Empties the search: no building, an empty field, no search text (the site's default results),
    // the filter back on "All".
    void resetSearch();

    // Outlets.
    std::shared_ptr<ZLVTableView> tableView() const { return _tableView.lock(); }
    std::shared_ptr<ZLVCollectionView> collectionView() const { return _collectionView.lock(); }
    std::shared_ptr<ZLVView> collectionViewContainerView() const {
        return _collectionViewContainerView.lock();
    }
    std::shared_ptr<ZLVLayoutConstraint> collectionViewContainerHeightConstraint() const {
        return _collectionViewContainerHeightConstraint.lock();
    }
    std::shared_ptr<ZLVSearchBar> searchBar() const { return _searchBar.lock(); }
    std::shared_ptr<ZLVLabel> noResultsLabel() const { return _noResultsLabel.lock(); }
    // The search bar's text field (the keyboard responder handed to a drawer).
    std::shared_ptr<ZLVTextField> searchTextField() const;

    const std::optional<size_t>& expandedSection() const { return _expandedSection; }
    const std::optional<std::vector<std::shared_ptr<ZLVPoiGroup>>>& poiGroups() const { return _poiGroups; }
    // Whether a debounced search waits for its quiet period to end.
    bool hasPendingSearch() const;
    // How many times the building filter was chosen again for a new site.
    size_t buildingFilterReselections() const { return _buildingFilterReselections; }

    void loadView() override;
    void viewDidLoad() override;

    // Text field delegate and actions.
    bool textFieldShouldChangeCharactersInRangeReplacementString(ZLVTextField& textField, ZLVRange range,
                                                                 const std::string& replacement) override;
    bool textFieldShouldReturn(ZLVTextField& textField) override;
    void textFieldDidBeginEditing(ZLVTextField& textField) override;
    void textFieldDidEndEditing(ZLVTextField& textField) override;
    bool textFieldShouldClear(ZLVTextField& textField) override;
    void textFieldReturnTapped(ZLVControl& sender);
    void cancelButtonTapped(ZLVControl& sender);

    // Table.
    size_t numberOfSectionsInTableView(ZLVTableView& tableView) override;
    size_t tableViewNumberOfRowsInSection(ZLVTableView& tableView, size_t section) override;
    std::shared_ptr<ZLVTableViewCell> tableViewCellForRowAtIndexPath(ZLVTableView& tableView,
                                                                     ZLVIndexPath indexPath) override;
    std::shared_ptr<ZLVView> tableViewViewForFooterInSection(ZLVTableView& tableView,
                                                             size_t section) override;
    std::optional<double> tableViewHeightForFooterInSection(ZLVTableView& tableView, size_t section) override;
    void tableViewDidSelectRowAtIndexPath(ZLVTableView& tableView, ZLVIndexPath indexPath) override;
    void scrollViewWillBeginDragging(ZLVScrollView& scrollView) override;

    // Building filter.
    size_t collectionViewNumberOfItemsInSection(ZLVCollectionView& collectionView, size_t section) override;
    std::shared_ptr<ZLVCollectionViewCell>
    collectionViewCellForItemAtIndexPath(ZLVCollectionView& collectionView, ZLVIndexPath indexPath) override;
    void collectionViewDidSelectItemAtIndexPath(ZLVCollectionView& collectionView,
                                                ZLVIndexPath indexPath) override;

    void didTapFooterInSection(int64_t section) override;
    // Any thread: the search is repeated on the main queue.
    void onPoiManagerChangedPoisForSite(const std::shared_ptr<ZLVSite>& site) override;

    // Drawer child.
    std::optional<double> drawerContentHeight(ZLVDrawerViewController& drawer, ZLVDrawerState state) override;
    std::set<int64_t> visibleComponentTypes(ZLVDrawerViewController& drawer, ZLVDrawerState state) override;
    void willMoveToDrawerState(ZLVDrawerViewController& drawer, ZLVDrawerState state) override;
    ZLVColor drawerBackgroundColor(ZLVDrawerViewController& drawer) override;
    void drawerTransitionProgress(ZLVDrawerViewController& drawer, double progress) override;

protected:
    // The walking distance in metres from the user's current position to `poi`, when it counts (a
    // valid position in the same site, a path manager, a distance not negative).
    virtual std::optional<double> distanceToPoi(const ZLVPoi& poi) const;

private:
    std::shared_ptr<ZLVSearchViewController> sharedSearchSelf();
    void performSearch();
    void updateBuildingFilterContainer();
    void selectAllFilterItem();
    void fillResultCell(ZLVSearchResultTableViewCell& cell, const ZLVPoi& poi) const;
    std::shared_ptr<ZLVPoi> poiAt(ZLVIndexPath indexPath) const;
    ZLVDrawerViewController* parentDrawer() const;

    bool _isScene = false;
    std::optional<size_t> _expandedSection;
    std::optional<std::vector<std::shared_ptr<ZLVPoiGroup>>> _poiGroups;
    bool _swipeKeyboardControlEnabled = false;
    std::weak_ptr<ZLVTableView> _tableView;
    std::weak_ptr<ZLVCollectionView> _collectionView;
    std::weak_ptr<ZLVView> _collectionViewContainerView;
    std::weak_ptr<ZLVLayoutConstraint> _collectionViewContainerHeightConstraint;
    std::weak_ptr<ZLVSearchBar> _searchBar;
    std::weak_ptr<ZLVLabel> _noResultsLabel;
    std::shared_ptr<ZLVDelayedWork> _cancellableSearchJob;
    std::shared_ptr<ZLVPoiManagerDelegate> _poiContentListener; // registered with the POI manager
    size_t _buildingFilterReselections = 0;
};

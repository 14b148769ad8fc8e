#pragma once

#include "ui/screens/ZLVBaseSearchViewController.h"
#include "ui/widget/ZLVDrawerViewControllerChildProtocol.h"

#include <cstdint>
#include <memory>
#include <optional>

class ZLVTableView;
class ZLVTextField;

// The search screen of the map widget, made from the storyboard scene (instantiateFromStoryboard). This
// version holds what the widget relies on: the site (a site whose internal identifier differs from the
// last one, once the view is loaded, also reselects the building filter and reloads the table), the
// results table and the search field as outlets (held weakly: the view tree keeps them); the listeners
// and the search are the base screen's. Main thread only.
class ZLVSearchViewController : public ZLVBaseSearchViewController,
                                public ZLVDrawerViewControllerChildProtocol {
public:
    // Collapsed, only the search field shows; expanded, the results take the whole drawer.
    static constexpr double kCollapsedDrawerContentHeight = 60.0;

    // The scene "ZLVSearchViewController" of the storyboard "MapWidget"; none when it cannot be made.
    static std::shared_ptr<ZLVSearchViewController> instantiateFromStoryboard();

    void setSite(std::shared_ptr<ZLVSite> site) override;
    // Empties the search: no building, an empty field and no text (the whole site's default results).
    void resetSearch();

    std::shared_ptr<ZLVTableView> tableView() const { return _tableView.lock(); }
    // The keyboard responder handed to a drawer.
    std::shared_ptr<ZLVTextField> searchTextField() const { return _searchTextField.lock(); }
    // How many times the building filter was chosen again for a new site.
    size_t buildingFilterReselections() const { return _buildingFilterReselections; }

    // The scene's views: the search field above the results table.
    void loadView() override;

    std::optional<double> drawerContentHeight(ZLVDrawerViewController& drawer, ZLVDrawerState state) override;
    // The map's controls hide while the results cover the map.
    std::set<int64_t> visibleComponentTypes(ZLVDrawerViewController& drawer, ZLVDrawerState state) override;

private:
    std::weak_ptr<ZLVTableView> _tableView;
    std::weak_ptr<ZLVTextField> _searchTextField;
    std::optional<int32_t> _shownSiteIdentifier;
    size_t _buildingFilterReselections = 0;
};

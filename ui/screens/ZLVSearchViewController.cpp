#include "ui/screens/ZLVSearchViewController.h"

#include "api/model/ZLVSite.h"
#include "platform/ui/controls/ZLVTableView.h"
#include "platform/ui/controls/ZLVTextField.h"
#include "platform/ui/resources/ZLVStoryboard.h"
#include "ui/categories/ZLVViewZelvor.h"
#include "ui/screens/ZLVMapWidgetStoryboard.h"
#include "ui/widget/ZLVMapWidgetComponent.h"

std::shared_ptr<ZLVSearchViewController> ZLVSearchViewController::instantiateFromStoryboard() {
    ZLVMapWidgetStoryboard::registerScenes();
    const auto storyboard = ZLVStoryboard::storyboardWithName(ZLVMapWidgetStoryboard::kName);
    if (!storyboard) {
        return nullptr;
    }
    return std::dynamic_pointer_cast<ZLVSearchViewController>(
        storyboard->instantiateViewControllerWithIdentifier(ZLVMapWidgetStoryboard::kSearchScene));
}

void ZLVSearchViewController::setSite(std::shared_ptr<ZLVSite> site) {
    const std::optional<int32_t> identifier =
        site ? std::optional<int32_t>(site->internalIdentifier()) : std::nullopt;
    ZLVBaseSearchViewController::setSite(std::move(site));
    if (isViewLoaded() && identifier != _shownSiteIdentifier) {
        _shownSiteIdentifier = identifier;
        ++_buildingFilterReselections;
        if (const auto table = tableView()) {
            table->reloadData();
        }
    }
}

void ZLVSearchViewController::loadView() {
    auto root = std::make_shared<ZLVView>();
    root->setBackgroundColor(ZLVColor::white());
    auto field = std::make_shared<ZLVTextField>();
    field->setAccessibilityIdentifier("search-text-field");
    field->setTranslatesAutoresizingMaskIntoConstraints(false);
    auto table = std::make_shared<ZLVTableView>();
    table->setAccessibilityIdentifier("search-table-view");
    table->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(field);
    root->addSubview(table);
    ZLVViewZelvor::zlv_addContraintsToSuperViewWithTop(*field, 16.0, std::nullopt, 16.0, 16.0, false);
    ZLVViewZelvor::zlv_addHeightConstraintWithConstant(*field, 40.0);
    ZLVViewZelvor::zlv_addContraintsToSuperViewWithTop(*table, std::nullopt, 0.0, 0.0, 0.0, false);
    ZLVViewZelvor::zlv_addTopConstraintToView(*table, field.get(), ZLVLayoutAttribute::bottom, 8.0);
    _searchTextField = field;
    _tableView = table;
    setView(root);
}

void ZLVSearchViewController::resetSearch() {
    setBuilding(nullptr);
    if (const auto field = searchTextField()) {
        field->setText("");
    }
    setSearchText(std::nullopt);
}

std::optional<double> ZLVSearchViewController::drawerContentHeight(ZLVDrawerViewController& drawer,
                                                                   ZLVDrawerState state) {
    (void)drawer;
    if (state == ZLVDrawerState::expanded) {
        return std::nullopt;
    }
    return kCollapsedDrawerContentHeight;
}

std::set<int64_t> ZLVSearchViewController::visibleComponentTypes(ZLVDrawerViewController& drawer,
                                                                 ZLVDrawerState state) {
    (void)drawer;
    if (state == ZLVDrawerState::expanded) {
        return {};
    }
    return ZLVAllMapWidgetComponentTypeSet();
}

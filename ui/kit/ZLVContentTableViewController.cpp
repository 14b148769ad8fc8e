#include "ui/kit/ZLVContentTableViewController.h"

#include "platform/ui/controllers/ZLVBarButtonItem.h"
#include "platform/ui/controllers/ZLVNavigationController.h"
#include "platform/ui/controls/ZLVLabel.h"
#include "platform/ui/controls/ZLVTableViewCell.h"
#include "ui/kit/ZLVContentViewModel.h"

#include <cstdio>

ZLVContentTableViewController::ZLVContentTableViewController(std::shared_ptr<ZLVContentViewModel> viewModel)
    : ZLVTableViewController(ZLVTableView::Style::grouped), _viewModel(std::move(viewModel)) {}

void ZLVContentTableViewController::viewDidLoad() {
    ZLVTableViewController::viewDidLoad();
    tableView()->setAccessibilityIdentifier(_viewModel->tableAccessibilityIdentifier());
    navigationItem().setTitle(_viewModel->title());
    auto close = std::make_shared<ZLVBarButtonItem>("Close", ZLVBarButtonItem::Style::plain,
                                                    [this](ZLVBarButtonItem&) { closeButtonTapped(); });
    close->setAccessibilityIdentifier(std::string(kCloseButtonIdentifier));
    navigationItem().setLeftBarButtonItem(std::move(close));
}

size_t ZLVContentTableViewController::tableViewNumberOfRowsInSection(ZLVTableView&, size_t) {
    return _viewModel->items().size();
}

std::shared_ptr<ZLVTableViewCell>
ZLVContentTableViewController::tableViewCellForRowAtIndexPath(ZLVTableView& tableView,
                                                              ZLVIndexPath indexPath) {
    const std::string reuseIdentifier = description();
    auto cell = tableView.dequeueReusableCellWithIdentifier(reuseIdentifier);
    if (!cell) {
        cell = std::make_shared<ZLVTableViewCell>(ZLVTableViewCell::Style::subtitle, reuseIdentifier);
    }
    const auto& items = _viewModel->items();
    if (indexPath.row >= items.size()) {
        return cell;
    }
    const ZLVContentItem& item = items[indexPath.row];
    cell->textLabel().setText(item.title());
    if (ZLVLabel* detail = cell->detailTextLabel()) {
        detail->setText(item.subtitle());
    }
    cell->setAccessibilityIdentifier(item.accessibilityIdentifier());
    cell->setAccessibilityLabel(item.title());
    cell->setAccessibilityValue(std::to_string(indexPath.row));
    return cell;
}

void ZLVContentTableViewController::tableViewDidSelectRowAtIndexPath(ZLVTableView&, ZLVIndexPath indexPath) {
    if (const auto handler = _viewModel->itemTapHandler(); handler && !handler(indexPath.row)) {
        return;
    }
    dismissList();
}

void ZLVContentTableViewController::closeButtonTapped() {
    dismissList();
}

void ZLVContentTableViewController::dismissList() {
    if (ZLVNavigationController* navigation = navigationController()) {
        navigation->dismissViewControllerAnimated(true);
    }
}

std::string ZLVContentTableViewController::description() const {
    char text[64];
    std::snprintf(text, sizeof text, "<ZLVContentTableViewController: %p>", static_cast<const void*>(this));
    return text;
}

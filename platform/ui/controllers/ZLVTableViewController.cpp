/*
 * Builds the controller's view as a table and connects the controller to it as data source and
 * delegate, so a subclass only overrides the row calls.
 */
#include "platform/ui/controllers/ZLVTableViewController.h"

#include "platform/ui/views/ZLVScreen.h"

ZLVTableViewController::ZLVTableViewController(ZLVTableView::Style style) : _style(style) {}

std::shared_ptr<ZLVTableView> ZLVTableViewController::tableView() {
    // The cast is unchecked, so whatever loadView or setView installs must be a ZLVTableView.
    return std::static_pointer_cast<ZLVTableView>(view());
}

void ZLVTableViewController::loadView() {
    auto table = std::make_shared<ZLVTableView>(ZLVScreen::mainScreen().bounds(), _style);
    // Controllers live in shared pointers and load their view on first use, never while being built.
    if (const auto self = std::dynamic_pointer_cast<ZLVTableViewController>(weak_from_this().lock())) {
        table->setDataSource(std::static_pointer_cast<ZLVTableViewDataSource>(self));
        table->setDelegate(std::static_pointer_cast<ZLVTableViewDelegate>(self));
    }
    setView(table);
}

size_t ZLVTableViewController::tableViewNumberOfRowsInSection(ZLVTableView& tableView, size_t section) {
    (void)tableView;
    (void)section;
    return 0;
}

std::shared_ptr<ZLVTableViewCell>
ZLVTableViewController::tableViewCellForRowAtIndexPath(ZLVTableView& tableView, ZLVIndexPath indexPath) {
    (void)tableView;
    (void)indexPath;
    // A subclass that reports rows has to override this as well, since the base has no cell to
    // give.
    return nullptr;
}

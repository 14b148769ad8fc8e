#pragma once

#include "platform/ui/controllers/ZLVViewController.h"
#include "platform/ui/controls/ZLVTableView.h"

#include <cstddef>
#include <memory>

// A view controller whose view is a table view that it feeds and hears (the platform's table view
// controller): its view loads as a table of the style given, with the controller as data source and
// delegate. Subclasses answer the rows; by default there are none.
class ZLVTableViewController : public ZLVViewController,
                               public ZLVTableViewDataSource,
                               public ZLVTableViewDelegate {
public:
    explicit ZLVTableViewController(ZLVTableView::Style style = ZLVTableView::Style::plain);

    ZLVTableView::Style tableViewStyle() const { return _style; }
    // The view, loaded on first use.
    std::shared_ptr<ZLVTableView> tableView();

    void loadView() override;
    size_t tableViewNumberOfRowsInSection(ZLVTableView& tableView, size_t section) override;
    std::shared_ptr<ZLVTableViewCell> tableViewCellForRowAtIndexPath(ZLVTableView& tableView,
                                                                     ZLVIndexPath indexPath) override;

private:
    ZLVTableView::Style _style;
};

#pragma once

#include "platform/ui/controls/ZLVIndexPath.h"

#include <cstddef>
#include <memory>

class ZLVTableView;
class ZLVTableViewCell;

// What a table view asks its data source (the platform's table-view data source): sections (one by
// default), rows, and the cell of each row.
class ZLVTableViewDataSource {
public:
    virtual ~ZLVTableViewDataSource() = default;

    virtual size_t numberOfSectionsInTableView(ZLVTableView& tableView) {
        (void)tableView;
        return 1;
    }
    virtual size_t tableViewNumberOfRowsInSection(ZLVTableView& tableView, size_t section) = 0;
    virtual std::shared_ptr<ZLVTableViewCell> tableViewCellForRowAtIndexPath(ZLVTableView& tableView,
                                                                             ZLVIndexPath indexPath) = 0;
};

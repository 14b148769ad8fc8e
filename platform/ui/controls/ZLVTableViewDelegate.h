#pragma once

#include "platform/ui/controls/ZLVIndexPath.h"
#include "platform/ui/controls/ZLVScrollViewDelegate.h"

#include <cstddef>
#include <memory>
#include <optional>

class ZLVTableView;
class ZLVView;

// What a table view asks and tells its delegate (the platform's table-view delegate), besides the
// scroll view's calls. Every call is optional: no height answers the table's own, no view none.
class ZLVTableViewDelegate : public ZLVScrollViewDelegate {
public:
    virtual std::optional<double> tableViewHeightForRowAtIndexPath(ZLVTableView& tableView,
                                                                   ZLVIndexPath indexPath) {
        (void)tableView;
        (void)indexPath;
        return std::nullopt;
    }
    virtual std::shared_ptr<ZLVView> tableViewViewForHeaderInSection(ZLVTableView& tableView,
                                                                     size_t section) {
        (void)tableView;
        (void)section;
        return nullptr;
    }
    virtual std::optional<double> tableViewHeightForHeaderInSection(ZLVTableView& tableView, size_t section) {
        (void)tableView;
        (void)section;
        return std::nullopt;
    }
    virtual std::shared_ptr<ZLVView> tableViewViewForFooterInSection(ZLVTableView& tableView,
                                                                     size_t section) {
        (void)tableView;
        (void)section;
        return nullptr;
    }
    virtual std::optional<double> tableViewHeightForFooterInSection(ZLVTableView& tableView, size_t section) {
        (void)tableView;
        (void)section;
        return std::nullopt;
    }
    virtual void tableViewDidSelectRowAtIndexPath(ZLVTableView& tableView, ZLVIndexPath indexPath) {
        (void)tableView;
        (void)indexPath;
    }
    virtual void tableViewDidDeselectRowAtIndexPath(ZLVTableView& tableView, ZLVIndexPath indexPath) {
        (void)tableView;
        (void)indexPath;
    }
};

#pragma once

#include "platform/ui/controllers/ZLVTableViewController.h"

#include <memory>

class ZLVContentViewModel;

// The debug tools' list screen: a grouped table of the rows a view model describes, with a "Close"
// button, shown as the root of a navigation controller that the joystick presents. A row's tap runs the
// model's action; the whole navigation controller is dismissed when that action answers true, when
// there is none, or on "Close". Main thread only.
class ZLVContentTableViewController : public ZLVTableViewController {
public:
    static constexpr const char* kCloseButtonIdentifier = "content-table-exit-button";

    explicit ZLVContentTableViewController(std::shared_ptr<ZLVContentViewModel> viewModel);

    const std::shared_ptr<ZLVContentViewModel>& viewModel() const { return _viewModel; }

    void viewDidLoad() override;
    size_t tableViewNumberOfRowsInSection(ZLVTableView& tableView, size_t section) override;
    std::shared_ptr<ZLVTableViewCell> tableViewCellForRowAtIndexPath(ZLVTableView& tableView,
                                                                     ZLVIndexPath indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ZLVTableView& tableView, ZLVIndexPath indexPath) override;
    void closeButtonTapped();

private:
    // The text that keys this controller's reusable cells: its own description.
    std::string description() const;
    void dismissList();

    const std::shared_ptr<ZLVContentViewModel> _viewModel;
};

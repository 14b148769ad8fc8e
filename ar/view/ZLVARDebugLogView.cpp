/*
 * Keeps the log lines in a vector and serves them to the collection view as its data source. A new
 * line goes in at the front and triggers a reload; item n shows line n, so item 0 is the newest.
 */
#include "ar/view/ZLVARDebugLogView.h"

#include <utility>

#include "ar/view/ZLVARDebugLogCollectionViewCell.h"
#include "platform/ui/controls/ZLVCollectionView.h"
#include "platform/ui/controls/ZLVCollectionViewFlowLayout.h"
#include "platform/ui/controls/ZLVLabel.h"

std::shared_ptr<ZLVARDebugLogView> ZLVARDebugLogView::make(ZLVARDebugLogViewType type) {
    auto view = std::make_shared<ZLVARDebugLogView>(type);
    // Done here and not in the constructor: the data source is passed as a shared pointer to the
    // view, which exists only once make_shared has returned.
    view->_collectionView->setDataSource(view);
    view->_collectionView->registerClassForCellWithReuseIdentifier(
        [](const std::string& identifier) {
            return std::make_shared<ZLVARDebugLogCollectionViewCell>(ZLVRect{}, identifier);
        },
        kCellIdentifier);
    return view;
}

ZLVARDebugLogView::ZLVARDebugLogView(ZLVARDebugLogViewType type)
    : ZLVView(ZLVRect{}), _type(type), _label(std::make_shared<ZLVLabel>(ZLVRect{})),
      _collectionView(std::make_shared<ZLVCollectionView>(ZLVRect{}, ZLVCollectionViewFlowLayout{})) {}

void ZLVARDebugLogView::addLog(std::string line) {
    // Inserted before the reload, so that the count and the cells already include it.
    _logs.insert(_logs.begin(), std::move(line));
    // The stand-in has no item insertion: the whole log is loaded again, the new line on top.
    _collectionView->reloadData();
}

size_t ZLVARDebugLogView::collectionViewNumberOfItemsInSection(ZLVCollectionView& collectionView,
                                                               size_t section) {
    (void)collectionView;
    (void)section;
    return _logs.size();
}

std::shared_ptr<ZLVCollectionViewCell>
ZLVARDebugLogView::collectionViewCellForItemAtIndexPath(ZLVCollectionView& collectionView,
                                                        ZLVIndexPath indexPath) {
    auto cell = collectionView.dequeueReusableCellWithReuseIdentifierForIndexPath(kCellIdentifier, indexPath);
    // A reused cell may still carry another line's text, so the text is set each time; an item
    // past the end leaves the cell as it came.
    if (const auto logCell = std::dynamic_pointer_cast<ZLVARDebugLogCollectionViewCell>(cell);
        logCell && indexPath.item() < _logs.size()) {
        logCell->label()->setText(_logs[indexPath.item()]);
    }
    return cell;
}

#pragma once

#include "platform/ui/controls/ZLVCollectionViewCell.h"
#include "platform/ui/controls/ZLVCollectionViewDataSource.h"
#include "platform/ui/controls/ZLVCollectionViewDelegate.h"
#include "platform/ui/controls/ZLVCollectionViewFlowLayout.h"
#include "platform/ui/controls/ZLVIndexPath.h"
#include "platform/ui/controls/ZLVReuseQueue.h"
#include "platform/ui/controls/ZLVScrollView.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

// Items in sections laid out by a flow layout (the platform's collection view). As a table view, it
// loads every item from its data source (at reloadData, or on its first layout pass), reuses cells by
// identifier, and keeps its cells as subviews, placed one after the other along the scroll direction.
// Selected items stay selected across reloads while they are there. Main thread only.
class ZLVCollectionView : public ZLVScrollView {
public:
    enum class ScrollPosition { none, left, centeredHorizontally, right, top, centeredVertically, bottom };
    using CellFactory = ZLVReuseQueue<ZLVCollectionViewCell>::Factory;

    ZLVCollectionView(ZLVRect frame, ZLVCollectionViewFlowLayout layout);

    const ZLVCollectionViewFlowLayout& collectionViewLayout() const { return _layout; }
    void setCollectionViewLayout(ZLVCollectionViewFlowLayout layout);
    std::shared_ptr<ZLVCollectionViewDataSource> dataSource() const { return _dataSource.lock(); }
    void setDataSource(std::weak_ptr<ZLVCollectionViewDataSource> dataSource);
    std::shared_ptr<ZLVCollectionViewDelegate> collectionDelegate() const {
        return _collectionDelegate.lock();
    }
    // Also the scroll view's delegate.
    void setDelegate(std::weak_ptr<ZLVCollectionViewDelegate> delegate);

    void registerClassForCellWithReuseIdentifier(CellFactory factory, const std::string& identifier);
    // A waiting cell, else a new one of the registered class; an identifier nothing is registered for
    // is logged and gives none.
    std::shared_ptr<ZLVCollectionViewCell>
    dequeueReusableCellWithReuseIdentifierForIndexPath(const std::string& identifier, ZLVIndexPath indexPath);
    void reloadData();

    size_t numberOfSections() const { return _sections.size(); }
    size_t numberOfItemsInSection(size_t section) const;
    std::shared_ptr<ZLVCollectionViewCell> cellForItemAtIndexPath(ZLVIndexPath indexPath) const;
    std::vector<std::shared_ptr<ZLVCollectionViewCell>> visibleCells() const;
    // In content coordinates; zero for an item that is not there.
    ZLVRect frameOfItemAtIndexPath(ZLVIndexPath indexPath) const;
    void scrollToItemAtIndexPath(ZLVIndexPath indexPath, ScrollPosition position, bool animated);

    // Selection in code: no delegate calls. Without multiple selection, selecting one deselects the
    // others.
    void selectItemAtIndexPath(std::optional<ZLVIndexPath> indexPath, bool animated, ScrollPosition position);
    void deselectItemAtIndexPath(ZLVIndexPath indexPath, bool animated);
    std::vector<ZLVIndexPath> indexPathsForSelectedItems() const {
        return {_selected.begin(), _selected.end()};
    }
    bool allowsMultipleSelection() const { return _allowsMultipleSelection; }
    void setAllowsMultipleSelection(bool allows) { _allowsMultipleSelection = allows; }
    // A tap on an item, as the user makes it: the others are deselected (didDeselect each, unless
    // multiple selection is allowed), the item selected (didSelect). False for an item that is not there.
    bool simulateSelectItemAtIndexPath(ZLVIndexPath indexPath);

protected:
    void layoutSubviews() override;

private:
    bool hasItem(ZLVIndexPath indexPath) const;
    void placeItems();

    ZLVCollectionViewFlowLayout _layout;
    std::weak_ptr<ZLVCollectionViewDataSource> _dataSource;
    std::weak_ptr<ZLVCollectionViewDelegate> _collectionDelegate;
    ZLVReuseQueue<ZLVCollectionViewCell> _reuseQueue;
    std::vector<std::vector<std::shared_ptr<ZLVCollectionViewCell>>> _sections;
    bool _loaded = false;
    std::set<ZLVIndexPath> _selected;
    bool _allowsMultipleSelection = false;
};

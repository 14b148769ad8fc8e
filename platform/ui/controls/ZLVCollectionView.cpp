#include "platform/ui/controls/ZLVCollectionView.h"

#include "engine/core/__ZLVLogger.h"

#include <algorithm>
#include <utility>

ZLVCollectionView::ZLVCollectionView(ZLVRect frame, ZLVCollectionViewFlowLayout layout)
    : ZLVScrollView(frame), _layout(layout) {}

void ZLVCollectionView::setCollectionViewLayout(ZLVCollectionViewFlowLayout layout) {
    _layout = layout;
    setNeedsLayout();
}

void ZLVCollectionView::setDataSource(std::weak_ptr<ZLVCollectionViewDataSource> dataSource) {
    _dataSource = std::move(dataSource);
    _loaded = false;
    setNeedsLayout();
}

void ZLVCollectionView::setDelegate(std::weak_ptr<ZLVCollectionViewDelegate> delegate) {
    _collectionDelegate = delegate;
    ZLVScrollView::setDelegate(std::move(delegate));
}

void ZLVCollectionView::registerClassForCellWithReuseIdentifier(CellFactory factory,
                                                                const std::string& identifier) {
    _reuseQueue.registerFactory(identifier, std::move(factory));
}

std::shared_ptr<ZLVCollectionViewCell>
ZLVCollectionView::dequeueReusableCellWithReuseIdentifierForIndexPath(const std::string& identifier,
                                                                      ZLVIndexPath indexPath) {
    (void)indexPath;
    auto cell = _reuseQueue.dequeue(identifier);
    if (!cell) {
        ZLV_LOG_ERROR("No cell is registered for the reuse identifier %s", identifier.c_str());
    }
    return cell;
}

void ZLVCollectionView::reloadData() {
    for (auto& section : _sections) {
        for (auto& cell : section) {
            if (cell) {
                cell->removeFromSuperview();
                _reuseQueue.enqueue(std::move(cell));
            }
        }
    }
    _sections.clear();
    _loaded = true;
    if (const auto source = dataSource()) {
        const size_t count = source->numberOfSectionsInCollectionView(*this);
        for (size_t section = 0; section < count; ++section) {
            std::vector<std::shared_ptr<ZLVCollectionViewCell>> cells;
            const size_t items = source->collectionViewNumberOfItemsInSection(*this, section);
            for (size_t item = 0; item < items; ++item) {
                const auto indexPath = ZLVIndexPath::forItem(item, section);
                auto cell = source->collectionViewCellForItemAtIndexPath(*this, indexPath);
                if (cell) {
                    addSubview(cell);
                } else {
                    ZLV_LOG_ERROR("The collection's data source gave no cell for item %zu of section %zu",
                                  item, section);
                }
                cells.push_back(std::move(cell));
            }
            _sections.push_back(std::move(cells));
        }
    }
    // Selections that are still there stay; their cells show them.
    std::erase_if(_selected, [this](const ZLVIndexPath& indexPath) { return !hasItem(indexPath); });
    for (size_t section = 0; section < _sections.size(); ++section) {
        for (size_t item = 0; item < _sections[section].size(); ++item) {
            if (const auto& cell = _sections[section][item]) {
                cell->setSelected(_selected.count(ZLVIndexPath::forItem(item, section)) != 0);
            }
        }
    }
    placeItems();
}

void ZLVCollectionView::layoutSubviews() {
    if (!_loaded && dataSource()) {
        reloadData();
        return;
    }
    placeItems();
}

void ZLVCollectionView::placeItems() {
    const bool horizontal =
        _layout.scrollDirection == ZLVCollectionViewFlowLayout::ScrollDirection::horizontal;
    const ZLVEdgeInsets inset = _layout.sectionInset;
    const ZLVSize item = _layout.itemSize;
    double along = horizontal ? inset.left : inset.top;
    for (const auto& section : _sections) {
        for (size_t index = 0; index < section.size(); ++index) {
            if (index > 0) {
                along += _layout.minimumLineSpacing;
            }
            if (const auto& cell = section[index]) {
                cell->setFrame(horizontal ? ZLVRect{along, inset.top, item.width, item.height}
                                          : ZLVRect{inset.left, along, item.width, item.height});
            }
            along += horizontal ? item.width : item.height;
        }
    }
    along += horizontal ? inset.right : inset.bottom;
    setContentSize(horizontal ? ZLVSize{along, inset.top + item.height + inset.bottom}
                              : ZLVSize{inset.left + item.width + inset.right, along});
}

bool ZLVCollectionView::hasItem(ZLVIndexPath indexPath) const {
    return indexPath.section < _sections.size() && indexPath.item() < _sections[indexPath.section].size();
}

size_t ZLVCollectionView::numberOfItemsInSection(size_t section) const {
    return section < _sections.size() ? _sections[section].size() : 0;
}

std::shared_ptr<ZLVCollectionViewCell>
ZLVCollectionView::cellForItemAtIndexPath(ZLVIndexPath indexPath) const {
    return hasItem(indexPath) ? _sections[indexPath.section][indexPath.item()] : nullptr;
}

std::vector<std::shared_ptr<ZLVCollectionViewCell>> ZLVCollectionView::visibleCells() const {
    std::vector<std::shared_ptr<ZLVCollectionViewCell>> cells;
    for (const auto& section : _sections) {
        for (const auto& cell : section) {
            if (cell) {
                cells.push_back(cell);
            }
        }
    }
    return cells;
}

ZLVRect ZLVCollectionView::frameOfItemAtIndexPath(ZLVIndexPath indexPath) const {
    const auto cell = cellForItemAtIndexPath(indexPath);
    return cell ? cell->frame() : ZLVRect::zero();
}

void ZLVCollectionView::scrollToItemAtIndexPath(ZLVIndexPath indexPath, ScrollPosition position,
                                                bool animated) {
    if (!hasItem(indexPath)) {
        return;
    }
    const ZLVRect item = frameOfItemAtIndexPath(indexPath);
    const ZLVSize size = bounds().size;
    const ZLVEdgeInsets inset = adjustedContentInset();
    ZLVPoint offset = contentOffset();
    switch (position) {
    case ScrollPosition::none:
        scrollRectToVisible(item, animated);
        return;
    case ScrollPosition::left:
        offset.x = item.minX() - inset.left;
        break;
    case ScrollPosition::centeredHorizontally:
        offset.x = item.midX() - size.width / 2.0;
        break;
    case ScrollPosition::right:
        offset.x = item.maxX() - size.width + inset.right;
        break;
    case ScrollPosition::top:
        offset.y = item.minY() - inset.top;
        break;
    case ScrollPosition::centeredVertically:
        offset.y = item.midY() - size.height / 2.0;
        break;
    case ScrollPosition::bottom:
        offset.y = item.maxY() - size.height + inset.bottom;
        break;
    }
    const ZLVPoint minimum = minimumContentOffset();
    const ZLVPoint maximum = maximumContentOffset();
    setContentOffsetAnimated(
        {std::clamp(offset.x, minimum.x, maximum.x), std::clamp(offset.y, minimum.y, maximum.y)}, animated);
}

void ZLVCollectionView::selectItemAtIndexPath(std::optional<ZLVIndexPath> indexPath, bool animated,
                                              ScrollPosition position) {
    if (!indexPath || !_allowsMultipleSelection) {
        for (const ZLVIndexPath& selected : indexPathsForSelectedItems()) {
            deselectItemAtIndexPath(selected, animated);
        }
    }
    if (!indexPath || !hasItem(*indexPath)) {
        return;
    }
    _selected.insert(*indexPath);
    if (const auto cell = cellForItemAtIndexPath(*indexPath)) {
        cell->setSelected(true);
    }
    if (position != ScrollPosition::none) {
        scrollToItemAtIndexPath(*indexPath, position, animated);
    }
}

void ZLVCollectionView::deselectItemAtIndexPath(ZLVIndexPath indexPath, bool animated) {
    (void)animated;
    if (_selected.erase(indexPath) == 0) {
        return;
    }
    if (const auto cell = cellForItemAtIndexPath(indexPath)) {
        cell->setSelected(false);
    }
}

bool ZLVCollectionView::simulateSelectItemAtIndexPath(ZLVIndexPath indexPath) {
    if (!hasItem(indexPath) || !canReceiveTouches()) {
        return false;
    }
    const auto listener = collectionDelegate();
    if (!_allowsMultipleSelection) {
        for (const ZLVIndexPath& selected : indexPathsForSelectedItems()) {
            if (selected != indexPath) {
                deselectItemAtIndexPath(selected, false);
                if (listener) {
                    listener->collectionViewDidDeselectItemAtIndexPath(*this, selected);
                }
            }
        }
    }
    selectItemAtIndexPath(indexPath, false, ScrollPosition::none);
    if (listener) {
        listener->collectionViewDidSelectItemAtIndexPath(*this, indexPath);
    }
    return true;
}

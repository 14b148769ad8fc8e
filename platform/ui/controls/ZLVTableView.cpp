/*
 * Loads every row, header and footer of a table up front and stacks them from top to bottom. The
 * reload methods hand old cells to the reuse queue, fetch new ones into _sections and finish in
 * stackRows, which sets the frames and the content size. Lookups and scrolling read those stored
 * cells and frames, so they show the state of the last load and stacking. Setting a data source
 * only marks the table as not loaded, and the next layout pass does the loading.
 */
#include "platform/ui/controls/ZLVTableView.h"

#include "engine/core/__ZLVLogger.h"
#include "platform/ui/views/ZLVUIClock.h"

#include <algorithm>
#include <utility>

ZLVTableView::ZLVTableView(ZLVRect frame, Style style) : ZLVScrollView(frame), _style(style) {}

void ZLVTableView::setDataSource(std::weak_ptr<ZLVTableViewDataSource> dataSource) {
    _dataSource = std::move(dataSource);
    // The old rows stay in place until a layout pass finds a live data source and calls
    // reloadData.
    _loaded = false;
    setNeedsLayout();
}

void ZLVTableView::setDelegate(std::weak_ptr<ZLVTableViewDelegate> delegate) {
    // The delegate is kept twice, here for the row calls and in the scroll view for the scrolling
    // ones. The copy must come before the move below, which empties the argument.
    _tableDelegate = delegate;
    ZLVScrollView::setDelegate(std::move(delegate));
}

void ZLVTableView::registerClassForCellReuseIdentifier(CellFactory factory, const std::string& identifier) {
    _reuseQueue.registerFactory(identifier, std::move(factory));
}

std::shared_ptr<ZLVTableViewCell>
ZLVTableView::dequeueReusableCellWithIdentifier(const std::string& identifier) {
    return _reuseQueue.dequeue(identifier);
}

std::shared_ptr<ZLVTableViewCell>
ZLVTableView::dequeueReusableCellWithIdentifierForIndexPath(const std::string& identifier,
                                                            ZLVIndexPath indexPath) {
    (void)indexPath;
    auto cell = _reuseQueue.dequeue(identifier);
    // A missing registration is only logged, and the caller still receives null.
    if (!cell) {
        ZLV_LOG_ERROR("No cell is registered for the reuse identifier %s", identifier.c_str());
    }
    return cell;
}

// Loading.

ZLVTableView::Section ZLVTableView::loadSection(ZLVTableViewDataSource& source, size_t section) {
    Section loaded;
    const size_t rows = source.tableViewNumberOfRowsInSection(*this, section);
    for (size_t row = 0; row < rows; ++row) {
        const ZLVIndexPath indexPath{section, row};
        auto cell = source.tableViewCellForRowAtIndexPath(*this, indexPath);
        if (cell) {
            // A reused cell may still look selected from its former row, so the state is set both
            // ways. The comparison is false when no row is selected.
            cell->setSelected(_selected == indexPath, false);
            addSubview(cell);
        } else {
            ZLV_LOG_ERROR("The table's data source gave no cell for row %zu of section %zu", row, section);
        }
        // An empty slot is stored too, so that a position in cells is still the data source's row
        // number.
        loaded.cells.push_back(std::move(cell));
    }
    if (const auto listener = tableDelegate()) {
        loaded.header = listener->tableViewViewForHeaderInSection(*this, section);
        loaded.footer = listener->tableViewViewForFooterInSection(*this, section);
    }
    for (const auto& view : {loaded.header, loaded.footer}) {
        if (view) {
            addSubview(view);
        }
    }
    return loaded;
}

// Headers and footers are released, while cells go to the queue. A cell leaves its superview
// before it is queued, so a later dequeue gets one that is no longer shown in its old place.
void ZLVTableView::unloadSection(Section& section) {
    for (auto& cell : section.cells) {
        if (cell) {
            cell->removeFromSuperview();
            _reuseQueue.enqueue(std::move(cell));
        }
    }
    section.cells.clear();
    for (auto* view : {&section.header, &section.footer}) {
        if (*view) {
            (*view)->removeFromSuperview();
            view->reset();
        }
    }
}

void ZLVTableView::reloadData() {
    // Recorded before the data source is consulted. A narrower reload that falls back to this
    // method is therefore recorded as a data reload and not under its own kind.
    _reloads.push_back({Reload::Kind::data, {}, {}, RowAnimation::none});
    _selected.reset();
    // Unloading comes before loading so that the new rows can reuse the old cells.
    for (Section& section : _sections) {
        unloadSection(section);
    }
    _sections.clear();
    // Set before the data source is called, so a layout pass during loading would not start a
    // second load. It is set without a source as well.
    _loaded = true;
    if (const auto source = dataSource()) {
        const size_t count = source->numberOfSectionsInTableView(*this);
        for (size_t section = 0; section < count; ++section) {
            // The section is appended only once it is complete. A data source that asks the table
            // about it meanwhile finds no rows there.
            _sections.push_back(loadSection(*source, section));
        }
    }
    stackRows();
}

void ZLVTableView::reloadSections(const std::vector<size_t>& sections, RowAnimation animation) {
    const auto source = dataSource();
    // Sections are replaced in place, which only works while their number is unchanged. With 3
    // loaded and 4 reported, the indexes might no longer mean the same sections, so everything is
    // loaded again.
    if (!_loaded || !source || source->numberOfSectionsInTableView(*this) != _sections.size()) {
        if (_loaded && source) {
            ZLV_LOG_WARNING("The number of the table's sections changed: the whole table is reloaded");
        }
        reloadData();
        return;
    }
    _reloads.push_back({Reload::Kind::sections, sections, {}, animation});
    for (const size_t section : sections) {
        if (section >= _sections.size()) {
            continue;
        }
        // The selected row may not exist after the reload, so the selection goes before the new
        // cells are made. A selection in another section stays.
        if (_selected && _selected->section == section) {
            _selected.reset();
        }
        unloadSection(_sections[section]);
        _sections[section] = loadSection(*source, section);
    }
    stackRows();
}

void ZLVTableView::reloadRowsAtIndexPaths(const std::vector<ZLVIndexPath>& indexPaths,
                                          RowAnimation animation) {
    const auto source = dataSource();
    if (!_loaded || !source) {
        reloadData();
        return;
    }
    _reloads.push_back({Reload::Kind::rows, {}, indexPaths, animation});
    // The number of rows is not asked for again: existing slots are refilled, and paths outside
    // them are skipped. Added or removed rows need a section or full reload.
    for (const ZLVIndexPath& indexPath : indexPaths) {
        if (!hasRow(indexPath)) {
            continue;
        }
        auto& slot = _sections[indexPath.section].cells[indexPath.row];
        if (slot) {
            slot->removeFromSuperview();
            _reuseQueue.enqueue(std::move(slot));
        }
        slot = source->tableViewCellForRowAtIndexPath(*this, indexPath);
        if (slot) {
            // Unlike a section reload, this keeps the selection, so the replacement cell has to
            // show it.
            slot->setSelected(_selected == indexPath, false);
            addSubview(slot);
        }
    }
    stackRows();
}

void ZLVTableView::performBatchUpdates(const std::function<void()>& updates,
                                       std::function<void(bool finished)> completion) {
    if (updates) {
        // The updates run at once, and a reload among them takes full effect before the next one
        // starts; nothing is gathered up. The completion is left to the clock and receives true.
        updates();
    }
    if (completion) {
        ZLVUIClock::after(0.0, [completion = std::move(completion)] { completion(true); });
    }
}

void ZLVTableView::layoutSubviews() {
    if (!_loaded && dataSource()) {
        // reloadData stacks the rows itself, so this pass has nothing left to do.
        reloadData();
        return;
    }
    stackRows();
}

// Stacking.

double ZLVTableView::heightOfRow(ZLVIndexPath indexPath) {
    // The delegate's answer for the row comes first, then a fixed height, where zero counts and a
    // negative value means none. A fixed height of -1 with an estimate of 60 gives 60, and without
    // a positive estimate the default applies.
    if (const auto listener = tableDelegate()) {
        if (const auto height = listener->tableViewHeightForRowAtIndexPath(*this, indexPath)) {
            return *height;
        }
    }
    if (_rowHeight >= 0.0) {
        return _rowHeight;
    }
    return _estimatedRowHeight > 0.0 ? _estimatedRowHeight : kDefaultRowHeight;
}

void ZLVTableView::stackRows() {
    const double width = bounds().size.width;
    const auto listener = tableDelegate();
    double y = 0.0;
    std::vector<ZLVView*> order;
    const auto place = [&](const std::shared_ptr<ZLVView>& view, double height) {
        if (view) {
            view->setFrame({0.0, y, width, height});
            order.push_back(view.get());
        }
        // The position advances even without a view, so a missing cell leaves a gap of its height:
        // with three rows of 44 and no middle cell, the third still starts at 88.
        y += height;
    };
    if (_tableHeader) {
        // The table header keeps the height its frame already has and takes only its width and
        // position from the table. The table footer is treated alike.
        place(_tableHeader, _tableHeader->frame().size.height);
    }
    for (size_t index = 0; index < _sections.size(); ++index) {
        const Section& section = _sections[index];
        // A height from the delegate counts even when the section has no header view, and leaves
        // blank space. Without one, the view's current frame height is used, or zero if there is
        // no view.
        std::optional<double> headerHeight =
            listener ? listener->tableViewHeightForHeaderInSection(*this, index) : std::nullopt;
        place(section.header,
              headerHeight.value_or(section.header ? section.header->frame().size.height : 0.0));
        for (size_t row = 0; row < section.cells.size(); ++row) {
            place(section.cells[row], heightOfRow({index, row}));
        }
        std::optional<double> footerHeight =
            listener ? listener->tableViewHeightForFooterInSection(*this, index) : std::nullopt;
        place(section.footer,
              footerHeight.value_or(section.footer ? section.footer->frame().size.height : 0.0));
    }
    if (_tableFooter) {
        place(_tableFooter, _tableFooter->frame().size.height);
    }
    setContentSize({width, y});
    // Subviews in the order they are stacked, so that a dump reads top to bottom.
    for (ZLVView* view : order) {
        // Bringing each view forward in turn leaves the last one stacked in front.
        bringSubviewToFront(view);
    }
}

// Rows.

bool ZLVTableView::hasRow(ZLVIndexPath indexPath) const {
    return indexPath.section < _sections.size() && indexPath.row < _sections[indexPath.section].cells.size();
}

size_t ZLVTableView::numberOfRowsInSection(size_t section) const {
    return section < _sections.size() ? _sections[section].cells.size() : 0;
}

std::shared_ptr<ZLVTableViewCell> ZLVTableView::cellForRowAtIndexPath(ZLVIndexPath indexPath) const {
    // Null stands both for a path outside the table and for a row whose data source gave no cell.
    return hasRow(indexPath) ? _sections[indexPath.section].cells[indexPath.row] : nullptr;
}

// Every loaded cell is returned, whatever the scroll offset. Empty slots are left out, so a
// position in the result may differ from the row number.
std::vector<std::shared_ptr<ZLVTableViewCell>> ZLVTableView::visibleCells() const {
    std::vector<std::shared_ptr<ZLVTableViewCell>> cells;
    for (const Section& section : _sections) {
        for (const auto& cell : section.cells) {
            if (cell) {
                cells.push_back(cell);
            }
        }
    }
    return cells;
}

std::optional<ZLVIndexPath> ZLVTableView::indexPathForCell(const ZLVTableViewCell* cell) const {
    for (size_t section = 0; section < _sections.size(); ++section) {
        const auto& cells = _sections[section].cells;
        for (size_t row = 0; row < cells.size(); ++row) {
            if (cells[row].get() == cell) {
                return ZLVIndexPath{section, row};
            }
        }
    }
    return std::nullopt;
}

std::shared_ptr<ZLVView> ZLVTableView::headerViewForSection(size_t section) const {
    return section < _sections.size() ? _sections[section].header : nullptr;
}

std::shared_ptr<ZLVView> ZLVTableView::footerViewForSection(size_t section) const {
    return section < _sections.size() ? _sections[section].footer : nullptr;
}

ZLVRect ZLVTableView::rectForRowAtIndexPath(ZLVIndexPath indexPath) const {
    const auto cell = cellForRowAtIndexPath(indexPath);
    // The frame dates from the last stacking, so a row height changed since then shows only after
    // the next layout pass.
    return cell ? cell->frame() : ZLVRect::zero();
}

void ZLVTableView::scrollToRowAtIndexPath(ZLVIndexPath indexPath, ScrollPosition position, bool animated) {
    if (!hasRow(indexPath)) {
        return;
    }
    const ZLVRect row = rectForRowAtIndexPath(indexPath);
    if (position == ScrollPosition::none) {
        scrollRectToVisible(row, animated);
        return;
    }
    const ZLVEdgeInsets inset = adjustedContentInset();
    const double height = bounds().size.height;
    // Taking off the top inset puts the row just below it. For a row from 880 to 924 in a table
    // 400 high without insets, top gives 880, middle 902 - 200 = 702 and bottom 924 - 400 = 524.
    double y = row.minY() - inset.top;
    if (position == ScrollPosition::middle) {
        y = row.midY() - height / 2.0;
    } else if (position == ScrollPosition::bottom) {
        y = row.maxY() - height + inset.bottom;
    }
    // Rows near either end cannot reach the asked position: with a maximum offset of 600, the 880
    // above becomes 600. std::clamp requires that the minimum is not above the maximum.
    y = std::clamp(y, minimumContentOffset().y, maximumContentOffset().y);
    setContentOffsetAnimated({contentOffset().x, y}, animated);
}

void ZLVTableView::selectRowAtIndexPath(std::optional<ZLVIndexPath> indexPath, bool animated,
                                        ScrollPosition position) {
    // The old selection is cleared before the new path is checked, so no path, or one outside the
    // table, simply deselects. The delegate is not told here; simulateSelectRowAtIndexPath does
    // that.
    if (_selected) {
        if (const auto previous = cellForRowAtIndexPath(*_selected)) {
            previous->setSelected(false, animated);
        }
        _selected.reset();
    }
    if (!indexPath || !hasRow(*indexPath)) {
        return;
    }
    _selected = indexPath;
    if (const auto cell = cellForRowAtIndexPath(*indexPath)) {
        cell->setSelected(true, animated);
    }
    if (position != ScrollPosition::none) {
        scrollToRowAtIndexPath(*indexPath, position, animated);
    }
}

void ZLVTableView::deselectRowAtIndexPath(ZLVIndexPath indexPath, bool animated) {
    // A path other than the selected one is ignored, so a late call cannot undo a newer selection.
    if (_selected != indexPath) {
        return;
    }
    if (const auto cell = cellForRowAtIndexPath(indexPath)) {
        cell->setSelected(false, animated);
    }
    _selected.reset();
}

bool ZLVTableView::simulateSelectRowAtIndexPath(ZLVIndexPath indexPath) {
    if (!_allowsSelection || !hasRow(indexPath) || !canReceiveTouches()) {
        return false;
    }
    const auto listener = tableDelegate();
    if (_selected && *_selected != indexPath) {
        // Copied because deselecting resets _selected, while the delegate still has to be given
        // the old path. Selecting the same row again skips this block but still reports a
        // selection below.
        const ZLVIndexPath previous = *_selected;
        deselectRowAtIndexPath(previous, false);
        if (listener) {
            listener->tableViewDidDeselectRowAtIndexPath(*this, previous);
        }
    }
    selectRowAtIndexPath(indexPath, false, ScrollPosition::none);
    // The delegate is told last, so during its call the table already reports the new selection.
    if (listener) {
        listener->tableViewDidSelectRowAtIndexPath(*this, indexPath);
    }
    return true;
}

void ZLVTableView::setRowHeight(double height) {
    _rowHeight = height;
    setNeedsLayout();
}

void ZLVTableView::setEstimatedRowHeight(double height) {
    _estimatedRowHeight = height;
    setNeedsLayout();
}

void ZLVTableView::setTableHeaderView(std::shared_ptr<ZLVView> view) {
    // The old header has to leave before the pointer is overwritten, or it would stay a subview
    // that stackRows no longer places. Null just removes it.
    if (_tableHeader) {
        _tableHeader->removeFromSuperview();
    }
    _tableHeader = std::move(view);
    if (_tableHeader) {
        addSubview(_tableHeader);
    }
    setNeedsLayout();
}

void ZLVTableView::setTableFooterView(std::shared_ptr<ZLVView> view) {
    if (_tableFooter) {
        _tableFooter->removeFromSuperview();
    }
    _tableFooter = std::move(view);
    if (_tableFooter) {
        addSubview(_tableFooter);
    }
    // The footer gets its place in the next layout pass, after the last section, whose end is
    // known only once the rows are stacked.
    setNeedsLayout();
}

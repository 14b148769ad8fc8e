#pragma once

#include "platform/ui/controls/ZLVIndexPath.h"
#include "platform/ui/controls/ZLVReuseQueue.h"
#include "platform/ui/controls/ZLVScrollView.h"
#include "platform/ui/controls/ZLVTableViewCell.h"
#include "platform/ui/controls/ZLVTableViewDataSource.h"
#include "platform/ui/controls/ZLVTableViewDelegate.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A list of rows in sections (the platform's table view). It asks its data source for the sections,
// rows and cells, and its delegate for heights, section headers and footers, and tells it of
// selections. Every row is loaded (there is no screen to leave rows out of): reloadData asks for every
// cell at once; without one the first layout pass loads the table. Loaded cells, headers and footers
// are subviews, stacked top to bottom in content coordinates by their heights: the delegate's, else
// the table's row height (an automatic one counts as the estimated height, else 44), a header's or
// footer's view's own height, else none; the content size follows.
//
// Cells are reused by identifier: reloading lets the cells of what it reloads go to the reuse queue,
// from which the data source dequeues them again (a class registered for the identifier makes a new
// one when none waits). Every reload is recorded with its row animation. Main thread only.
class ZLVTableView : public ZLVScrollView {
public:
    enum class Style { plain, grouped, insetGrouped };
    enum class RowAnimation { fade, right, left, top, bottom, none, middle, automatic };
    enum class ScrollPosition { none, top, middle, bottom };
    enum class SeparatorStyle { none, singleLine };
    using CellFactory = ZLVReuseQueue<ZLVTableViewCell>::Factory;

    // What a reload touched, for tests.
    struct Reload {
        enum class Kind { data, sections, rows };
        Kind kind = Kind::data;
        std::vector<size_t> sections;
        std::vector<ZLVIndexPath> rows;
        RowAnimation animation = RowAnimation::none;
    };

    static constexpr double kAutomaticDimension = -1.0;
    static constexpr double kDefaultRowHeight = 44.0;

    explicit ZLVTableView(ZLVRect frame = ZLVRect::zero(), Style style = Style::plain);

    Style style() const { return _style; }
    std::shared_ptr<ZLVTableViewDataSource> dataSource() const { return _dataSource.lock(); }
    // The table loads on its next layout pass.
    void setDataSource(std::weak_ptr<ZLVTableViewDataSource> dataSource);
    std::shared_ptr<ZLVTableViewDelegate> tableDelegate() const { return _tableDelegate.lock(); }
    // Also the scroll view's delegate.
    void setDelegate(std::weak_ptr<ZLVTableViewDelegate> delegate);

    void registerClassForCellReuseIdentifier(CellFactory factory, const std::string& identifier);
    // A cell of the subclass in the default style.
    template <typename Cell> void registerClassForCellReuseIdentifier(const std::string& identifier) {
        registerClassForCellReuseIdentifier(
            [](const std::string& reuseIdentifier) {
                return std::make_shared<Cell>(ZLVTableViewCell::Style::defaultStyle, reuseIdentifier);
            },
            identifier);
    }
    // A waiting cell, else a new one of the registered class, else none.
    std::shared_ptr<ZLVTableViewCell> dequeueReusableCellWithIdentifier(const std::string& identifier);
    // The same, for a row; an identifier nothing is registered for is logged (the platform stops the
    // program there) and gives none.
    std::shared_ptr<ZLVTableViewCell>
    dequeueReusableCellWithIdentifierForIndexPath(const std::string& identifier, ZLVIndexPath indexPath);

    void reloadData();
    // The sections must still be there; a change in the number of sections reloads everything.
    void reloadSections(const std::vector<size_t>& sections, RowAnimation animation);
    void reloadRowsAtIndexPaths(const std::vector<ZLVIndexPath>& indexPaths, RowAnimation animation);
    // Runs the updates at once; the completion hears true on the main loop's next turn.
    void performBatchUpdates(const std::function<void()>& updates,
                             std::function<void(bool finished)> completion);
    void beginUpdates() {}
    void endUpdates() {}
    const std::vector<Reload>& reloads() const { return _reloads; }

    size_t numberOfSections() const { return _sections.size(); }
    size_t numberOfRowsInSection(size_t section) const;
    std::shared_ptr<ZLVTableViewCell> cellForRowAtIndexPath(ZLVIndexPath indexPath) const;
    std::vector<std::shared_ptr<ZLVTableViewCell>> visibleCells() const;
    std::optional<ZLVIndexPath> indexPathForCell(const ZLVTableViewCell* cell) const;
    std::shared_ptr<ZLVView> headerViewForSection(size_t section) const;
    std::shared_ptr<ZLVView> footerViewForSection(size_t section) const;
    // In content coordinates; zero for a row that is not there.
    ZLVRect rectForRowAtIndexPath(ZLVIndexPath indexPath) const;
    // Brings the row to the top, middle or bottom of the view (none: the least move), within the
    // content; a row that is not there is ignored.
    void scrollToRowAtIndexPath(ZLVIndexPath indexPath, ScrollPosition position, bool animated);

    // Selection in code: no delegate calls.
    void selectRowAtIndexPath(std::optional<ZLVIndexPath> indexPath, bool animated, ScrollPosition position);
    void deselectRowAtIndexPath(ZLVIndexPath indexPath, bool animated);
    std::optional<ZLVIndexPath> indexPathForSelectedRow() const { return _selected; }
    // A tap on a row, as the user makes it: the previous selection is deselected (didDeselect), the row
    // selected (didSelect). False for a row that is not there or while selection is off.
    bool simulateSelectRowAtIndexPath(ZLVIndexPath indexPath);

    double rowHeight() const { return _rowHeight; }
    void setRowHeight(double height);
    double estimatedRowHeight() const { return _estimatedRowHeight; }
    void setEstimatedRowHeight(double height);
    SeparatorStyle separatorStyle() const { return _separatorStyle; }
    void setSeparatorStyle(SeparatorStyle style) { _separatorStyle = style; }
    bool allowsSelection() const { return _allowsSelection; }
    void setAllowsSelection(bool allows) { _allowsSelection = allows; }
    const std::shared_ptr<ZLVView>& tableHeaderView() const { return _tableHeader; }
    void setTableHeaderView(std::shared_ptr<ZLVView> view);
    const std::shared_ptr<ZLVView>& tableFooterView() const { return _tableFooter; }
    void setTableFooterView(std::shared_ptr<ZLVView> view);

protected:
    // Loads the table when it never was, and stacks the rows for the present width.
    void layoutSubviews() override;

private:
    struct Section {
        std::vector<std::shared_ptr<ZLVTableViewCell>> cells; // one per row; none where the source gave none
        std::shared_ptr<ZLVView> header;
        std::shared_ptr<ZLVView> footer;
    };

    // Asks the data source for the section's rows, cells, header and footer.
    Section loadSection(ZLVTableViewDataSource& source, size_t section);
    // Lets the section's cells go to the reuse queue and takes its views out.
    void unloadSection(Section& section);
    // Places every loaded view and sets the content size.
    void stackRows();
    double heightOfRow(ZLVIndexPath indexPath);
    bool hasRow(ZLVIndexPath indexPath) const;

    Style _style;
    std::weak_ptr<ZLVTableViewDataSource> _dataSource;
    std::weak_ptr<ZLVTableViewDelegate> _tableDelegate;
    ZLVReuseQueue<ZLVTableViewCell> _reuseQueue;
    std::vector<Section> _sections;
    bool _loaded = false;
    std::vector<Reload> _reloads;
    std::optional<ZLVIndexPath> _selected;
    double _rowHeight = kAutomaticDimension;
    double _estimatedRowHeight = kAutomaticDimension;
    SeparatorStyle _separatorStyle = SeparatorStyle::singleLine;
    bool _allowsSelection = true;
    std::shared_ptr<ZLVView> _tableHeader;
    std::shared_ptr<ZLVView> _tableFooter;
};

/*
 * Turns the widget's screens into printed lines by comparing snapshots. look() gathers what shows
 * into a Seen, watch() compares it with the one kept from the call before and prints an event for
 * the parts that changed, while reading() prints progress and arrival whenever it is called.
 * Values that drift as the user walks, such as the walking time and the distance to the next turn,
 * stay out of the comparison and are read afresh for the line.
 */
#include "examples/widget_demo/WidgetDemoGuidanceWatch.h"

#include "api/model/ZLVLevel.h"
#include "api/model/ZLVLiveDirection.h"
#include "api/model/ZLVModelText.h"
#include "api/model/ZLVPoi.h"
#include "api/model/ZLVPoiContainer.h"
#include "api/model/ZLVPoiGroup.h"
#include "examples/widget_demo/WidgetDemoScreen.h"
#include "platform/ui/controls/ZLVButton.h"
#include "platform/ui/controls/ZLVLabel.h"
#include "platform/ui/controls/ZLVTableView.h"
#include "platform/ui/controls/ZLVTextField.h"
#include "ui/map/ZLVMapView.h"
#include "ui/map/ZLVMapViewController.h"
#include "ui/screens/ZLVPathFindingDirectionView.h"
#include "ui/screens/ZLVPathFindingFooterViewController.h"
#include "ui/screens/ZLVPathFindingHeaderViewController.h"
#include "ui/screens/ZLVPathFindingProgressView.h"
#include "ui/screens/ZLVPathFindingViewController.h"
#include "ui/screens/ZLVPoiDetailViewController.h"
#include "ui/screens/ZLVPoiLocationDetailsView.h"
#include "ui/screens/ZLVRouteSummaryDirectionCell.h"
#include "ui/screens/ZLVRouteSummaryViewController.h"
#include "ui/screens/ZLVSearchResultTableViewCell.h"
#include "ui/screens/ZLVSearchViewController.h"
#include "ui/widget/ZLVMapWidgetViewController.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// The texts that show, each in double quotes, joined by ", ".
std::string widgetDemoQuoted(const std::vector<std::string>& texts) {
    std::string joined;
    for (const auto& text : texts) {
        // Empty texts are dropped with their comma: "Shop", "" and "Level 1" give "Shop", "Level
        // 1" in quotes. If all are empty the result is empty too, which watch() takes as a row
        // with nothing to tell yet.
        if (!text.empty()) {
            joined += (joined.empty() ? "\"" : ", \"") + text + "\"";
        }
    }
    return joined;
}

} // namespace

// Returns either nothing or exactly four texts in a fixed order: title, first subtitle, badge,
// second subtitle. Callers rely on the positions: look() takes the front and the back, and the
// demo's search step reads the walking time at index 1, so a text that does not show stays in as
// an empty string.
std::vector<std::string> WidgetDemoGuidanceWatch::firstResult(const ZLVSearchViewController& search) {
    const auto table = search.tableView();
    // The section count is tested before the rows, so section 0 is asked for its rows only when it
    // exists.
    if (!table || table->numberOfSections() == 0 || table->numberOfRowsInSection(0) == 0) {
        return {};
    }
    const auto cell =
        std::dynamic_pointer_cast<ZLVSearchResultTableViewCell>(table->cellForRowAtIndexPath({0, 0}));
    if (!cell) {
        return {};
    }
    const auto badge = cell->nearestBackgroundView();
    return {widgetDemoTextOf(cell->titleLabel()), widgetDemoTextOf(cell->subtitleLabel1()),
            badge && !badge->isHidden() ? widgetDemoTextOf(cell->nearestLabel()) : "",
            widgetDemoTextOf(cell->subtitleLabel2())};
}

namespace {

// The guidance header's instruction and, under it, its distance ("in 20 m"); empty without a direction.
std::pair<std::string, std::string> widgetDemoInstruction(const ZLVPathFindingViewController& guidance) {
    const auto& header = guidance.headerViewController();
    const auto& direction = header ? header->currentDirection() : nullptr;
    const auto& view = header ? header->directionView() : nullptr;
    if (!direction || !view) {
        return {};
    }
    const std::string shown = view->titleLabel()->text().value_or("");
    const size_t lineEnd = shown.find('\n');
    // The message comes from the direction itself, the distance from the label's text after its
    // first line break: "Turn left\nin 20 m" yields "in 20 m", and a label of one line yields an
    // empty distance.
    return {direction->message(), lineEnd == std::string::npos ? "" : shown.substr(lineEnd + 1)};
}

} // namespace

void WidgetDemoGuidanceWatch::event(const std::string& text) const {
    _output.line(SampleLineKind::WidgetEvent, "  " + text);
}

WidgetDemoGuidanceWatch::Seen WidgetDemoGuidanceWatch::look(const WidgetDemoScreen& screen) const {
    Seen seen;
    const auto& widget = *screen.widget();
    // The search: once a typed text is searched for and its result shows, with its first result's title
    // and place (its walking time follows the user and is no change of the result).
    const auto& search = widget.searchViewController();
    const std::string searched = search ? search->searchText().value_or("") : "";
    // The table redrawn for the search's newest result (until then it still shows the former one).
    const auto results = search ? search->searchResults() : nullptr;
    const bool redrawn = results && search->poiGroups() && *search->poiGroups() == results->getPoiGroupList();
    if (!searched.empty() && !search->hasPendingSearch() && redrawn) {
        const auto first = firstResult(*search);
        // A search without results still leaves the typed text here, so it differs from an empty
        // search bar and watch() can report "no result". With a result the value is, for example,
        // "sho\nShop\nLevel 1".
        seen.search = searched + (first.empty() ? "" : "\n" + first.front() + "\n" + first.back());
    } else if (!searched.empty()) {
        seen.search = _seen.search; // a search on its way changes nothing yet
    }
    const auto& details = widget.poiDetailViewController();
    if (details && details->isViewLoaded() && details->poi()) {
        seen.details = details->poi()->title();
    }
    const auto& summary = widget.routeSummaryViewController();
    // The address serves only to tell one summary from another. It may outlast the controller in
    // _seen, so it must not be dereferenced; watch() goes through the widget instead.
    seen.summary = summary && summary->isViewLoaded() ? summary.get() : nullptr;
    if (seen.summary) {
        const auto& table = *summary->directionsTableView();
        for (size_t row = 0; row < table.numberOfRowsInSection(0); ++row) {
            const auto cell = std::dynamic_pointer_cast<ZLVRouteSummaryDirectionCell>(
                table.cellForRowAtIndexPath({0, row}));
            // A row without a cell still adds an empty entry, which keeps the index here equal to
            // the row number that _summaryRowsTold uses.
            seen.summaryDirections.push_back(cell
                                                 ? widgetDemoQuoted({widgetDemoTextOf(cell->titleLabel()),
                                                                     widgetDemoTextOf(cell->distanceLabel())})
                                                 : "");
        }
    }
    if (const auto& guidance = widget.pathFindingViewController()) {
        // Only the message is kept, so a distance counting down under the same instruction prints
        // no new line.
        seen.instruction = widgetDemoInstruction(*guidance).first;
        const auto& footer = guidance->footerViewController();
        seen.button = footer && footer->isViewLoaded()
                          ? footer->closeButton()->titleForState(ZLVControl::State::normal).value_or("")
                          : "";
    }
    const auto& path = widget.mapViewController()->mapView()->path();
    if (path && path->hasDrawableLine()) {
        const int32_t index = path->level().levelIndex();
        const size_t lines = path->lines().size();
        const auto named = _levelNames.find(index);
        // The line count is part of the text, so a route that goes from one line to two on the
        // same level counts as a change. The temporary string behind c_str() lives until format()
        // has returned.
        seen.route = ZLVModelText::format(
            "%s (%zu line%s)",
            named != _levelNames.end() ? named->second.c_str() : ("level " + std::to_string(index)).c_str(),
            lines, lines == 1 ? "" : "s");
    }
    return seen;
}

void WidgetDemoGuidanceWatch::watch(const WidgetDemoScreen& screen) {
    // Names are collected from the levels the map has shown, and before look(), so a route on the
    // level now showing already gets its name. Other levels appear as "level 2" until the map has
    // been there.
    if (const auto level = screen.mapLevel()) {
        _levelNames[level->index()] = widgetDemoLevelName(level);
    }
    const Seen now = look(screen);
    const Seen before = _seen;
    // Replaced only after look(), which reads the former search text from _seen while a search is
    // pending.
    _seen = now;
    const auto& widget = *screen.widget();
    if (now.search != before.search) {
        const auto& search = widget.searchViewController();
        if (now.search.empty()) {
            event("search: the search bar is empty again");
        } else {
            const auto first = firstResult(*search);
            event("search: \"" + search->searchText().value_or("") +
                  "\": " + (first.empty() ? "no result" : "first result " + widgetDemoQuoted(first)));
        }
    }
    // Closing the details prints nothing but empties the kept title, so opening the same shop
    // again is told again.
    if (now.details != before.details && !now.details.empty()) {
        const auto& view = widget.poiDetailViewController()->locationDetailsView();
        event("details: " +
              widgetDemoQuoted({widgetDemoTextOf(view->titleLabel()), widgetDemoTextOf(view->distanceLabel()),
                                widgetDemoTextOf(view->locationLabel())}));
    }
    if (now.summary != before.summary && now.summary) {
        const auto& summary = *widget.routeSummaryViewController();
        const auto& header = summary.locationDetailsView();
        event("summary: " + widgetDemoQuoted({widgetDemoTextOf(header->titleLabel()),
                                              widgetDemoTextOf(header->distanceLabel())}));
        // Needed when one summary follows another between two looks: the flags of the old rows
        // would otherwise silence the new ones.
        _summaryRowsTold.clear();
    }
    // The list lays its rows out after the summary appears, and more of them once its drawer is up.
    _summaryRowsTold.resize(now.summaryDirections.size(), false);
    // Flags survive as the list grows: with two rows told and five now present, only rows 2 to 4
    // can print. A row whose text is still empty stays untold and is tried again at the next look.
    for (size_t row = 0; row < now.summaryDirections.size(); ++row) {
        if (!_summaryRowsTold[row] && !now.summaryDirections[row].empty()) {
            event("summary: direction " + now.summaryDirections[row]);
            _summaryRowsTold[row] = true;
        }
    }
    if (now.instruction != before.instruction && !now.instruction.empty()) {
        // A non-empty instruction means look() has just found the guidance and its header, so the
        // pointer needs no test; the same holds for the footer below.
        const auto instruction = widgetDemoInstruction(*widget.pathFindingViewController());
        event("guidance: " + widgetDemoQuoted({instruction.first, instruction.second}));
    }
    if (now.button != before.button && !now.button.empty()) {
        const auto& footer = *widget.pathFindingViewController()->footerViewController();
        event("guidance: footer " + widgetDemoQuoted({widgetDemoTextOf(footer.titleLabel())}) +
              ", button \"" + now.button + "\"");
    }
    if (now.route != before.route) {
        event(now.route.empty() ? "map: no route drawn" : "map: the route drawn on " + now.route);
    }
}

void WidgetDemoGuidanceWatch::reading(const WidgetDemoScreen& screen) const {
    const auto& guidance = screen.widget()->pathFindingViewController();
    if (!guidance) {
        return;
    }
    const auto& header = guidance->headerViewController();
    const auto& footer = guidance->footerViewController();
    const std::string arrival = footer ? widgetDemoTextOf(footer->distanceLabel()) : "";
    // Rounded before formatting because round() takes halves away from zero, while %.0f alone
    // would usually take them to the even number: a progress of 0.125 prints as 13%, not 12%.
    // Without a header the bar reads 0%.
    event(
        ZLVModelText::format("guidance: the route bar at %.0f%%, the footer %s",
                             header ? std::round(header->progressView()->progress() * 100.0) : 0.0,
                             arrival.empty() ? "without an arrival line" : ("\"" + arrival + "\"").c_str()));
}

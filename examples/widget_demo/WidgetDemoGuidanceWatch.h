#pragma once

// What the wayfinding screens of the widget show on the way to a shop, as the demo prints it: the
// search's first result, the details, the route summary (its header and its direction rows), the
// guidance header's instruction and the footer's button, and the route the map draws. One line per
// change, each screen's texts in double quotes as it shows them; reading() prints the numbers of the
// guidance (the route bar and the arrival line) when a step asks for them.
//
// A line is printed when what the route or the user's choices decide changes (the search text, the
// first result's title and place, the screen that opened, the instruction, the button, the level the
// route is drawn on); numbers that count down while the user walks (walking times, distances, the
// arrival line, the route bar) are shown in those lines and in readings but never make a line of their
// own: how often they change is the walk's pace, not the route's.
//
// Main thread only (WidgetDemoScreen's watch() calls it).

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "examples/sample/SampleOutput.h"

class WidgetDemoScreen;
class ZLVSearchViewController;

class WidgetDemoGuidanceWatch {
public:
    explicit WidgetDemoGuidanceWatch(SampleOutput& output) : _output(output) {}

    // Prints a line for each change since the last look.
    void watch(const WidgetDemoScreen& screen);
    // The texts of the search's first result row: title, walking time, the "NEAREST" badge, place (an
    // empty text for what the row does not show); none without a row.
    static std::vector<std::string> firstResult(const ZLVSearchViewController& search);
    // The guidance's numbers now: the header's route bar and the footer's arrival line; nothing outside
    // guidance.
    void reading(const WidgetDemoScreen& screen) const;

private:
    // Each field compared on its own; empty: the screen does not show it.
    struct Seen {
        std::string search;            // the search text and the first result's title and place
        std::string details;           // the shop whose details show
        const void* summary = nullptr; // the route summary showing, by address: each new one is lines
        // Its direction rows as the list shows them (title and distance), by row; empty for a row the
        // list has not laid out yet.
        std::vector<std::string> summaryDirections;
        std::string instruction; // the guidance header's instruction, without its distance
        std::string button;      // the guidance footer's button
        std::string route;       // the level the map's route is drawn on, and its lines
    };

    Seen look(const WidgetDemoScreen& screen) const;
    void event(const std::string& text) const;

    SampleOutput& _output;
    Seen _seen;
    // The summary's rows already told, by row: a row is told once, when the list first shows it.
    std::vector<bool> _summaryRowsTold;
    // The levels' names by index, as the map has shown them: the route is named by its own level, which
    // the map may have left a moment before the route follows.
    std::map<int32_t, std::string> _levelNames;
};

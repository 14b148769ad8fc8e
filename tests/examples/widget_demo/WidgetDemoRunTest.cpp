// The widget demo's script, run in-process as the program runs it, on the virtual clock, shortened (the
// walk to the shop and its guidance; augmented reality on a second walk is left to the full run): its
// step and screen-event lines against the list a run gives, each step's picture, and the view tree and
// map layers printed after the steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <regex>
#include <string>
#include <vector>

#include "examples/sample/SampleOutput.h"
#include "examples/widget_demo/WidgetDemoRun.h"
#include "examples/widget_demo/WidgetDemoSteps.h"
#include "support/SnapshotPicture.h"
#include "support/TempFolder.h"

#include "../RecordedSampleOutput.h"

namespace {

// The steps and what the screens showed after each, as the script's run gives them on the sample mall,
// the numbers the walker's pace decides masked (withoutWalkedNumbers) and the guidance's live
// instructions checked apart (isInstructionLine), the lift's marking its place. The puck's moves are
// counted elsewhere: how many there are depends on the pace of the walk.
const std::vector<std::string> kWidgetDemoGolden = {
    "Step 1: The library starts; the mall's content comes from the backend",
    "Step 2: The widget comes up while the map has no style address",
    "  widget: loading view shown",
    "  widget: layout state base",
    "  widget: levels: map none, selector none, user none",
    "  widget: tracking mode noTracking",
    "  widget: the map failed to load: no usable style address",
    "  widget: popup \"Map not available.\"",
    "Step 3: The backend publishes the style address",
    "Step 4: Try again: the map loads",
    "  widget: popup closed",
    "  widget: loading view gone",
    "Step 5: The map over a shop on level 1",
    "  widget: levels: map B1, selector B1, user none",
    "  widget: map layers: all of the 9 \"_zlv\" layers keep to B1",
    "  widget: levels: map F1, selector F1, user none",
    "  widget: map layers: all of the 9 \"_zlv\" layers keep to F1",
    "Step 6: A tap on the shop's symbol opens its details",
    "  widget: the map heard a tap on the symbol of BOYLONDON",
    "  widget: layout state poiDetails (BOYLONDON)",
    "  widget: highlighted on the map: BOYLONDON",
    "  details: \"BOYLONDON\", \"Floor 1 / Sample Mall Main Building / Sample Mall\"",
    "Step 7: Directions while the mall's graph is withheld: no route",
    "  widget: popup \"Failed to calculate route\"",
    "Step 8: The popup's button closes it",
    "  widget: popup closed",
    "Step 9: The backend publishes the mall's graph",
    "Step 10: A tap on the map returns to the search",
    "  widget: the map heard a tap away from every symbol",
    "  widget: layout state base",
    "  widget: no shop highlighted",
    "Step 11: The walk starts: the first counted location",
    "  widget: levels: map F1, selector F1, user F1",
    "  widget: tracking mode locationTracking",
    "  widget: toast \"Location Tracking\"",
    "  widget: puck shown at alpha 1.0",
    "Step 12: A pan stops tracking",
    "  widget: tracking mode noTracking",
    "  widget: toast \"Center My Position\"",
    "Step 13: The tracking button resumes it",
    "  widget: tracking mode locationTracking",
    "  widget: toast \"Location Tracking\"",
    "Step 14: The first letters of the shop in the search bar list it first",
    "  search: \"eja\": first result \"ejams\", \"#\", \"NEAREST\", \"Floor 2, Sample Mall Main Building, "
    "Sample Mall\"",
    "Step 15: A tap on the result opens its details with its distance",
    "  widget: layout state poiDetails (ejams)",
    "  widget: levels: map F2, selector F2, user F1",
    "  widget: tracking mode noTracking",
    "  widget: puck shown at alpha 0.0",
    "  widget: highlighted on the map: ejams",
    "  widget: map layers: all of the 9 \"_zlv\" layers keep to F2",
    "  details: \"ejams\", \"#\", \"Floor 2 / Sample Mall Main Building / Sample Mall\"",
    "Step 16: Directions opens the route summary",
    "  widget: layout state routeSummary (ejams)",
    "  summary: \"ejams\", \"#\"",
    "  summary: direction \"Turn Left\", \"#\"",
    "  summary: direction \"Turn Right\", \"#\"",
    "  summary: direction \"Turn Right\", \"#\"",
    "  summary: direction \"Take Elevator up to F2\", \"#\"",
    "  summary: direction \"Turn Left\", \"#\"",
    "  summary: direction \"Turn Right\", \"#\"",
    "  summary: direction \"Destination\", \"#\"",
    "Step 17: Navigate starts guidance",
    "  widget: layout state pathFinding",
    "  widget: levels: map F1, selector F1, user F1",
    "  widget: puck shown at alpha 1.0",
    "  widget: map layers: all of the 9 \"_zlv\" layers keep to F1",
    "  widget: tracking mode pathTracking",
    "  widget: toast \"Path Tracking\"",
    "  guidance: footer \"ejams\", button \"Cancel\"",
    "  map: the route drawn on F1 (1 line)",
    "  guidance: the route bar at #%, the footer \"#\"",
    "Step 18: The lift to level 2: the route goes on there",
    "(the lift's instruction)",
    "  widget: levels: map F2, selector F2, user F2",
    "  widget: map layers: all of the 9 \"_zlv\" layers keep to F2",
    "  map: the route drawn on F2 (1 line)",
    "  guidance: the route bar at #%, the footer \"#\"",
    "Step 19: Arrival: the guidance shows \"Done\"",
    "  widget: tracking mode locationTracking",
    "  widget: toast \"Location Tracking\"",
    "  guidance: footer \"ejams\", button \"Done\"",
    "  map: no route drawn",
    "  guidance: the route bar at #%, the footer without an arrival line",
    "Step 20: \"Done\" returns to an empty search",
    "  widget: layout state base",
    "  widget: no shop highlighted",
    "  search: the search bar is empty again",
    "Step 21: The position fades",
    "  widget: puck shown at alpha 0.5",
};

// A line of the wayfinding screens with the numbers that depend on where the walker happens to be when
// the screen looks (walking times, distances, the arrival line, the route bar) as "#": the walk goes on
// under the screens at the pace of a loaded machine. What the route decides (titles, instructions,
// levels) stays.
std::string withoutWalkedNumbers(const std::string& line) {
    static const std::regex screen(R"(^  (search|details|summary|guidance): )");
    static const std::regex walked(R"("[^"]*(\d+ [a-z]+\b|away|Arrival)[^"]*")");
    static const std::regex percent(R"(\d+%)");
    if (!std::regex_search(line, screen)) {
        return line;
    }
    return std::regex_replace(std::regex_replace(line, walked, "\"#\""), percent, "#%");
}

// The guidance header's instructions ("  guidance: \"Turn Left\""...) follow the walker's fixes, which
// scatter around the true path: at one run a fix behind the walker brings a short "Turn Back", at
// another none. They are checked apart from the list.
bool isInstructionLine(const std::string& line) {
    return line.rfind("  guidance: \"", 0) == 0;
}

// The spinner beside the details' button shows while the widget waits for a route: through the 30 s
// without the mall's graph, but for as long as a route search takes once it is there, which a look at
// the screen may or may not catch. Checked apart from the list.
bool isSpinnerLine(const std::string& line) {
    return line.rfind("  details: ", 0) == 0 && line.find("spinner") != std::string::npos;
}

// While the user types, the list may still show the results of the letters before for a look or two:
// of the search lines in a row, the last is the one the results settle to.
bool isSearchResultLine(const std::string& line) {
    return line.rfind("  search: \"", 0) == 0;
}

// The AR button turns ready once guidance runs and the library has settled the user's heading, which
// comes when it comes among the walk's other lines. Checked apart from the list.
bool isArButtonLine(const std::string& line) {
    return line.rfind("  ar: AR button ", 0) == 0;
}

TEST(WidgetDemoRunTest, TheShortScriptShowsEachStepsOutcomeAndItsPicture) {
    const TempFolder folder;
    WidgetDemoOptions options;
    options.shortened = true;
    options.pictures = folder.file("pictures");
    RecordedOutput output;
    const int status = runWidgetDemo(options, output);
    const auto lines = output.lines();
    ASSERT_EQ(status, 0) << [&lines] {
        std::string all;
        for (const auto& line : lines) {
            all += line.kind == SampleLineKind::WidgetDump ? "" : line.text + "\n";
        }
        return all;
    }();

    std::vector<std::string> events;
    std::vector<std::string> instructions;
    std::vector<std::string> arButton;
    std::vector<std::string> withoutTheGraph; // the screen lines of the step without the mall's graph
    bool inTheStepWithoutTheGraph = false;
    for (const auto& line : lines) {
        if (line.kind != SampleLineKind::WidgetStep && line.kind != SampleLineKind::WidgetEvent) {
            continue;
        }
        if (line.kind == SampleLineKind::WidgetStep) {
            inTheStepWithoutTheGraph = line.text.find("graph is withheld") != std::string::npos;
        } else if (inTheStepWithoutTheGraph) {
            withoutTheGraph.push_back(line.text);
        }
        if (isSpinnerLine(line.text)) {
            continue;
        }
        if (isArButtonLine(line.text)) {
            arButton.push_back(line.text);
            continue;
        }
        if (isInstructionLine(line.text)) {
            instructions.push_back(withoutWalkedNumbers(line.text));
            // Where they stand among the others: the lift's instruction comes before the route goes on
            // at level 2.
            if (line.text.find("Take Elevator up to F2") != std::string::npos) {
                events.push_back("(the lift's instruction)");
            }
        } else if (isSearchResultLine(line.text) && !events.empty() && isSearchResultLine(events.back())) {
            events.back() = withoutWalkedNumbers(line.text);
        } else {
            events.push_back(withoutWalkedNumbers(line.text));
        }
    }
    // Without the graph the spinner shows from the tap until the popup, and goes.
    EXPECT_EQ(withoutTheGraph, (std::vector<std::string>{"  details: a spinner beside \"Directions\"",
                                                         "  widget: popup \"Failed to calculate route\"",
                                                         "  details: no spinner beside \"Directions\""}));
    // Guidance makes the AR button ready; the arrival ends the session, and the button's readiness.
    ASSERT_GE(arButton.size(), 2u);
    EXPECT_EQ(arButton.front(), "  ar: AR button ready");
    EXPECT_EQ(arButton.back(), "  ar: AR button not ready");
    // Guidance begins by following the line out of the start and ends with the arrival's.
    ASSERT_GE(instructions.size(), 3u);
    EXPECT_EQ(instructions.front(), "  guidance: \"Follow the line\", \"#\"");
    EXPECT_EQ(instructions.back(), "  guidance: \"You have arrived\"");
    // As one text, so that a failure shows the lines that differ.
    const auto joined = [](const std::vector<std::string>& each) {
        std::string text;
        for (const auto& line : each) {
            text += line + "\n";
        }
        return text;
    };
    EXPECT_EQ(joined(events), joined(kWidgetDemoGolden));

    // One picture per step from the one that shows the widget on (the library starts before it), of the
    // whole window.
    std::vector<std::string> pictures;
    for (const auto& line : lines) {
        if (line.kind == SampleLineKind::Picture) {
            pictures.push_back(line.text);
        }
    }
    ASSERT_EQ(pictures.size(), widgetDemoSteps(true).size() - 1);
    for (size_t i = 0; i < pictures.size(); ++i) {
        SCOPED_TRACE(pictures[i]);
        const std::string prefix = "  picture: ";
        ASSERT_EQ(pictures[i].rfind(prefix, 0), 0u);
        const auto picture = SnapshotPicture::read(pictures[i].substr(prefix.size()));
        EXPECT_EQ(picture.width, 390);
        EXPECT_EQ(picture.height, 844);
    }

    // After each step the view tree and the map's layers: the widget's map view, and once the style
    // loaded the library's layers with their level predicates.
    const auto dumped = [&lines](const std::string& part) {
        return std::any_of(lines.begin(), lines.end(), [&part](const RecordedLine& line) {
            return line.kind == SampleLineKind::WidgetDump && line.text.find(part) != std::string::npos;
        });
    };
    EXPECT_TRUE(dumped("map-widget-map-view"));
    EXPECT_TRUE(dumped("_zlv"));
    EXPECT_TRUE(dumped("lvl == 2"));

    // The route asked without the mall's graph: the widget waited its whole time-out, in whole seconds of
    // the program's clock, before the popup.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const RecordedLine& line) {
                                return line.kind == SampleLineKind::Note &&
                                       line.text == "  nothing for 30 s of the program's clock, then the "
                                                    "popup \"Failed to calculate route\"";
                            }),
              1);

    // Every screen it shows is complete: no line names one as a first version.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const RecordedLine& line) {
                                return line.text.find("first version") != std::string::npos;
                            }),
              0);
    EXPECT_EQ(lines.back().text, "Zelvor widget demo: finished in state Off");
}

} // namespace

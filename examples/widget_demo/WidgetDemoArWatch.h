#pragma once

// What the widget demo prints of augmented reality: the map widget's AR button (its image tells whether AR
// is ready), the camera permission as the library sees it (and each time the system's prompt is shown),
// and the AR screen the widget presents: its state, the floor scanner's instructions and the floor it
// finds, the route objects on the floor, the portal card, the coin score and the destination card. One
// "  ar: ..." line per change of what the user sees, compared with the last look, as WidgetDemoScreen
// does for the widget (a change undone before either looks is not printed).
//
// The AR button's readiness before the first look is taken as it is, not printed: only its turning ready
// or not is a line. The path's moves are counted; only the first one after the path comes onto the floor
// is a line (how many there are depends on the pace of the walk). Each coin the user collects is a line
// with the score as the screen shows it ("001"); how many coins there are depends on where the library
// lays the route in the camera's space, so a comparison may mask the digits.
//
// Main thread only (the main loop's), like the screen that calls it.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "examples/sample/SampleOutput.h"

class ZLVARViewController;
class ZLVMapWidgetViewController;

class WidgetDemoArWatch {
public:
    explicit WidgetDemoArWatch(SampleOutput& output) : _output(output) {}

    // Prints a line for each change since the last look at `widget` and the AR screen it presents.
    void watch(ZLVMapWidgetViewController& widget);

    // The AR screen `widget` presents; none while it presents none.
    static std::shared_ptr<ZLVARViewController> arScreen(const ZLVMapWidgetViewController& widget);
    // Whether the AR button shows AR ready (its blue image).
    static bool isArButtonReady(ZLVMapWidgetViewController& widget);
    // Whether route objects lie on the AR screen's floor (anything under the floor node but the
    // destination and portal signs) while its path controller holds a route.
    static bool isPathOnTheFloor(const ZLVARViewController& screen);

    // How many times the path on the floor moved on since the AR screen first showed.
    size_t pathMoves() const { return _pathMoves; }
    // The highest coin score seen.
    int64_t coins() const { return _seen ? _seen->coins : 0; }

    // The AR screen's scene under its floor node seen from above, as a PNG; false, with nothing
    // written, while no AR screen shows or nothing lies on its floor.
    static bool snapshotSceneFromAbove(const ZLVMapWidgetViewController& widget, const std::string& file);

private:
    struct Seen {
        std::string button;
        int64_t cameraStatus = 0;
        size_t prompts = 0;
        bool screen = false;
        std::string state;
        std::string instructions;
        bool floorFound = false;
        float cameraHeight = 0.0F; // above the floor the scan found (m)
        bool path = false;
        std::optional<std::pair<float, float>> pathStart; // the first route node's x and z (m)
        std::string portalCard;
        int64_t coins = 0;
        std::string destinationCard;
    };

    Seen look(ZLVMapWidgetViewController& widget) const;
    void event(const std::string& text) const;

    SampleOutput& _output;
    std::optional<Seen> _seen;
    size_t _pathMoves = 0;
    bool _pathMovedSinceShown = false;
};

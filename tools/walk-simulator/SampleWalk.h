#pragma once

#include "tools/walk-simulator/MallPoint.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace walk_simulator {

class ProgramClock;

// A person walking a route through the sample mall with a phone, played into the running library the
// way the platform would deliver it: the walk's beacon ranging (1 Hz) through the location manager
// stand-in while the library ranges the mall's beacon region, its device motion (50 Hz) and altimeter
// (1 Hz) through the motion stand-ins, so that the location-services coordinator, the public suppliers,
// the engine and the position facade all take part. The readings are those of the walk simulator
// (WalkSimulator.h) for the route's points at walking pace, by stairs or lift between levels, drawn
// from one seed.
//
// The library must be running (Zelvor::shared(), Running) on the program's clock and main loop
// (ProgramClock), which must outlive the walk. start() hands the walk to the stand-ins and restarts
// them, so that ranging and motion begin together, at the walk's second 0: the location permission is
// granted when it was never asked for, the phone is inside the mall's beacon regions (it enters them
// when the library does not range them yet), and the motion streams start again. At virtual pace the
// clock keeps pace with the library during the walk (its keep-up waits for the main loop, the motion
// queue and the position manager after every move).
//
// The true point is where the walker is at a second of the walk: seconds count from start() on the
// installed clock. One walk at a time. start() and stop() (and the destructor) wait for the move of
// the virtual clock in progress, whose keep-up waits for the library's queues: call them from the
// program's own threads, NEVER FROM THE MAIN LOOP'S THREAD OR FROM A LISTENER THE LIBRARY CALLS (post the
// call elsewhere instead). The other calls may come from any thread.
class SampleWalk {
public:
    // The walk along `route` (at least two points, the first where the walk starts; the points of the
    // path facade's route) through the mall whose content lies in `contentFolder` (the folder holding
    // beacons.json, sites.json and 1/). Empty, with `reason` set, when the content cannot be read or the
    // route has no length.
    static std::unique_ptr<SampleWalk> alongRoute(ProgramClock& clock, const std::vector<MallPoint>& route,
                                                  uint32_t seed, const std::string& contentFolder,
                                                  std::string& reason);
    ~SampleWalk(); // stops
    SampleWalk(const SampleWalk&) = delete;
    SampleWalk& operator=(const SampleWalk&) = delete;

    // The walk's length in time (seconds, a lift's wait included) and along its path (metres).
    double durationSeconds() const;
    double lengthMetres() const;
    // How many times the walker changes level.
    size_t levelChanges() const;

    // Hands the walk to the stand-ins and restarts them; false, with nothing started, when the library
    // does not run or its ranging did not restart within 10 s of real time.
    bool start();
    // Silences the stand-ins (they go on with nothing to play); nothing when not started.
    void stop();
    bool isStarted() const;
    // The walk's time is over: every reading is due.
    bool isFinished() const;
    // Waits until the walk is over (true), it is stopped, or `timeout` of real time passes.
    bool waitUntilFinished(std::chrono::milliseconds timeout) const;

    // Seconds of the walk now (0 before start(), at most durationSeconds()).
    double elapsedSeconds() const;
    // The second of the walk at a wall time (seconds since the Unix epoch, as a calculated location's
    // timestamp); may lie outside the walk.
    double secondsAt(double wallSeconds) const;
    // Where the walker truly is now, and at a second of the walk (clamped to the walk); `lift` is false.
    MallPoint truePoint() const;
    MallPoint truePointAt(double seconds) const;
    // Metres the walker has walked along the path at a second of the walk (clamped to the walk):
    // lengthMetres() once the walk is over.
    double metresWalkedAt(double seconds) const;

    // Where the walker truly is at a second of the walk (clamped to the walk) in the mall's planar frame:
    // metres east (x) and north (y) of the mall's reference point, and metres above where the walk
    // started (a lift's cabin or a flight of stairs carries the walker up or down as the walk's height
    // goes). What a camera the walker carries sees of the walk, in a frame of the site's own.
    struct PlanarPoint {
        double x = 0.0;      // m east
        double y = 0.0;      // m north
        double height = 0.0; // m above the walk's start
    };
    PlanarPoint planarPointAt(double seconds) const;

private:
    class Play;
    explicit SampleWalk(std::unique_ptr<Play> play);

    const std::unique_ptr<Play> _play;
};

} // namespace walk_simulator

#pragma once

// The route walk of the run without arguments, on the public interface: the path facade's route between
// two places of the sample mall, walked by a simulated person whose phone's ranging, motion and altimeter
// take the platform's road (the walk simulator's stand-ins) into the running library.
//
// While the walk plays it prints, each with the walk's second: the first position of every second (its
// level, accuracy and distance from where the walker truly was), every new live direction of the guidance
// started on the first position, every level change the position facade reports, every geofence entry
// and exit, and the arrival; then the summary (mean, median and 90th-percentile error, how often the
// level was right, the route's length against the walked length, the counts of events).
//
// Listeners run on the library's queues; one walk per object, run from a thread that is not the main
// loop's.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "examples/sample/SampleOptions.h"
#include "examples/sample/SampleOutput.h"
#include "tools/walk-simulator/MallPoint.h"

class Zelvor;
class ZLVPath;
class ZLVPoi;

namespace walk_simulator {
class ProgramClock;
}

// The walker's points along a route of the path facade: its nodes' places, in order, a lift's door
// marked so that the level change there is a ride.
std::vector<walk_simulator::MallPoint> sampleRoutePoints(const ZLVPath& path);

// Walks from `from` to `to` (places of the mall) on `clock`, which the library runs on. True when the walk
// played to its end.
bool sampleRouteWalk(Zelvor& zelvor, walk_simulator::ProgramClock& clock, const SampleOptions& options,
                     const std::shared_ptr<ZLVPoi>& from, const std::shared_ptr<ZLVPoi>& to,
                     const std::string& contentFolder, const std::function<bool()>& shouldStop,
                     SampleOutput& output);

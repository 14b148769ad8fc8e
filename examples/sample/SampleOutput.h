#pragma once

// Where the sample program's lines go: each line with its kind, so that a test of the program's main job
// can check the order and the counts of what it printed, and the console prints them as they come.

#include <cstddef>
#include <mutex>
#include <string>

enum class SampleLineKind {
    Backend,     // the in-process backend's address, or why it could not start
    State,       // a state change of the library
    Content,     // a content event of the data facade's listener
    Cache,       // the table of what the enciphered cache holds
    Walk,        // the walk's heading: the route, the places, the sensors
    Route,       // a new route of the path session
    Direction,   // a new live direction of the path session
    Position,    // the first position of a second of the walk
    LevelChange, // a level change reported by the position facade
    Geofence,    // a geofence entry or exit
    Arrival,     // the path session arrived
    Summary,     // the figures after the walk
    Answer,      // the answer of --search or --route
    WidgetStep,  // a step of the widget demo's script: its title
    WidgetEvent, // a change on the widget demo's screen, or an event of its map
    WidgetDump,  // the widget demo's view tree and map layers after a step
    Picture,     // where the widget demo wrote a step's picture
    Note,        // anything else
};

// "1 direction", "0 directions", "2 directions": the count with the word its number takes.
std::string sampleCounted(size_t count, const std::string& singular, const std::string& plural);

// Lines may come from any thread (listeners run on the library's queues); every implementation takes
// one line at a time.
class SampleOutput {
public:
    virtual ~SampleOutput() = default;
    // One line, without its newline; an empty text is an empty line.
    virtual void line(SampleLineKind kind, const std::string& text) = 0;
};

// Standard output, flushed after every line so that a slow walk shows as it goes.
class SampleConsole final : public SampleOutput {
public:
    void line(SampleLineKind kind, const std::string& text) override;

private:
    std::mutex _mutex; // one line at a time
};

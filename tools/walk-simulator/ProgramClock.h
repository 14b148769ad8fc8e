#pragma once

#include <cstdint>
#include <functional>
#include <memory>

class ZLVMainLoop;

namespace walk_simulator {

// The time a whole program runs on, and its main loop. Made first in main(), before the library starts,
// and ended last, after it stopped.
//
// Pace::Virtual installs a paced clock (PacedClock.h) whose wall time starts at the real one, and moves
// it on a thread of its own by kVirtualStepSeconds at a time, as fast as the threads that wait on it
// look at each move (see PacedClock), and never faster than kMaximumSpeed times real time: the
// library's timers, the main loop and the platform stand-ins' replays all keep the virtual time, so a
// two-minute walk plays in seconds. Pace::Real leaves the system clock in place.
//
// Either way it makes the platform's main loop for a program (ZLVMainLoop::makeForProgram), installs
// and starts it; the end stops and uninstalls both. A thread may still be inside a wait on the paced
// clock when the program ends, so the clock itself is kept (uninstalled, no longer moved) until the
// process ends.
//
// Any thread may read the time. pause, resume and setKeepUp must not be called from the main loop's
// thread or from a job the keep-up waits for (they wait for the move in progress).
class ProgramClock {
public:
    enum class Pace { Virtual, Real };

    static constexpr double kVirtualStepSeconds = 0.02; // one move of the virtual clock
    static constexpr double kMaximumSpeed = 40.0;       // virtual seconds per real second, at most

    explicit ProgramClock(Pace pace);
    ~ProgramClock();
    ProgramClock(const ProgramClock&) = delete;
    ProgramClock& operator=(const ProgramClock&) = delete;

    Pace pace() const { return _pace; }
    // The installed clock's monotonic time (seconds from an arbitrary origin) and wall time (seconds since
    // the Unix epoch).
    double monotonicSeconds() const;
    double wallSeconds() const;

    // Virtual pace: no move starts between pause() and the matching resume() (pauses nest); pause returns
    // once the move in progress, with its keep-up, is over. Nothing at real pace.
    void pause();
    void resume();
    // Virtual pace: run after every move, on the moving thread, before the next one: waits until the
    // library has handled what the move made due, so the clock never runs ahead of it. Empty: none.
    // Replacing it waits for the move in progress.
    void setKeepUp(std::function<void()> keepUp);
    // Virtual pace: how many times a thread that waited on the clock did not look at a move in time.
    uint64_t missedMoves() const;

private:
    class Driver;

    const Pace _pace;
    std::unique_ptr<Driver> _driver; // virtual pace only
    std::shared_ptr<ZLVMainLoop> _loop;
};

} // namespace walk_simulator

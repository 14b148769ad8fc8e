#include "tools/walk-simulator/ProgramClock.h"

#include "engine/core/__ZLVClock.h"
#include "platform/mainloop/ZLVMainLoop.h"
#include "tools/walk-simulator/PacedClock.h"

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace walk_simulator {

namespace {

// Paced clocks of programs that ended: a thread may still be inside one of their waits, so they are
// never destroyed (reachable from here until the process ends).
std::vector<std::unique_ptr<PacedClock>>& programRetiredClocks() {
    static auto* const retired = new std::vector<std::unique_ptr<PacedClock>>();
    return *retired;
}

int64_t programRealWallMicroseconds() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace

// Moves the paced clock on a thread of its own. Lock order: `_moveMutex`, then `_mutex`; the keep-up
// runs under `_moveMutex` only.
class ProgramClock::Driver {
public:
    Driver() : _clock(std::make_unique<PacedClock>(programRealWallMicroseconds())) {
        _thread = std::thread([this] { run(); });
    }

    ~Driver() {
        {
            std::lock_guard lock(_mutex);
            _stopping = true;
        }
        _changed.notify_all();
        _thread.join();
        __ZLVClock::install(nullptr);
        programRetiredClocks().push_back(std::move(_clock));
    }

    void pause() {
        {
            std::lock_guard lock(_mutex);
            ++_pauses;
        }
        std::lock_guard move(_moveMutex);
    }

    void resume() {
        {
            std::lock_guard lock(_mutex);
            if (_pauses > 0) {
                --_pauses;
            }
        }
        _changed.notify_all();
    }

    void setKeepUp(std::function<void()> keepUp) {
        std::lock_guard move(_moveMutex);
        _keepUp = std::move(keepUp);
    }

    uint64_t missedMoves() const { return _clock->missedMoves(); }

private:
    void run() {
        const auto step = std::llround(kVirtualStepSeconds * 1e6);
        const auto shortest =
            std::chrono::microseconds(std::llround(kVirtualStepSeconds * 1e6 / kMaximumSpeed));
        for (;;) {
            {
                std::unique_lock lock(_mutex);
                _changed.wait(lock, [&] { return _stopping || _pauses == 0; });
                if (_stopping) {
                    return;
                }
            }
            const auto began = std::chrono::steady_clock::now();
            {
                std::lock_guard move(_moveMutex);
                {
                    std::lock_guard lock(_mutex);
                    if (_stopping || _pauses > 0) {
                        continue;
                    }
                }
                _clock->advance(step);
                if (_keepUp) {
                    _keepUp();
                }
            }
            // The speed limit: a program's own pace, not a test's wait.
            std::this_thread::sleep_until(began + shortest);
        }
    }

    std::unique_ptr<PacedClock> _clock;
    std::mutex _moveMutex; // held for one move and its keep-up; guards _keepUp
    std::function<void()> _keepUp;
    std::mutex _mutex; // guards the two fields below
    std::condition_variable _changed;
    int _pauses = 0;
    bool _stopping = false;
    std::thread _thread; // last: runs on the fields above
};

ProgramClock::ProgramClock(Pace pace) : _pace(pace) {
    if (_pace == Pace::Virtual) {
        _driver = std::make_unique<Driver>();
    }
    _loop = ZLVMainLoop::makeForProgram();
    ZLVMainLoop::install(_loop);
    _loop->start();
}

ProgramClock::~ProgramClock() {
    // A keep-up that waits for the main loop would wait for ever once the loop stopped.
    setKeepUp({});
    _loop->stop();
    ZLVMainLoop::install(nullptr);
    _driver.reset();
}

double ProgramClock::monotonicSeconds() const {
    return static_cast<double>(__ZLVClock::current().steadyMicroseconds()) / 1e6;
}

double ProgramClock::wallSeconds() const {
    return static_cast<double>(__ZLVClock::current().systemMicroseconds()) / 1e6;
}

void ProgramClock::pause() {
    if (_driver) {
        _driver->pause();
    }
}

void ProgramClock::resume() {
    if (_driver) {
        _driver->resume();
    }
}

void ProgramClock::setKeepUp(std::function<void()> keepUp) {
    if (_driver) {
        _driver->setKeepUp(std::move(keepUp));
    }
}

uint64_t ProgramClock::missedMoves() const {
    return _driver ? _driver->missedMoves() : 0;
}

} // namespace walk_simulator

/*
 * Plays readings at their due times on one thread, with a pacer whose waits can be cut short.
 * start() resets the pacer and spawns run(), which waits, delivers and counts, reading by reading;
 * stop() cancels the wait and joins. The count and the running flag are shared under `_mutex`, and
 * `_progress` wakes callers of waitUntilFinished() when either changes there.
 */
#include "platform/replay/ZLVPacedReplay.h"

#include <utility>

void ZLVRealTimePacer::begin() {
    std::lock_guard lock(_mutex);
    _start = std::chrono::steady_clock::now();
    _cancelled = false;
}

bool ZLVRealTimePacer::waitUntil(double seconds) {
    std::unique_lock lock(_mutex);
    // Counted from the start and not from the last reading, so lateness does not add up: with
    // times 0.1 and 0.2, a first reading that ends at 0.15 still leaves the second due at 0.2.
    const auto due = _start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                  std::chrono::duration<double>(seconds));
    _changed.wait_until(lock, due, [this] { return _cancelled; });
    return !_cancelled;
}

void ZLVRealTimePacer::cancel() {
    {
        std::lock_guard lock(_mutex);
        _cancelled = true;
    }
    _changed.notify_all();
}

ZLVPacedReplay::ZLVPacedReplay(std::vector<double> times, std::function<void(size_t)> deliver,
                               std::shared_ptr<ZLVReplayPacer> pacer)
    : _times(std::move(times)), _deliver(std::move(deliver)), _pacer(std::move(pacer)) {}

ZLVPacedReplay::~ZLVPacedReplay() {
    stop();
}

void ZLVPacedReplay::start() {
    std::lock_guard control(_controlMutex);
    // A thread that has delivered everything is still joinable, so a played-out replay needs
    // stop() before it can start again.
    if (_thread.joinable()) {
        return;
    }
    {
        std::lock_guard lock(_mutex);
        _delivered = 0;
        _running = true;
    }
    // Must come before the thread exists: the cancel left by an earlier stop() would end run() at
    // its first wait.
    _pacer->begin();
    _thread = std::thread([this] { run(); });
}

void ZLVPacedReplay::stop() {
    std::lock_guard control(_controlMutex);
    if (!_thread.joinable()) {
        return;
    }
    _pacer->cancel();
    _thread.join();
    {
        std::lock_guard lock(_mutex);
        _running = false;
    }
    _progress.notify_all();
}

bool ZLVPacedReplay::isRunning() const {
    std::lock_guard lock(_mutex);
    return _running;
}

size_t ZLVPacedReplay::getDelivered() const {
    std::lock_guard lock(_mutex);
    return _delivered;
}

bool ZLVPacedReplay::waitUntilFinished(std::chrono::milliseconds timeout) const {
    std::unique_lock lock(_mutex);
    // With no readings the count matches at once (0 of 0), even before start().
    _progress.wait_for(lock, timeout, [this] { return _delivered == _times.size() || !_running; });
    return _delivered == _times.size();
}

void ZLVPacedReplay::run() {
    for (size_t index = 0; index < _times.size(); ++index) {
        if (!_pacer->waitUntil(_times[index])) {
            return;
        }
        // Called without `_mutex`, so `deliver` may itself call getDelivered() or isRunning(); the
        // count rises only after it returns.
        _deliver(index);
        {
            std::lock_guard lock(_mutex);
            ++_delivered;
        }
        _progress.notify_all();
    }
}

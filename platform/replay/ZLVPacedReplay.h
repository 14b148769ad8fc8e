#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// How a replay keeps time. Moments are seconds counted from the last begin().
class ZLVReplayPacer {
public:
    virtual ~ZLVReplayPacer() = default;
    // The replay starts now: later waits count from here, and an earlier cancel() no longer holds.
    virtual void begin() = 0;
    // Blocks until `seconds` after begin(), or until cancel(); false when cancelled.
    virtual bool waitUntil(double seconds) = 0;
    // Ends the current wait and every later one until the next begin(). Any thread may call it.
    virtual void cancel() = 0;
};

// Real time, on the steady clock.
class ZLVRealTimePacer final : public ZLVReplayPacer {
public:
    void begin() override;
    bool waitUntil(double seconds) override;
    void cancel() override;

private:
    std::mutex _mutex; // guards both fields
    std::condition_variable _changed;
    std::chrono::steady_clock::time_point _start;
    bool _cancelled = false;
};

// A stand-in for a platform sensor service that Linux lacks (Bluetooth ranging, device motion): plays
// timed readings back on a thread of its own, as the platform delivers them. Reading `index` is due
// `times[index]` seconds after start(); `deliver(index)` runs on the replay's thread once the pacer has
// waited for it, one reading after the other in index order. THE TIMES MUST NOT DECREASE.
//
// start() plays from the first reading (nothing when already running); stop() cancels the wait, joins the
// thread and returns once no delivery runs any more (nothing when stopped). Both may be called from any
// thread but the replay's own: `deliver` must not call stop() or destroy the replay. The destructor
// stops.
class ZLVPacedReplay {
public:
    ZLVPacedReplay(std::vector<double> times, std::function<void(size_t index)> deliver,
                   std::shared_ptr<ZLVReplayPacer> pacer = std::make_shared<ZLVRealTimePacer>());
    ~ZLVPacedReplay();
    ZLVPacedReplay(const ZLVPacedReplay&) = delete;
    ZLVPacedReplay& operator=(const ZLVPacedReplay&) = delete;

    void start();
    void stop();
    // Between start() and stop(), also once every reading is delivered.
    bool isRunning() const;
    // Readings delivered since the last start().
    size_t getDelivered() const;
    size_t getCount() const { return _times.size(); }
    // Waits until every reading is delivered, the replay is stopped, or `timeout` passes; true when
    // every reading was delivered.
    bool waitUntilFinished(std::chrono::milliseconds timeout) const;

private:
    void run();

    const std::vector<double> _times; // seconds after start()
    const std::function<void(size_t)> _deliver;
    const std::shared_ptr<ZLVReplayPacer> _pacer;

    // Lock order: `_controlMutex`, then `_mutex`. `_controlMutex` serialises start and stop and guards
    // `_thread`; it is never taken by the replay's thread.
    std::mutex _controlMutex;
    std::thread _thread;
    mutable std::mutex _mutex; // guards the two fields below
    mutable std::condition_variable _progress;
    size_t _delivered = 0;
    bool _running = false;
};

#include "ui/screens/ZLVSearchQueue.h"

#include "engine/core/__ZLVSerialDispatchQueue.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <utility>
#include <vector>

// One job on the worker per added operation, so the worker's order is the queue's: each job takes the
// front entry, runs it unless it was cancelled, and counts it finished.
struct ZLVSearchQueue::State {
    struct Entry {
        Operation operation; // empty once cancelled
    };

    // Guards the fields below; never held while an operation runs or is released.
    mutable std::mutex mutex;
    std::condition_variable finished;
    std::deque<std::shared_ptr<Entry>> queued;
    size_t unfinished = 0; // queued and running

    void runFront() {
        Operation operation;
        {
            std::lock_guard lock(mutex);
            if (!queued.empty()) {
                operation = std::move(queued.front()->operation);
                queued.pop_front();
            }
        }
        // Counted finished even when the operation throws (the worker logs it).
        struct Finish {
            State& state;
            Operation& operation;
            ~Finish() {
                operation = nullptr; // released before the waiters hear of it
                std::lock_guard lock(state.mutex);
                --state.unfinished;
                state.finished.notify_all();
            }
        } finish{*this, operation};
        if (operation) {
            operation();
        }
    }
};

ZLVSearchQueue::ZLVSearchQueue()
    : _state(std::make_shared<State>()), _worker(std::make_unique<__ZLVSerialDispatchQueue>("SearchQueue")) {}

ZLVSearchQueue::~ZLVSearchQueue() {
    cancelAllOperations();
}

void ZLVSearchQueue::addOperation(Operation operation) {
    if (!operation) {
        return;
    }
    {
        std::lock_guard lock(_state->mutex);
        _state->queued.push_back(std::make_shared<State::Entry>(State::Entry{std::move(operation)}));
        ++_state->unfinished;
    }
    _worker->dispatch([state = _state] { state->runFront(); });
}

void ZLVSearchQueue::cancelAllOperations() {
    std::vector<Operation> dropped;
    {
        std::lock_guard lock(_state->mutex);
        for (const auto& entry : _state->queued) {
            if (entry->operation) {
                dropped.push_back(std::move(entry->operation));
                entry->operation = nullptr;
            }
        }
    }
    // `dropped` releases what the cancelled operations hold here, outside the lock.
}

void ZLVSearchQueue::waitUntilAllOperationsAreFinished() {
    std::unique_lock lock(_state->mutex);
    _state->finished.wait(lock, [this] { return _state->unfinished == 0; });
}

size_t ZLVSearchQueue::operationCount() const {
    std::lock_guard lock(_state->mutex);
    return _state->unfinished;
}

#pragma once

#include <cstddef>
#include <functional>
#include <memory>

class __ZLVSerialDispatchQueue;

// The search screen's operation queue: AT MOST ONE OPERATION RUNS AT A TIME, in the order they were
// added, on a worker thread of the queue's own ("SearchQueue"), never on the main thread. The platform
// runs it at user-interactive quality of service; Linux has no such classes, so the worker runs at the
// default priority.
//
// Cancelling drops every operation that has not started: it never runs, and what it holds is released
// on the cancelling thread, before cancelAllOperations returns. An operation that already runs is not
// interrupted; it runs to its end. An operation that throws is logged and the queue goes on.
//
// Releasing the queue drops what has not started and waits for the running operation, except from
// inside an operation, where the worker finishes that operation by itself. Any thread may add, cancel
// and wait; waitUntilAllOperationsAreFinished must not be called from an operation (it would wait for
// itself). Made once and held in a shared pointer.
class ZLVSearchQueue {
public:
    using Operation = std::function<void()>;

    static constexpr size_t kMaxConcurrentOperationCount = 1;

    ZLVSearchQueue();
    ~ZLVSearchQueue();
    ZLVSearchQueue(const ZLVSearchQueue&) = delete;
    ZLVSearchQueue& operator=(const ZLVSearchQueue&) = delete;

    // An empty operation is ignored.
    void addOperation(Operation operation);
    void cancelAllOperations();
    // Returns once no operation is queued or running.
    void waitUntilAllOperationsAreFinished();
    // Queued and running operations.
    size_t operationCount() const;

private:
    struct State;

    const std::shared_ptr<State> _state; // shared with the jobs on the worker
    const std::unique_ptr<__ZLVSerialDispatchQueue> _worker;
};

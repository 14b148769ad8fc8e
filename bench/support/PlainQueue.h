/*
 * Runs posted jobs one after another, in the order of posting, on one thread it owns. The mutex
 * guards the deque; the condition variable wakes the worker.
 */
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

// The reference: the smallest correct worker queue.
class PlainQueue {
public:
    PlainQueue() : worker_([this] { run(); }) {}
    // Jobs posted earlier still run: the empty job queues behind them.
    ~PlainQueue() {
        post({});
        worker_.join();
    }

    // An empty job ends the worker.
    void post(std::function<void()> job) {
        {
            std::lock_guard lock(mutex_);
            jobs_.push_back(std::move(job));
        }
        ready_.notify_one();
    }

    void runSync(const std::function<void()>& job) {
        std::mutex mutex;
        std::condition_variable finished;
        bool done = false;
        post([&] {
            job();
            std::lock_guard lock(mutex);
            done = true;
            // Notified under the lock: the waiter can't return and destroy these locals before
            // this call is over.
            finished.notify_one();
        });
        std::unique_lock lock(mutex);
        finished.wait(lock, [&] { return done; });
    }

private:
    void run() {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(mutex_);
                ready_.wait(lock, [this] { return !jobs_.empty(); });
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            if (!job) {
                return;
            }
            // Runs unlocked, so a job may post another.
            job();
        }
    }

    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> jobs_;
    // Declared last: the thread starts when the members it uses exist.
    std::thread worker_;
};

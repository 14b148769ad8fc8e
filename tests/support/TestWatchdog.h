#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

// Ends the test program with a message naming the test, and the stack of every thread of the program,
// when the test has not finished within its bound (real time, not the engine's clock). A fault that keeps
// a queue from running a job, or a waiter from returning, then shows as a failure of that test within
// seconds instead of a hang that only CI's time limit ends, and the stacks show who waits for whom.
// Declare it as the first member of a fixture (or the first local of a test), so that it also covers
// the destruction of the queues declared after it; or guard every test of a program with guardEveryTest.
class TestWatchdog {
public:
    static constexpr std::chrono::seconds kDefaultBound{10};

    explicit TestWatchdog(std::chrono::seconds bound = kDefaultBound);
    ~TestWatchdog();
    TestWatchdog(const TestWatchdog&) = delete;
    TestWatchdog& operator=(const TestWatchdog&) = delete;

    // From now on every test of the program runs under a watchdog of `bound`, from before its fixture is
    // made until after the fixture is gone (a GoogleTest event listener). Meant for a static initialiser
    // of one file of a test program whose tests wait on servers and queues.
    static bool guardEveryTest(std::chrono::seconds bound);

    // Writes the stack of every other thread of the program to the standard error, thread by thread; a
    // thread that does not answer within two seconds is named without its stack.
    static void printEveryThreadsStack();

private:
    std::mutex _mutex;
    std::condition_variable _finished;
    bool _done = false;
    std::thread _thread;
};

#include "support/TestWatchdog.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <execinfo.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

// The sanitizers' stack printer, which symbolises: present only in a program built with a sanitizer.
extern "C" void __sanitizer_print_stack_trace() __attribute__((weak));

namespace {

// The signal that asks a thread for its stack; nothing else in the test programs uses it.
constexpr int kWatchdogStackSignal = SIGUSR2;

std::atomic<bool> watchdogStackPrinted{false};

void watchdogPrintOwnStack(int) {
    if (__sanitizer_print_stack_trace != nullptr) {
        __sanitizer_print_stack_trace();
    } else {
        void* frames[64];
        const int count = backtrace(frames, 64);
        backtrace_symbols_fd(frames, count, STDERR_FILENO);
    }
    watchdogStackPrinted = true;
}

std::string watchdogThreadName(const std::string& threadId) {
    std::string name;
    std::getline(std::ifstream("/proc/self/task/" + threadId + "/comm"), name);
    return name;
}

class WatchdogForEveryTest : public ::testing::EmptyTestEventListener {
public:
    explicit WatchdogForEveryTest(std::chrono::seconds bound) : _bound(bound) {}

    void OnTestStart(const ::testing::TestInfo&) override {
        _watchdog = std::make_unique<TestWatchdog>(_bound);
    }
    // Called after the fixture is gone.
    void OnTestEnd(const ::testing::TestInfo&) override { _watchdog.reset(); }

private:
    std::chrono::seconds _bound;
    std::unique_ptr<TestWatchdog> _watchdog;
};

} // namespace

TestWatchdog::TestWatchdog(std::chrono::seconds bound) {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string name =
        info != nullptr ? std::string(info->test_suite_name()) + "." + info->name() : std::string("a test");
    _thread = std::thread([this, bound, name] {
        std::unique_lock lock(_mutex);
        if (!_finished.wait_for(lock, bound, [this] { return _done; })) {
            std::fflush(stdout);
            std::fprintf(
                stderr,
                "[  FAILED  ] %s did not finish within %lld s: a queue never ran a job or a wait never "
                "returned. The stack of every thread follows.\n",
                name.c_str(), static_cast<long long>(bound.count()));
            printEveryThreadsStack();
            std::fflush(stderr);
            std::abort();
        }
    });
}

TestWatchdog::~TestWatchdog() {
    {
        std::lock_guard lock(_mutex);
        _done = true;
    }
    _finished.notify_all();
    _thread.join();
}

bool TestWatchdog::guardEveryTest(std::chrono::seconds bound) {
    ::testing::UnitTest::GetInstance()->listeners().Append(new WatchdogForEveryTest(bound));
    return true;
}

void TestWatchdog::printEveryThreadsStack() {
    struct sigaction action {};
    action.sa_handler = watchdogPrintOwnStack;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(kWatchdogStackSignal, &action, nullptr);

    const std::string self = std::to_string(static_cast<long>(syscall(SYS_gettid)));
    DIR* tasks = opendir("/proc/self/task");
    if (tasks == nullptr) {
        std::fprintf(stderr, "(the program's threads cannot be listed)\n");
        return;
    }
    while (const dirent* entry = readdir(tasks)) {
        const std::string threadId = entry->d_name;
        if (threadId == "." || threadId == ".." || threadId == self) {
            continue;
        }
        std::fprintf(stderr, "---- thread %s (%s) ----\n", threadId.c_str(),
                     watchdogThreadName(threadId).c_str());
        std::fflush(stderr);
        watchdogStackPrinted = false;
        if (syscall(SYS_tgkill, getpid(), std::stol(threadId), kWatchdogStackSignal) != 0) {
            continue;
        }
        // Bounded: a thread that cannot take the signal must not stop the others' stacks or the abort.
        for (int waited = 0; !watchdogStackPrinted && waited < 1000; ++waited) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (!watchdogStackPrinted) {
            std::fprintf(stderr, "(no answer within a second)\n");
        }
    }
    closedir(tasks);
}

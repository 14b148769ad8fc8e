#include "support/TestWatchdog.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <execinfo.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

// The sanitizers' symboliser: present only in a program built with a sanitizer.
extern "C" void __sanitizer_symbolize_pc(void* pc, const char* format, char* out, size_t size)
    __attribute__((weak));

namespace {

// The signal that asks a thread for its stack; nothing else in the test programs uses it.
constexpr int kWatchdogStackSignal = SIGUSR2;
constexpr int kWatchdogMostFrames = 64;
constexpr int kWatchdogMostThreads = 512;

// One thread's stack, taken in its signal handler, which only unwinds (no allocation, no output: the
// sanitizers report what a handler must not do). Each handler takes a slot of its own, so that a late
// answer never writes where the watchdog reads; `taken` publishes the slot.
struct WatchdogStack {
    long threadId = 0;
    int count = 0;
    void* frames[kWatchdogMostFrames];
    std::atomic<bool> taken{false};
};

WatchdogStack watchdogStacks[kWatchdogMostThreads];
std::atomic<int> watchdogStacksUsed{0};

void watchdogTakeOwnStack(int) {
    const int slot = watchdogStacksUsed.fetch_add(1);
    if (slot >= kWatchdogMostThreads) {
        return;
    }
    WatchdogStack& stack = watchdogStacks[slot];
    stack.threadId = static_cast<long>(syscall(SYS_gettid));
    stack.count = backtrace(stack.frames, kWatchdogMostFrames);
    stack.taken.store(true, std::memory_order_release);
}

const WatchdogStack* watchdogStackOf(long threadId) {
    const int used = std::min(watchdogStacksUsed.load(), kWatchdogMostThreads);
    for (int slot = 0; slot < used; ++slot) {
        if (watchdogStacks[slot].taken.load(std::memory_order_acquire) &&
            watchdogStacks[slot].threadId == threadId) {
            return &watchdogStacks[slot];
        }
    }
    return nullptr;
}

void watchdogPrintFrames(const WatchdogStack& stack) {
    if (__sanitizer_symbolize_pc == nullptr) {
        backtrace_symbols_fd(stack.frames, stack.count, STDERR_FILENO);
        return;
    }
    for (int index = 0; index < stack.count; ++index) {
        // A return address: the call is the instruction before it.
        char* pc = static_cast<char*>(stack.frames[index]) - (index > 0 ? 1 : 0);
        char line[1024];
        __sanitizer_symbolize_pc(pc, "%p %F %L", line, sizeof(line));
        std::fprintf(stderr, "    #%d %s\n", index, line);
    }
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
    // The first unwinding loads the unwinder: done here, so that the handlers only walk their stack.
    void* warmUp[1];
    backtrace(warmUp, 1);
    struct sigaction action {};
    action.sa_handler = watchdogTakeOwnStack;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(kWatchdogStackSignal, &action, nullptr);

    std::vector<long> threads;
    if (DIR* tasks = opendir("/proc/self/task")) {
        const long self = static_cast<long>(syscall(SYS_gettid));
        while (const dirent* entry = readdir(tasks)) {
            const long threadId = std::strtol(entry->d_name, nullptr, 10);
            if (threadId > 0 && threadId != self &&
                syscall(SYS_tgkill, getpid(), threadId, kWatchdogStackSignal) == 0) {
                threads.push_back(threadId);
            }
        }
        closedir(tasks);
    }
    // Bounded: a thread that cannot take the signal must not keep the others' stacks or the abort.
    const auto answered = [&] {
        return std::all_of(threads.begin(), threads.end(), [](long id) { return watchdogStackOf(id); });
    };
    for (int waited = 0; !answered() && waited < 2000; ++waited) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (const long threadId : threads) {
        std::fprintf(stderr, "---- thread %ld (%s) ----\n", threadId,
                     watchdogThreadName(std::to_string(threadId)).c_str());
        if (const WatchdogStack* stack = watchdogStackOf(threadId)) {
            watchdogPrintFrames(*stack);
        } else {
            std::fprintf(stderr, "(no answer within two seconds)\n");
        }
        std::fflush(stderr);
    }
}

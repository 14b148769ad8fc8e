#include "support/TestWatchdog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

TestWatchdog::TestWatchdog(std::chrono::seconds bound) {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string name =
        info != nullptr ? std::string(info->test_suite_name()) + "." + info->name() : std::string("a test");
    _thread = std::thread([this, bound, name] {
        std::unique_lock lock(_mutex);
        if (!_finished.wait_for(lock, bound, [this] { return _done; })) {
            std::fprintf(
                stderr,
                "[  FAILED  ] %s did not finish within %lld s: a queue never ran a job or a wait never "
                "returned\n",
                name.c_str(), static_cast<long long>(bound.count()));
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

#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "platform/mainloop/ZLVMainLoop.h"
#include "support/ManualClock.h"

// A main loop in test mode, installed for the test: the test's thread is the main thread, nothing runs
// until it pumps, and time moves only with advance(). The global queue's jobs run when the loop pumps.
class TestModeMainLoop : public ::testing::Test {
protected:
    void SetUp() override { ZLVMainLoop::install(loop); }
    void TearDown() override {
        loop->runUntilIdle();
        ZLVMainLoop::install(nullptr);
    }

    // Seconds on the loop's clock since the test began.
    double elapsed() const { return static_cast<double>(clock.steadyMicroseconds() - origin) / 1e6; }

    ManualClock clock;
    std::shared_ptr<ZLVMainLoop> loop =
        ZLVMainLoop::makeForTests([this](int64_t microseconds) { clock.advance(microseconds); });
    const int64_t origin = clock.steadyMicroseconds();
};

// Timing traces on the installed clock, and the debug notification.
#include "api/ZLVLibraryDebugUtils.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/notifications/ZLVNotificationCenter.h"
#include "support/ManualClock.h"

namespace {

TEST(ZLVLibraryDebugUtilsTest, AnEndMeasuresFromTheLastStartOfItsEvent) {
    // The printed readings come from the second argument, in microseconds: 10'000'000 is written
    // as 10.00.
    ManualClock clock(1'700'000'000'000'000, 10'000'000);
    testing::internal::CaptureStderr();
    ZLVLibraryDebugUtils::timestampStartForEvent("load");
    clock.advanceMilliseconds(1500);
    ZLVLibraryDebugUtils::timestampEndForEvent("load");
    clock.advanceMilliseconds(500);
    // A second end measures from the same start, so it reports 12.00 - 10.00 = 2.00 and not the
    // 0.50 since the previous end.
    ZLVLibraryDebugUtils::timestampEndForEvent("load"); // the start stays
    // Without a start there is nothing to subtract, so the end line is written and the elapsed
    // line is left out.
    ZLVLibraryDebugUtils::timestampEndForEvent("never started");
    const std::string written = testing::internal::GetCapturedStderr();

    EXPECT_EQ(written, "[START TIME] 'load' 10.00\n"
                       "[END TIME] 'load' 11.50\n"
                       "[ELAPSED TIME] 'load' ** 1.50 **\n"
                       "[END TIME] 'load' 12.00\n"
                       "[ELAPSED TIME] 'load' ** 2.00 **\n"
                       "[END TIME] 'never started' 12.00\n");
}

TEST(ZLVLibraryDebugUtilsTest, ShoutPostsTheDebugNotificationWithItsSender) {
    int sender = 0;
    const void* heardFrom = nullptr;
    int heard = 0;
    auto& center = ZLVNotificationCenter::defaultCenter();
    // The address of `heard` serves as the observer's identity for the later removal. The null
    // third argument does not keep out a notification that carries a sender.
    center.addObserver(&heard, "__ZLV_shout", nullptr, [&](const ZLVNotification& notification) {
        heardFrom = notification.sender;
        ++heard;
    });
    ZLVLibraryDebugUtils::shout(&sender);
    // The center outlives this test and the callback refers to its locals, so the observer has to
    // go before they do.
    center.removeObserver(&heard);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(heardFrom, &sender);
}

} // namespace

// The capture-device and user-notification stand-ins: a request prompts only while undetermined, and
// every completion runs on a worker thread of the stand-in's own, after the call returned.
#include "platform/camera/ZLVCaptureDevice.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <thread>

#include "platform/notifications/ZLVUserNotificationCenter.h"

namespace {

struct CaptureDeviceTest : ::testing::Test {
    void SetUp() override {
        ZLVCaptureDevice::resetSystem();
        ZLVUserNotificationCenter::resetSystem();
    }
    void TearDown() override {
        ZLVCaptureDevice::drainCompletions();
        ZLVUserNotificationCenter::drainCompletions();
        ZLVCaptureDevice::resetSystem();
        ZLVUserNotificationCenter::resetSystem();
    }
};

TEST_F(CaptureDeviceTest, ACameraRequestIsAnsweredOnAWorkerAndPromptsOnlyWhileUndetermined) {
    const std::string video = ZLVCaptureDevice::kMediaTypeVideo;
    // The prepared answer is a refusal, so the prompt has to turn an undetermined status into
    // denied.
    ZLVCaptureDevice::setRequestAnswer(false);
    std::optional<bool> granted;
    std::thread::id answeredOn;
    ZLVCaptureDevice::requestAccessForMediaType(video, [&](bool answer) {
        granted = answer;
        answeredOn = std::this_thread::get_id();
    });
    // The worker writes plain locals through references. Draining waits for it, so the reads below
    // cannot race with the write.
    ZLVCaptureDevice::drainCompletions();
    ASSERT_TRUE(granted.has_value());
    EXPECT_FALSE(*granted);
    EXPECT_NE(answeredOn, std::this_thread::get_id());
    EXPECT_EQ(ZLVCaptureDevice::authorizationStatusForMediaType(video), ZLVCaptureDevice::denied);

    // Only the status changes here; the prepared answer is still false. A true answer below can
    // therefore come from the status alone, not from a second prompt.
    ZLVCaptureDevice::setAuthorizationStatus(video, ZLVCaptureDevice::authorized);
    ZLVCaptureDevice::requestAccessForMediaType(video, [&](bool answer) { granted = answer; });
    ZLVCaptureDevice::drainCompletions();
    EXPECT_TRUE(*granted);
    const auto calls = ZLVCaptureDevice::systemCalls();
    // Both requests count and both complete, but only the first, made while undetermined, showed a
    // prompt.
    EXPECT_EQ(calls.requests, 2u);
    EXPECT_EQ(calls.promptsShown, 1u);
    EXPECT_EQ(calls.completionsRun, 2u);
}

TEST_F(CaptureDeviceTest, NotificationSettingsAndRequestsAnswerOnAWorker) {
    auto center = ZLVUserNotificationCenter::currentNotificationCenter();
    ZLVUserNotificationCenter::setAuthorizationStatus(ZLVUserNotificationCenter::provisional);
    std::atomic<int64_t> status{-1};
    std::thread::id answeredOn;
    center->getNotificationSettingsWithCompletionHandler([&](const ZLVNotificationSettings& settings) {
        status = settings.authorizationStatus;
        answeredOn = std::this_thread::get_id();
    });
    // The handler captures this test's locals by reference, so it must have finished before they
    // are read.
    ZLVUserNotificationCenter::drainCompletions();
    EXPECT_EQ(status, ZLVUserNotificationCenter::provisional);
    EXPECT_NE(answeredOn, std::this_thread::get_id());

    std::optional<bool> granted;
    center->requestAuthorizationWithOptions(ZLVUserNotificationCenter::alert |
                                                ZLVUserNotificationCenter::sound,
                                            [&](bool answer) { granted = answer; });
    ZLVUserNotificationCenter::drainCompletions();
    EXPECT_TRUE(*granted); // provisional allows; no prompt
    const auto calls = ZLVUserNotificationCenter::calls();
    EXPECT_EQ(calls.promptsShown, 0u);
    ASSERT_EQ(calls.requestOptions.size(), 1u);
    // Options are bits joined with "or": alert and sound together make 6, recorded as one entry
    // for the one request.
    EXPECT_EQ(calls.requestOptions[0], 6u);
}

} // namespace

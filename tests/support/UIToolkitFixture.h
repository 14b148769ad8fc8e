#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "api/TestModeMainLoop.h"
#include "platform/ui/views/ZLVUIRecorder.h"
#include "platform/ui/views/ZLVWindow.h"

// The recording UI toolkit in a test: the main loop in test mode on a manual clock (nothing runs until
// the test pumps; time moves only with advance), a phone-sized window (390 × 844 points, safe-area
// insets 47 at the top and 34 at the bottom) not yet shown, and the recorder emptied.
class UIToolkitFixture : public TestModeMainLoop {
protected:
    void SetUp() override {
        TestModeMainLoop::SetUp();
        ZLVUIRecorder::shared().clear();
        window = std::make_shared<ZLVWindow>(ZLVRect{0.0, 0.0, 390.0, 844.0});
        window->setSafeAreaInsets({47.0, 0.0, 34.0, 0.0});
    }
    void TearDown() override {
        window.reset();
        TestModeMainLoop::TearDown();
    }

    // Runs what is due now, then what that posts, until nothing is left.
    void settle() { loop->runUntilIdle(); }
    // The calls of the recorder, as "call subject detail" lines.
    static std::vector<std::string> recordedCalls() {
        std::vector<std::string> lines;
        for (const auto& entry : ZLVUIRecorder::shared().entries()) {
            lines.push_back(entry.call + " " + entry.subject +
                            (entry.detail.empty() ? "" : " " + entry.detail));
        }
        return lines;
    }

    std::shared_ptr<ZLVWindow> window;
};

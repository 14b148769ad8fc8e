// A program that stops the entry object while the sample mall's content loads and then ends at once.
// The entry object lives until the process ends, so the program's end finds its engine threads alive:
// nothing of the load may still run while the program's static objects are taken apart. Each case runs
// in a child process of its own (a death test), which makes the entry object afresh and ends with exit.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "api/ZLVParams.h"
#include "api/Zelvor.h"
#include "api/managers/ZLVDataManager.h"
#include "engine/content/__ZLVDataManager.h"
#include "engine/content/__ZLVDataManagerListener.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/core/__Zelvor.h"
#include "support/DataManagerEventCount.h"
#include "support/TempFolder.h"
#include "tools/dev-backend/DevelopmentBackend.h"

namespace {

const std::string kExitMall = std::string(ZELVOR_SOURCE_DIR) + "/resources/sample-site";
constexpr int32_t kExitMallSite = 1;

// The child's whole life: the backend, a start on the mall, a load, a stop after `stopAfter` steps, the
// end of the program. Exits with 1 when the engine never ran, 0 otherwise (unless the end crashes).
[[noreturn]] void exitStopWhileLoadingThenEnd(int stopAfter) {
    __ZLVLogger::setMinimumLevel(__ZLVLogger::kWarning);
    const auto folder = std::make_unique<TempFolder>();
    DevelopmentBackend::Options served;
    served.contentFolder = kExitMall + "/content";
    served.clientId = "zelvor-exit-test";
    served.clientSecret = "exit-test-secret";
    DevelopmentBackend backend(served);
    std::string error;
    if (!backend.start(error)) {
        std::exit(1);
    }
    auto params = std::make_shared<ZLVParams>();
    params->setEnvironment(4);
    params->setInternalFilesPath(folder->file("files"));
    params->setResourcesFolder(kExitMall);
    params->setBaseUrl(backend.baseUrl());
    params->setClientIdentifier(served.clientId);
    params->setClientSecret(served.clientSecret);

    std::mutex mutex;
    std::condition_variable changed;
    bool running = false;
    const auto zelvor = Zelvor::shared();
    const auto steps = std::make_shared<DataManagerEventCount>(DataManagerEventCount::Counted::typeSteps);
    zelvor->cpp()->getDataManager()->addListener(steps, nullptr);
    zelvor->startWithParams(params, [&](ZelvorState state) {
        std::lock_guard lock(mutex);
        running = running || state == ZelvorStateRunning;
        changed.notify_all();
    });
    {
        std::unique_lock lock(mutex);
        if (!changed.wait_for(lock, std::chrono::seconds(60), [&] { return running; })) {
            std::exit(1);
        }
    }
    zelvor->dataManager()->loadDataForSite(kExitMallSite);
    steps->awaitAtLeast(stopAfter, std::chrono::seconds(60));
    zelvor->stop();
    // The folder goes before the end: its destructor never runs.
    std::filesystem::remove_all(folder->path());
    std::exit(0);
}

TEST(ZelvorExitTest, AProgramThatEndsRightAfterAStopWhileTheMallLoadsEndsCleanly) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Steps of the offline phase (the global content first, then the mall: sixteen in all) after which
    // the stop comes.
    for (const int stopAfter : {0, 2, 5, 9, 12, 15}) {
        EXPECT_EXIT(exitStopWhileLoadingThenEnd(stopAfter), ::testing::ExitedWithCode(0), "")
            << "stopped after " << stopAfter << " type steps";
    }
}

} // namespace

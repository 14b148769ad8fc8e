// An application of the installed library: takes the entry object and starts it without a backend
// address, which the library refuses; the state callback hears Configuring (1), then Off (0).
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>

#include "api/ZLVParams.h"
#include "api/Zelvor.h"

namespace {

// Shared with the callback, which the entry object keeps for the rest of the process.
struct ConsumerStates {
    std::mutex mutex;
    std::condition_variable changed;
    bool off = false;
};

} // namespace

int main() {
    const auto files = std::filesystem::temp_directory_path() / "zelvor-consumer";
    std::filesystem::create_directories(files);
    auto params = std::make_shared<ZLVParams>();
    params->setInternalFilesPath(files.string());
    params->setClientIdentifier("consumer");

    auto states = std::make_shared<ConsumerStates>();
    Zelvor::shared()->startWithParams(params, [states](ZelvorState state) {
        std::lock_guard lock(states->mutex);
        std::printf("state %d\n", static_cast<int>(state));
        std::fflush(stdout);
        states->off = state == ZelvorStateOff;
        states->changed.notify_all();
    });

    std::unique_lock lock(states->mutex);
    return states->changed.wait_for(lock, std::chrono::seconds(10), [&] { return states->off; }) ? 0 : 1;
}

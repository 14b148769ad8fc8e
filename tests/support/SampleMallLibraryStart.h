#pragma once

// Starts the library (the entry object) on the sample mall's offline content against a development
// backend, for the programs that run the library: one entry object per process.

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "api/ZLVParams.h"
#include "api/Zelvor.h"

// Starts it with the backend's address and client, its files in `filesFolder`, and waits up to 60 s;
// true when it reached Running.
inline bool startLibraryOnSampleMall(const std::string& filesFolder, const std::string& baseUrl,
                                     const std::string& client, const std::string& secret) {
    auto params = std::make_shared<ZLVParams>();
    params->setEnvironment(4);
    params->setInternalFilesPath(filesFolder);
    params->setResourcesFolder(std::string(ZELVOR_SOURCE_DIR) + "/resources/sample-site");
    params->setBaseUrl(baseUrl);
    params->setClientIdentifier(client);
    params->setClientSecret(secret);
    params->setProxyUrl(std::nullopt);
    auto mutex = std::make_shared<std::mutex>();
    auto changed = std::make_shared<std::condition_variable>();
    auto running = std::make_shared<bool>(false);
    Zelvor::shared()->startWithParams(params, [mutex, changed, running](ZelvorState state) {
        std::lock_guard lock(*mutex);
        *running = *running || state == ZelvorStateRunning;
        changed->notify_all();
    });
    std::unique_lock lock(*mutex);
    return changed->wait_for(lock, std::chrono::seconds(60), [&] { return *running; });
}

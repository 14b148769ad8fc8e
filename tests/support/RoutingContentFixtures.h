#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/content/__ZLVDataStorage.h"
#include "engine/content/json/ContentDocuments.h"
#include "engine/content/json/__ZLVJsonToGraphConverter.h"
#include "engine/content/json/__ZLVJsonToObstacleConverter.h"
#include "engine/model/__ZLVObstacle.h"
#include "engine/model/__ZLVSite.h"
#include "engine/model/__ZLVSiteGraph.h"

// The routing content of the sample mall (resources/sample-site, site 1: one building, 10, with the
// levels -1 and 1 to 4) read by the content readers, and an enciphered cache database to store it in.
namespace RoutingContentFixtures {

inline constexpr int32_t kMallSite = 1;
inline constexpr int32_t kMallBuilding = 10;

inline std::shared_ptr<__ZLVSiteGraph> readMallGraph() {
    __ZLVJsonToGraphConverter converter;
    EXPECT_TRUE(converter.convertJson(sampleSiteDocument("1/graphs.json"), kMallSite));
    const auto graphs = converter.getSiteGraphs();
    const auto found = graphs.find(kMallSite);
    EXPECT_NE(found, graphs.end());
    return found != graphs.end() ? found->second : std::make_shared<__ZLVSiteGraph>(kMallSite);
}

inline std::vector<__ZLVObstacle> readMallObstacles() {
    __ZLVJsonToObstacleConverter converter;
    EXPECT_TRUE(converter.convertJson(sampleSiteDocument("1/obstacles.json"), kMallSite));
    const auto obstacles = converter.getObstacles();
    const auto found = obstacles.find(kMallSite);
    EXPECT_NE(found, obstacles.end());
    return found != obstacles.end() ? found->second : std::vector<__ZLVObstacle>();
}

// Each read once per program (a test copies what it changes).
inline const __ZLVSiteGraph& mallGraph() {
    static const std::shared_ptr<const __ZLVSiteGraph> graph = readMallGraph();
    return *graph;
}

inline const std::vector<__ZLVObstacle>& mallObstacles() {
    static const std::vector<__ZLVObstacle> obstacles = readMallObstacles();
    return obstacles;
}

inline std::shared_ptr<__ZLVDataStorage> openStorage(const std::string& path) {
    static const std::string kRoutingStorageKey("routing-fixture-storage-key-32b!", 32);
    auto storage = std::make_shared<__ZLVDataStorage>();
    storage->init(path, kRoutingStorageKey);
    EXPECT_TRUE(storage->isInitialized());
    return storage;
}

// Records the sites of the change events it hears (on the queue it was registered with) and runs a
// test's handler inside each event.
template <typename Listener> class ChangeRecorder : public Listener {
public:
    using Handler = std::function<void(const std::shared_ptr<__ZLVSite>&)>;

    void setHandler(Handler handler) {
        std::lock_guard lock(_mutex);
        _handler = std::move(handler);
    }
    std::vector<int32_t> sites() const {
        std::lock_guard lock(_mutex);
        return _sites;
    }

protected:
    void record(const std::shared_ptr<__ZLVSite>& site) {
        Handler handler;
        {
            std::lock_guard lock(_mutex);
            _sites.push_back(site ? site->getInternalIdentifier() : 0);
            handler = _handler;
        }
        if (handler) {
            handler(site);
        }
    }

private:
    mutable std::mutex _mutex;
    std::vector<int32_t> _sites;
    Handler _handler;
};

} // namespace RoutingContentFixtures

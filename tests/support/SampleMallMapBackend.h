#pragma once

// The development backend serving the sample mall, and a configuration whose style and tile addresses
// point at its map routes: what the map view's tests on the real mall start from.

#include <memory>
#include <string>

#include "support/FixedConfigurationManager.h"
#include "tools/dev-backend/DevelopmentBackend.h"

struct SampleMallMapBackend {
    std::unique_ptr<DevelopmentBackend> backend;
    std::shared_ptr<FixedConfigurationManager> configuration;

    // False, with the reason in `error`, when the backend cannot start.
    bool start(std::string& error) {
        DevelopmentBackend::Options options;
        options.contentFolder = ZELVOR_SOURCE_DIR "/resources/sample-site/content";
        options.clientId = "map-client";
        options.clientSecret = "map-secret";
        backend = std::make_unique<DevelopmentBackend>(options);
        if (!backend->start(error)) {
            return false;
        }
        configuration = std::make_shared<FixedConfigurationManager>(
            R"({"sdkConfiguration": {"styleJsonUrl": ")" + backend->baseUrl() +
            R"(/map/style.json", "mapBaseUrl": ")" + backend->baseUrl() + R"(/map/tiles.json"}})");
        return true;
    }
};

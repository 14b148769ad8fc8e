#pragma once

// A configuration facade that hands out one global configuration read from a JSON document, which a
// test may replace; for the public coordinators that read a setting at their own moments.

#include <memory>
#include <mutex>
#include <string>

#include "api/ZLVConfiguration.h"
#include "api/managers/ZLVConfigurationManagerInterface.h"
#include "engine/configuration/__ZLVConfiguration.h"
#include "engine/core/JsonReader.h"
#include "engine/core/ZLVUnset.h"

class FixedConfigurationManager final : public ZLVConfigurationManagerInterface {
public:
    explicit FixedConfigurationManager(const std::string& json = "{}") { setDocument(json); }

    // `json`: a configuration document ({"positionManagerConfiguration": {...}}).
    void setDocument(const std::string& json) {
        JsonDocument document(json);
        auto configuration = ZLVConfiguration::initWithMultiplatformConfiguration(
            std::make_shared<__ZLVConfiguration>(document.root(), ZLV::kUnset, ZLV::kUnset));
        std::lock_guard lock(_mutex);
        _global = std::move(configuration);
    }

    void addListener(const std::shared_ptr<ZLVConfigurationManagerDelegate>&) override {}
    void removeListener(const std::shared_ptr<ZLVConfigurationManagerDelegate>&) override {}
    std::shared_ptr<ZLVConfiguration> globalConfiguration() const override {
        std::lock_guard lock(_mutex);
        return _global;
    }
    std::shared_ptr<ZLVConfiguration> configurationForBuilding(int32_t) const override {
        return globalConfiguration();
    }
    void updateRuntimeConfiguration(const std::shared_ptr<ZLVMutableConfiguration>&) override {}

private:
    mutable std::mutex _mutex;
    std::shared_ptr<ZLVConfiguration> _global;
};

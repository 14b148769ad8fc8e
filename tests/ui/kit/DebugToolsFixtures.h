#pragma once

// Facades for the debug tools' tests: a site facade that lists mapped beacons by level, a geofence
// facade over two lists, a path facade that records what it is asked and finds no route, and a
// configuration facade that records the run-time overrides handed to it and withdrawn.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "api/ZLVConfiguration.h"
#include "api/ZLVMutableConfiguration.h"
#include "api/managers/ZLVConfigurationManagerInterface.h"
#include "api/managers/ZLVGeofenceManagerInterface.h"
#include "api/managers/ZLVPathManagerInterface.h"
#include "api/model/ZLVBuilding.h"
#include "api/model/ZLVLevel.h"
#include "api/model/ZLVLocation.h"
#include "api/model/ZLVMappedBeacon.h"
#include "api/model/ZLVPoi.h"
#include "api/model/ZLVPoiContainer.h"
#include "engine/configuration/__ZLVConfiguration.h"
#include "engine/core/JsonReader.h"
#include "engine/core/ZLVUnset.h"
#include "support/ListedMapFacades.h"

namespace debug_tools_test {

// The listed sites, and mapped beacons by (building, level index); a building's beacons are those of its
// levels in level order, then the extra ones given for the building.
class BeaconSites : public ListedSites {
public:
    using ListedSites::ListedSites;

    void addOnLevel(int32_t building, int32_t level, std::shared_ptr<ZLVMappedBeacon> beacon) {
        _byLevel[{building, level}].push_back(std::move(beacon));
    }
    void addOnBuildingOnly(int32_t building, std::shared_ptr<ZLVMappedBeacon> beacon) {
        _extra[building].push_back(std::move(beacon));
    }

    MappedBeaconList mappedBeaconsForBuilding(const std::shared_ptr<ZLVBuilding>& building) const override {
        MappedBeaconList all;
        for (const auto& level : building->levels()) {
            const auto onLevel = mappedBeaconsForLevel(level);
            all.insert(all.end(), onLevel.begin(), onLevel.end());
        }
        if (const auto extra = _extra.find(building->internalIdentifier()); extra != _extra.end()) {
            all.insert(all.end(), extra->second.begin(), extra->second.end());
        }
        return all;
    }
    MappedBeaconList mappedBeaconsForLevel(const std::shared_ptr<ZLVLevel>& level) const override {
        const auto building = level->building();
        const auto found = _byLevel.find({building ? building->internalIdentifier() : -1, level->index()});
        return found == _byLevel.end() ? MappedBeaconList{} : found->second;
    }

private:
    std::map<std::pair<int32_t, int32_t>, MappedBeaconList> _byLevel;
    std::map<int32_t, MappedBeaconList> _extra;
};

// The points of interest of levels, by level index.
class LevelPois : public ListedPois {
public:
    void addOnLevel(const std::shared_ptr<ZLVLevel>& level, std::shared_ptr<ZLVPoi> poi) {
        _byLevel[level->index()].push_back(std::move(poi));
    }
    std::shared_ptr<ZLVPoiContainer> poisForLevel(const std::shared_ptr<ZLVLevel>& level, const TypeList&,
                                                  bool) const override {
        const auto found = _byLevel.find(level->index());
        if (found == _byLevel.end()) {
            return nullptr;
        }
        auto container = ZLVPoiContainer::initWithPoi(found->second.front());
        container->setPois(found->second);
        return container;
    }

private:
    std::map<int32_t, std::vector<std::shared_ptr<ZLVPoi>>> _byLevel;
};

class ListedGeofences : public ZLVGeofenceManagerInterface {
public:
    GeofenceList global;
    std::map<int32_t, GeofenceList> bySite;

    void addListener(const std::shared_ptr<ZLVGeofenceManagerDelegate>&) override {}
    void removeListener(const std::shared_ptr<ZLVGeofenceManagerDelegate>&) override {}
    GeofenceList getInsideGeofences() const override { return {}; }
    GeofenceList getGlobalGeofences() const override { return global; }
    GeofenceList getLevelGeofences(int32_t site) const override {
        const auto found = bySite.find(site);
        return found == bySite.end() ? GeofenceList{} : found->second;
    }
};

// Finds no route and starts no session; records the destinations of each request as "route <id>" and
// "session <id>" (a POI's identifier, or a location's description).
class RoutelessPaths : public ZLVPathManagerInterface {
public:
    std::vector<std::string> requests;

    std::shared_ptr<ZLVPathSession>
    startPathSessionWithDestinations(const LocationList& destinations) override {
        requests.push_back("session " + names(destinations));
        return nullptr;
    }
    void setCurrentMode(ZLVPathfindingMode) override {}
    std::shared_ptr<ZLVPath> calculatePathToNearestLocationInArray(const LocationList&) override {
        return nullptr;
    }
    std::shared_ptr<ZLVPath> calculatePathFromLocation(const std::shared_ptr<ZLVLocationAware>&,
                                                       const LocationList& destinations) override {
        requests.push_back("route " + names(destinations));
        return nullptr;
    }
    float approximateDistanceFrom(const std::shared_ptr<ZLVLocation>&,
                                  const std::shared_ptr<ZLVLocation>&) const override {
        return 0.0f;
    }

private:
    static std::string names(const LocationList& destinations) {
        std::string text;
        for (const auto& destination : destinations) {
            const auto* poi = dynamic_cast<const ZLVPoi*>(destination.get());
            const auto* location = dynamic_cast<const ZLVLocation*>(destination.get());
            text += (text.empty() ? "" : ",") + (poi        ? poi->identifier()
                                                 : location ? location->description()
                                                            : std::string("?"));
        }
        return text;
    }
};

// One global configuration read from a JSON document (none for "null"); records every override handed
// in and withdrawn, as the values of the three items the joystick writes.
class RecordingConfigurationManager : public ZLVConfigurationManagerInterface {
public:
    explicit RecordingConfigurationManager(const std::string& json = "{}") {
        if (json != "null") {
            JsonDocument document(json);
            _global = ZLVConfiguration::initWithMultiplatformConfiguration(
                std::make_shared<__ZLVConfiguration>(document.root(), ZLV::kUnset, ZLV::kUnset));
        }
    }

    std::vector<std::string> calls;
    std::vector<std::shared_ptr<ZLVMutableConfiguration>> updates;

    void addListener(const std::shared_ptr<ZLVConfigurationManagerDelegate>&) override {}
    void removeListener(const std::shared_ptr<ZLVConfigurationManagerDelegate>&) override {}
    std::shared_ptr<ZLVConfiguration> globalConfiguration() const override { return _global; }
    std::shared_ptr<ZLVConfiguration> configurationForBuilding(int32_t) const override { return _global; }
    void updateRuntimeConfiguration(const std::shared_ptr<ZLVMutableConfiguration>& configuration) override {
        updates.push_back(configuration);
        calls.push_back("update " + values(*configuration));
    }
    void
    withdrawRuntimeConfiguration(const std::shared_ptr<ZLVMutableConfiguration>& configuration) override {
        calls.push_back(std::string("withdraw ") + (!updates.empty() && configuration == updates.back()
                                                        ? "the last update"
                                                        : "another configuration"));
    }

    // "bluetooth=0 location=0 ignore=0".
    static std::string values(const ZLVMutableConfiguration& configuration) {
        const auto position = configuration.positionManagerConfiguration();
        const auto geofence = configuration.geofenceManagerConfiguration();
        return "bluetooth=" + std::to_string(position->isCoreBluetoothEnabled()) +
               " location=" + std::to_string(position->isCoreLocationEnabled()) + " ignore=" +
               std::to_string(
                   static_cast<int>(geofence->levelGeofenceIgnorePeriodSinceLastTriggerInSeconds()));
    }

private:
    std::shared_ptr<ZLVConfiguration> _global;
};

} // namespace debug_tools_test

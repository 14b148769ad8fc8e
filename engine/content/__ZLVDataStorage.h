#pragma once

#include "engine/content/storage/__ZLVSqliteStorage.h"
#include "engine/core/ZLVUnset.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class __ZLVConfiguration;
class __ZLVFeatureType;

// The engine's content cache: one encrypted SQLite database holding each site's content and a few
// pieces of engine state (a key-value store), with the eleven tables below. All state is the
// database behind the storage base; see __ZLVSqliteStorage for locking and resets.
//
// Tables: analytics, graphs, poisv2, geofences, mappedBeacons, obstacles, configuration, versions,
// keyvaluestore, lastTimeInsideBuilding, savedLocations. Identifier cells are 64-bit integers; ZLV::kUnset
// stands for no site and no building.
class __ZLVDataStorage : public __ZLVSqliteStorage {
public:
    // Opens the database (see __ZLVSqliteStorage::init) and creates the tables that are missing.
    void init(const std::string& path, const std::string& key);
    // Called at the end of every reset, whether asked for or caused by a failing statement.
    void setOnDatabaseResetCallback(std::function<void()> callback);

    // Key-value store. Every operation first checks that the storage is open (warning "Storage is not
    // initialized, skipping storage operation" otherwise). Keys are any text.
    void setKeyValueStore(const std::string& key, const std::string& value);
    // The stored bytes; empty when the key is not stored.
    std::string getKeyValueStore(const std::string& key);
    void deleteKeyValueStore(const std::string& key);
    // Numbers are stored as the 8 bytes of an IEEE-754 double, little-endian.
    void setKeyValueStoreNumber(const std::string& key, double value);
    // ZLV::kUnsetReal when the key is not stored or its value is empty; a value shorter than 8 bytes is
    // removed (warning "Failed to deserialize %s") and also gives ZLV::kUnsetReal.
    double getKeyValueStoreNumber(const std::string& key);

    // Content versions: drops every stored version record ("Clearing stored versions"), so that the
    // next version check downloads all content again. Reads that find unreadable content call it.
    void clearVersions();

    // Configurations, one row per scope in "configuration": global (site and building ZLV::kUnset), a
    // site's (building ZLV::kUnset) or a building's. A read never gives an empty pointer: a scope that is
    // not stored, a closed storage or an unreadable row give a new immutable configuration at its
    // catalogue defaults. An unreadable row is deleted (every row of that building) and the versions
    // are cleared.
    std::shared_ptr<__ZLVConfiguration> getBuildingConfiguration(int32_t siteId, int32_t buildingId);
    std::shared_ptr<__ZLVConfiguration> getSiteConfiguration(int32_t siteId);
    std::shared_ptr<__ZLVConfiguration> getGlobalConfiguration();
    void setBuildingConfiguration(int32_t siteId, int32_t buildingId,
                                  const std::shared_ptr<__ZLVConfiguration>& configuration);
    void setSiteConfiguration(int32_t siteId, const std::shared_ptr<__ZLVConfiguration>& configuration);
    void setGlobalConfiguration(const std::shared_ptr<__ZLVConfiguration>& configuration);
    void clearConfiguration();

    // Feature types, as one list under the key "FeatureTypes", in stored order. Nothing stored gives an
    // empty list; an unreadable value is deleted, the versions are cleared, and the entries read before
    // the damage are returned.
    std::vector<std::shared_ptr<__ZLVFeatureType>> getFeatureTypes();
    void setFeatureTypes(const std::vector<std::shared_ptr<__ZLVFeatureType>>& featureTypes);

    // Keeps the cache databases in `folder` (files whose names contain "zelvor-data" and end in
    // ".sqlite3" or one of its companions' endings, without regard to case) within `byteLimit` bytes
    // and `fileLimit` files: when over, deletes whole databases (each file with its companions), least
    // recently modified first, until both limits hold. The database at `currentDatabasePath`, about to
    // be opened, is never deleted.
    static void limitDataBaseStorage(const std::string& folder, int64_t byteLimit, int32_t fileLimit,
                                     const std::string& currentDatabasePath);
};

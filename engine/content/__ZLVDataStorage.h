#pragma once

#include "engine/content/storage/__ZLVSqliteStorage.h"
#include "engine/core/ZLVUnset.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/__ZLVDataTypeVersions.h"
#include "engine/model/__ZLVCalculatedLocation.h"
#include "engine/model/__ZLVObstacle.h"

class __ZLVAnalyticsData;
class __ZLVBeaconCodecInterface;
class __ZLVConfiguration;
class __ZLVFeatureType;
class __ZLVGeofence;
class __ZLVMappedBeacon;
class __ZLVPoi;
class __ZLVSite;
class __ZLVSiteGraph;
class __ZLVUserSession;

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
    // True when written (so for every write below).
    bool setKeyValueStore(const std::string& key, const std::string& value);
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
    bool setBuildingConfiguration(int32_t siteId, int32_t buildingId,
                                  const std::shared_ptr<__ZLVConfiguration>& configuration);
    bool setSiteConfiguration(int32_t siteId, const std::shared_ptr<__ZLVConfiguration>& configuration);
    bool setGlobalConfiguration(const std::shared_ptr<__ZLVConfiguration>& configuration);
    bool clearConfiguration();

    // Feature types, as one list under the key "FeatureTypes", in stored order. Nothing stored gives an
    // empty list; an unreadable value is deleted, the versions are cleared, and the entries read before
    // the damage are returned.
    std::vector<std::shared_ptr<__ZLVFeatureType>> getFeatureTypes();
    bool setFeatureTypes(const std::vector<std::shared_ptr<__ZLVFeatureType>>& featureTypes);

    // Typed content. Every operation first checks that the storage is open (the warning above; an
    // empty result, nothing written). A write answers whether it stored its content; one that replaces
    // several rows (a site's list, all beacons) does so in one transaction, so a failed write (a full
    // disk) leaves what was stored before. A read finds nothing stored: an empty result and a verbose line.
    // A read that fails (damaged bytes, a record of another kind, a version word that changed) gives the
    // empty result too (a list under a key: the entries read before the damage), never a partly read
    // record, and logs a warning; what else it does is said per
    // operation ("removed": the unreadable row or key is deleted; "versions cleared": clearVersions runs
    // so that the next version check downloads the content again).

    // The analytics of the current session, one row. Unreadable: removed (every row).
    std::shared_ptr<__ZLVAnalyticsData> getAnalytics();
    // An empty pointer deletes the stored analytics.
    void setAnalytics(const std::shared_ptr<__ZLVAnalyticsData>& analytics);

    // The session of the last login, under "__storedUserSession" (the database is enciphered); empty when
    // none is stored. Unreadable: the key is removed.
    std::shared_ptr<__ZLVUserSession> getUserSession();
    // An empty pointer deletes the stored session.
    void setUserSession(const std::shared_ptr<__ZLVUserSession>& session);

    // The stored versions of a site (the global versions under an unset site); the empty record (site
    // unset, no versions) when none are stored. Unreadable: removed.
    __ZLVDataTypeVersions getVersions(int32_t siteId);
    bool setVersions(int32_t siteId, const __ZLVDataTypeVersions& versions);

    // A site's walking graph; empty when none is stored. Unreadable: removed, versions cleared.
    std::shared_ptr<__ZLVSiteGraph> getGraph(int32_t siteId);
    bool setGraph(int32_t siteId, const std::shared_ptr<__ZLVSiteGraph>& graph);

    // A site's points of interest, in stored order. Unreadable: an empty list, versions cleared (the row
    // stays until the next write replaces it).
    std::vector<std::shared_ptr<__ZLVPoi>> getPois(int32_t siteId);
    // Replaces the site's points of interest.
    bool setPois(int32_t siteId, const std::vector<std::shared_ptr<__ZLVPoi>>& pois);

    // The mapped beacons of a site, building and level, each unset for any, in the database's order.
    // Each beacon is a row of its own: an unreadable row is left out (versions cleared, the row stays).
    std::vector<std::shared_ptr<__ZLVMappedBeacon>> getMappedBeacons(int32_t siteId, int32_t buildingId,
                                                                     int32_t levelIndex);
    // The same beacons handed to `each` one at a time, in the same order, none of them kept here: the
    // rows' bytes are read in one select, each record is made from its bytes (and the bytes let go) just
    // before `each` gets it, outside the storage lock. The versions are cleared after the read, once per
    // unreadable row.
    void forEachMappedBeacon(int32_t siteId, int32_t buildingId, int32_t levelIndex,
                             const std::function<void(std::shared_ptr<__ZLVMappedBeacon>)>& each);
    // Replaces every stored beacon, of every site, by `beacons` (each filed under its location's site,
    // building and level); empty entries are left out ("Beacon is null, skipping").
    bool setMappedBeacons(const std::vector<std::shared_ptr<__ZLVMappedBeacon>>& beacons);

    // A site's obstacles. Unreadable: an empty list, versions cleared (the row stays).
    std::vector<__ZLVObstacle> getObstacles(int32_t siteId);
    bool setObstacles(int32_t siteId, const std::vector<__ZLVObstacle>& obstacles);

    // The geofences of a site (unset: of no site). Unreadable: an empty list, versions cleared (the row
    // stays).
    std::vector<std::shared_ptr<__ZLVGeofence>> getGeofences(int32_t siteId);
    bool setGeofences(int32_t siteId, const std::vector<std::shared_ptr<__ZLVGeofence>>& geofences);

    // Lists under the keys "Codecs" and "Sites", in stored order; read as the feature types are.
    std::vector<std::shared_ptr<__ZLVBeaconCodecInterface>> getBeaconCodecs();
    bool setBeaconCodecs(const std::vector<std::shared_ptr<__ZLVBeaconCodecInterface>>& codecs);
    std::vector<std::shared_ptr<__ZLVSite>> getSites();
    bool setSites(const std::vector<std::shared_ptr<__ZLVSite>>& sites);

    // Locations kept for a later upload, one per time stamp (a second location of the same time stamp
    // replaces the first). Unreadable rows are left out without a message.
    void addSavedLocation(int64_t timestamp, const __ZLVCalculatedLocation& location);
    std::vector<__ZLVCalculatedLocation> getSavedLocations();
    void clearSavedLocations();

    // Keeps the cache databases in `folder` (files whose names contain "zelvor-data" and end in
    // ".sqlite3" or one of its companions' endings, without regard to case) within `byteLimit` bytes
    // and `fileLimit` files: when over, deletes whole databases (each file with its companions), least
    // recently modified first, until both limits hold. The database at `currentDatabasePath`, about to
    // be opened, is never deleted.
    static void limitDataBaseStorage(const std::string& folder, int64_t byteLimit, int32_t fileLimit,
                                     const std::string& currentDatabasePath);
};

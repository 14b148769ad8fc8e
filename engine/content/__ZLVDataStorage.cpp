/*
 * Turns content records, settings and session data into bytes and keeps them in the tables of one
 * SQLite database. Content that belongs to a site sits in rows selected by site identifier, while
 * lists shared by all sites sit under fixed keys of the key-value table. init must run first:
 * until then reads log a warning and return an empty or default result, and writes store nothing.
 * Stored versions are tied to the content, so when a content row cannot be read the versions are
 * cleared as well, and the content no longer counts as up to date. Limiting the disk space works
 * on the files of a folder and needs no open database.
 */
#include "engine/content/__ZLVDataStorage.h"
#include "engine/content/storage/__ZLVDeflatedRecord.h"
#include "engine/core/ZLVUnset.h"

#include "engine/configuration/__ZLVConfiguration.h"
#include "engine/core/ZLVSerialization.h"
#include "engine/core/ZLVUnset.h"
#include "engine/core/__ZLVFileHelper.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/core/__ZLVStringHelper.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <map>
#include <optional>
#include <sstream>
#include <vector>

#include "engine/backend/__ZLVUserSession.h"
#include "engine/input/__ZLVBeaconCodecInterface.h"
#include "engine/model/__ZLVFeatureType.h"
#include "engine/model/__ZLVMappedBeacon.h"
#include "engine/model/__ZLVSite.h"
#include "engine/model/__ZLVSiteGraph.h"
#include "engine/poi/__ZLVPoi.h"
#include "engine/routing/__ZLVGraphNode.h"
#include "engine/services/__ZLVAnalyticsData.h"
#include "engine/services/__ZLVGeofence.h"

namespace {

constexpr int kInt = __ZLVSqliteStorageValue::kInteger;
constexpr int kText = __ZLVSqliteStorageValue::kText;
constexpr int kBlob = __ZLVSqliteStorageValue::kBlob;
constexpr const char* kKeyValueTable = "keyvaluestore";

// In the order they are created.
const std::vector<__ZLVSqliteStorageTable>& cacheTables() {
    // Columns are listed by name with their type. The last string names key columns and is empty
    // for mappedBeacons, where many rows may share the same building, level and site.
    static const std::vector<__ZLVSqliteStorageTable> tables = {
        {"analytics", {{"buildingId", kInt}, {"data", kBlob}}, "(buildingId ASC)"},
        {"graphs", {{"data", kBlob}, {"siteId", kInt}}, "(siteId ASC)"},
        {"poisv2", {{"data", kBlob}, {"siteId", kInt}}, "(siteId ASC)"},
        {"geofences", {{"data", kBlob}, {"siteId", kInt}}, "(siteId ASC)"},
        {"mappedBeacons", {{"buildingId", kInt}, {"data", kBlob}, {"level", kInt}, {"siteId", kInt}}, ""},
        {"obstacles", {{"data", kBlob}, {"siteId", kInt}}, "(siteId ASC)"},
        {"configuration", {{"buildingId", kInt}, {"data", kBlob}, {"siteId", kInt}}, "(buildingId, siteId)"},
        {"versions", {{"data", kBlob}, {"siteId", kInt}}, "(siteId ASC)"},
        {kKeyValueTable, {{"key", kText}, {"value", kBlob}}, "(key ASC)"},
        {"lastTimeInsideBuilding", {{"buildingId", kInt}, {"data", kInt}}, "(buildingId)"},
        {"savedLocations", {{"data", kBlob}, {"timestamp", kInt}}, "(timestamp ASC)"},
    };
    return tables;
}

// An SQL string literal: single quotes, with each quote inside doubled.
std::string quoted(const std::string& text) {
    std::string literal(1, '\'');
    // The text O'Brien becomes 'O''Brien', so a quote inside a key cannot end the literal early.
    literal += __ZLVStringHelper::replaceAll(text, "'", "''");
    literal += '\'';
    return literal;
}

// Keys are text and must go through quoted; the key Sites gives key='Sites'. The conditions on
// identifiers elsewhere hold plain numbers and need no quoting.
std::string keyCondition(const std::string& key) {
    return "key=" + quoted(key);
}

constexpr const char* kNotInitialized = "Storage is not initialized, skipping storage operation";

// The companions SQLite keeps beside a database file.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

// The database file name a cache file belongs to, or none for a name that is no cache file.
std::optional<std::string> databaseOf(const std::string& name) {
    // The main file is its own answer, and a companion loses only its ending:
    // "zelvor-data.sqlite3-wal" gives "zelvor-data.sqlite3". All files of one database thus map to
    // the same name and can be counted and deleted together.
    if (__ZLVStringHelper::endsWith(name, ".sqlite3", false)) {
        return name;
    }
    for (const char* companion : kCompanions) {
        const std::string ending = std::string(".sqlite3") + companion;
        if (__ZLVStringHelper::endsWith(name, ending, false)) {
            return name.substr(0, name.size() - std::strlen(companion));
        }
    }
    return std::nullopt;
}

constexpr const char* kConfigurationTable = "configuration";
constexpr const char* kVersionsTable = "versions";
constexpr const char* kFeatureTypesKey = "FeatureTypes";

// The bytes of a row's "data" cell, taken out of the row; empty when the row has none.
std::string dataOf(__ZLVSqliteRow& row) {
    // Takes the bytes out instead of copying them, so a second call on the same row must not
    // expect them again.
    const auto data = row.find("data");
    return data == row.end() ? std::string() : data->second.takeBytes();
}

// The stream's buffer is moved out, not copied: a graph's bytes are megabytes.
template <class Value> std::string serialized(const Value& value) {
    std::stringstream stream;
    ZLV::serialize(stream, value);
    return std::move(stream).str();
}

// A row whose "data" cell takes `data` over, beside numeric cells. A braced list of cells would copy
// the bytes once more into the row.
__ZLVSqliteRow dataRow(std::string data, std::initializer_list<std::pair<const char*, int64_t>> numbers) {
    __ZLVSqliteRow row;
    row.emplace("data", __ZLVSqliteStorageValue(std::move(data)));
    for (const auto& [name, number] : numbers) {
        row.emplace(name, __ZLVSqliteStorageValue(number));
    }
    return row;
}

// A list of records stored under one key of the key-value store. Nothing stored: `emptyMessage`
// (verbose) and an empty list. Unreadable: `failureMessage` (warning), the key and the stored
// versions are dropped, and the entries read before the damage are returned.
template <class Record>
std::vector<std::shared_ptr<Record>> readKeyList(__ZLVDataStorage& storage, const char* key,
                                                 const char* emptyMessage, const char* failureMessage) {
    // The element type decides how the entries are read, so it must match the type the list was
    // written with. Storage that is not initialized also ends up in the empty branch, because
    // getKeyValueStore then returns no bytes.
    std::vector<std::shared_ptr<Record>> list;
    std::string bytes = storage.getKeyValueStore(key);
    if (bytes.empty()) {
        ZLV_LOG_VERBOSE(emptyMessage);
        return list;
    }
    std::stringstream stream(std::move(bytes));
    if (!ZLV::deserialize(stream, list)) {
        ZLV_LOG_WARNING(failureMessage);
        // The key goes so that the next read does not meet the same damage. The versions go
        // because they would otherwise still vouch for a list that is no longer stored; this
        // affects the records of every site, not just one.
        storage.deleteKeyValueStore(key);
        storage.clearVersions();
    }
    return list;
}

} // namespace

void __ZLVDataStorage::init(const std::string& path, const std::string& key) {
    ZLV_LOG_VERBOSE("Initializing data storage to %s", path.c_str());
    // The base class has to open the database before any table can be created in it.
    __ZLVSqliteStorage::init(path, key);
    for (const auto& table : cacheTables()) {
        createTable(table, true);
    }
}

void __ZLVDataStorage::setOnDatabaseResetCallback(std::function<void()> callback) {
    setResetCallback(std::move(callback));
}

// Stores any byte string under a key; lists, numbers and the user session all pass through here.
// False means that nothing was stored, either because init has not run or because the insert
// failed.
bool __ZLVDataStorage::setKeyValueStore(const std::string& key, const std::string& value) {
    if (!isInitialized()) {
        ZLV_LOG_WARNING(kNotInitialized);
        return false;
    }
    return insert(kKeyValueTable, {{"key", key}, {"value", value}}, true);
}

// An empty result can mean uninitialized storage, a missing key or a stored empty value. Callers
// treat all three as nothing stored.
std::string __ZLVDataStorage::getKeyValueStore(const std::string& key) {
    if (!isInitialized()) {
        ZLV_LOG_WARNING(kNotInitialized);
        return {};
    }
    __ZLVSqliteRows rows = select(kKeyValueTable, "*", keyCondition(key));
    if (rows.empty()) {
        ZLV_LOG_VERBOSE("No value found in the keyvaluestore for key=%s", key.c_str());
        return {};
    }
    const auto value = rows.front().find("value");
    return value == rows.front().end() ? std::string() : value->second.takeBytes();
}

void __ZLVDataStorage::deleteKeyValueStore(const std::string& key) {
    if (!isInitialized()) {
        ZLV_LOG_WARNING(kNotInitialized);
        return;
    }
    deleteFrom(kKeyValueTable, keyCondition(key));
}

// Writes the 64 bits of the number as eight bytes, lowest byte first, so the stored form does not
// depend on the byte order of the machine. For 1.0 the bits are 0x3FF0000000000000 and the bytes
// are six zeros, then F0, then 3F.
void __ZLVDataStorage::setKeyValueStoreNumber(const std::string& key, double value) {
    uint64_t bits = std::bit_cast<uint64_t>(value);
    std::string bytes(8, '\0');
    for (auto& byte : bytes) {
        byte = static_cast<char>(bits & 0xff);
        bits >>= 8;
    }
    setKeyValueStore(key, bytes);
}

// Reverses setKeyValueStoreNumber. A missing value and a damaged one both give ZLV::kUnsetReal, so
// a caller has to test for that value before calculating with the result.
double __ZLVDataStorage::getKeyValueStoreNumber(const std::string& key) {
    const std::string bytes = getKeyValueStore(key);
    if (bytes.empty()) {
        ZLV_LOG_VERBOSE("%s is empty", key.c_str());
        return ZLV::kUnsetReal;
    }
    // Fewer than eight bytes cannot hold a number, and the loop below would read past their end.
    // The key is deleted, so the next call finds it simply empty.
    if (bytes.size() < 8) {
        ZLV_LOG_WARNING("Failed to deserialize %s", key.c_str());
        deleteKeyValueStore(key);
        return ZLV::kUnsetReal;
    }
    uint64_t bits = 0;
    // Starts with the last byte, which holds the highest bits. For 1.0 the first two rounds give
    // 0x3F and 0x3FF0, and the six zero bytes then shift this up to 0x3FF0000000000000.
    for (int i = 7; i >= 0; --i) {
        bits = (bits << 8) | static_cast<uint8_t>(bytes[static_cast<size_t>(i)]);
    }
    return std::bit_cast<double>(bits);
}

// Deletes whole databases, oldest first, until both the file count and the byte total are within
// their limits. Files are first grouped by database, since a database and its companions only make
// sense together. The current database is kept in every case, so the folder can still be over a
// limit afterwards.
void __ZLVDataStorage::limitDataBaseStorage(const std::string& folder, int64_t byteLimit, int32_t fileLimit,
                                            const std::string& currentDatabasePath) {
    // One database with its companions: the totals cover all of its files, and the listed names
    // keep the spelling found in the folder.
    struct Database {
        std::string name;
        std::vector<std::string> listed;
        int64_t files = 0;
        int64_t bytes = 0;
        double modified = 0; // the latest time any of its files was written
    };
    std::map<std::string, Database> byName;
    int64_t totalBytes = 0;
    int64_t totalFiles = 0;
    for (const std::string& name : __ZLVFileHelper::listFiles(folder, "zelvor-data")) {
        const auto database = databaseOf(name);
        // Other files in the folder neither count towards the limits nor get deleted.
        if (!database) {
            continue;
        }
        const std::string path = folder + "/" + name;
        // A negative size counts as zero, so it cannot lower the total and hide that the folder is
        // too large.
        const int64_t size = std::max<int64_t>(0, __ZLVFileHelper::getFileSize(path));
        // The entry is created by whichever file comes first. A companion whose main file is gone
        // therefore still counts, and is removed under the name of its database.
        Database& entry = byName[*database];
        entry.name = *database;
        entry.listed.push_back(name);
        entry.files += 1;
        entry.bytes += size;
        entry.modified = std::max(entry.modified, __ZLVFileHelper::getModificationTime(path));
        totalBytes += size;
        totalFiles += 1;
    }
    // Both limits are inclusive. The totals are captured by reference, so the same test gives a
    // new answer after each deletion below.
    const auto withinLimits = [&] { return totalFiles <= fileLimit && totalBytes <= byteLimit; };
    if (withinLimits()) {
        return;
    }
    ZLV_LOG_WARNING("Directory %s is overlimit (total bytes: %lld, total file count: %lld)", folder.c_str(),
                    static_cast<long long>(totalBytes), static_cast<long long>(totalFiles));

    std::vector<Database> oldestFirst;
    // The map yields the databases in name order, and the stable sort keeps that order between
    // equal times, so the choice does not vary from run to run.
    for (auto& [name, database] : byName) {
        oldestFirst.push_back(database);
    }
    std::stable_sort(oldestFirst.begin(), oldestFirst.end(),
                     [](const Database& a, const Database& b) { return a.modified < b.modified; });
    // The folder listing holds bare names, so the current path is reduced to its file name before
    // the comparison.
    const std::string current = __ZLVFileHelper::getFileName(currentDatabasePath);
    for (const Database& database : oldestFirst) {
        // Checked before each deletion so that no more goes than needed. With a limit of 3 files
        // and two databases of 2 files each, the total is 4; deleting the older one leaves 2, and
        // the newer one stays.
        if (withinLimits()) {
            break;
        }
        if (database.name == current) {
            continue;
        }
        // Companions first; names that differ from SQLite's own only in letter case included.
        for (const std::string& name : database.listed) {
            if (name != database.name) {
                __ZLVFileHelper::deleteFile(folder + "/" + name);
            }
        }
        deleteDatabaseFiles(folder + "/" + database.name);
        // The totals fall by what was counted at the start; the folder is not listed again.
        totalFiles -= database.files;
        totalBytes -= database.bytes;
    }
}

// Drops the version records of all sites and of the global content while leaving the content
// itself in place. Read methods call it when content turns out to be unreadable, so that the
// content is not taken as current.
void __ZLVDataStorage::clearVersions() {
    if (!isInitialized()) {
        ZLV_LOG_WARNING(kNotInitialized);
        return;
    }
    ZLV_LOG_INFO("Clearing stored versions");
    // The condition 1 is true for every row, so the whole table is emptied.
    deleteFrom(kVersionsTable, "1");
}

// Reads the settings of one level, chosen by the two identifiers: both set for a building, only
// the site for a site, neither for the global level. The result is never null; a missing, empty or
// unreadable row gives a default configuration instead.
std::shared_ptr<__ZLVConfiguration> __ZLVDataStorage::getBuildingConfiguration(int32_t siteId,
                                                                               int32_t buildingId) {
    // Makes a new object for each use, so that no two callers share one default configuration.
    const auto defaults = [] { return std::make_shared<__ZLVConfiguration>(false); };
    if (!isInitialized()) {
        ZLV_LOG_WARNING(kNotInitialized);
        return defaults();
    }
    const std::string condition =
        "buildingId=" + std::to_string(buildingId) + " AND siteId=" + std::to_string(siteId);
    __ZLVSqliteRows rows = select(kConfigurationTable, "*", condition);
    if (rows.empty()) {
        ZLV_LOG_VERBOSE("No configuration found for siteId=%d building=%d", siteId, buildingId);
        return defaults();
    }
    std::stringstream stream(dataOf(rows.front()));
    std::shared_ptr<__ZLVConfiguration> configuration;
    if (!ZLV::deserialize(stream, configuration)) {
        ZLV_LOG_WARNING("Deserialization failed for buildingId= %d", buildingId);
        deleteFrom(kConfigurationTable, "buildingId=" + std::to_string(buildingId));
        clearVersions();
        // What a failed read left is partly filled or empty; the caller lays it over other layers.
        return defaults();
    }
    // A row written for an empty configuration sets nothing, like a missing one.
    return configuration ? configuration : defaults();
}

// Site settings share the table with building settings and are told apart by an unset building
// identifier. setSiteConfiguration must use the same pair, or the row would not be found.
std::shared_ptr<__ZLVConfiguration> __ZLVDataStorage::getSiteConfiguration(int32_t siteId) {
    return getBuildingConfiguration(siteId, ZLV::kUnset);
}

std::shared_ptr<__ZLVConfiguration> __ZLVDataStorage::getGlobalConfiguration() {
    return getBuildingConfiguration(ZLV::kUnset, ZLV::kUnset);
}

// Stores the settings of one level under the same identifiers that getBuildingConfiguration
// selects by. A null configuration is still written as a row, which the getter later turns into
// defaults.
bool __ZLVDataStorage::setBuildingConfiguration(int32_t siteId, int32_t buildingId,
                                                const std::shared_ptr<__ZLVConfiguration>& configuration) {
    if (!isInitialized()) {
        ZLV_LOG_WARNING(kNotInitialized);
        return false;
    }
    return insert(kConfigurationTable,
                  dataRow(serialized(configuration), {{"buildingId", buildingId}, {"siteId", siteId}}), true);
}

bool __ZLVDataStorage::setSiteConfiguration(int32_t siteId,
                                            const std::shared_ptr<__ZLVConfiguration>& configuration) {
    return setBuildingConfiguration(siteId, ZLV::kUnset, configuration);
}

bool __ZLVDataStorage::setGlobalConfiguration(const std::shared_ptr<__ZLVConfiguration>& configuration) {
    return setBuildingConfiguration(ZLV::kUnset, ZLV::kUnset, configuration);
}

bool __ZLVDataStorage::clearConfiguration() {
    if (!isInitialized()) {
        ZLV_LOG_WARNING(kNotInitialized);
        return false;
    }
    // An empty condition covers the whole table, so the building, site and global levels all go at
    // once. The version records are not touched here.
    return deleteFrom(kConfigurationTable, "");
}

// Feature types are kept as one list for all sites. After damage the list can be shorter than the
// one stored, holding just the entries that were read before the error.
std::vector<std::shared_ptr<__ZLVFeatureType>> __ZLVDataStorage::getFeatureTypes() {
    return readKeyList<__ZLVFeatureType>(*this, kFeatureTypesKey, "FeatureTypes are empty",
                                         "Deserialization failed for FeatureTypes");
}

// Replaces the list as a whole; there is no way here to add a single feature type.
bool __ZLVDataStorage::setFeatureTypes(const std::vector<std::shared_ptr<__ZLVFeatureType>>& featureTypes) {
    return setKeyValueStore(kFeatureTypesKey, serialized(featureTypes));
}

namespace {

// These names must match those in cacheTables, which creates the tables. The two keys, Codecs and
// Sites, live in the key-value table beside FeatureTypes.
constexpr const char* kStorageAnalyticsTable = "analytics";
constexpr const char* kStorageGraphsTable = "graphs";
constexpr const char* kStoragePoisTable = "poisv2";
constexpr const char* kStorageGeofencesTable = "geofences";
constexpr const char* kStorageMappedBeaconsTable = "mappedBeacons";
constexpr const char* kStorageObstaclesTable = "obstacles";
constexpr const char* kStorageSavedLocationsTable = "savedLocations";
constexpr const char* kStorageCodecsKey = "Codecs";
constexpr const char* kStorageSitesKey = "Sites";

// Conditions hold numbers only: identifiers are written in decimal, never as text from content.
std::string storageSiteCondition(int32_t siteId) {
    return "siteId=" + std::to_string(siteId);
}

// The site as messages name it.
std::string storageSiteText(int32_t siteId) {
    return siteId == ZLV::kUnset ? std::string("GLOBAL") : "siteId = " + std::to_string(siteId);
}

// Reads `value` from the whole of `bytes`, whose buffer the stream takes over.
template <class Value> bool storageRead(std::string&& bytes, Value& value) {
    std::stringstream stream(std::move(bytes));
    return ZLV::deserialize(stream, value);
}

// The one row's data under `condition`, or none.
std::optional<std::string> storageRowData(__ZLVDataStorage& storage, const char* table,
                                          const std::string& condition) {
    __ZLVSqliteRows rows = storage.select(table, "*", condition);
    if (rows.empty()) {
        return std::nullopt;
    }
    return dataOf(rows.front());
}

} // namespace

// There is one analytics record for the whole database, so the row is read without a condition.
// Null stands for nothing stored, unreadable data and uninitialized storage alike.
std::shared_ptr<__ZLVAnalyticsData> __ZLVDataStorage::getAnalytics() {
    if (!isInitialized()) {
        ZLV_LOG_WARNING(kNotInitialized);
        return nullptr;
    }
    auto bytes = storageRowData(*this, kStorageAnalyticsTable, "");
    if (!bytes) {
        ZLV_LOG_VERBOSE("No analytics found");
        return nullptr;
    }
    std::shared_ptr<__ZLVAnalyticsData> analytics;
    if (!storageRead(std::move(*bytes), analytics)) {
        ZLV_LOG_WARNING("Analytics Deserialization failed");
        // The unreadable row is removed so that the next call starts fresh. The versions stay,
        // unlike after damaged site content, because they do not describe analytics.
        deleteFrom(kStorageAnalyticsTable, "");
        return nullptr;
    }
    return analytics;
}

void __ZLVDataStorage::setAnalytics(const std::shared_ptr<__ZLVAnalyticsData>& analytics) {
    if (!isInitialized()) {
        ZLV_LOG_WARNING(kNotInitialized);
        return;
    }
    // Passing null is the way to erase the stored analytics.
    if (!analytics) {
        deleteFrom(kStorageAnalyticsTable, "");
        return;
    }
    // Written under an unset building identifier each time, so the record always has the same
    // place in the table.
    insert(kStorageAnalyticsTable, dataRow(serialized(analytics), {{"buildingId", ZLV::kUnset}}), true);
}

// The session is a value in the key-value table, and the check for initialized storage happens in
// getKeyValueStore. The key text is repeated in setUserSession, and both must stay the same or a
// stored session would no longer be found.
std::shared_ptr<__ZLVUserSession> __ZLVDataStorage::getUserSession() {
    static const std::string key = "__storedUserSession";
    const std::string bytes = getKeyValueStore(key);
    if (bytes.empty()) {
        ZLV_LOG_VERBOSE("%s is empty", key.c_str());
        return nullptr;
    }
    std::stringstream stream(bytes);
    // The object is created first and then fills itself from the stream. If that fails, the
    // half-filled session is discarded, its key deleted and null returned, as if nobody had stored
    // one.
    auto session = std::make_shared<__ZLVUserSession>();
    if (!session->serialization(__ZLVSerializationOperation::Deserialize, stream)) {
        ZLV_LOG_WARNING("Failed to deserialize %s", key.c_str());
        deleteKeyValueStore(key);
        return nullptr;
    }
    return session;
}

void __ZLVDataStorage::setUserSession(const std::shared_ptr<__ZLVUserSession>& session) {
    static const std::string key = "__storedUserSession";
    // A null session removes the stored one, so that it is not restored later.
    if (!session) {
        deleteKeyValueStore(key);
        return;
    }
    std::stringstream stream;
    // Returning here leaves the earlier stored session as it was, since nothing has been written
    // yet.
    if (!session->serialization(__ZLVSerializationOperation::Serialize, stream)) {
        ZLV_LOG_WARNING("Failed to serialize %s", key.c_str());
        return;
    }
    setKeyValueStore(key, stream.str());
}

// Returns the stored version record of one site, or of the global content for ZLV::kUnset. An
// empty record stands for a missing row, an unreadable one and uninitialized storage.
__ZLVDataTypeVersions __ZLVDataStorage::getVersions(int32_t siteId) {
    if (!isInitialized()) {
        ZLV_LOG_WARNING(kNotInitialized);
        return {};
    }
    const std::string condition = storageSiteCondition(siteId);
    auto bytes = storageRowData(*this, kVersionsTable, condition);
    if (!bytes) {
        ZLV_LOG_VERBOSE("No versions found for %s", storageSiteText(siteId).c_str());
        return {};
    }
    __ZLVDataTypeVersions versions;
    std::stringstream stream(std::move(*bytes));
    if (!versions.serialization(__ZLVSerializationOperation::Deserialize, stream)) {
        ZLV_LOG_WARNING("Deserialization failed for %s", storageSiteText(siteId).c_str());
        // Only this site's record is damaged, so only its row goes, and the records of the other
        // sites keep their value.
        deleteFrom(kVersionsTable, condition);
        return {};
    }
    return versions;
}

// Call this after the content it describes has been stored. The record vouches for that content,
// and one written first would mark missing content as present if the later write failed.
bool __ZLVDataStorage::setVersions(int32_t siteId, const __ZLVDataTypeVersions& versions) {
    if (!isInitialized()) {
        ZLV_LOG_WARNING(kNotInitialized);
        return false;
    }
    ZLV_LOG_VERBOSE("Setting versions to %s", versions.toString().c_str());
    std::stringstream stream;
    // One method serves reading and writing and is therefore not const, which is why the cast is
    // needed here.
    const_cast<__ZLVDataTypeVersions&>(versions).serialization(__ZLVSerializationOperation::Serialize,
                                                               stream);
    return insert(kVersionsTable, dataRow(std::move(stream).str(), {{"siteId", siteId}}), true);
}

// Returns the graph of one site, or null when there is none or it cannot be read. Two stored forms
// are accepted, deflated and plain, and the bytes themselves tell which one it is.
std::shared_ptr<__ZLVSiteGraph> __ZLVDataStorage::getGraph(int32_t siteId) {
    if (!isInitialized()) {
        ZLV_LOG_WARNING(kNotInitialized);
        return nullptr;
    }
    const std::string condition = storageSiteCondition(siteId);
    auto bytes = storageRowData(*this, kStorageGraphsTable, condition);
    if (!bytes) {
        ZLV_LOG_VERBOSE("No graphs found in storage for %s", storageSiteText(siteId).c_str());
        return nullptr;
    }
    // The graph is stored through a plain pointer, so it is read back through one. The shared
    // pointer at the end takes over ownership.
    __ZLVSiteGraph* graph = nullptr;
    const auto readGraph = [&graph](std::iostream& stream) { return ZLV::deserialize(stream, graph); };
    // Rows written before graphs were stored deflated hold the graph's own form.
    const bool read = __ZLVDeflatedRecord::isDeflated(*bytes) ? __ZLVDeflatedRecord::read(*bytes, readGraph)
                                                              : storageRead(std::move(*bytes), graph);
    if (!read) {
        ZLV_LOG_WARNING("Deserialization failed for site= %d", siteId);
        // Both steps matter: deleting the row stops the failure from repeating, and clearing the
        // versions stops the missing graph from counting as up to date.
        deleteFrom(kStorageGraphsTable, condition);
        clearVersions();
        return nullptr;
    }
    return std::shared_ptr<__ZLVSiteGraph>(graph);
}

bool __ZLVDataStorage::setGraph(int32_t siteId, const std::shared_ptr<__ZLVSiteGraph>& graph) {
    if (!isInitialized()) {
        ZLV_LOG_WARNING(kNotInitialized);
        return false;
    }
    // Serializing the plain pointer, not the shared one, keeps the form in step with getGraph,
    // which reads into a plain pointer. The caller keeps ownership, and the pointer is used only
    // during this call.
    __ZLVSiteGraph* const plain = graph.get();
    auto bytes =
        __ZLVDeflatedRecord::write([plain](std::iostream& stream) { return ZLV::serialize(stream, plain); });
    // Nothing has been inserted at this point, so the site's earlier graph stays in place.
    if (!bytes) {
        ZLV_LOG_ERROR("Failed to serialize the graph of %s", storageSiteText(siteId).c_str());
        return false;
    }
    return insert(kStorageGraphsTable, dataRow(std::move(*bytes), {{"siteId", siteId}}), true);
}

namespace {

// A list stored in one row per site of `table`. Nothing stored: "<what> found for <condition>"
// (verbose). Unreadable: "Deserialization failed for <condition>" (warning), versions cleared, an empty
// list; the row stays for the next write to replace.
template <class List>
List storageReadSiteList(__ZLVDataStorage& storage, const char* table, int32_t siteId,
                         const char* noneMessage) {
    if (!storage.isInitialized()) {
        ZLV_LOG_WARNING(kNotInitialized);
        return {};
    }
    const std::string condition = storageSiteCondition(siteId);
    auto bytes = storageRowData(storage, table, condition);
    if (!bytes) {
        ZLV_LOG_VERBOSE(noneMessage, condition.c_str());
        return {};
    }
    // The list is dropped completely when reading fails, even if some entries were readable. This
    // differs from readKeyList, which returns the entries read before the damage.
    List list;
    if (!storageRead(std::move(*bytes), list)) {
        ZLV_LOG_WARNING("Deserialization failed for %s", condition.c_str());
        storage.clearVersions();
        return {};
    }
    return list;
}

// Replaces the site's row in one transaction: the old list stays unless the new one is stored whole.
template <class List>
bool storageWriteSiteList(__ZLVDataStorage& storage, const char* table, int32_t siteId, const List& list) {
    if (!storage.isInitialized()) {
        ZLV_LOG_WARNING(kNotInitialized);
        return false;
    }
    const std::string condition = storageSiteCondition(siteId);
    // The list is turned into bytes before the transaction opens, so the transaction spans no more
    // than the delete and the insert.
    const __ZLVSqliteRow row = dataRow(serialized(list), {{"siteId", siteId}});
    return storage.transaction(
        [&] { return storage.deleteFrom(table, condition) && storage.insert(table, row, true); });
}

} // namespace

std::vector<std::shared_ptr<__ZLVPoi>> __ZLVDataStorage::getPois(int32_t siteId) {
    return storageReadSiteList<std::vector<std::shared_ptr<__ZLVPoi>>>(*this, kStoragePoisTable, siteId,
                                                                       "No poi found for %s");
}

// Replaces all points of interest of the site. Obstacles and geofences are written the same way,
// each into its own table, so the three can be updated independently of one another.
bool __ZLVDataStorage::setPois(int32_t siteId, const std::vector<std::shared_ptr<__ZLVPoi>>& pois) {
    return storageWriteSiteList(*this, kStoragePoisTable, siteId, pois);
}

std::vector<__ZLVObstacle> __ZLVDataStorage::getObstacles(int32_t siteId) {
    return storageReadSiteList<std::vector<__ZLVObstacle>>(*this, kStorageObstaclesTable, siteId,
                                                           "No obstacles found for %s");
}

bool __ZLVDataStorage::setObstacles(int32_t siteId, const std::vector<__ZLVObstacle>& obstacles) {
    return storageWriteSiteList(*this, kStorageObstaclesTable, siteId, obstacles);
}

std::vector<std::shared_ptr<__ZLVGeofence>> __ZLVDataStorage::getGeofences(int32_t siteId) {
    return storageReadSiteList<std::vector<std::shared_ptr<__ZLVGeofence>>>(
        *this, kStorageGeofencesTable, siteId, "No geofence found for %s");
}

bool __ZLVDataStorage::setGeofences(int32_t siteId,
                                    const std::vector<std::shared_ptr<__ZLVGeofence>>& geofences) {
    return storageWriteSiteList(*this, kStorageGeofencesTable, siteId, geofences);
}

// Gathers what forEachMappedBeacon delivers into one list. Use that method directly when the
// beacons can be handled one at a time and need not all be in memory together.
std::vector<std::shared_ptr<__ZLVMappedBeacon>>
__ZLVDataStorage::getMappedBeacons(int32_t siteId, int32_t buildingId, int32_t levelIndex) {
    std::vector<std::shared_ptr<__ZLVMappedBeacon>> beacons;
    forEachMappedBeacon(
        siteId, buildingId, levelIndex,
        [&beacons](std::shared_ptr<__ZLVMappedBeacon> beacon) { beacons.push_back(std::move(beacon)); });
    return beacons;
}

// Hands over the stored beacons that match the given identifiers, where ZLV::kUnset means no
// restriction on that column. It first collects the raw rows, then makes the records and calls
// back for each one. The callback never receives null.
void __ZLVDataStorage::forEachMappedBeacon(
    int32_t siteId, int32_t buildingId, int32_t levelIndex,
    const std::function<void(std::shared_ptr<__ZLVMappedBeacon>)>& each) {
    if (!isInitialized()) {
        ZLV_LOG_WARNING(kNotInitialized);
        return;
    }
    // Just the given identifiers become conditions. Site 12 with an unset building and level 0
    // gives "siteId=12 AND level=0"; with all three unset the condition is empty and the whole
    // table is read.
    std::vector<std::string> parts;
    if (siteId != ZLV::kUnset) {
        parts.push_back("siteId=" + std::to_string(siteId));
    }
    if (buildingId != ZLV::kUnset) {
        parts.push_back("buildingId=" + std::to_string(buildingId));
    }
    if (levelIndex != ZLV::kUnset) {
        parts.push_back("level=" + std::to_string(levelIndex));
    }
    // Only the rows' bytes are taken under the storage lock, which every other reader and the content
    // updates wait for; the records are made after it is let go. Reading thousands of beacons inside it
    // held the next content update back by about ten milliseconds a time.
    std::vector<std::string> rows;
    selectEach(kStorageMappedBeaconsTable, "data", __ZLVStringHelper::join(parts, " AND "),
               [&rows](__ZLVSqliteRow& row) { rows.push_back(dataOf(row)); });
    if (rows.empty()) {
        ZLV_LOG_VERBOSE("No beacons found in storage");
    }
    size_t unreadable = 0;
    for (std::string& bytes : rows) {
        std::shared_ptr<__ZLVMappedBeacon> beacon;
        // A record that reads well but is null counts as unreadable too. The loop goes on in both
        // cases, so one bad row does not hide the other beacons.
        if (!storageRead(std::move(bytes), beacon) || !beacon) {
            ZLV_LOG_WARNING("Beacons deserialization failed");
            ++unreadable;
            continue;
        }
        // Runs while later rows are still unread, so the caller may already have received beacons
        // when a damaged one turns up.
        each(std::move(beacon));
    }
    // Left until the loop is done, so the versions are cleared after the readable beacons have
    // been delivered.
    for (size_t i = 0; i < unreadable; ++i) {
        clearVersions();
    }
}

// Replaces the beacons of all sites with the given list, so the caller must pass the complete set.
// Null entries are skipped with a warning and do not make the write fail; an empty list leaves the
// table empty.
bool __ZLVDataStorage::setMappedBeacons(const std::vector<std::shared_ptr<__ZLVMappedBeacon>>& beacons) {
    if (!isInitialized()) {
        ZLV_LOG_WARNING(kNotInitialized);
        return false;
    }
    // One transaction: the stored beacons are the old list or the whole new one, never a part.
    return transaction([&] {
        if (!deleteFrom(kStorageMappedBeaconsTable, "")) {
            return false;
        }
        // One statement prepared for every beacon, and one row whose cells take each beacon's values:
        // the bytes of the row written before (bound, not copied, and done with once it is written)
        // become the buffer the next beacon is written into, so a beacon costs no allocation of its own.
        auto beacon = beacons.begin();
        __ZLVSqliteRow row;
        // The four cells are created once and then changed through these references. They stay
        // valid because no cell is added or removed while the rows are written.
        __ZLVSqliteStorageValue& buildingId = row["buildingId"];
        __ZLVSqliteStorageValue& data = row["data"];
        __ZLVSqliteStorageValue& level = row["level"];
        __ZLVSqliteStorageValue& siteId = row["siteId"];
        std::stringstream stream;
        return insertEach(
            kStorageMappedBeaconsTable,
            [&]() -> const __ZLVSqliteRow* {
                for (; beacon != beacons.end(); ++beacon) {
                    if (!*beacon) {
                        ZLV_LOG_WARNING("Beacon is null, skipping");
                        continue;
                    }
                    const __ZLVLocation location = (*beacon)->getLocation();
                    // The order matters: the old buffer is taken out and emptied, the stream's
                    // state flags are reset, and then the buffer goes back into the stream.
                    // Without the emptying, bytes of the previous beacon could remain behind a
                    // shorter new one.
                    std::string bytes = data.takeBytes();
                    bytes.clear();
                    stream.clear();
                    stream.str(std::move(bytes));
                    ZLV::serialize(stream, *beacon);
                    // Identifiers are copied from the beacon's location into their own columns,
                    // because forEachMappedBeacon filters by these columns and not by the
                    // serialized data.
                    buildingId = location.getBuildingId();
                    data = __ZLVSqliteStorageValue(std::move(stream).str());
                    level = location.getLevelIndex();
                    siteId = location.getSiteId();
                    // The return skips the loop's own increment, so the step is made here;
                    // otherwise every call would supply the same beacon and the insertion would
                    // not end.
                    ++beacon;
                    return &row;
                }
                return nullptr;
            },
            false);
    });
}

// Codecs are stored through their interface type and must be read through the same one. They form
// one list for all sites, with the same treatment of damage as the feature types.
std::vector<std::shared_ptr<__ZLVBeaconCodecInterface>> __ZLVDataStorage::getBeaconCodecs() {
    return readKeyList<__ZLVBeaconCodecInterface>(*this, kStorageCodecsKey, "Codecs are empty",
                                                  "Deserialization failed for Codec");
}

bool __ZLVDataStorage::setBeaconCodecs(
    const std::vector<std::shared_ptr<__ZLVBeaconCodecInterface>>& codecs) {
    return setKeyValueStore(kStorageCodecsKey, serialized(codecs));
}

std::vector<std::shared_ptr<__ZLVSite>> __ZLVDataStorage::getSites() {
    return readKeyList<__ZLVSite>(*this, kStorageSitesKey, "Sites are empty",
                                  "Deserialization failed for Sites");
}

// Stores the site list itself; the content of the individual sites lies in the other tables and is
// not changed by this.
bool __ZLVDataStorage::setSites(const std::vector<std::shared_ptr<__ZLVSite>>& sites) {
    return setKeyValueStore(kStorageSitesKey, serialized(sites));
}

// Saves one calculated location under its timestamp. The timestamp column is for finding the row,
// and getSavedLocations does not hand it back separately.
void __ZLVDataStorage::addSavedLocation(int64_t timestamp, const __ZLVCalculatedLocation& location) {
    if (!isInitialized()) {
        ZLV_LOG_WARNING(kNotInitialized);
        return;
    }
    std::stringstream stream;
    // The cast is needed for the same reason as in setVersions: the serialization method covers
    // both directions.
    const_cast<__ZLVCalculatedLocation&>(location).serialization(__ZLVSerializationOperation::Serialize,
                                                                 stream);
    insert(kStorageSavedLocationsTable, dataRow(std::move(stream).str(), {{"timestamp", timestamp}}), true);
}

std::vector<__ZLVCalculatedLocation> __ZLVDataStorage::getSavedLocations() {
    if (!isInitialized()) {
        ZLV_LOG_WARNING(kNotInitialized);
        return {};
    }
    std::vector<__ZLVCalculatedLocation> locations;
    for (auto& row : select(kStorageSavedLocationsTable, "*", "")) {
        __ZLVCalculatedLocation location;
        std::stringstream stream(dataOf(row));
        // An unreadable location is left out without a message and its row stays in the table. No
        // versions are cleared, since saved locations are recorded here and are not part of the
        // versioned content.
        if (location.serialization(__ZLVSerializationOperation::Deserialize, stream)) {
            locations.push_back(location);
        }
    }
    return locations;
}

// Removes the saved locations all at once, including rows that getSavedLocations could not read.
void __ZLVDataStorage::clearSavedLocations() {
    if (!isInitialized()) {
        ZLV_LOG_WARNING(kNotInitialized);
        return;
    }
    deleteFrom(kStorageSavedLocationsTable, "");
}

/*
 * Checks the layer beneath the typed accessors: the tables a new database gets, raw key-value
 * bytes and numbers, the two ways a database is reset, and the limit on the cache files in a
 * folder. The storage tests open a real enciphered file and look at it through select as well as
 * through the accessors, so the stored rows are checked and not just the returned values. Where a
 * folder and a storage share a scope, the folder is declared first, so that the storage closes
 * before the folder is removed. The size limit needs no open storage: it works on plain files
 * whose sizes and times the helpers set.
 */
#include "engine/content/__ZLVDataStorage.h"

#include "engine/core/__ZLVLogger.h"

#include "support/LogCapture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>

namespace {

// The length is needed because the key contains zero bytes; without it the string would end at the
// first of them.
const std::string kKey("storage-key-of-32-bytes\0\0\x01\x02\x03\x04\x05\x06", 32);
// What the number getter returns when there is no readable number, whether the entry is missing,
// too short or the storage is closed.
constexpr double kUnset = -999999.0;

// Lets verbose lines through while alive.
struct VerboseLogging {
    VerboseLogging() { __ZLVLogger::setMinimumLevel(__ZLVLogger::kVerbose); }
    ~VerboseLogging() { __ZLVLogger::setMinimumLevel(__ZLVLogger::kDefaultMinimumLevel); }
};

// Listed in creation order, which the first test compares exactly. A table added to the storage
// must be added here at its place, and the count of "Creating table" lines changes with it.
const char* const kTables[] = {
    "analytics",     "graphs",        "poisv2",   "geofences",     "mappedBeacons",
    "obstacles",     "configuration", "versions", "keyvaluestore", "lastTimeInsideBuilding",
    "savedLocations"};

// For the checks after a reset, where the tables are made again in a different order and only the
// set of names can be compared.
const std::set<std::string> kTableSet(std::begin(kTables), std::end(kTables));

std::vector<std::string> tableNames(__ZLVDataStorage& storage) {
    std::vector<std::string> names;
    // The type condition leaves out the indexes that SQLite lists in the same place, such as those
    // it makes itself for primary keys.
    for (const auto& row : storage.select("sqlite_master", "name", "type='table'")) {
        names.push_back(row.at("name").getBytes());
    }
    return names;
}

TEST(DataStorageTest, CreatesTheCacheTables) {
    TempFolder folder;
    __ZLVDataStorage storage;
    // Must come before init, since the lines checked below are logged while the tables are being
    // created.
    VerboseLogging verbose;
    LogCapture log;
    storage.init(folder.file("zelvor-data-storage-1.sqlite3"), kKey);
    ASSERT_TRUE(storage.isInitialized());
    EXPECT_TRUE(log.contains("Initializing data storage to " + folder.file("zelvor-data-storage-1.sqlite3")));
    EXPECT_EQ(log.count("Creating table "), 11u);
    EXPECT_EQ(tableNames(storage), std::vector<std::string>(std::begin(kTables), std::end(kTables)));
    const auto sql = [&](const std::string& table) {
        // Reads the CREATE statement as SQLite keeps it. A missing table makes at(0) throw, which
        // fails the test.
        return storage.select("sqlite_master", "sql", "name='" + table + "'").at(0).at("sql").getBytes();
    };
    // This table has no primary key, so many beacons can share one site, building and level. The
    // other three checked here have one, and a second write to the same key can replace the first.
    EXPECT_EQ(sql("mappedBeacons"),
              "CREATE TABLE mappedBeacons (buildingId INT, data BLOB, level INT, siteId INT)");
    EXPECT_EQ(sql("configuration"), "CREATE TABLE configuration (buildingId INT, data BLOB, siteId INT, "
                                    "PRIMARY KEY (buildingId, siteId))");
    EXPECT_EQ(sql("keyvaluestore"),
              "CREATE TABLE keyvaluestore (key TEXT, value BLOB, PRIMARY KEY (key ASC))");
    EXPECT_EQ(sql("savedLocations"),
              "CREATE TABLE savedLocations (data BLOB, timestamp INT, PRIMARY KEY (timestamp ASC))");
}

TEST(DataStorageTest, KeyValueStoreRoundTrips) {
    TempFolder folder;
    const std::string path = folder.file("zelvor-data-storage.sqlite3");
    const std::string bytes("\0serialized\0record\0", 19);
    // Keys with quotes of both kinds stay data, never SQL.
    const std::string quotedKey = "it's a \"key\"' OR '1'='1";
    {
        // The inner scope closes this storage, so the reads further down come from the file
        // through a second one.
        __ZLVDataStorage storage;
        storage.init(path, kKey);
        storage.setKeyValueStore("Sites", bytes);
        storage.setKeyValueStore("lastClientInternalIdentifier", "client-1");
        storage.setKeyValueStore("lastClientInternalIdentifier", "client-2");
        storage.setKeyValueStore(quotedKey, "quoted");
        storage.setKeyValueStore("other", "other");
    }
    __ZLVDataStorage storage;
    storage.init(path, kKey);
    EXPECT_EQ(storage.getKeyValueStore("Sites"), bytes);
    EXPECT_EQ(storage.getKeyValueStore("lastClientInternalIdentifier"), "client-2");
    // Five writes but four rows: the second write to "lastClientInternalIdentifier" replaced the
    // first.
    EXPECT_EQ(storage.select("keyvaluestore", "*", "").size(), 4u);
    EXPECT_EQ(storage.getKeyValueStore(quotedKey), "quoted");
    // If the key's text were taken as SQL, its OR '1'='1 would match each row and delete the lot.
    // That "other" is still there shows it was handled as data.
    storage.deleteKeyValueStore(quotedKey);
    EXPECT_EQ(storage.getKeyValueStore(quotedKey), "");
    EXPECT_EQ(storage.getKeyValueStore("other"), "other");

    VerboseLogging verbose;
    LogCapture log;
    EXPECT_EQ(storage.getKeyValueStore("never set"), "");
    EXPECT_TRUE(log.contains("No value found in the keyvaluestore for key=never set"));
}

TEST(DataStorageTest, NumbersAreEightLittleEndianBytes) {
    TempFolder folder;
    __ZLVDataStorage storage;
    storage.init(folder.file("zelvor-data-storage.sqlite3"), kKey);
    struct Case {
        double value;
        std::string bytes;
    };
    // The bytes are the IEEE 754 double, lowest byte first: 1.0 is 3FF0000000000000 in
    // hexadecimal, so its last two bytes are f0 3f. The smallest denormal has only its lowest bit
    // set, which shows that nothing is rounded or flushed to zero.
    const Case cases[] = {
        {0.0, std::string(8, '\0')},
        {1.0, std::string("\0\0\0\0\0\0\xf0\x3f", 8)},
        {-2.5, std::string("\0\0\0\0\0\0\x04\xc0", 8)},
        {1712345678.25, std::string("\0\0\x90\x93\x14\x84\xd9\x41", 8)},
        {std::numeric_limits<double>::denorm_min(), std::string("\x01\0\0\0\0\0\0\0", 8)},
    };
    for (const auto& c : cases) {
        storage.setKeyValueStoreNumber("n", c.value);
        EXPECT_EQ(storage.getKeyValueStore("n"), c.bytes) << c.value;
        EXPECT_EQ(storage.getKeyValueStoreNumber("n"), c.value);
    }
    // Bytes beyond the eighth are ignored.
    storage.setKeyValueStore("n", std::string("\0\0\0\0\0\0\xf0\x3f"
                                              "extra",
                                              13));
    // The value stored was the eight bytes of 1.0 and five more. The literal is split before
    // "extra" because an e right after \x3f would be read as a further hexadecimal digit.
    EXPECT_EQ(storage.getKeyValueStoreNumber("n"), 1.0);
}

TEST(DataStorageTest, UnreadableNumbers) {
    TempFolder folder;
    __ZLVDataStorage storage;
    storage.init(folder.file("zelvor-data-storage.sqlite3"), kKey);
    VerboseLogging verbose;
    LogCapture log;
    EXPECT_EQ(storage.getKeyValueStoreNumber("lastSiteUpdateTimestamp12"), kUnset);
    EXPECT_TRUE(log.contains("lastSiteUpdateTimestamp12 is empty"));
    // Three bytes, fewer than the eight that a number needs.
    storage.setKeyValueStore("short", "abc");
    log.clear();
    EXPECT_EQ(storage.getKeyValueStoreNumber("short"), kUnset);
    EXPECT_TRUE(log.contains("Failed to deserialize short"));
    // The failed read removed the entry, so the read after it reports an empty key and not a
    // second failure.
    EXPECT_EQ(storage.getKeyValueStore("short"), "");
    log.clear();
    EXPECT_EQ(storage.getKeyValueStoreNumber("short"), kUnset);
    EXPECT_TRUE(log.contains("short is empty"));
}

TEST(DataStorageTest, NotInitialized) {
    __ZLVDataStorage storage;
    LogCapture log;
    EXPECT_FALSE(storage.isInitialized());
    storage.setKeyValueStore("k", "v");
    EXPECT_EQ(storage.getKeyValueStore("k"), "");
    storage.deleteKeyValueStore("k");
    storage.setKeyValueStoreNumber("k", 1.0);
    EXPECT_EQ(storage.getKeyValueStoreNumber("k"), kUnset);
    // One message for each of the five calls between the two expectations on isInitialized and on
    // this count; isInitialized itself logs none.
    EXPECT_EQ(log.count("Storage is not initialized, skipping storage operation"), 5u);
    // The calls are turned away before they reach the database layer, whose own complaint would
    // otherwise appear too.
    EXPECT_FALSE(log.contains("because database is not available"));
}

TEST(DataStorageTest, ResetEmptiesEveryTable) {
    TempFolder folder;
    const std::string path = folder.file("zelvor-data-storage.sqlite3");
    __ZLVDataStorage storage;
    int resets = 0;
    // Set before init, so the count of one below also shows that opening a new file is not
    // reported as a reset.
    storage.setOnDatabaseResetCallback([&resets] { ++resets; });
    storage.init(path, kKey);
    storage.setKeyValueStore("k", "v");
    storage.insert("graphs", {{"siteId", 3}, {"data", std::string("graph")}}, true);
    LogCapture log;
    storage.resetDatabase();
    EXPECT_EQ(resets, 1);
    EXPECT_TRUE(log.contains("Deleting " + path));
    // Re-created from the registry, in name order.
    const auto names = tableNames(storage);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), kTableSet);
    for (const char* table : kTables) {
        EXPECT_TRUE(storage.select(table, "*", "").empty()) << table;
    }
    // The storage stays usable after a reset without another call to init.
    storage.setKeyValueStore("k", "after");
    EXPECT_EQ(storage.getKeyValueStore("k"), "after");
}

TEST(DataStorageTest, AnotherKeyEndsWithAnEmptyEncipheredCache) {
    TempFolder folder;
    const std::string path = folder.file("zelvor-data-storage.sqlite3");
    __ZLVDataStorage storage;
    int resets = 0;
    storage.setOnDatabaseResetCallback([&resets] { ++resets; });
    storage.init(path, kKey);
    storage.setKeyValueStore("k", "v");
    LogCapture log;
    // Opens the same file with a key of the right length but other content. The old data cannot be
    // read, so the file is deleted and an empty one is made under the new key.
    storage.init(path, std::string(32, '\x7f'));
    EXPECT_EQ(log.count("Something is wrong with the DB, could be encryption, deleting file and retrying"),
              1u);
    EXPECT_EQ(resets, 1);
    const auto names = tableNames(storage);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), kTableSet);
    EXPECT_EQ(storage.getKeyValueStore("k"), "");
    storage.setKeyValueStore("k", "new");
    EXPECT_EQ(storage.getKeyValueStore("k"), "new");
    std::ifstream file(path, std::ios::binary);
    std::string header(16, '\0');
    file.read(header.data(), 16);
    // A plain SQLite file begins with this 16-byte text; an enciphered one does not show it.
    EXPECT_NE(header, std::string("SQLite format 3\0", 16));
}

// ---- size limit -------------------------------------------------------------------------------

struct FileSpec {
    std::string name;
    size_t size;
    int age; // seconds before now
};

void makeFiles(const TempFolder& folder, const std::vector<FileSpec>& files) {
    const time_t now = time(nullptr);
    for (const auto& f : files) {
        const std::string path = folder.file(f.name);
        // The stream is a temporary and closes at the end of this statement. Were it still open
        // when the times are set, a late write would move the modification time to now.
        std::ofstream(path, std::ios::binary) << std::string(f.size, 'x');
        struct timespec times[2];
        // Both the access time and the modification time are set back, so a file's age is the same
        // by either.
        times[0].tv_sec = times[1].tv_sec = now - f.age;
        times[0].tv_nsec = times[1].tv_nsec = 0;
        utimensat(AT_FDCWD, path.c_str(), times, 0);
    }
}

std::set<std::string> remaining(const TempFolder& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

TEST(DataStorageTest, LimitDataBaseStorage) {
    struct Case {
        const char* name;
        std::vector<FileSpec> files;
        // Reaching a limit is allowed, passing it is not: the first case has exactly 20 bytes in 2
        // files and nothing is deleted.
        int64_t byteLimit;
        int32_t fileLimit;
        // Compared by file name, without regard to the folder: the second case gives a path in
        // another folder and its database is still kept, although it is the oldest.
        std::string current;
        std::set<std::string> kept;
        bool overLimit = true;
    };
    // A database and its companion files go together, and its age is that of its newest file. In
    // the second case 7 files exceed 5: "old" is the current one and the -wal file makes b recent,
    // so c goes, then d, leaving 5. In the third, 1800 bytes exceed 700: removing a leaves 1200,
    // removing b leaves 600, and it stops there.
    const Case cases[] = {
        {"within both limits",
         {{"zelvor-data-a.sqlite3", 10, 50}, {"zelvor-data-a.sqlite3-wal", 10, 50}},
         20,
         2,
         "zelvor-data-b.sqlite3",
         {"zelvor-data-a.sqlite3", "zelvor-data-a.sqlite3-wal"},
         false},
        {"over the count: oldest whole databases go, the current one stays",
         {{"zelvor-data-old.sqlite3", 10, 500},
          {"zelvor-data-old.sqlite3-wal", 10, 500},
          {"zelvor-data-old.sqlite3-shm", 10, 500},
          {"zelvor-data-b.sqlite3", 10, 400},
          {"zelvor-data-b.sqlite3-wal", 10, 10}, // written lately: b is newer than c
          {"zelvor-data-c.sqlite3", 10, 300},
          {"zelvor-data-d.sqlite3", 10, 200}},
         1000,
         5,
         "/some/folder/zelvor-data-old.sqlite3",
         {"zelvor-data-old.sqlite3", "zelvor-data-old.sqlite3-wal", "zelvor-data-old.sqlite3-shm",
          "zelvor-data-b.sqlite3", "zelvor-data-b.sqlite3-wal"}},
        {"over the bytes: until they fit",
         {{"zelvor-data-a.sqlite3", 600, 300},
          {"zelvor-data-b.sqlite3", 600, 200},
          {"zelvor-data-c.sqlite3", 600, 100}},
         700,
         100,
         "zelvor-data-new.sqlite3",
         {"zelvor-data-c.sqlite3"}},
        {"the current database alone over the limit",
         {{"zelvor-data-a.sqlite3", 900, 300}},
         700,
         100,
         "zelvor-data-a.sqlite3",
         {"zelvor-data-a.sqlite3"}},
        {"other files are neither counted nor deleted; endings ignore case; orphans count",
         {{"zelvor-data-notes.txt", 5000, 900},
          {"prefix-zelvor-data-a.SQLITE3", 100, 300},
          {"zelvor-data-orphan.sqlite3-journal", 100, 250},
          {"zelvor-data-b.sqlite3", 100, 200},
          {"unrelated.sqlite3", 5000, 900}},
         150,
         100,
         "",
         {"zelvor-data-notes.txt", "zelvor-data-b.sqlite3", "unrelated.sqlite3"}},
        {"empty companions go with their database",
         {{"zelvor-data-a.sqlite3", 100, 300},
          {"zelvor-data-a.sqlite3-journal", 0, 300},
          {"zelvor-data-b.sqlite3", 100, 100}},
         150,
         100,
         "",
         {"zelvor-data-b.sqlite3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so files kept by one are not counted in the next.
        TempFolder folder;
        makeFiles(folder, c.files);
        LogCapture log;
        __ZLVDataStorage::limitDataBaseStorage(folder.path(), c.byteLimit, c.fileLimit, c.current);
        EXPECT_EQ(remaining(folder), c.kept);
        // The message must appear when a limit is passed, even if nothing can be deleted, as with
        // the current database alone.
        EXPECT_EQ(log.contains("Directory " + folder.path() + " is overlimit"), c.overLimit);
    }
    // The logged totals count the cache files only.
    TempFolder folder;
    makeFiles(folder, {{"zelvor-data-a.sqlite3", 600, 20},
                       {"zelvor-data-a.sqlite3-wal", 60, 20},
                       {"zelvor-data-x.txt", 9, 9}});
    LogCapture log;
    __ZLVDataStorage::limitDataBaseStorage(folder.path(), 100, 100, "");
    EXPECT_TRUE(
        log.contains("Directory " + folder.path() + " is overlimit (total bytes: 660, total file count: 2)"));
}

} // namespace

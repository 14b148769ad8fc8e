/*
 * Exercises a SQLite-backed key and row store through real files in a temporary folder, checking
 * both what the calls return and what ends up on disk or in the captured log. A small fixture
 * opens a storage and counts how often its reset callback runs, so nearly every scenario can tell
 * a statement that merely failed from one that threw the database away. Failures are produced by
 * repeated keys, undeclared tables, malformed names, wrong keys and a file layer that can be told
 * to run out of room. That file layer is driven by static calls, so a limit has to be set after
 * the setup writes and lifted before writes are expected to pass. The last scenarios put two
 * storages on one file, because a reset through one must carry the other along.
 */
#include "engine/content/storage/__ZLVSqliteStorage.h"

#include "support/FullDiskVfs.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <thread>
#include <vector>

namespace {

constexpr int kInt = __ZLVSqliteStorageValue::kInteger;
constexpr int kText = __ZLVSqliteStorageValue::kText;
constexpr int kBlob = __ZLVSqliteStorageValue::kBlob;

// The length is passed explicitly because the literal holds a zero byte after its first 16
// characters; built from the pointer alone, the string would stop there and be refused as too
// short.
const std::string kKey("0123456789abcdef\0\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c\x0d\x0e\x0f", 32);
// Also 32 bytes, so it passes the length check and differs from kKey only in content.
const std::string kOtherKey(32, '\x5a');
// The 15 visible characters plus the zero byte that SQLite writes at the start of an unencrypted
// database. The explicit 16 keeps that zero in the string, matching the 16 bytes the tests cut
// from the file.
const std::string kSqliteHeader("SQLite format 3\0", 16);

const __ZLVSqliteStorageTable kObstacles{"obstacles", {{"siteId", kInt}, {"data", kBlob}}, "(siteId ASC)"};
const __ZLVSqliteStorageTable kKeyValues{"keyvaluestore", {{"key", kText}, {"value", kBlob}}, "(key ASC)"};

// Reads in binary mode so that no byte is translated, which the whole-file comparisons depend on.
// A file that cannot be opened gives an empty string.
std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Asks SQLite's own catalogue for the statement that created the table, so tests see the exact SQL
// that was run. No such table gives an empty string, which doubles as an existence check.
std::string tableSql(__ZLVSqliteStorage& storage, const std::string& name) {
    const auto rows = storage.select("sqlite_master", "sql", "name='" + name + "'");
    return rows.empty() ? "" : rows.front().at("sql").getBytes();
}

// The reset callback holds this object's address, so an instance must stay where it was built;
// code that needs to hand one around keeps it behind a pointer.
struct Storage {
    __ZLVSqliteStorage storage;
    int resets = 0;
    explicit Storage(const std::string& path, const std::string& key = kKey) {
        // Registered before init so that a reset during opening is counted too.
        storage.setResetCallback([this] { ++resets; });
        storage.init(path, key);
    }
};

TEST(SqliteStorageTest, DeclaresTablesInColumnNameOrder) {
    TempFolder folder;
    Storage s(folder.file("db.sqlite3"));
    s.storage.createTable(kObstacles, true);
    // Code 2 yields REAL, while 9 maps to nothing and leaves the bare "a " before the comma. The
    // columns are given as b, a and come out as a, b.
    s.storage.createTable({"plain", {{"b", 2}, {"a", 9}}, ""}, false);
    EXPECT_EQ(tableSql(s.storage, "obstacles"),
              "CREATE TABLE obstacles (data BLOB, siteId INT, PRIMARY KEY (siteId ASC))");
    // Unknown type codes give no keyword; an empty key gives no clause.
    EXPECT_EQ(tableSql(s.storage, "plain"), "CREATE TABLE plain (a , b REAL)");
    // Creating again keeps the rows.
    s.storage.insert("obstacles", {{"siteId", 1}, {"data", std::string("x")}}, true);
    s.storage.createTable(kObstacles, true);
    EXPECT_EQ(s.storage.select("obstacles", "*", "").size(), 1u);
    EXPECT_EQ(s.resets, 0);
}

TEST(SqliteStorageTest, RowsRoundTrip) {
    TempFolder folder;
    const std::string path = folder.file("db.sqlite3");
    // 13 bytes with zeros at the start, middle and end, so a store that treated values as C
    // strings would cut it at once.
    const std::string blob("\0\x01zero\0bytes\0", 13);
    {
        // The scope closes this storage before the checks, so what is read later comes from the
        // file and not from the connection that wrote it.
        Storage s(path);
        s.storage.createTable(kKeyValues, true);
        s.storage.insert("keyvaluestore", {{"key", std::string("a")}, {"value", blob}}, true);
        s.storage.insert("keyvaluestore", {{"key", std::string("b")}, {"value", std::string("plain text")}},
                         true);
        s.storage.insert("keyvaluestore", {{"key", std::string("c")}, {"value", int64_t{-42}}}, true);
        s.storage.insert("keyvaluestore", {{"key", std::string("d")}, {"value", __ZLVSqliteStorageValue()}},
                         true);
        // With true as the last argument a row with the same key is replaced, so five inserts
        // leave four rows.
        s.storage.insert("keyvaluestore", {{"key", std::string("b")}, {"value", std::string("replaced")}},
                         true);
    }
    // No createTable here: the table has to be found in the file as the first storage left it.
    Storage s(path);
    EXPECT_EQ(s.storage.select("keyvaluestore", "*", "").size(), 4u);
    const auto value = [&](const char* key) {
        const auto rows = s.storage.select("keyvaluestore", "*", std::string("key='") + key + "'");
        EXPECT_EQ(rows.size(), 1u) << key;
        // EXPECT_EQ records a failure but carries on, so the empty case must be handled before
        // rows[0] is touched.
        return rows.empty() ? __ZLVSqliteStorageValue() : rows[0].at("value");
    };
    // A BLOB column in SQLite converts nothing, so each value keeps the type it was bound with.
    // The string holding zero bytes comes back as a blob, the plain one as text, although both
    // were passed as std::string.
    EXPECT_EQ(value("a").getType(), kBlob);
    EXPECT_EQ(value("a").getBytes(), blob);
    EXPECT_EQ(value("b").getType(), kText);
    EXPECT_EQ(value("b").getBytes(), "replaced");
    EXPECT_EQ(value("c").getInteger(), -42);
    EXPECT_EQ(value("d").getType(), __ZLVSqliteStorageValue::kNull);
    // One entry per name, however often the columns name it.
    const auto values = s.storage.select("keyvaluestore", "value, value", "key='a'");
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0].size(), 1u);
    EXPECT_EQ(s.storage.select("keyvaluestore", "*", "key='x'").size(), 0u);
    s.storage.deleteFrom("keyvaluestore", "key='a'");
    EXPECT_EQ(s.storage.select("keyvaluestore", "*", "").size(), 3u);
    s.storage.deleteFrom("keyvaluestore", "");
    EXPECT_EQ(s.storage.select("keyvaluestore", "*", "").size(), 0u);

    // The file is enciphered and in write-ahead-log mode.
    EXPECT_NE(fileBytes(path).substr(0, 16), kSqliteHeader);
    // Checked while the storage is open, since SQLite normally removes the log when the last
    // connection closes.
    EXPECT_TRUE(std::filesystem::exists(path + "-wal"));
    EXPECT_EQ(s.resets, 0);
}

// A repeated key is the caller's data problem and not a damaged file, so the storage logs the
// statement with its bound values and leaves the database as it was.
TEST(SqliteStorageTest, ConstraintFailureIsLoggedWithoutReset) {
    TempFolder folder;
    Storage s(folder.file("db.sqlite3"));
    s.storage.createTable(kKeyValues, true);
    s.storage.insert("keyvaluestore", {{"key", std::string("a")}, {"value", std::string("1")}}, false);
    LogCapture log;
    // The false asks for a plain INSERT, so the second "a" violates the primary key instead of
    // replacing the first; 19 is SQLite's constraint error code.
    s.storage.insert("keyvaluestore", {{"key", std::string("a")}, {"value", std::string("2")}}, false);
    EXPECT_TRUE(log.contains("SQL Error (19) for table keyvaluestore: constraint failed Query=INSERT INTO "
                             "keyvaluestore (key, value) VALUES (?, ?);"));
    EXPECT_TRUE(log.contains("[key] = 'a'"));
    EXPECT_TRUE(log.contains("[value] = '2'"));
    EXPECT_EQ(s.resets, 0);
    EXPECT_EQ(s.storage.select("keyvaluestore", "value", "").at(0).at("value").getBytes(), "1");
}

// Rows handed out one at a time by a list, as insertEach asks for them.
std::function<const __ZLVSqliteRow*()> rowsOf(const std::vector<__ZLVSqliteRow>& rows) {
    // The position is shared because std::function may be copied, and every copy must go on from
    // the same row. The list is captured by reference and the returned pointers lead into it, so
    // it must outlive the function; a null pointer marks the end.
    auto next = std::make_shared<size_t>(0);
    return
        [&rows, next]() -> const __ZLVSqliteRow* { return *next < rows.size() ? &rows[(*next)++] : nullptr; };
}

TEST(SqliteStorageTest, InsertEachWritesEveryRowAndStopsAtTheFirstFailure) {
    TempFolder folder;
    Storage s(folder.file("db.sqlite3"));
    s.storage.createTable(kKeyValues, true);
    // Columns change between rows: a row of other columns gets a statement of its own.
    const std::vector<__ZLVSqliteRow> rows = {
        {{"key", std::string("a")}, {"value", std::string("1")}},
        {{"key", std::string("b")}, {"value", std::string("2")}},
        {{"key", std::string("c")}},
        {{"key", std::string("d")}, {"value", std::string("4")}},
    };
    EXPECT_TRUE(s.storage.insertEach("keyvaluestore", rowsOf(rows), false));
    std::vector<std::string> read;
    // toString gives a printable form, with text in quotes and null as NULL, so the row without a
    // value column can be told from one holding an empty text.
    s.storage.selectEach("keyvaluestore", "key, value", "", [&](__ZLVSqliteRow& row) {
        read.push_back(row.at("key").getBytes() + "=" + row.at("value").toString());
    });
    EXPECT_EQ(read, (std::vector<std::string>{"a='1'", "b='2'", "c=NULL", "d='4'"}));

    // The third row repeats a key: the statement fails as insert's does, the fourth row is not tried,
    // and the transaction around it keeps nothing.
    const std::vector<__ZLVSqliteRow> repeated = {
        {{"key", std::string("e")}, {"value", std::string("5")}},
        {{"key", std::string("f")}, {"value", std::string("6")}},
        {{"key", std::string("a")}, {"value", std::string("7")}},
        {{"key", std::string("g")}, {"value", std::string("8")}},
    };
    LogCapture log;
    // A callback that returns false makes the transaction roll back. Rows e and f were already
    // inserted when the repeated a failed, yet the count below stays at 4.
    EXPECT_FALSE(s.storage.transaction(
        [&] { return s.storage.insertEach("keyvaluestore", rowsOf(repeated), false); }));
    EXPECT_TRUE(log.contains("SQL Error (19) for table keyvaluestore: constraint failed Query=INSERT INTO "
                             "keyvaluestore (key, value) VALUES (?, ?);"));
    EXPECT_TRUE(log.contains("[value] = '7'"));
    EXPECT_FALSE(log.contains("'8'"));
    EXPECT_EQ(s.storage.select("keyvaluestore", "*", "").size(), 4u);
    EXPECT_EQ(s.resets, 0);
    // Names that are not identifiers are refused as insert refuses them.
    const std::vector<__ZLVSqliteRow> hostile = {{{"key", std::string("h")}},
                                                 {{"key; DROP", std::string("i")}}};
    EXPECT_FALSE(s.storage.insertEach("keyvaluestore", rowsOf(hostile), true));
    EXPECT_TRUE(log.contains("Refusing a statement on keyvaluestore"));
    // Without a transaction around it, rows written before the refused one stay: the four from
    // before plus h make 5.
    EXPECT_EQ(s.storage.select("keyvaluestore", "*", "").size(), 5u);
}

// An error that is neither a constraint failure nor a missing declared table makes the storage
// delete the file, open a new one and create the declared tables again. The data is lost, but the
// storage can be used right away.
TEST(SqliteStorageTest, FailingStatementResetsTheDatabase) {
    TempFolder folder;
    const std::string path = folder.file("db.sqlite3");
    Storage s(path);
    s.storage.createTable(kObstacles, true);
    s.storage.createTable(kKeyValues, true);
    s.storage.insert("obstacles", {{"siteId", 1}, {"data", std::string("x")}}, true);
    LogCapture log;
    // The table was never declared, so there is no definition to create it from and the error
    // leads to a reset. The caller still just gets an empty result.
    EXPECT_TRUE(s.storage.select("missing", "*", "").empty());
    EXPECT_TRUE(log.contains("SQL Error missing: SQL logic error Query=SELECT * FROM missing"));
    EXPECT_TRUE(log.contains("SQL Error detected, resetting database.."));
    EXPECT_TRUE(log.contains("Deleting " + path));
    EXPECT_EQ(s.resets, 1);
    EXPECT_TRUE(s.storage.isInitialized());
    EXPECT_TRUE(s.storage.select("obstacles", "*", "").empty());
    EXPECT_FALSE(tableSql(s.storage, "keyvaluestore").empty());
    EXPECT_NE(fileBytes(path).substr(0, 16), kSqliteHeader);
}

// Sorted here because select is given no order, so results can be compared with a plain list. A
// failed select and an empty table both give an empty list.
std::vector<int64_t> siteIds(__ZLVSqliteStorage& storage) {
    std::vector<int64_t> ids;
    for (const auto& row : storage.select("obstacles", "siteId", "")) {
        ids.push_back(row.at("siteId").getInteger());
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Replaces every obstacle row by sites 10 to 14, with pages of data each, in one transaction.
bool replaceObstacles(__ZLVSqliteStorage& storage) {
    // The value returned by the callback decides between commit and rollback, so each failed step
    // must leave with false at once; otherwise the delete could be committed without all the new
    // rows.
    return storage.transaction([&] {
        if (!storage.deleteFrom("obstacles", "")) {
            return false;
        }
        // Five rows of 9000 bytes are 45000 bytes of data, enough to make the transaction issue
        // several separate writes, each of which is a place where the disk can fill up.
        for (int site = 10; site < 15; ++site) {
            if (!storage.insert("obstacles", {{"siteId", site}, {"data", std::string(9000, 'a' + site % 26)}},
                                true)) {
                return false;
            }
        }
        return true;
    });
}

TEST(SqliteStorageTest, AFullDiskFailsTheStatementAndKeepsTheFile) {
    // Every disk-full scenario starts with this check: without the substitute file layer no write
    // would be refused and the expectations would fail for an unrelated reason.
    ASSERT_TRUE(FullDiskVfs::isInstalled());
    TempFolder folder;
    const std::string path = folder.file("db.sqlite3");
    Storage s(path);
    s.storage.createTable(kObstacles, true);
    ASSERT_TRUE(s.storage.insert("obstacles", {{"siteId", 1}, {"data", std::string("x")}}, true));
    LogCapture log;
    // Armed only after the setup, so that the refused write belongs to the next insert. It covers
    // a single write, which is why the later insert of site 3 passes with no call to restore room.
    FullDiskVfs::failNextWrite();
    EXPECT_FALSE(s.storage.insert("obstacles", {{"siteId", 2}, {"data", std::string("y")}}, true));
    EXPECT_TRUE(log.contains("database or disk is full"));
    EXPECT_FALSE(log.contains("resetting database"));
    EXPECT_EQ(s.resets, 0);
    // The failed row is not there, the earlier one is, and writes pass again.
    EXPECT_EQ(siteIds(s.storage), (std::vector<int64_t>{1}));
    EXPECT_TRUE(s.storage.insert("obstacles", {{"siteId", 3}, {"data", std::string("z")}}, true));
    EXPECT_EQ(siteIds(s.storage), (std::vector<int64_t>{1, 3}));
}

// A disk that fills up at any write of a transaction: the transaction fails whole, the rows stay as they
// were (also after reopening), nothing is reset, and once there is room again the same transaction
// commits.
TEST(SqliteStorageTest, ATransactionOnAFillingDiskStoresAllOrNothing) {
    ASSERT_TRUE(FullDiskVfs::isInstalled());
    TempFolder folder;
    const std::vector<int64_t> before = {1, 2};
    const std::vector<int64_t> after = {10, 11, 12, 13, 14};
    // Builds the same starting database each time, with two rows of 5000 bytes, so the writes
    // recorded in the trial run also describe the later runs. It returns a pointer because a
    // Storage must not move.
    const auto prepare = [&](const std::string& path) {
        auto s = std::make_unique<Storage>(path);
        s->storage.createTable(kObstacles, true);
        for (const int64_t site : before) {
            s->storage.insert("obstacles", {{"siteId", site}, {"data", std::string(5000, 'o')}}, true);
        }
        return s;
    };
    std::vector<int64_t> writeEnds;
    {
        auto clean = prepare(folder.file("clean.sqlite3"));
        // Recording starts after the setup and is read before the storage closes, so the list
        // covers the writes of the transaction alone.
        FullDiskVfs::startRecording();
        ASSERT_TRUE(replaceObstacles(clean->storage));
        writeEnds = FullDiskVfs::writeEnds();
    }
    // Guards against a loop that proves little: with hardly any recorded writes, few points of
    // failure would be tried.
    ASSERT_GT(writeEnds.size(), 3u);
    LogCapture log;
    // The first write, and the one after each write that passed.
    writeEnds.insert(writeEnds.begin(), 0);
    // Room for the last write would let the whole transaction pass, so that entry goes. If the
    // recorded ends were 100, 200 and 300, the limits tried would be 0, 100 and 200, each stopping
    // at a different write.
    writeEnds.pop_back();
    for (size_t k = 0; k < writeEnds.size(); ++k) {
        const std::string path = folder.file("full-" + std::to_string(k) + ".sqlite3");
        auto s = prepare(path);
        // Begun at the same point as in the trial run, after prepare and just before the
        // transaction, so that the limit refers to the same stretch of writes.
        FullDiskVfs::startRecording();
        FullDiskVfs::limitRoom(writeEnds[k]);
        EXPECT_FALSE(replaceObstacles(s->storage)) << "room " << writeEnds[k];
        // Shows that the transaction failed because the disk refused a write and not for some
        // other reason.
        EXPECT_GT(FullDiskVfs::refusals(), 0) << "room " << writeEnds[k];
        EXPECT_EQ(siteIds(s->storage), before) << "room " << writeEnds[k];
        // Closed while the disk is still full, so closing gets no extra room either. Only then is
        // the limit lifted and the file opened anew to see what the failed transaction left
        // behind.
        s.reset();
        FullDiskVfs::unlimitRoom();
        Storage reopened(path);
        EXPECT_EQ(siteIds(reopened.storage), before) << "room " << writeEnds[k];
        EXPECT_TRUE(replaceObstacles(reopened.storage));
        EXPECT_EQ(siteIds(reopened.storage), after);
        EXPECT_EQ(reopened.resets, 0);
    }
    // The log spans all rounds and so also covers the storages destroyed inside the loop, whose
    // reset counters are not looked at.
    EXPECT_FALSE(log.contains("resetting database"));
    EXPECT_FALSE(log.contains("Something is wrong with the DB"));
}

TEST(SqliteStorageTest, AFullDiskAtStartKeepsTheFile) {
    ASSERT_TRUE(FullDiskVfs::isInstalled());
    TempFolder folder;
    const std::string path = folder.file("db.sqlite3");
    {
        Storage s(path);
        s.storage.createTable(kObstacles, true);
        s.storage.insert("obstacles", {{"siteId", 1}, {"data", std::string("x")}}, true);
    }
    // Taken after the first storage has closed, so that the bytes are settled and can be compared
    // with the file after the failed start.
    const std::string stored = fileBytes(path);
    LogCapture log;
    // Set before the storage is opened, so opening and createTable both meet the full disk. An I/O
    // error here must not be taken for a wrong key, because that case deletes the file.
    FullDiskVfs::limitRoom(0);
    Storage s(path);
    s.storage.createTable(kObstacles, true);
    // Not even the shared-memory index fits: nothing can be read, nothing is deleted.
    EXPECT_TRUE(log.contains("Cannot read " + path + " now (disk I/O error), keeping the file"));
    EXPECT_FALSE(log.contains("Something is wrong with the DB"));
    EXPECT_EQ(s.resets, 0);
    // The storage counts as initialised although nothing can be read yet. Keeping the connection
    // is what lets the statements further down work without another init.
    EXPECT_TRUE(s.storage.isInitialized());
    EXPECT_TRUE(siteIds(s.storage).empty());
    EXPECT_FALSE(s.storage.insert("obstacles", {{"siteId", 2}, {"data", std::string("y")}}, true));
    EXPECT_EQ(fileBytes(path), stored);
    // Room again: the same connection reads and writes.
    FullDiskVfs::unlimitRoom();
    EXPECT_EQ(siteIds(s.storage), (std::vector<int64_t>{1}));
    EXPECT_TRUE(s.storage.insert("obstacles", {{"siteId", 2}, {"data", std::string("y")}}, true));
    EXPECT_EQ(siteIds(s.storage), (std::vector<int64_t>{1, 2}));
    EXPECT_EQ(s.resets, 0);
}

// A table that a full disk kept from being created is created when a statement misses it; the file and
// the other tables' rows stay.
TEST(SqliteStorageTest, AMissingDeclaredTableIsCreatedAgain) {
    ASSERT_TRUE(FullDiskVfs::isInstalled());
    TempFolder folder;
    const std::string path = folder.file("db.sqlite3");
    Storage s(path);
    s.storage.createTable(kKeyValues, true);
    s.storage.insert("keyvaluestore", {{"key", std::string("k")}, {"value", std::string("v")}}, true);
    FullDiskVfs::limitRoom(0);
    // Creating fails for lack of room, but the declaration is remembered, and that is what the
    // later select uses to repair the database.
    s.storage.createTable(kObstacles, true);
    FullDiskVfs::unlimitRoom();
    LogCapture log;
    // The statement that finds the table missing gives an empty result and triggers the repair. An
    // undeclared table in the same place would cause a reset and cost the keyvaluestore row.
    EXPECT_TRUE(s.storage.select("obstacles", "*", "").empty());
    EXPECT_TRUE(log.contains("Table obstacles is missing, creating the declared tables again"));
    EXPECT_TRUE(s.storage.insert("obstacles", {{"siteId", 1}, {"data", std::string("x")}}, true));
    EXPECT_EQ(siteIds(s.storage), (std::vector<int64_t>{1}));
    EXPECT_EQ(s.storage.select("keyvaluestore", "*", "").size(), 1u);
    EXPECT_EQ(s.resets, 0);
}

TEST(SqliteStorageTest, AnotherKeyStartsAnEmptyDatabase) {
    TempFolder folder;
    const std::string path = folder.file("db.sqlite3");
    Storage s(path);
    s.storage.createTable(kObstacles, true);
    s.storage.insert("obstacles", {{"siteId", 1}, {"data", std::string("x")}}, true);
    LogCapture log;
    // A second init on the same object keeps its callback and declared tables. The old file cannot
    // be read under the new key, so it is deleted and opening is tried once more, hence one log
    // line and one reset.
    s.storage.init(path, kOtherKey);
    EXPECT_EQ(log.count("Something is wrong with the DB, could be encryption, deleting file and retrying"),
              1u);
    EXPECT_EQ(s.resets, 1);
    ASSERT_TRUE(s.storage.isInitialized());
    // The registry re-created the table; the new file is enciphered under the new key.
    EXPECT_TRUE(s.storage.select("obstacles", "*", "").empty());
    s.storage.insert("obstacles", {{"siteId", 2}, {"data", std::string("y")}}, true);
    EXPECT_EQ(s.storage.select("obstacles", "*", "").size(), 1u);
    EXPECT_NE(fileBytes(path).substr(0, 16), kSqliteHeader);
    // Closed before opening a second storage, so the row must be read from the file under the new
    // key, with no reset needed.
    s.storage.closeDB();
    Storage reopened(path, kOtherKey);
    EXPECT_EQ(reopened.storage.select("obstacles", "*", "").size(), 1u);
    EXPECT_EQ(reopened.resets, 0);
}

// A key of 16 bytes is turned down before the file is used. This must stay apart from a key of the
// right length that does not fit, since that one costs the file.
TEST(SqliteStorageTest, KeyOfTheWrongLengthLeavesTheFileAlone) {
    TempFolder folder;
    const std::string path = folder.file("db.sqlite3");
    {
        Storage s(path);
        s.storage.createTable(kObstacles, true);
        s.storage.insert("obstacles", {{"siteId", 1}, {"data", std::string("x")}}, true);
    }
    const std::string before = fileBytes(path);
    LogCapture log;
    Storage s(path, std::string(16, 'k'));
    EXPECT_FALSE(s.storage.isInitialized());
    EXPECT_TRUE(log.contains("The database key must be 32 bytes long"));
    EXPECT_TRUE(s.storage.select("obstacles", "*", "").empty());
    EXPECT_TRUE(log.contains("Skipping selecting from obstacles, because database is not available"));
    // An explicit reset on a storage that never opened does nothing: no callback runs and the file
    // keeps its bytes, so the right key still finds the row afterwards.
    s.storage.resetDatabase();
    EXPECT_EQ(s.resets, 0);
    EXPECT_EQ(fileBytes(path), before);
    Storage good(path);
    EXPECT_EQ(good.storage.select("obstacles", "*", "").size(), 1u);
}

TEST(SqliteStorageTest, ClosedStorageSkipsEveryOperation) {
    // Used bare, without the fixture, because init must not have been called. Each operation then
    // logs that it was skipped and returns normally.
    __ZLVSqliteStorage storage;
    LogCapture log;
    storage.createTable(kObstacles, true);
    storage.insert("obstacles", {{"siteId", 1}}, true);
    storage.deleteFrom("obstacles", "");
    EXPECT_TRUE(storage.select("obstacles", "*", "").empty());
    EXPECT_TRUE(log.contains("Skipping creating table obstacles, because database is not available"));
    EXPECT_TRUE(log.contains("Skipping inserting to obstacles, because database is not available"));
    EXPECT_TRUE(log.contains("Skipping deleting from obstacles , because database is not available"));
    EXPECT_TRUE(log.contains("Skipping selecting from obstacles, because database is not available"));
}

TEST(SqliteStorageTest, NamesMustBeIdentifiers) {
    TempFolder folder;
    Storage s(folder.file("db.sqlite3"));
    s.storage.createTable(kObstacles, true);
    s.storage.insert("obstacles", {{"siteId", 1}, {"data", std::string("x")}}, true);
    LogCapture log;
    EXPECT_TRUE(s.storage.select("obstacles; DROP TABLE obstacles", "*", "").empty());
    EXPECT_TRUE(s.storage.select("obstacles", "* FROM obstacles; --", "").empty());
    s.storage.insert("obstacles", {{"siteId) VALUES (1); DROP TABLE obstacles; --", 1}}, true);
    s.storage.deleteFrom("obstacles --", "");
    s.storage.createTable({"t", {{"a b", kInt}}, ""}, true);
    s.storage.createTable({"t", {{"a", kInt}}, "(a); DROP TABLE obstacles"}, true);
    // One line for each refused call: two selects, one insert, one delete and two createTables
    // make 6. The last of them shows that the primary key clause is checked as well as the names.
    EXPECT_EQ(log.count("table and column names must be plain identifiers"), 6u);
    // A comma-separated list of columns is still accepted, and the row is intact. The refusals
    // also cause no reset, unlike an SQL error from a malformed statement.
    EXPECT_EQ(s.storage.select("obstacles", "siteId, data", "").size(), 1u);
    EXPECT_EQ(s.resets, 0);
}

// With no file behind the database, a reset discards the rows and runs the callback but has
// nothing to delete.
TEST(SqliteStorageTest, InMemoryResetDeletesNothing) {
    LogCapture log;
    Storage s(":memory:", "");
    s.storage.createTable(kObstacles, true);
    s.storage.insert("obstacles", {{"siteId", 1}, {"data", std::string("x")}}, true);
    s.storage.resetDatabase();
    EXPECT_FALSE(log.contains("Deleting"));
    EXPECT_EQ(s.resets, 1);
    EXPECT_TRUE(s.storage.select("obstacles", "*", "").empty());
}

// A storage left on the deleted file would go on writing where nobody else reads, so a reset
// through one instance reopens the others on the same path and runs their callbacks too.
TEST(SqliteStorageTest, EveryStorageOnTheFileFollowsAReset) {
    TempFolder folder;
    const std::string path = folder.file("db.sqlite3");
    LogCapture log;
    Storage cache(path);
    Storage queue(path);
    cache.storage.createTable(kObstacles, true);
    queue.storage.createTable(kKeyValues, true);
    cache.storage.insert("obstacles", {{"siteId", 1}, {"data", std::string("x")}}, true);
    queue.storage.insert("keyvaluestore", {{"key", std::string("k")}, {"value", std::string("v")}}, true);

    cache.storage.resetDatabase();
    EXPECT_EQ(cache.resets, 1);
    EXPECT_EQ(queue.resets, 1);
    // Both work in the new file: each sees the other's new rows and none of the old.
    EXPECT_TRUE(queue.storage.select("keyvaluestore", "*", "").empty());
    // This storage never declared obstacles; it can read the table because the other one created
    // it again in the shared new file.
    EXPECT_TRUE(queue.storage.select("obstacles", "*", "").empty());
    queue.storage.insert("keyvaluestore", {{"key", std::string("new")}, {"value", std::string("v")}}, true);
    cache.storage.insert("obstacles", {{"siteId", 2}, {"data", std::string("y")}}, true);
    EXPECT_EQ(cache.storage.select("keyvaluestore", "key", "").at(0).at("key").getBytes(), "new");
    EXPECT_EQ(queue.storage.select("obstacles", "siteId", "").at(0).at("siteId").getInteger(), 2);
}

// SQLite may apply a leftover log or journal to a new database of the same name, so the companion
// files have to go before the database itself.
TEST(SqliteStorageTest, DeletesCompanionsBeforeTheDatabase) {
    TempFolder folder;
    const std::string path = folder.file("db.sqlite3");
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // it is deleted.
        std::ofstream(path + suffix) << "stale";
    }
    // Shares the prefix but is no SQLite companion, so deletion must go by exact names and not by
    // whatever starts with the path.
    std::ofstream(path + "-other") << "kept";
    LogCapture log;
    __ZLVSqliteStorage::deleteDatabaseFiles(path);
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        EXPECT_FALSE(std::filesystem::exists(path + suffix)) << suffix;
    }
    EXPECT_TRUE(std::filesystem::exists(path + "-other"));
    const auto lines = log.lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_NE(lines.back().find("Deleting " + path), std::string::npos);
    // Searching for "Deleting " and the path would also match the line for a companion such as
    // "-wal"; the ending proves that the last line names the database itself.
    EXPECT_TRUE(lines.back().ends_with(path));
}

} // namespace

namespace {

// Statements, resets and callbacks from several threads and instances on one file, all serialised
// by the storage lock (run under ThreadSanitizer too).
TEST(SqliteStorageTest, ThreadsShareTheStorageLock) {
    TempFolder folder;
    const std::string path = folder.file("db.sqlite3");
    LogCapture log;
    Storage cache(path);
    Storage queue(path);
    cache.storage.createTable(kObstacles, true);
    queue.storage.createTable(kKeyValues, true);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // The thread number is captured by value because the loop changes t while earlier threads
        // are running; everything else is shared by reference.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 100; ++i) {
                // Thread 0 resets at i = 24, 49, 74 and 99, four times in all. Threads 0 and 2
                // otherwise work through cache, 1 and 3 through queue, so resets hit statements on
                // both instances.
                if (t == 0 && i % 25 == 24) {
                    cache.storage.resetDatabase();
                } else if (t % 2 == 0) {
                    cache.storage.insert("obstacles", {{"siteId", t * 1000 + i}, {"data", std::string("x")}},
                                         true);
                    cache.storage.select("obstacles", "*", "siteId=" + std::to_string(i));
                } else {
                    queue.storage.insert("keyvaluestore",
                                         {{"key", std::to_string(t * 1000 + i)}, {"value", i}}, true);
                    queue.storage.deleteFrom("keyvaluestore", "key='" + std::to_string(i) + "'");
                }
            }
        });
    }
    for (auto& thread : threads) {
        // The counters are plain integers changed by callbacks on other threads, so they may be
        // read here only after every thread has been joined.
        thread.join();
    }
    EXPECT_EQ(cache.storage.isInitialized() && queue.storage.isInitialized(), true);
    // The resets were all asked of cache, so 4 on queue shows that none was missed and that no
    // failing statement added another.
    EXPECT_EQ(queue.resets, 4);
    EXPECT_FALSE(log.contains("SQL Error"));
}

} // namespace

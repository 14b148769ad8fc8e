#pragma once

#include "engine/content/storage/__ZLVSqliteStorageTable.h"
#include "engine/content/storage/__ZLVSqliteStorageValue.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

struct sqlite3;

// The engine's one access layer to SQLite: one instance owns one connection to one database file,
// opened through the page codec VFS with the database key. A file that cannot be read (wrong key,
// damage) is deleted and replaced by an empty database; so is the database after a statement fails
// with SQLITE_ERROR, SQLITE_CORRUPT, SQLITE_FULL or SQLITE_NOLFS. Declared tables are remembered and
// re-created after every such reset, and the reset callback is called.
//
// Concurrency: one process-wide, non-recursive storage lock, shared by every instance, is held by
// each public operation for its whole duration, so no two SQLite calls of the process overlap. The
// reset callback runs with that lock held, on the thread that caused the reset: it must not call any
// operation of any instance, nor wait for work that might; it may only post work elsewhere.
//
// Every instance open on the same file follows a reset made through any of them: all of them let go
// of the file before it is deleted, and reopen, re-create their tables and call their callbacks after.
//
// Table and column names come from code and must be plain SQL identifiers; a statement naming
// anything else is refused (logged, not run). Condition texts are placed into statements as given:
// whoever builds one from data must quote its literals. Row values are always bound as parameters.
class __ZLVSqliteStorage {
public:
    using ResetCallback = std::function<void()>;

    __ZLVSqliteStorage();
    virtual ~__ZLVSqliteStorage();
    __ZLVSqliteStorage(const __ZLVSqliteStorage&) = delete;
    __ZLVSqliteStorage& operator=(const __ZLVSqliteStorage&) = delete;

    // Opens (or creates) the database at `path` with the key bytes: 32 bytes encipher every page, an
    // empty key leaves the file plain, any other length is refused (the storage stays closed and the
    // file is left alone). A file that the key cannot read is deleted and started anew. Then write-ahead
    // logging, synchronous=NORMAL and temporary storage in memory.
    void init(const std::string& path, const std::string& key);
    // True while the connection is open.
    bool isInitialized() const;
    // Closes, deletes the database with its companions, reopens with the same key, re-creates every
    // declared table, then calls the reset callback.
    void resetDatabase();
    void setResetCallback(ResetCallback callback);
    void closeDB();

    // CREATE TABLE [IF NOT EXISTS]; remembers the declaration for resets.
    void createTable(const __ZLVSqliteStorageTable& table, bool ifNotExists);
    // SELECT `columns` ("*" or column names) FROM `table` [WHERE `condition`]; no rows on failure.
    __ZLVSqliteRows select(const std::string& table, const std::string& columns,
                           const std::string& condition);
    // INSERT [OR REPLACE] of one row, its values bound in column-name order.
    void insert(const std::string& table, const __ZLVSqliteRow& row, bool replace);
    // DELETE FROM `table` [WHERE `condition`].
    void deleteFrom(const std::string& table, const std::string& condition);

    // Deletes a database file with its "-wal", "-journal" and "-shm" companions, the companions first:
    // a log or journal left behind would be replayed into the next database of that name.
    static void deleteDatabaseFiles(const std::string& path);

private:
    struct Key;

    // Expect the storage lock held.
    bool connectDB();
    bool execQuery(const std::string& sql);
    void createTableNoLock(const __ZLVSqliteStorageTable& table, bool ifNotExists);
    void handleErrorReturnCode(int code);
    void resetNoLock();
    void closeNoLock();
    bool keyIsUsable() const;
    bool sharesFileWith(const __ZLVSqliteStorage& other) const;

    sqlite3* _connection = nullptr;
    std::string _path;
    std::unique_ptr<Key> _key;
    std::map<std::string, __ZLVSqliteStorageTable> _tables;
    ResetCallback _resetCallback;
    uint64_t _resets = 0;
};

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
// opened through the page codec VFS with the database key.
//
// Only proven damage resets the database (deletes the file and starts an empty one): a file that SQLite
// finds malformed or that is no database under the key (SQLITE_CORRUPT, SQLITE_NOTADB; a wrong key
// gives the latter), and a statement failing with SQLITE_ERROR, SQLITE_CORRUPT or SQLITE_NOLFS. A full
// disk (SQLITE_FULL) or an I/O error is a failed statement, never damage: the statement (or the
// transaction around it) is rolled back, the file stays, and the caller sees the failure. At opening,
// a file that cannot be read for any other reason than damage is kept as well; the connection stays
// open, so what can be read is read, and writes work again once the disk has room. Declared tables
// are remembered: re-created after every reset, and re-created where a statement finds one missing
// (a table that a full disk kept from being created). After a reset the reset callback is called.
//
// Concurrency: one process-wide storage lock, shared by every instance, is held by each public
// operation for its whole duration, so no two SQLite calls of the process overlap; a transaction holds
// it from its first statement to its last, so no other thread's statement joins it. The lock is
// recursive only so that the statements of a transaction can take it again on the same thread. The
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
    // file is left alone). A file that is damaged or that the key cannot read is deleted and started
    // anew; one that cannot be read now for another reason (a full disk, an I/O error) is kept. Then
    // write-ahead logging, synchronous=NORMAL and temporary storage in memory.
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
    // The same, handing each row to `each` as it is read (it may take the row's values over) instead of
    // keeping them all. `each` must not call any operation of any instance: the statement is still open.
    void selectEach(const std::string& table, const std::string& columns, const std::string& condition,
                    const std::function<void(__ZLVSqliteRow&)>& each);
    // INSERT [OR REPLACE] of one row, its values bound in column-name order. True when it was written.
    bool insert(const std::string& table, const __ZLVSqliteRow& row, bool replace);
    // The same for each row that `next` gives (a row it keeps alive until its next call) until it gives
    // none; one statement is prepared for a run of rows with the same columns and bound again per row.
    // True when every row was written; stops at the first that was not.
    bool insertEach(const std::string& table, const std::function<const __ZLVSqliteRow*()>& next,
                    bool replace);
    // DELETE FROM `table` [WHERE `condition`]. True when it ran.
    bool deleteFrom(const std::string& table, const std::string& condition);

    // Runs `body` as one transaction: what its statements write is stored whole, or not at all. True
    // when it committed. False, with everything rolled back, when `body` answered false or threw, when
    // one of its statements failed (the statements after a failed one are skipped, not run), or when
    // the commit failed (a full disk). A transaction begun inside another is part of the outer one.
    bool transaction(const std::function<bool()>& body);

    // Deletes a database file with its "-wal", "-journal" and "-shm" companions, the companions first:
    // a log or journal left behind would be replayed into the next database of that name.
    static void deleteDatabaseFiles(const std::string& path);

private:
    struct Key;

    // Expect the storage lock held.
    bool connectDB();
    bool execQuery(const std::string& sql);
    // SQLite's result code of running `sql`; failures are logged and handled as execQuery does.
    int exec(const std::string& sql);
    // False (and nothing runs) while a transaction is open whose earlier statement failed.
    bool mayWrite();
    // Marks the open transaction failed when `rc` is not a success.
    void noteResult(int rc);
    // Re-creates the declared tables that are missing; true when the failure was such a table.
    bool recreateMissingTable();
    // Commits (when `commit`) or rolls back the open transaction; true when it committed.
    bool endTransaction(bool commit, uint64_t resetsBefore);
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
    // The open transaction: how deeply nested (0: none), and whether one of its statements failed.
    int _transactionDepth = 0;
    bool _transactionFailed = false;
};

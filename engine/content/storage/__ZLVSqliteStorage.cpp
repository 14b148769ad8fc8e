#include "engine/content/storage/__ZLVSqliteStorage.h"

#include "engine/content/storage/__ZLVPageCodecVfs.h"
#include "engine/core/__ZLVFileHelper.h"
#include "engine/core/__ZLVLogger.h"

#include <botan/secmem.h>
#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <string_view>
#include <vector>

namespace {

constexpr size_t kKeySize = 32;
// The page cache of each connection, in KiB (SQLite's default is 2000): the content is written once
// and read back once per start, so a larger cache saves no reads worth its memory on a phone.
constexpr const char* kCacheSizePragma = "PRAGMA cache_size=-512;";

// The storage lock, and every instance alive (guarded by it). Recursive for transactions only: their
// statements take it again on the thread that holds it.
std::recursive_mutex& storageLock() {
    static std::recursive_mutex lock;
    return lock;
}

std::vector<__ZLVSqliteStorage*>& instances() {
    static std::vector<__ZLVSqliteStorage*> all;
    return all;
}

// True while a reset runs: a statement failing inside it (a table that cannot be re-created on a
// full disk) must not start another reset, which would recurse without end.
bool gResetting = false;

bool isIdentifier(std::string_view name) {
    if (name.empty() || !(std::isalpha(static_cast<unsigned char>(name[0])) || name[0] == '_')) {
        return false;
    }
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

// "*", or column names separated by commas (blanks allowed around them).
bool isColumnList(std::string_view columns) {
    if (columns == "*") {
        return true;
    }
    size_t start = 0;
    while (true) {
        const size_t comma = columns.find(',', start);
        std::string_view name =
            columns.substr(start, comma == std::string_view::npos ? columns.npos : comma - start);
        while (!name.empty() && name.front() == ' ') {
            name.remove_prefix(1);
        }
        while (!name.empty() && name.back() == ' ') {
            name.remove_suffix(1);
        }
        if (!isIdentifier(name)) {
            return false;
        }
        if (comma == std::string_view::npos) {
            return true;
        }
        start = comma + 1;
    }
}

bool isTableDeclaration(const __ZLVSqliteStorageTable& table) {
    return isIdentifier(table.name) &&
           std::all_of(table.columns.begin(), table.columns.end(),
                       [](const auto& c) { return isIdentifier(c.first); }) &&
           std::all_of(table.primaryKey.begin(), table.primaryKey.end(), [](char c) {
               return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == ' ' || c == ',' ||
                      c == '(' || c == ')';
           });
}

void logRefused(const std::string& table) {
    ZLV_LOG_ERROR("Refusing a statement on %s: table and column names must be plain identifiers",
                  table.c_str());
}

const char* typeKeyword(int type) {
    switch (type) {
    case __ZLVSqliteStorageValue::kInteger:
        return "INT";
    case __ZLVSqliteStorageValue::kFloat:
        return "REAL";
    case __ZLVSqliteStorageValue::kText:
        return "TEXT";
    case __ZLVSqliteStorageValue::kBlob:
        return "BLOB";
    default:
        return "";
    }
}

// Each column as its name, ": ", its value's text and ", ".
std::string rowText(const __ZLVSqliteRow& row) {
    std::string text;
    for (const auto& [name, value] : row) {
        text += name + ": " + value.toString() + ", ";
    }
    return text;
}

bool isInMemory(const std::string& path) {
    return path.empty() || path == ":memory:";
}

// What proves a file unusable as ours: SQLite found it malformed, or no database under this key (which
// is what a wrong key gives). A full disk or an I/O error proves nothing about the file.
bool isDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool isSuccess(int code) {
    return code == SQLITE_OK || code == SQLITE_DONE || code == SQLITE_ROW;
}

} // namespace

struct __ZLVSqliteStorage::Key {
    Botan::secure_vector<uint8_t> bytes;
};

__ZLVSqliteStorage::__ZLVSqliteStorage() : _key(std::make_unique<Key>()) {
    std::lock_guard lock(storageLock());
    instances().push_back(this);
}

__ZLVSqliteStorage::~__ZLVSqliteStorage() {
    std::lock_guard lock(storageLock());
    closeNoLock();
    auto& all = instances();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void __ZLVSqliteStorage::init(const std::string& path, const std::string& key) {
    std::lock_guard lock(storageLock());
    closeNoLock();
    _path = path;
    _key->bytes.assign(key.begin(), key.end());
    if (!keyIsUsable()) {
        // Without a usable key the file cannot be read, so it must not be judged unreadable either.
        ZLV_LOG_ERROR("The database key must be 32 bytes long (or empty for no encryption); not opening %s",
                      _path.c_str());
        return;
    }
    if (!connectDB()) {
        // Nothing says the file is damaged: it stays for the next start.
        ZLV_LOG_WARNING("Cannot open %s, keeping the file", _path.c_str());
        return;
    }
    const uint64_t resetsBefore = _resets;
    const int probe = exec("PRAGMA schema_version;");
    if (isDamage(probe)) {
        ZLV_LOG_WARNING("Something is wrong with the DB, could be encryption, deleting file and retrying");
        // A probe failing with one of the fatal codes has reset the database already.
        if (_resets == resetsBefore) {
            resetNoLock();
        }
    } else if (probe != SQLITE_OK) {
        // A full disk or an I/O error: the content is not lost, only out of reach for now. The connection
        // stays open, so that whatever can be read is read and writes work again once there is room.
        ZLV_LOG_WARNING("Cannot read %s now (%s), keeping the file", _path.c_str(), sqlite3_errstr(probe));
    }
    execQuery("PRAGMA journal_mode=WAL;");
    execQuery("PRAGMA synchronous=NORMAL;");
    execQuery("PRAGMA temp_store=MEMORY;");
    execQuery(kCacheSizePragma);
}

bool __ZLVSqliteStorage::isInitialized() const {
    std::lock_guard lock(storageLock());
    return _connection != nullptr;
}

void __ZLVSqliteStorage::resetDatabase() {
    std::lock_guard lock(storageLock());
    resetNoLock();
}

void __ZLVSqliteStorage::setResetCallback(ResetCallback callback) {
    std::lock_guard lock(storageLock());
    _resetCallback = std::move(callback);
}

void __ZLVSqliteStorage::closeDB() {
    std::lock_guard lock(storageLock());
    closeNoLock();
}

void __ZLVSqliteStorage::createTable(const __ZLVSqliteStorageTable& table, bool ifNotExists) {
    std::lock_guard lock(storageLock());
    createTableNoLock(table, ifNotExists);
}

__ZLVSqliteRows __ZLVSqliteStorage::select(const std::string& table, const std::string& columns,
                                           const std::string& condition) {
    __ZLVSqliteRows rows;
    selectEach(table, columns, condition, [&rows](__ZLVSqliteRow& row) { rows.push_back(std::move(row)); });
    return rows;
}

void __ZLVSqliteStorage::selectEach(const std::string& table, const std::string& columns,
                                    const std::string& condition,
                                    const std::function<void(__ZLVSqliteRow&)>& each) {
    std::lock_guard lock(storageLock());
    if (!isIdentifier(table) || !isColumnList(columns)) {
        logRefused(table);
        return;
    }
    if (!_connection) {
        ZLV_LOG_WARNING("Skipping selecting from %s, because database is not available", table.c_str());
        return;
    }
    std::string sql = "SELECT " + columns + " FROM " + table;
    if (!condition.empty()) {
        sql += " WHERE " + condition;
    }
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(_connection, sql.c_str(), -1, &statement, nullptr);
    if (rc != SQLITE_OK) {
        ZLV_LOG_ERROR("SQL Error %s: %s Query=%s", table.c_str(), sqlite3_errstr(rc), sql.c_str());
        sqlite3_finalize(statement);
        noteResult(rc);
        handleErrorReturnCode(rc);
        return;
    }
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        __ZLVSqliteRow row;
        const int count = sqlite3_column_count(statement);
        for (int column = 0; column < count; ++column) {
            __ZLVSqliteStorageValue value;
            value.fromColumn(statement, column);
            row[sqlite3_column_name(statement, column)] = std::move(value);
        }
        each(row);
    }
    // Finalized before any reset, which closes the connection.
    sqlite3_finalize(statement);
    if (rc != SQLITE_OK && rc != SQLITE_DONE) {
        ZLV_LOG_ERROR("SQL Error %s: %s Query=%s", table.c_str(), sqlite3_errstr(rc), sql.c_str());
        noteResult(rc);
        handleErrorReturnCode(rc);
    }
}

bool __ZLVSqliteStorage::insert(const std::string& table, const __ZLVSqliteRow& row, bool replace) {
    bool given = false;
    return insertEach(
        table,
        [&]() -> const __ZLVSqliteRow* {
            if (given) {
                return nullptr;
            }
            given = true;
            return &row;
        },
        replace);
}

bool __ZLVSqliteStorage::insertEach(const std::string& table,
                                    const std::function<const __ZLVSqliteRow*()>& next, bool replace) {
    std::lock_guard lock(storageLock());
    sqlite3_stmt* statement = nullptr;
    // The columns of the prepared statement, checked when it was prepared: a row with the same names
    // (most often every row of a run) is bound at once, without building or checking them again.
    std::vector<std::string> names;
    std::string sql;
    const auto finalize = [&statement] {
        sqlite3_finalize(statement);
        statement = nullptr;
    };
    const auto sameColumns = [&names](const __ZLVSqliteRow& row) {
        return row.size() == names.size() &&
               std::equal(row.begin(), row.end(), names.begin(),
                          [](const auto& column, const std::string& name) { return column.first == name; });
    };
    while (const __ZLVSqliteRow* row = next()) {
        const bool prepared = statement != nullptr && sameColumns(*row);
        if (!prepared && (!isIdentifier(table) ||
                          !std::all_of(row->begin(), row->end(),
                                       [](const auto& column) { return isIdentifier(column.first); }))) {
            finalize();
            logRefused(table);
            noteResult(SQLITE_MISUSE);
            return false;
        }
        if (!_connection) {
            finalize();
            ZLV_LOG_WARNING("Skipping inserting to %s, because database is not available", table.c_str());
            noteResult(SQLITE_CANTOPEN);
            return false;
        }
        if (!mayWrite()) {
            finalize();
            return false;
        }
        // One statement serves every row of the same columns; it is prepared again only for others.
        if (!prepared) {
            finalize();
            names.clear();
            std::string rowNames;
            std::string parameters;
            for (const auto& [name, value] : *row) {
                names.push_back(name);
                rowNames += (rowNames.empty() ? "" : ", ") + name;
                parameters += parameters.empty() ? "?" : ", ?";
            }
            sql = std::string("INSERT ") + (replace ? "OR REPLACE " : "") + "INTO " + table + " (" +
                  rowNames + ") VALUES (" + parameters + ");";
            const int rc = sqlite3_prepare_v2(_connection, sql.c_str(), -1, &statement, nullptr);
            if (rc != SQLITE_OK) {
                ZLV_LOG_ERROR("SQL Error %s: %s Query=%s, Values=%s", table.c_str(), sqlite3_errstr(rc),
                              sql.c_str(), rowText(*row).c_str());
                finalize();
                noteResult(rc);
                handleErrorReturnCode(rc);
                return false;
            }
        }
        int parameter = 1;
        for (const auto& [name, value] : *row) {
            value.bind(statement, parameter++);
        }
        int rc = sqlite3_step(statement);
        if (rc == SQLITE_OK || rc == SQLITE_DONE) {
            sqlite3_reset(statement);
            continue;
        }
        // Finalized before any reset, which closes the connection.
        finalize();
        ZLV_LOG_ERROR("SQL Error (%d) for table %s: %s Query=%s", rc, table.c_str(), sqlite3_errstr(rc),
                      sql.c_str());
        for (const auto& [name, value] : *row) {
            ZLV_LOG_ERROR("[%s] = %s", name.c_str(), value.toString().c_str());
        }
        noteResult(rc);
        handleErrorReturnCode(rc);
        return false;
    }
    finalize();
    return true;
}

bool __ZLVSqliteStorage::deleteFrom(const std::string& table, const std::string& condition) {
    std::lock_guard lock(storageLock());
    if (!isIdentifier(table)) {
        logRefused(table);
        noteResult(SQLITE_MISUSE);
        return false;
    }
    if (!_connection) {
        ZLV_LOG_WARNING("Skipping deleting from %s , because database is not available", table.c_str());
        noteResult(SQLITE_CANTOPEN);
        return false;
    }
    return mayWrite() && execQuery("DELETE FROM " + table + (condition.empty() ? "" : " WHERE " + condition));
}

bool __ZLVSqliteStorage::transaction(const std::function<bool()>& body) {
    std::lock_guard lock(storageLock());
    if (_transactionDepth > 0) {
        // Joins the enclosing transaction, which commits or rolls back the whole.
        ++_transactionDepth;
        bool ok = false;
        try {
            ok = body();
        } catch (...) {
            --_transactionDepth;
            _transactionFailed = true;
            throw;
        }
        --_transactionDepth;
        _transactionFailed = _transactionFailed || !ok;
        return !_transactionFailed;
    }
    if (!_connection) {
        ZLV_LOG_WARNING("Skipping a transaction, because database is not available");
        return false;
    }
    if (exec("BEGIN IMMEDIATE;") != SQLITE_OK) {
        return false;
    }
    const uint64_t resetsBefore = _resets;
    _transactionDepth = 1;
    _transactionFailed = false;
    bool ok = false;
    try {
        ok = body();
    } catch (...) {
        endTransaction(false, resetsBefore);
        throw;
    }
    return endTransaction(ok, resetsBefore);
}

bool __ZLVSqliteStorage::endTransaction(bool commit, uint64_t resetsBefore) {
    _transactionDepth = 0;
    // After a reset inside the transaction the file it began in is gone, and the transaction with it.
    if (!_connection || _resets != resetsBefore) {
        return false;
    }
    const bool committed = commit && !_transactionFailed && exec("COMMIT;") == SQLITE_OK;
    // A failed statement or commit may have rolled the transaction back already.
    if (!committed && _connection && _resets == resetsBefore && !sqlite3_get_autocommit(_connection)) {
        exec("ROLLBACK;");
    }
    return committed;
}

void __ZLVSqliteStorage::deleteDatabaseFiles(const std::string& path) {
    for (const char* companion : {"-wal", "-journal", "-shm"}) {
        const std::string companionPath = path + companion;
        if (__ZLVFileHelper::fileExists(companionPath)) {
            __ZLVFileHelper::deleteFile(companionPath);
        }
    }
    __ZLVFileHelper::deleteFile(path);
}

bool __ZLVSqliteStorage::connectDB() {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(_path.c_str(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                             __ZLVPageCodecVfs::name());
    if (rc != SQLITE_OK) {
        ZLV_LOG_WARNING("Failed to open sqlite db %s: %s", _path.c_str(),
                        db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        sqlite3_close(db);
        _connection = nullptr;
        return false;
    }
    if (!_key->bytes.empty()) {
        if (_key->bytes.size() != kKeySize) {
            // Never opened without encryption when a key was given.
            ZLV_LOG_ERROR("The database key must be 32 bytes long, not %d",
                          static_cast<int>(_key->bytes.size()));
            rc = SQLITE_MISUSE;
        } else {
            rc = __ZLVPageCodecVfs::key(db, _key->bytes.data(), static_cast<int>(kKeySize));
            if (rc != SQLITE_OK) {
                ZLV_LOG_WARNING("Failed to set sqlite key %s: %s", _path.c_str(), sqlite3_errmsg(db));
            }
        }
        if (rc != SQLITE_OK) {
            sqlite3_close(db);
            _connection = nullptr;
            return false;
        }
    }
    _connection = db;
    return true;
}

bool __ZLVSqliteStorage::execQuery(const std::string& sql) {
    return exec(sql) == SQLITE_OK;
}

int __ZLVSqliteStorage::exec(const std::string& sql) {
    if (!_connection) {
        ZLV_LOG_WARNING("Skipping query `%s`, because database is not available", sql.c_str());
        noteResult(SQLITE_CANTOPEN);
        return SQLITE_CANTOPEN;
    }
    char* error = nullptr;
    const int rc = sqlite3_exec(_connection, sql.c_str(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        ZLV_LOG_ERROR("SQL Error: %s Query=%s", error ? error : sqlite3_errstr(rc), sql.c_str());
        sqlite3_free(error);
        noteResult(rc);
        handleErrorReturnCode(rc);
    }
    return rc;
}

bool __ZLVSqliteStorage::mayWrite() {
    if (_transactionDepth == 0) {
        return true;
    }
    // SQLite ends a transaction by itself after some failures (a full disk among them); what follows
    // must not be written on its own.
    if (!_transactionFailed && _connection && sqlite3_get_autocommit(_connection)) {
        _transactionFailed = true;
    }
    return !_transactionFailed;
}

void __ZLVSqliteStorage::noteResult(int rc) {
    if (_transactionDepth > 0 && !isSuccess(rc)) {
        _transactionFailed = true;
    }
}

void __ZLVSqliteStorage::createTableNoLock(const __ZLVSqliteStorageTable& table, bool ifNotExists) {
    ZLV_LOG_VERBOSE("Creating table %s", table.name.c_str());
    if (!isTableDeclaration(table)) {
        logRefused(table.name);
        return;
    }
    if (!_connection) {
        ZLV_LOG_WARNING("Skipping creating table %s, because database is not available", table.name.c_str());
        return;
    }
    std::string columns;
    for (const auto& [name, type] : table.columns) {
        columns += (columns.empty() ? "" : ", ") + name + " " + typeKeyword(type);
    }
    if (!table.primaryKey.empty()) {
        columns += ", PRIMARY KEY " + table.primaryKey;
    }
    execQuery(std::string("CREATE TABLE ") + (ifNotExists ? " IF NOT EXISTS " : "") + table.name + " (" +
              columns + ");");
    _tables[table.name] = table;
}

void __ZLVSqliteStorage::handleErrorReturnCode(int code) {
    if ((code & 0xff) == SQLITE_ERROR && recreateMissingTable()) {
        return;
    }
    switch (code & 0xff) {
    case SQLITE_ERROR:
    case SQLITE_CORRUPT:
    case SQLITE_NOLFS:
        ZLV_LOG_ERROR("SQL Error detected, resetting database..");
        if (gResetting) {
            return;
        }
        resetNoLock();
        break;
    default:
        break;
    }
}

void __ZLVSqliteStorage::resetNoLock() {
    if (!keyIsUsable()) {
        ZLV_LOG_ERROR("Not resetting %s: the database key must be 32 bytes long", _path.c_str());
        return;
    }
    gResetting = true;
    ++_resets;
    // Every other connection to the file lets go of it first: one left open would go on working in
    // the deleted file, and its closing would remove the new file's log.
    std::vector<__ZLVSqliteStorage*> peers;
    for (__ZLVSqliteStorage* other : instances()) {
        if (other != this && other->_connection && sharesFileWith(*other)) {
            peers.push_back(other);
            other->closeNoLock();
        }
    }
    closeNoLock();
    if (!isInMemory(_path)) {
        deleteDatabaseFiles(_path);
    }
    std::vector<__ZLVSqliteStorage*> reopened{this};
    reopened.insert(reopened.end(), peers.begin(), peers.end());
    for (__ZLVSqliteStorage* storage : reopened) {
        storage->connectDB();
        for (const auto& [name, table] : storage->_tables) {
            storage->createTableNoLock(table, true);
        }
    }
    gResetting = false;
    if (_resetCallback) {
        _resetCallback();
    }
    for (__ZLVSqliteStorage* peer : peers) {
        if (peer->_resetCallback) {
            peer->_resetCallback();
        }
    }
}

bool __ZLVSqliteStorage::recreateMissingTable() {
    if (!_connection || gResetting) {
        return false;
    }
    static constexpr std::string_view kMissing = "no such table: ";
    const std::string_view message = sqlite3_errmsg(_connection);
    if (message.substr(0, kMissing.size()) != kMissing) {
        return false;
    }
    const std::string table(message.substr(kMissing.size()));
    if (_tables.count(table) == 0) {
        return false;
    }
    // A declared table that could not be created (a full disk when the file was opened): the file holds
    // the other tables' content, which no reset may throw away.
    ZLV_LOG_WARNING("Table %s is missing, creating the declared tables again", table.c_str());
    const auto tables = _tables;
    for (const auto& [name, declared] : tables) {
        createTableNoLock(declared, true);
    }
    return true;
}

void __ZLVSqliteStorage::closeNoLock() {
    if (_connection) {
        if (sqlite3_close(_connection) != SQLITE_OK) {
            ZLV_LOG_ERROR("Failed to close sqlite db %s: %s", _path.c_str(), sqlite3_errmsg(_connection));
        }
        _connection = nullptr;
    }
}

bool __ZLVSqliteStorage::keyIsUsable() const {
    return _key->bytes.empty() || _key->bytes.size() == kKeySize;
}

bool __ZLVSqliteStorage::sharesFileWith(const __ZLVSqliteStorage& other) const {
    return !isInMemory(_path) && _path == other._path;
}

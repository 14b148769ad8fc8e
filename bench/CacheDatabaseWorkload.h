#pragma once

// The cache database workload shared by the benchmark programs: 100,000 rows of 200 bytes written in
// one transaction and read back, in write-ahead-log mode with synchronous=NORMAL as the cache runs.
// Programs linked against different SQLite builds include it, so it uses only <sqlite3.h> of the
// including program's build.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

namespace CacheDatabaseWorkload {

constexpr int kRows = 100'000;
constexpr int kRowBytes = 200;

// Opens (creating) a database file ready for the workload: keyed or not, as the program measures.
using Opener = std::function<sqlite3*(const std::string& path)>;

inline void check(sqlite3* db, int rc) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        throw std::runtime_error(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    }
}

inline void exec(sqlite3* db, const char* sql) {
    check(db, sqlite3_exec(db, sql, nullptr, nullptr, nullptr));
}

inline std::string freshPath() {
    static const std::string folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "zelvor-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            throw std::runtime_error("cannot create a temporary folder");
        }
        return pattern;
    }();
    static int counter = 0;
    return folder + "/db-" + std::to_string(counter++) + ".sqlite3";
}

inline void removeDatabase(const std::string& path) {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        std::remove((path + suffix).c_str());
    }
}

inline void writeRows(sqlite3* db) {
    exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA temp_store=MEMORY;"
             "CREATE TABLE IF NOT EXISTS rows (id INTEGER PRIMARY KEY, data BLOB)");
    exec(db, "BEGIN");
    sqlite3_stmt* insert = nullptr;
    check(db, sqlite3_prepare_v2(db, "INSERT INTO rows (id, data) VALUES (?, ?)", -1, &insert, nullptr));
    std::string row(kRowBytes, '\0');
    for (int i = 0; i < kRows; ++i) {
        for (int b = 0; b < kRowBytes; ++b) {
            row[static_cast<size_t>(b)] = static_cast<char>(i * 31 + b);
        }
        sqlite3_bind_int(insert, 1, i);
        sqlite3_bind_blob(insert, 2, row.data(), kRowBytes, SQLITE_STATIC);
        check(db, sqlite3_step(insert));
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    exec(db, "COMMIT");
}

inline int64_t readRows(sqlite3* db) {
    sqlite3_stmt* select = nullptr;
    check(db, sqlite3_prepare_v2(db, "SELECT data FROM rows", -1, &select, nullptr));
    int64_t bytes = 0;
    while (sqlite3_step(select) == SQLITE_ROW) {
        bytes += sqlite3_column_bytes(select, 0);
    }
    sqlite3_finalize(select);
    return bytes;
}

// Open, write every row in one transaction, close (the last close checkpoints the log).
inline void insertBenchmark(benchmark::State& state, const Opener& open) {
    for (auto _ : state) {
        state.PauseTiming();
        const std::string path = freshPath();
        state.ResumeTiming();
        sqlite3* db = open(path);
        writeRows(db);
        sqlite3_close(db);
        state.PauseTiming();
        removeDatabase(path);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
    state.SetBytesProcessed(state.iterations() * kRows * kRowBytes);
}

// Open a written database, read every row back, close.
inline void readBenchmark(benchmark::State& state, const Opener& open) {
    const std::string path = freshPath();
    {
        sqlite3* db = open(path);
        writeRows(db);
        sqlite3_close(db);
    }
    for (auto _ : state) {
        sqlite3* db = open(path);
        const int64_t bytes = readRows(db);
        sqlite3_close(db);
        if (bytes != int64_t{kRows} * kRowBytes) {
            state.SkipWithError("rows missing");
        }
    }
    removeDatabase(path);
    state.SetItemsProcessed(state.iterations() * kRows);
    state.SetBytesProcessed(state.iterations() * kRows * kRowBytes);
}

} // namespace CacheDatabaseWorkload

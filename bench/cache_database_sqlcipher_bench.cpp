// The cache database workload (CacheDatabaseWorkload.h) on SQLCipher, keyed and unkeyed, as the
// reference for cache_database_bench. SQLCipher's library exports SQLite's symbols, so this program
// links neither SQLite nor the engine. Pages of 4096 bytes, as the engine's cache uses.
#include "CacheDatabaseWorkload.h"

namespace {

const std::string kKey(32, '\x42');

sqlite3* open(const std::string& path, bool keyed) {
    sqlite3* db = nullptr;
    CacheDatabaseWorkload::check(
        db, sqlite3_open_v2(path.c_str(), &db,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr));
    if (keyed) {
        CacheDatabaseWorkload::check(db, sqlite3_key(db, kKey.data(), static_cast<int>(kKey.size())));
        CacheDatabaseWorkload::exec(db, "PRAGMA cipher_page_size = 4096");
    }
    return db;
}

sqlite3* openPlain(const std::string& path) {
    return open(path, false);
}
sqlite3* openKeyed(const std::string& path) {
    return open(path, true);
}

void BM_InsertSqlcipherPlain(benchmark::State& state) {
    CacheDatabaseWorkload::insertBenchmark(state, openPlain);
}
void BM_InsertSqlcipherKeyed(benchmark::State& state) {
    CacheDatabaseWorkload::insertBenchmark(state, openKeyed);
}
void BM_ReadSqlcipherPlain(benchmark::State& state) {
    CacheDatabaseWorkload::readBenchmark(state, openPlain);
}
void BM_ReadSqlcipherKeyed(benchmark::State& state) {
    CacheDatabaseWorkload::readBenchmark(state, openKeyed);
}

BENCHMARK(BM_InsertSqlcipherPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InsertSqlcipherKeyed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadSqlcipherPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadSqlcipherKeyed)->Unit(benchmark::kMillisecond);

} // namespace

// The cache database workload (CacheDatabaseWorkload.h) enciphered by the page codec VFS beside plain
// SQLite on the same build. SQLCipher's numbers come from cache_database_sqlcipher_bench, a program of
// its own because its library exports SQLite's symbols.
#include "engine/content/storage/__ZLVPageCodecVfs.h"

#include "CacheDatabaseWorkload.h"

namespace {

const std::string kKey(32, '\x42');

sqlite3* openPlain(const std::string& path) {
    sqlite3* db = nullptr;
    CacheDatabaseWorkload::check(
        db, sqlite3_open_v2(path.c_str(), &db,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr));
    return db;
}

sqlite3* openEnciphered(const std::string& path) {
    sqlite3* db = nullptr;
    CacheDatabaseWorkload::check(
        db,
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        __ZLVPageCodecVfs::name()));
    CacheDatabaseWorkload::check(db, __ZLVPageCodecVfs::key(db, kKey.data(), static_cast<int>(kKey.size())));
    return db;
}

void BM_InsertPlainSqlite(benchmark::State& state) {
    CacheDatabaseWorkload::insertBenchmark(state, openPlain);
}
void BM_InsertZelvorCodec(benchmark::State& state) {
    CacheDatabaseWorkload::insertBenchmark(state, openEnciphered);
}
void BM_ReadPlainSqlite(benchmark::State& state) {
    CacheDatabaseWorkload::readBenchmark(state, openPlain);
}
void BM_ReadZelvorCodec(benchmark::State& state) {
    CacheDatabaseWorkload::readBenchmark(state, openEnciphered);
}

BENCHMARK(BM_InsertPlainSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InsertZelvorCodec)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadPlainSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadZelvorCodec)->Unit(benchmark::kMillisecond);

} // namespace

// The engine root's start on the sample mall against the development backend on 127.0.0.1, from a fresh
// files folder: the time from start() to Running, then to the mall's content stored (global and site,
// offline archive then online check), and the process's peak resident memory.
// Beside it, the reference: what a straightforward cache would do with the same archive, unpacking every
// member with libzip and storing it as one row of a plain SQLite table, without reading the content.
#include "engine/content/__ZLVDataManager.h"
#include "engine/content/__ZLVDataManagerListener.h"
#include "engine/core/ZLVUnset.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/core/__ZLVSerialDispatchQueue.h"
#include "engine/core/__Zelvor.h"
#include "engine/model/__ZLVSite.h"
#include "tools/dev-backend/DevelopmentBackend.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <zip.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace {

const std::string kEngineStartBenchSite = std::string(ZELVOR_SOURCE_DIR) + "/resources/sample-site";

double engineStartBenchPeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

// Counts the online phases that have completed, by site.
class EngineStartBenchEvents : public __ZLVDataManagerListener {
public:
    void onDataManagerCompleteAllForSite(std::shared_ptr<__ZLVSite> site, bool, bool online,
                                         const std::vector<std::string>&) override {
        if (!online) {
            return;
        }
        std::lock_guard lock(_mutex);
        _completed.insert(site ? site->getInternalIdentifier() : ZLV::kUnset);
        _changed.notify_all();
    }
    bool waitFor(int32_t siteId) {
        std::unique_lock lock(_mutex);
        return _changed.wait_for(lock, std::chrono::seconds(60),
                                 [&] { return _completed.count(siteId) > 0; });
    }

private:
    std::mutex _mutex;
    std::condition_variable _changed;
    std::set<int32_t> _completed;
};

void BM_EngineStartOnTheSampleMall(benchmark::State& state) {
    __ZLVLogger::setMinimumLevel(__ZLVLogger::kError);
    DevelopmentBackend::Options served;
    served.contentFolder = kEngineStartBenchSite + "/content";
    served.clientId = "zelvor-bench";
    served.clientSecret = "engine-start-bench-secret";
    DevelopmentBackend backend(served);
    std::string error;
    if (!backend.start(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const auto folder = std::filesystem::temp_directory_path() / "zelvor-engine-start-bench";
    double toRunning = 0;
    double toContent = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(folder);
        __ZelvorParams params;
        params.internalFilesPath = folder.string();
        params.resourcesFolder = kEngineStartBenchSite;
        params.baseUrl = backend.baseUrl();
        params.clientIdentifier = served.clientId;
        params.loginCredentials[params.environment] = served.clientSecret;
        std::mutex mutex;
        std::condition_variable changed;
        bool running = false;
        params.onStateChanged = [&](__ZelvorState reached) {
            std::lock_guard lock(mutex);
            running = running || reached == __ZelvorState::Running;
            changed.notify_all();
        };
        auto engine = std::make_unique<__Zelvor>("bench");
        engine->setParams(params);
        state.ResumeTiming();

        const auto started = std::chrono::steady_clock::now();
        engine->start();
        {
            std::unique_lock lock(mutex);
            if (!changed.wait_for(lock, std::chrono::seconds(60), [&] { return running; })) {
                state.SkipWithError("the engine did not reach Running");
                break;
            }
        }
        const auto atRunning = std::chrono::steady_clock::now();
        auto events = std::make_shared<EngineStartBenchEvents>();
        const auto queue = std::make_shared<__ZLVSerialDispatchQueue>("EngineStartBenchEvents");
        engine->getDataManager()->addListener(events, queue);
        engine->getDataManager()->loadDataForSite(ZLV::kUnset, false);
        engine->getDataManager()->loadDataForSite(1, false);
        if (!events->waitFor(ZLV::kUnset) || !events->waitFor(1)) {
            state.SkipWithError("the sample mall's content was not stored");
            break;
        }
        const auto atContent = std::chrono::steady_clock::now();
        toRunning += std::chrono::duration<double, std::milli>(atRunning - started).count();
        toContent += std::chrono::duration<double, std::milli>(atContent - started).count();

        state.PauseTiming();
        engine->getDataManager()->removeListener(events);
        engine->stop();
        engine.reset();
        state.ResumeTiming();
    }
    std::filesystem::remove_all(folder);
    const auto runs = static_cast<double>(state.iterations());
    state.counters["to_running_ms"] = toRunning / runs;
    state.counters["to_content_ms"] = toContent / runs;
    state.counters["peak_rss_MB"] = engineStartBenchPeakMegabytes();
}

void BM_ReferenceArchiveIntoPlainSqlite(benchmark::State& state) {
    const auto database =
        std::filesystem::temp_directory_path() / "zelvor-engine-start-bench-reference.sqlite3";
    const std::string archivePath = kEngineStartBenchSite + "/ZelvorContent.zip";
    for (auto _ : state) {
        std::filesystem::remove(database);
        int zipError = 0;
        zip_t* archive = zip_open(archivePath.c_str(), ZIP_RDONLY, &zipError);
        sqlite3* db = nullptr;
        if (!archive || sqlite3_open(database.c_str(), &db) != SQLITE_OK) {
            state.SkipWithError("cannot open the archive or the database");
            break;
        }
        sqlite3_exec(db, "CREATE TABLE content (name TEXT PRIMARY KEY, data BLOB)", nullptr, nullptr,
                     nullptr);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO content VALUES (?, ?)", -1, &insert, nullptr);
        const zip_int64_t entries = zip_get_num_entries(archive, 0);
        std::vector<char> data;
        for (zip_int64_t index = 0; index < entries; ++index) {
            zip_stat_t stat{};
            zip_stat_index(archive, static_cast<zip_uint64_t>(index), 0, &stat);
            data.resize(static_cast<size_t>(stat.size));
            zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(index), 0);
            if (!file || zip_fread(file, data.data(), stat.size) != static_cast<zip_int64_t>(stat.size)) {
                state.SkipWithError("cannot read an archive member");
            }
            if (file) {
                zip_fclose(file);
            }
            sqlite3_bind_text(insert, 1, stat.name, -1, SQLITE_TRANSIENT);
            sqlite3_bind_blob(insert, 2, data.data(), static_cast<int>(data.size()), SQLITE_STATIC);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        zip_close(archive);
    }
    std::filesystem::remove(database);
}

} // namespace

BENCHMARK(BM_EngineStartOnTheSampleMall)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ReferenceArchiveIntoPlainSqlite)->Unit(benchmark::kMillisecond)->UseRealTime();

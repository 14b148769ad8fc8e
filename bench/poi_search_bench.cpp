// Milliseconds per keystroke query of the POI manager's search (1-, 2- and 3-word queries and one that
// matches nothing) over the sample mall's points of interest and over 10,000 and 100,000 generated ones
// with titles and keywords in English, German and Chinese, beside SQLite's FTS5 prefix query over the
// same titles and keywords in the same program; and the time the POI manager takes to load a site of
// 10,000 points of interest from the enciphered cache (read, sort, translators, indexes).
//
// BM_Keystrokes types a few queries a character at a time (every prefix is one keystroke's query; one
// iteration types them all) and reports the p50 and p99 of one keystroke, in wall time and in processor
// time: the searcher with the site's search index, the same searcher scanning the whole list, and FTS5.
// BM_PoiSearchIndexBuild reports the index's build time and its bytes per place.
//
// The search does more than FTS5 (fuzzy title matches, ranking passes, grouping, translation); FTS5 is
// the yardstick of what an index answers per keystroke.
#include "engine/content/__ZLVDataStorage.h"
#include "engine/content/json/__ZLVJsonToPoiConverter.h"
#include "engine/core/JsonReader.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/model/__ZLVSite.h"
#include "engine/poi/__ZLVPoi.h"
#include "engine/poi/__ZLVPoiContainer.h"
#include "engine/poi/__ZLVPoiManager.h"
#include "engine/poi/__ZLVPoiSearchIndex.h"
#include "engine/poi/__ZLVPoiSearcher.h"
#include "engine/routing/__ZLVPathManager.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using PoiList = std::vector<std::shared_ptr<__ZLVPoi>>;

constexpr int32_t kPoiBenchMallSite = 1;
constexpr int32_t kPoiBenchGeneratedSite = 2;
constexpr int32_t kPoiBenchLargeSite = 3;
constexpr int kPoiBenchGeneratedCount = 10000;
constexpr int kPoiBenchLargeCount = 100000;

PoiList poiBenchMall() {
    std::ifstream file(std::string(ZELVOR_SOURCE_DIR) + "/resources/sample-site/content/1/pois.json");
    std::stringstream text;
    text << file.rdbuf();
    const JsonDocument document(text.str());
    __ZLVJsonToPoiConverter converter;
    if (!document.ok() || !converter.parseGlobalData(document.root())) {
        throw std::runtime_error("cannot read the sample mall");
    }
    return converter.getPois()[kPoiBenchMallSite];
}

// Titles of two or three words drawn from three vocabularies, keywords from the same words.
PoiList poiBenchGenerated(int count) {
    const std::array<std::vector<std::string>, 3> words = {{
        {"coffee", "house",   "garden", "market", "fresh",  "corner",  "golden", "river",  "street", "bakery",
         "shoes",  "fashion", "books",  "music",  "sports", "kitchen", "studio", "travel", "optics", "toys"},
        {"bäckerei", "straße", "schön", "grün",  "küche", "bücher", "größe", "blumen", "spiel", "mode",
         "schuhe",   "laden",  "haus",  "markt", "reise", "kunst",  "ecke",  "licht",  "stadt", "wald"},
        {"咖啡", "书店", "花园", "市场", "面包", "鞋店", "时装", "音乐", "运动", "厨房",
         "玩具", "眼镜", "旅行", "茶馆", "火锅", "甜品", "超市", "银行", "药店", "影院"},
    }};
    const std::array<std::string, 4> types = {"shop", "restaurant", "service", "rest-area"};
    std::mt19937 random(7);
    PoiList pois;
    pois.reserve(count);
    for (int i = 0; i < count; ++i) {
        const auto& vocabulary = words[i % 3];
        std::uniform_int_distribution<size_t> pick(0, vocabulary.size() - 1);
        std::string title = vocabulary[pick(random)] + " " + vocabulary[pick(random)];
        if (random() % 2 == 0) {
            title += " " + vocabulary[pick(random)];
        }
        char feature[640];
        std::snprintf(
            feature, sizeof feature,
            R"({"type": "Feature", "geometry": {"type": "Point", "coordinates": [%.7f, %.7f]},)"
            R"( "properties": {"sid": 2, "bid": 20, "lvl": %d, "fid": "00000000-0000-4000-8000-%012x",)"
            R"( "typeCode": "%s", "name": "%s", "keywords": ["%s", "%s"]}})",
            120.07 + (i % 100) * 1e-5, 30.29 + (i / 100 % 1000) * 1e-5, i % 5, i + 1,
            types[i % types.size()].c_str(), title.c_str(), vocabulary[pick(random)].c_str(),
            vocabulary[pick(random)].c_str());
        const JsonDocument document(feature);
        pois.push_back(std::make_shared<__ZLVPoi>(document.root()));
    }
    return pois;
}

// One cache database holding both sites, one POI manager over it (both sites loaded once).
struct PoiBenchEngine {
    PoiBenchEngine() {
        __ZLVLogger::setMinimumLevel(__ZLVLogger::kError);
        std::filesystem::create_directories(folder);
        storage->init((folder / "zelvor-data-storage-bench.sqlite3").string(),
                      std::string("poi-search-bench-key-of-32-bytes", 32));
        mall = poiBenchMall();
        generated = poiBenchGenerated(kPoiBenchGeneratedCount);
        large = poiBenchGenerated(kPoiBenchLargeCount);
        storage->setPois(kPoiBenchMallSite, mall);
        storage->setPois(kPoiBenchGeneratedSite, generated);
        storage->setPois(kPoiBenchLargeSite, large);
        manager = std::make_shared<__ZLVPoiManager>(storage, std::weak_ptr<__ZLVDataManager>(),
                                                    std::weak_ptr<__ZLVUserManager>(), nullptr, nullptr,
                                                    std::weak_ptr<__ZLVPositionManager>(), pathManager);
        manager->hasContentForSite(kPoiBenchMallSite);
        manager->hasContentForSite(kPoiBenchGeneratedSite);
        manager->hasContentForSite(kPoiBenchLargeSite);
    }

    // The loaded site's index (built on the manager's own queue), waited for.
    std::shared_ptr<const __ZLVPoiSearchIndex> index(int32_t siteId) const {
        return manager->getSearchIndex(siteId, true);
    }
    ~PoiBenchEngine() {
        manager.reset();
        storage->closeDB();
        std::filesystem::remove_all(folder);
    }

    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "zelvor-poi-search-bench";
    std::shared_ptr<__ZLVDataStorage> storage = std::make_shared<__ZLVDataStorage>();
    std::shared_ptr<__ZLVPathManager> pathManager = std::make_shared<__ZLVPathManager>(
        nullptr, nullptr, nullptr, nullptr, std::weak_ptr<__ZLVPositionManager>());
    std::shared_ptr<__ZLVPoiManager> manager;
    PoiList mall;
    PoiList generated;
    PoiList large;
};

PoiBenchEngine& poiBenchEngine() {
    static PoiBenchEngine engine;
    return engine;
}

// An in-memory FTS5 index of the same titles and keywords, accents folded by the tokenizer.
class PoiBenchFts {
public:
    explicit PoiBenchFts(const PoiList& pois) {
        sqlite3_open(":memory:", &_db);
        exec("CREATE VIRTUAL TABLE pois USING fts5(title, keywords, tokenize = 'unicode61 remove_diacritics "
             "2')");
        exec("BEGIN");
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(_db, "INSERT INTO pois(title, keywords) VALUES (?, ?)", -1, &insert, nullptr);
        for (const auto& poi : pois) {
            std::string keywords;
            for (const std::string& keyword : poi->getKeywords(false)) {
                keywords += keyword + " ";
            }
            const std::string title = poi->getTitle(false);
            sqlite3_bind_text(insert, 1, title.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 2, keywords.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        exec("COMMIT");
        sqlite3_prepare_v2(_db, "SELECT rowid FROM pois WHERE pois MATCH ? ORDER BY rank", -1, &_query,
                           nullptr);
    }
    ~PoiBenchFts() {
        sqlite3_finalize(_query);
        sqlite3_close(_db);
    }

    // Each word of the query as a quoted prefix term; all must match.
    size_t search(const std::string& query) {
        std::string match;
        std::istringstream words(query);
        for (std::string word; words >> word;) {
            match += (match.empty() ? "\"" : " \"") + word + "\"*";
        }
        sqlite3_bind_text(_query, 1, match.c_str(), -1, SQLITE_TRANSIENT);
        size_t rows = 0;
        while (sqlite3_step(_query) == SQLITE_ROW) {
            ++rows;
        }
        sqlite3_reset(_query);
        return rows;
    }

private:
    void exec(const char* sql) {
        if (sqlite3_exec(_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
            throw std::runtime_error(sqlite3_errmsg(_db));
        }
    }

    sqlite3* _db = nullptr;
    sqlite3_stmt* _query = nullptr;
};

// Query texts per data set: one, two and three words, and one that matches nothing.
const std::array<std::string, 4> kPoiBenchMallQueries = {"wash", "rest area", "calvin klein jeans", "qxzv"};
const std::array<std::string, 4> kPoiBenchGeneratedQueries = {"coff", "golden river", "grün bücher ecke",
                                                              "qxzv"};

const std::string& poiBenchQuery(const benchmark::State& state) {
    return state.range(0) == kPoiBenchMallSite ? kPoiBenchMallQueries[state.range(1)]
                                               : kPoiBenchGeneratedQueries[state.range(1)];
}

void BM_PoiManagerSearch(benchmark::State& state) {
    PoiBenchEngine& engine = poiBenchEngine();
    const auto site = std::make_shared<__ZLVSite>(static_cast<int32_t>(state.range(0)), "", "");
    const std::string& query = poiBenchQuery(state);
    size_t groups = 0;
    for (auto _ : state) {
        groups = engine.manager->searchPois(site, query, {}, false)->getPoiGroupList().size();
        benchmark::DoNotOptimize(groups);
    }
    state.SetLabel(query + " (" + std::to_string(groups) + " groups)");
}

void BM_Fts5PrefixQuery(benchmark::State& state) {
    PoiBenchEngine& engine = poiBenchEngine();
    static PoiBenchFts mallIndex(engine.mall);
    static PoiBenchFts generatedIndex(engine.generated);
    PoiBenchFts& index = state.range(0) == kPoiBenchMallSite ? mallIndex : generatedIndex;
    const std::string& query = poiBenchQuery(state);
    size_t rows = 0;
    for (auto _ : state) {
        rows = index.search(query);
        benchmark::DoNotOptimize(rows);
    }
    state.SetLabel(query + " (" + std::to_string(rows) + " rows)");
}

// Typed a byte at a time: every prefix (at a character boundary) is one keystroke's query.
std::vector<std::string> poiBenchKeystrokes(int32_t siteId) {
    const std::vector<std::string> typed =
        siteId == kPoiBenchMallSite
            ? std::vector<std::string>{"wash", "rest area", "calvin klein jeans", "starbucks coffee", "qxzv"}
            : std::vector<std::string>{
                  "coffee house", "golden river", "grün bücher ecke", "bäckerei", "咖啡书店", "cfn", "qxzv"};
    std::vector<std::string> keystrokes;
    for (const std::string& text : typed) {
        for (size_t end = 1; end <= text.size(); ++end) {
            if (end == text.size() || (static_cast<unsigned char>(text[end]) & 0xC0) != 0x80) {
                keystrokes.push_back(text.substr(0, end));
            }
        }
    }
    return keystrokes;
}

const PoiList& poiBenchRecords(int32_t siteId) {
    PoiBenchEngine& engine = poiBenchEngine();
    return siteId == kPoiBenchMallSite ? engine.mall
                                       : (siteId == kPoiBenchGeneratedSite ? engine.generated : engine.large);
}

// This thread's processor time so far (milliseconds).
double poiBenchThreadMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

enum PoiBenchEngineKind { kPoiBenchIndexed = 0, kPoiBenchScan = 1, kPoiBenchFts5 = 2 };

// Every keystroke query in turn, each timed; p50 and p99 over all of them (milliseconds).
void BM_Keystrokes(benchmark::State& state) {
    PoiBenchEngine& engine = poiBenchEngine();
    const auto siteId = static_cast<int32_t>(state.range(0));
    const auto kind = static_cast<PoiBenchEngineKind>(state.range(1));
    const std::vector<std::string> keystrokes = poiBenchKeystrokes(siteId);
    const std::shared_ptr<const __ZLVPoiSearchIndex> index = engine.index(siteId);
    const std::shared_ptr<__ZLVPoiSearcher> searcher = engine.manager->getSearcher();
    if (!index || !index->isCurrent()) {
        state.SkipWithError("no current search index");
        return;
    }
    // The scan reads the list the index was built from (the loaded records, in the site's order).
    const PoiList& pois = index->getPois();
    // Built once per site: the benchmark library calls this function more than once.
    static std::map<int32_t, std::unique_ptr<PoiBenchFts>> ftsBySite;
    PoiBenchFts* fts = nullptr;
    if (kind == kPoiBenchFts5) {
        auto& built = ftsBySite[siteId];
        if (!built) {
            built = std::make_unique<PoiBenchFts>(poiBenchRecords(siteId));
        }
        fts = built.get();
    }
    // One iteration types every query once; each keystroke is timed on its own, in wall time and in
    // this thread's processor time (the search runs on the calling thread): on a shared machine the
    // second shows the work without the waits for a processor.
    std::vector<double> milliseconds;
    std::vector<double> cpuMilliseconds;
    for (auto _ : state) {
        double total = 0;
        for (const std::string& query : keystrokes) {
            const double cpuStart = poiBenchThreadMilliseconds();
            const auto start = std::chrono::steady_clock::now();
            size_t found = 0;
            if (kind == kPoiBenchIndexed) {
                found = searcher->searchIndex(*index, query, false)->getPoiGroupList().size();
            } else if (kind == kPoiBenchScan) {
                found = searcher->searchPois(pois, query, false)->getPoiGroupList().size();
            } else {
                found = fts->search(query);
            }
            benchmark::DoNotOptimize(found);
            const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
            cpuMilliseconds.push_back(poiBenchThreadMilliseconds() - cpuStart);
            milliseconds.push_back(took.count());
            total += took.count();
        }
        state.SetIterationTime(total / 1000);
    }
    const auto percentile = [](std::vector<double>& values, double p) {
        std::sort(values.begin(), values.end());
        return values.empty() ? 0.0
                              : values[std::min(values.size() - 1, static_cast<size_t>(p * values.size()))];
    };
    state.counters["p50_ms"] = percentile(milliseconds, 0.50);
    state.counters["p99_ms"] = percentile(milliseconds, 0.99);
    state.counters["p50_cpu_ms"] = percentile(cpuMilliseconds, 0.50);
    state.counters["p99_cpu_ms"] = percentile(cpuMilliseconds, 0.99);
    state.counters["keystrokes"] = static_cast<double>(keystrokes.size());
    state.SetLabel(kind == kPoiBenchIndexed ? "indexed" : (kind == kPoiBenchScan ? "scan" : "fts5"));
}

// Building a site's search index from its loaded records; bytes per place of the index itself.
void BM_PoiSearchIndexBuild(benchmark::State& state) {
    PoiBenchEngine& engine = poiBenchEngine();
    const auto siteId = static_cast<int32_t>(state.range(0));
    const PoiList pois = engine.index(siteId)->getPois();
    size_t bytes = 0;
    for (auto _ : state) {
        const __ZLVPoiSearchIndex index(pois);
        bytes = index.getMemoryBytes();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes_per_place"] = static_cast<double>(bytes) / static_cast<double>(pois.size());
    state.counters["places"] = static_cast<double>(pois.size());
}

void BM_PoiManagerSiteLoad(benchmark::State& state) {
    PoiBenchEngine& engine = poiBenchEngine();
    for (auto _ : state) {
        engine.manager->resetCache(kPoiBenchGeneratedSite);
        benchmark::DoNotOptimize(engine.manager->hasContentForSite(kPoiBenchGeneratedSite));
    }
}

void poiBenchQueries(benchmark::internal::Benchmark* bench) {
    for (const int64_t site : {kPoiBenchMallSite, kPoiBenchGeneratedSite}) {
        for (int64_t query = 0; query < 4; ++query) {
            bench->Args({site, query});
        }
    }
    bench->ArgNames({"site", "query"})->Unit(benchmark::kMillisecond);
}

// The search runs on the manager queue: wall time is what a keystroke waits.
BENCHMARK(BM_PoiManagerSearch)->Apply(poiBenchQueries)->UseRealTime();
BENCHMARK(BM_Fts5PrefixQuery)->Apply(poiBenchQueries);
BENCHMARK(BM_PoiManagerSiteLoad)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Keystrokes)
    ->ArgsProduct({{kPoiBenchMallSite, kPoiBenchGeneratedSite, kPoiBenchLargeSite},
                   {kPoiBenchIndexed, kPoiBenchScan, kPoiBenchFts5}})
    ->ArgNames({"site", "engine"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PoiSearchIndexBuild)
    ->Arg(kPoiBenchMallSite)
    ->Arg(kPoiBenchGeneratedSite)
    ->Arg(kPoiBenchLargeSite)
    ->ArgName("site")
    ->Unit(benchmark::kMillisecond);

} // namespace

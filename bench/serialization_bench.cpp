// Writing and reading back a list of 10,000 small records: the versioned binary form (as values and
// as shared pointers) beside nlohmann-json's MessagePack encoding of the same records.
#include "engine/core/__ZLVRecordSerializer.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <sstream>

namespace {

constexpr int kRecordCount = 10'000;
// Feeds both the type's own constant and the registration below, so the two can't drift apart.
constexpr auto kBenchCode = static_cast<__ZLVSerializedType>(200);

// About the size of a stored point of interest's scalar part.
struct Place {
    static constexpr __ZLVSerializedType kSerializedType = kBenchCode;
    int32_t _id = 0;
    int32_t _level = 0;
    double _latitude = 0;
    double _longitude = 0;
    bool _enabled = false;
    std::string _title;
    __ZLVTime::TimePoint _updated{};
    std::vector<int32_t> _tags;

    // Writes or reads, as the operation says, with the same chain of fields in the same order. The
    // chain stops at the first step that returns false. A member added here has to be added to the
    // MessagePack benchmark too, or the two forms no longer carry the same data.
    bool serialization(__ZLVSerializationOperation operation, std::iostream& stream) {
        // Worked out at compile time, so no record pays for it in the timed loop.
        static constexpr uint32_t kWord = ZLV::versionWord("Place", 1);
        __ZLVRecordSerializer record(operation, stream, kWord);
        return record.begin() && record.field("_id", _id) && record.field("_level", _level) &&
               record.field("_latitude", _latitude) && record.field("_longitude", _longitude) &&
               record.field("_enabled", _enabled) && record.field("_title", _title) &&
               record.field("_updated", _updated) && record.field("_tags", _tags) && record.end();
    }
};

// Runs while the program initialises, before a benchmark starts; the bool exists only to make that
// happen. Equality looks at _id alone, so it doesn't show that the other fields survived.
[[maybe_unused]] const bool kRegistered = ZLV::registerSerializedType<Place>(
    kBenchCode, +[] { return new Place(); }, +[](const Place& a, const Place& b) { return a._id == b._id; });

std::vector<Place> makePlaces() {
    std::vector<Place> places(kRecordCount);
    for (int i = 0; i < kRecordCount; ++i) {
        Place& p = places[static_cast<size_t>(i)];
        p._id = i;
        // Cycles through -1 to 3, so negative numbers are covered: i = 7 gives 7 % 5 - 1 = 1.
        p._level = i % 5 - 1;
        p._latitude = 60.1 + i * 1e-6;
        p._longitude = 24.9 - i * 1e-6;
        p._enabled = i % 3 != 0;
        p._title = "Place number " + std::to_string(i);
        p._updated = __ZLVTime::TimePoint(__ZLVTime::Duration(1'700'000'000'000'000 + i));
        p._tags = {i % 7, i % 11};
    }
    return places;
}

// Times writing and reading together, with the stream's construction; the records are made once,
// outside the loop.
void BM_ZelvorListOfValues(benchmark::State& state) {
    const auto places = makePlaces();
    size_t bytes = 0;
    for (auto _ : state) {
        // A new stream each round, so that reading starts at the first byte and the size covers
        // one list.
        std::stringstream stream;
        ZLV::serialize(stream, places);
        // Taken before the reading: the write position is then the number of bytes written.
        bytes = static_cast<size_t>(stream.tellp());
        std::vector<Place> back;
        if (!ZLV::deserialize(stream, back) || back.size() != places.size()) {
            state.SkipWithError("read back failed");
        }
        benchmark::DoNotOptimize(back);
    }
    state.counters["bytes"] = double(bytes);
    // Ten thousand records a round: 50 rounds count as 500,000 items.
    state.SetItemsProcessed(int64_t(state.iterations()) * kRecordCount);
}

// The pointers are all distinct and non-null, so neither a shared object nor an empty pointer is
// measured here.
void BM_ZelvorListOfSharedPointers(benchmark::State& state) {
    std::vector<std::shared_ptr<Place>> places;
    for (auto& p : makePlaces()) {
        places.push_back(std::make_shared<Place>(std::move(p)));
    }
    for (auto _ : state) {
        std::stringstream stream;
        ZLV::serialize(stream, places);
        std::vector<std::shared_ptr<Place>> back;
        if (!ZLV::deserialize(stream, back) || back.size() != places.size()) {
            state.SkipWithError("read back failed");
        }
        benchmark::DoNotOptimize(back);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kRecordCount);
}

void BM_ReferenceMessagePack(benchmark::State& state) {
    const auto places = makePlaces();
    size_t bytes = 0;
    for (auto _ : state) {
        nlohmann::json list = nlohmann::json::array();
        for (const auto& p : places) {
            // Each record becomes an array of eight values without field names. The reading below
            // relies on these positions, so a change of order must be made in both.
            list.push_back({p._id, p._level, p._latitude, p._longitude, p._enabled, p._title,
                            p._updated.time_since_epoch().count(), p._tags});
        }
        const std::vector<uint8_t> packed = nlohmann::json::to_msgpack(list);
        bytes = packed.size();
        // Decodes into a json tree first; the loop below then copies it into records, and both
        // steps are timed.
        const nlohmann::json read = nlohmann::json::from_msgpack(packed);
        std::vector<Place> back;
        back.reserve(read.size());
        for (const auto& item : read) {
            Place p;
            p._id = item[0].get<int32_t>();
            p._level = item[1].get<int32_t>();
            p._latitude = item[2].get<double>();
            p._longitude = item[3].get<double>();
            p._enabled = item[4].get<bool>();
            p._title = item[5].get<std::string>();
            p._updated = __ZLVTime::TimePoint(__ZLVTime::Duration(item[6].get<int64_t>()));
            p._tags = item[7].get<std::vector<int32_t>>();
            back.push_back(std::move(p));
        }
        benchmark::DoNotOptimize(back);
    }
    state.counters["bytes"] = double(bytes);
    state.SetItemsProcessed(int64_t(state.iterations()) * kRecordCount);
}

BENCHMARK(BM_ZelvorListOfValues)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZelvorListOfSharedPointers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReferenceMessagePack)->Unit(benchmark::kMillisecond);

} // namespace

// Feeds arbitrary rows to the readers of the content cache. The first byte picks the kind of row, the
// rest are its stored bytes, read as __ZLVDataStorage reads a row of that kind (the graph in its own
// form or deflated, whichever the bytes are). Nothing may crash, leak or throw out of a reader, and what
// the engine keeps of a read must hold together: it writes again, that row reads back, and writing it
// once more gives the same bytes (the same bytes in some order where the record holds hash maps, whose
// order a read does not keep).
#include "engine/backend/__ZLVNetworkPackage.h"
#include "engine/backend/__ZLVUserSession.h"
#include "engine/configuration/__ZLVConfiguration.h"
#include "engine/content/__ZLVDataTypeVersions.h"
#include "engine/content/storage/__ZLVDeflatedRecord.h"
#include "engine/core/ZLVSerialization.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/core/__ZLVValue.h"
#include "engine/input/__ZLVBeaconCodecInterface.h"
#include "engine/model/__ZLVCalculatedLocation.h"
#include "engine/model/__ZLVFeatureType.h"
#include "engine/model/__ZLVMappedBeacon.h"
#include "engine/model/__ZLVObstacle.h"
#include "engine/model/__ZLVSite.h"
#include "engine/model/__ZLVSiteGraph.h"
#include "engine/poi/__ZLVPoi.h"
#include "engine/services/__ZLVAnalyticsData.h"
#include "engine/services/__ZLVGeofence.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

enum class RowKind : uint8_t {
    Configuration,
    FeatureTypes,
    Analytics,
    UserSession,
    Versions,
    Graph,
    // The rest deflated here first, so that the graph reader is reached through a sound zlib stream.
    GraphDeflatedHere,
    Pois,
    Obstacles,
    Geofences,
    MappedBeacon,
    Codecs,
    Sites,
    SavedLocation,
    // Values sit inside features' properties; read alone, their nesting is reached sooner.
    Value,
    // A row of the network package queue's own database.
    NetworkPackage,
    Count
};

// Whether two writes of the same record may order its entries differently.
enum class Order { Kept, HashMaps };

[[noreturn]] void fail() {
    std::abort();
}

// The whole-value reads and writes, as the storage's serialized() and storageRead() do them.
template <class Stored> bool readValue(const std::string& bytes, Stored& value) {
    std::stringstream stream(bytes);
    return ZLV::deserialize(stream, value);
}

template <class Stored> std::optional<std::string> writeValue(const Stored& value) {
    std::stringstream stream;
    if (!ZLV::serialize(stream, value)) {
        return std::nullopt;
    }
    return std::move(stream).str();
}

// The records read with their own method (sessions, versions, saved locations, values).
template <class Record> bool readRecord(const std::string& bytes, Record& record) {
    std::stringstream stream(bytes);
    return record.serialization(__ZLVSerializationOperation::Deserialize, stream);
}

template <class Record> std::optional<std::string> writeRecord(Record& record) {
    std::stringstream stream;
    if (!record.serialization(__ZLVSerializationOperation::Serialize, stream)) {
        return std::nullopt;
    }
    return std::move(stream).str();
}

bool sameBytes(std::string first, std::string second, Order order) {
    if (order == Order::HashMaps) {
        std::sort(first.begin(), first.end());
        std::sort(second.begin(), second.end());
    }
    return first == second;
}

// What the engine keeps of a read, written: it must write, read back as the same kind of row, and write
// the same bytes again.
template <class Kept, class Read, class Write>
void checkRoundTrip(Kept& kept, const Read& read, const Write& write, Order order) {
    const std::optional<std::string> first = write(kept);
    if (!first) {
        fail();
    }
    Kept again{};
    if (!read(*first, again)) {
        fail();
    }
    const std::optional<std::string> second = write(again);
    if (!second || !sameBytes(*first, *second, order)) {
        fail();
    }
}

// A list the storage reads from one row: a list read whole is kept; a list under a key of the key-value
// store keeps the entries read before the damage (readKeyList), one stored per site does not.
template <class List> void fuzzList(const std::string& bytes, bool keepsPart, Order order) {
    List list;
    const bool read = readValue(bytes, list);
    if (read || keepsPart) {
        checkRoundTrip(list, readValue<List>, writeValue<List>, order);
    }
}

// A value read into a shared pointer (configurations, analytics, beacons, packages).
template <class Record> void fuzzPointer(const std::string& bytes, Order order) {
    std::shared_ptr<Record> record;
    if (readValue(bytes, record)) {
        checkRoundTrip(record, readValue<std::shared_ptr<Record>>, writeValue<std::shared_ptr<Record>>,
                       order);
    }
}

template <class Record> void fuzzRecord(const std::string& bytes, Order order) {
    Record record;
    if (readRecord(bytes, record)) {
        checkRoundTrip(record, readRecord<Record>, writeRecord<Record>, order);
    }
}

// As getGraph: a row that starts with the deflated form's word is inflated, any other is the graph's
// own form. A graph that fails to read is gone (the plain pointer's read destroys it).
std::unique_ptr<__ZLVSiteGraph> readGraphRow(const std::string& bytes, bool& read) {
    __ZLVSiteGraph* graph = nullptr;
    const auto readGraph = [&graph](std::iostream& stream) { return ZLV::deserialize(stream, graph); };
    if (__ZLVDeflatedRecord::isDeflated(bytes)) {
        read = __ZLVDeflatedRecord::read(bytes, readGraph);
    } else {
        std::stringstream stream(bytes);
        read = readGraph(stream);
    }
    if (!read && graph != nullptr) {
        fail();
    }
    return std::unique_ptr<__ZLVSiteGraph>(graph);
}

// As setGraph: the graph's own form, deflated.
std::optional<std::string> writeGraphRow(const __ZLVSiteGraph* graph) {
    return __ZLVDeflatedRecord::write([graph](std::iostream& stream) {
        __ZLVSiteGraph* const plain = const_cast<__ZLVSiteGraph*>(graph);
        return ZLV::serialize(stream, plain);
    });
}

void fuzzGraph(const std::string& bytes) {
    bool read = false;
    const std::unique_ptr<__ZLVSiteGraph> graph = readGraphRow(bytes, read);
    if (!read) {
        return;
    }
    // The deflated row the storage would write reads back, and the graph's own form is stable.
    const std::optional<std::string> row = writeGraphRow(graph.get());
    if (!row) {
        fail();
    }
    bool readAgain = false;
    const std::unique_ptr<__ZLVSiteGraph> again = readGraphRow(*row, readAgain);
    if (!readAgain) {
        fail();
    }
    __ZLVSiteGraph* const first = graph.get();
    __ZLVSiteGraph* const second = again.get();
    const std::optional<std::string> firstForm = writeValue(first);
    const std::optional<std::string> secondForm = writeValue(second);
    if (!firstForm || !secondForm || !sameBytes(*firstForm, *secondForm, Order::HashMaps)) {
        fail();
    }
}

void fuzzGraphDeflatedHere(const std::string& bytes) {
    const std::optional<std::string> row = __ZLVDeflatedRecord::write([&bytes](std::iostream& stream) {
        stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return !stream.fail();
    });
    if (!row) {
        fail();
    }
    fuzzGraph(*row);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    __ZLVLogger::setMinimumLevel(__ZLVLogger::kOff);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const auto kind = static_cast<RowKind>(data[0] % static_cast<uint8_t>(RowKind::Count));
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (kind) {
    case RowKind::Configuration:
        fuzzPointer<__ZLVConfiguration>(bytes, Order::HashMaps);
        break;
    case RowKind::FeatureTypes:
        fuzzList<std::vector<std::shared_ptr<__ZLVFeatureType>>>(bytes, true, Order::HashMaps);
        break;
    case RowKind::Analytics:
        fuzzPointer<__ZLVAnalyticsData>(bytes, Order::Kept);
        break;
    case RowKind::UserSession:
        fuzzRecord<__ZLVUserSession>(bytes, Order::Kept);
        break;
    case RowKind::Versions:
        fuzzRecord<__ZLVDataTypeVersions>(bytes, Order::HashMaps);
        break;
    case RowKind::Graph:
        fuzzGraph(bytes);
        break;
    case RowKind::GraphDeflatedHere:
        fuzzGraphDeflatedHere(bytes);
        break;
    case RowKind::Pois:
        fuzzList<std::vector<std::shared_ptr<__ZLVPoi>>>(bytes, false, Order::HashMaps);
        break;
    case RowKind::Obstacles:
        fuzzList<std::vector<__ZLVObstacle>>(bytes, false, Order::HashMaps);
        break;
    case RowKind::Geofences:
        fuzzList<std::vector<std::shared_ptr<__ZLVGeofence>>>(bytes, false, Order::HashMaps);
        break;
    case RowKind::MappedBeacon:
        fuzzPointer<__ZLVMappedBeacon>(bytes, Order::HashMaps);
        break;
    case RowKind::Codecs:
        fuzzList<std::vector<std::shared_ptr<__ZLVBeaconCodecInterface>>>(bytes, true, Order::HashMaps);
        break;
    case RowKind::Sites:
        fuzzList<std::vector<std::shared_ptr<__ZLVSite>>>(bytes, true, Order::HashMaps);
        break;
    case RowKind::SavedLocation:
        fuzzRecord<__ZLVCalculatedLocation>(bytes, Order::Kept);
        break;
    case RowKind::Value:
        fuzzRecord<__ZLVValue>(bytes, Order::HashMaps);
        break;
    case RowKind::NetworkPackage:
        fuzzPointer<__ZLVNetworkPackage>(bytes, Order::Kept);
        break;
    case RowKind::Count:
        break;
    }
    return 0;
}

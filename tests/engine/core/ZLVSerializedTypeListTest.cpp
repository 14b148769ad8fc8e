// The stored forms of every registered record class, pinned: a cache written by one build of the engine
// must read back in the next, so a changed version word, a changed type code or fields stored in
// another order must fail here, not on a user's device.
#include "engine/core/ZLVSerializedTypeRegistry.h"

#include "ar/engine/__ZLVARPathNode.h"
#include "engine/backend/__ZLVApiRequest.h"
#include "engine/backend/__ZLVNetworkPackage.h"
#include "engine/configuration/__ZLVConfiguration.h"
#include "engine/configuration/__ZLVConfigurationSection.h"
#include "engine/core/JsonReader.h"
#include "engine/core/ZLVChecksums.h"
#include "engine/core/ZLVSerialization.h"
#include "engine/core/__ZLVUuid.h"
#include "engine/core/__ZLVValue.h"
#include "engine/input/__ZLVBeaconCodec.h"
#include "engine/input/__ZLVBeaconCodecEncryption.h"
#include "engine/input/__ZLVBeaconCodecField.h"
#include "engine/input/__ZLVBeaconCodecMappedField.h"
#include "engine/input/__ZLVBeaconCodecScramble.h"
#include "engine/input/__ZLVJsonBeaconCodec.h"
#include "engine/model/__ZLVBuilding.h"
#include "engine/model/__ZLVCalculatedLocation.h"
#include "engine/model/__ZLVFeature.h"
#include "engine/model/__ZLVFeatureType.h"
#include "engine/model/__ZLVGeoCircle.h"
#include "engine/model/__ZLVGeoLineString.h"
#include "engine/model/__ZLVGeoMultiLineString.h"
#include "engine/model/__ZLVGeoMultiPoint.h"
#include "engine/model/__ZLVGeoMultiPolygon.h"
#include "engine/model/__ZLVGeoPoint.h"
#include "engine/model/__ZLVGeoPolygon.h"
#include "engine/model/__ZLVGeometryCollection.h"
#include "engine/model/__ZLVLevel.h"
#include "engine/model/__ZLVLocation.h"
#include "engine/model/__ZLVMappedBeacon.h"
#include "engine/model/__ZLVObstacle.h"
#include "engine/model/__ZLVSite.h"
#include "engine/model/__ZLVSiteGraph.h"
#include "engine/poi/__ZLVPoi.h"
#include "engine/poi/__ZLVPoiContainer.h"
#include "engine/poi/__ZLVPoiGroup.h"
#include "engine/routing/__ZLVGraphNode.h"
#include "engine/routing/__ZLVPathNode.h"
#include "engine/services/__ZLVAnalyticsData.h"
#include "engine/services/__ZLVAnalyticsPathFindingData.h"
#include "engine/services/__ZLVAnalyticsSearchData.h"
#include "engine/services/__ZLVGeofence.h"
#include "support/LogCapture.h"
#include "support/ManualClock.h"
#include "support/SerializationTestRecords.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using T = __ZLVSerializedType;

// Writes two lower-case digits a byte, the high half first and without separators: 0xa5 gives "a5"
// and 0x07 gives "07". The golden texts in storedForms() are compared with this output as plain
// strings, so a change of case or spacing here would make them fail although no stored form had
// changed.
std::string toHex(const std::string& bytes) {
    static const char* const kDigits = "0123456789abcdef";
    std::string hex;
    // The unsigned type is needed: where plain char is signed, a byte such as 0xef would be
    // negative, and its shifted value would index before the start of kDigits. As 239 it gives 239
    // >> 4 = 14 and 239 & 15 = 15, so "ef".
    for (const unsigned char byte : bytes) {
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 15];
    }
    return hex;
}

// What a row pins: long forms (whole configurations) by their length and MD5 digest, the others byte
// for byte.
std::string pinned(const std::string& bytes) {
    // The limit counts bytes, not hex digits, and includes 1024 itself, so the longest text pinned
    // in full has 2048 digits. The 52755 bytes of the __ZLVConfiguration row go beyond it. If the
    // limit is lowered, goldens of rows above the new value switch to the digest form and have to
    // be derived again.
    constexpr size_t kLongestPinnedByteForByte = 1024;
    // The digest text carries the length too, so a mismatch tells at once whether the form grew,
    // shrank or kept its size. It cannot tell where the bytes differ, which the hex text does.
    return bytes.size() <= kLongestPinnedByteForByte
               ? toHex(bytes)
               : std::to_string(bytes.size()) + " bytes, md5 " + ZLV::md5Hex(bytes);
}

// Takes a non-const reference because one serialization() method serves both directions: the
// operation argument decides whether the stream is filled from the record or the record from the
// stream.
template <class Record> std::string written(Record& record) {
    std::stringstream stream;
    // EXPECT lets the function go on after a failed write, so the caller still gets the bytes that
    // reached the stream, and the later comparisons can show how far the form got.
    EXPECT_TRUE(record.serialization(__ZLVSerializationOperation::Serialize, stream));
    return stream.str();
}

// The outcome of one row: the stored form of the populated instance and what reading it back showed.
struct Outcome {
    // Kept raw, not as hex, because the test copies the version word out of the first four bytes
    // and compares lengths in bytes.
    std::string bytes;
    // Asked of the populated record instead of being copied from the row, so a class that answers
    // with the code of another class is caught.
    int32_t reportedCode = 0;
    // True when reading succeeded and also used up the form to its last byte. A reader that stops
    // one field short leaves it false.
    bool readBack = false;
    // Judged apart from readBack, since a reader may accept the bytes and still put two values of
    // one type in each other's place.
    bool readBackEqual = false;
    // The form written from the record that was read back. It shows whether reading dropped
    // something that writing needs.
    std::string rewritten;
    // Carries the check for the codes in kWithHashMaps, where `rewritten` may differ from `bytes`
    // although nothing was lost.
    bool rewrittenReadsBackEqual = false;
};

// One row of the table. The record's C++ type does not appear here: form() hides it inside `run`,
// which lets rows of unrelated classes share one vector.
struct StoredForm {
    // Given as text and not taken from the C++ type, so it keeps the spelling the stored forms
    // were written with even if the class is renamed in the source.
    std::string className; // the class-name text of its version word
    // Added to the checksum of className to give the version word. The constants count per class,
    // such as 1 for __ZLVGeoPoint and 15 for __ZLVConfiguration, so raising one leaves the words
    // of the other classes alone.
    uint32_t constant;     // the class constant of its version word
    T code;
    // Called by the test, not while the table is built. EveryRegisteredCodeHasARow can therefore
    // go through the rows without making a single record, and a failure inside is reported under
    // the trace of its own row.
    std::function<Outcome()> run;
    std::string golden; // pinned(bytes), derived once from a reviewed build
};

// The document goes into `keep` before its root is handed out, so it outlives the returned value,
// which may refer into it. Holding it by unique_ptr keeps its address the same when the vector
// grows.
JsonValue parsed(const std::string& text, std::vector<std::unique_ptr<JsonDocument>>& keep) {
    keep.push_back(std::make_unique<JsonDocument>(text));
    // A parse error is recorded together with the text that caused it, but the root is still
    // returned and the test goes on. When a row fails in several places, this message is the one
    // to read first.
    EXPECT_TRUE(keep.back()->ok()) << text;
    return keep.back()->root();
}

// A row for `Record`: `populate` makes the instance; the empty one it is read into comes from the
// factory of `code`, or is default-made where the code makes nothing.
template <class Record>
StoredForm form(std::string className, uint32_t constant, T code,
                std::function<std::shared_ptr<Record>()> populate, std::string golden) {
    // Captures by value because the lambda outlives this call: it is stored in the row and run
    // later. Record is fixed here at compile time, so the steps below can use its own
    // serialization() and constructors.
    auto run = [code, populate] {
        Outcome outcome;
        const std::shared_ptr<Record> record = populate();
        outcome.bytes = written(*record);
        outcome.reportedCode = ZLV::serialization_detail::serializedTypeOf(*record);
        // This may be null: under code 62 the factory makes nothing, as
        // CodeSixtyTwoIsComparedButNeverMade shows, and the default-made instance below takes
        // over. Asking the factory first means that, where it does make a record, the form is read
        // into the instance a reader of stored pointers would get.
        std::shared_ptr<Record> fresh = ZLV::deserializationFactory<Record>(code);
        // A plain `if` would not do: the make_shared call would then have to compile for a Record
        // without a default constructor too, and its row could not be built.
        if constexpr (std::is_default_constructible_v<Record>) {
            if (!fresh) {
                fresh = std::make_shared<Record>();
            }
        }
        // Reached when the factory makes nothing and Record cannot be default-made. Leaving here
        // avoids a null dereference; the bytes and the code are already filled in, while the flags
        // stay false and `rewritten` stays empty, so further expectations of the row fail beside
        // this one.
        if (!fresh) {
            ADD_FAILURE() << "nothing to read the stored form into";
            return outcome;
        }
        // A new stream over a copy of the bytes, so reading starts at the version word and the end
        // of the stream is the end of the form.
        std::stringstream stream(outcome.bytes);
        // After a successful read peek() must find the end of the stream. Without this a 20-byte
        // form of which the reader takes 12 would count as read, yet in a cache the next record
        // would then be looked for in the middle of this one. The && keeps the order: the end is
        // examined after the read.
        outcome.readBack = fresh->serialization(__ZLVSerializationOperation::Deserialize, stream) &&
                           stream.peek() == std::char_traits<char>::eof();
        // The comparison is chosen by the code and works on untyped pointers, so the code must
        // belong to the class both pointers refer to. Nothing at compile time would notice a row
        // that pairs a class with the code of another.
        outcome.readBackEqual = ZLV::serializedTypeIsEqual(code, static_cast<const void*>(record.get()),
                                                           static_cast<const void*>(fresh.get()));
        // Has to be taken before the second read below, because `again` may turn out to be the
        // same object as `fresh` and would then be read over.
        outcome.rewritten = written(*fresh);
        // Where the factory can make one, the rewritten form goes into a second instance that has
        // held nothing so far, so values left from the first read cannot hide a field that is not
        // read.
        std::shared_ptr<Record> again = ZLV::deserializationFactory<Record>(code);
        if (!again) {
            again = fresh; // read over: every field is replaced
        }
        std::stringstream rewrittenStream(outcome.rewritten);
        // Compared with the first record, not with `fresh`, so the chain of write, read, write and
        // read ends where it began. The end of the stream is not examined here; for the rows that
        // rely on this flag the test compares the length of the rewritten form with the first one
        // instead.
        outcome.rewrittenReadsBackEqual =
            again->serialization(__ZLVSerializationOperation::Deserialize, rewrittenStream) &&
            ZLV::serializedTypeIsEqual(code, static_cast<const void*>(record.get()),
                                       static_cast<const void*>(again.get()));
        return outcome;
    };
    return {std::move(className), constant, code, run, std::move(golden)};
}

// Keeps the parsed documents until the program ends, because records made from them may still
// refer to their values. A call of json() adds one document and nothing is taken out, so the list
// grows with each run of a row that parses text.
std::vector<std::unique_ptr<JsonDocument>> gDocuments;

JsonValue json(const std::string& text) {
    return parsed(text, gDocuments);
}

// The outline shared by level() and building(), and by the site row. Its ring has four points, the
// last equal to the first, which closes it. GeoJSON puts longitude first, so [14.5, 46.05] is the
// same spot as __ZLVGeoPoint(46.05, 14.5) in the rows below.
__ZLVGeoPolygon outline() {
    // fromJson() gives a pointer to the base geometry, so the cast is needed to copy the result
    // out as a polygon. The text has to remain a Polygon, since the pointer is dereferenced at
    // once.
    return *std::dynamic_pointer_cast<__ZLVGeoPolygon>(__ZLVGeometry::fromJson(
        R"({"type": "Polygon", "coordinates": [[[14.5, 46.05], [14.501, 46.05], [14.501, 46.051], [14.5, 46.05]]]})"));
}

std::shared_ptr<__ZLVGeometry> geometry(const std::string& text) {
    return __ZLVGeometry::fromJson(text);
}

// Gives the populate function of a geometry row. The "type" in the text and the template argument
// must agree, for example "LineString" with __ZLVGeoLineString: on a mismatch the cast yields
// null, and form() dereferences what populate returns.
template <class Geometry> std::function<std::shared_ptr<Geometry>()> geometryOf(std::string text) {
    // The text is captured by value because the parameter is gone by the time the row runs;
    // parsing waits until then.
    return [text] { return std::dynamic_pointer_cast<Geometry>(geometry(text)); };
}

// Stands alone in the __ZLVLevel row and is nested by building(), which the site row nests in
// turn. A change here, or in how a level is stored, therefore alters three goldens: level,
// building and site.
std::shared_ptr<__ZLVLevel> level() {
    auto made = std::make_shared<__ZLVLevel>(2, "L2", "Second floor", nullptr, "Shops and food");
    made->setGeometry(outline());
    return made;
}

std::shared_ptr<__ZLVBuilding> building() {
    auto made = std::make_shared<__ZLVBuilding>(3, "B-3", "North wing", nullptr);
    made->addLevel(level());
    made->setGeometry(outline());
    // Neither T::Building nor T::Site is in kWithHashMaps, so their rewrite must match byte for
    // byte. With two entries this also checks that extra data is written in the same order after
    // being read back, which a single entry could not show.
    made->setExtraData({{"architect", "A"}, {"opened", "1999"}});
    // One hour. The value is not zero, because a zero offset would look the same as a field that
    // was left at zero.
    made->setUtcTimeOffsetSeconds(3600);
    return made;
}

// Used by the feature row and by CodeSixtyTwoIsComparedButNeverMade. sid, bid and lvl hold 12, 3
// and 2, so exchanging two of them in the stored order changes the bytes; title and rank add a
// text and one more number to the properties.
const char* const kFeatureText =
    R"({"type": "Feature", "geometry": {"type": "Point", "coordinates": [14.5, 46.05]},
        "properties": {"fid": "0b8f1d2e-3c4a-4b5c-9d6e-7f8091a2b3c4", "typeCode": "shop", "eid": "E-1",
        "sid": 12, "bid": 3, "lvl": 2, "title": "Bakery", "rank": 4}})";

// The fid is pasted between two raw literals without escaping, so it must be plain UUID text. Both
// callers pass the one ending in 1 while the neighbor ends in 2, so the node does not point at
// itself.
std::shared_ptr<__ZLVGraphNode> graphNode(const std::string& fid) {
    return std::make_shared<__ZLVGraphNode>(json(
        R"({"type": "Feature", "geometry": {"type": "Point", "coordinates": [14.5, 46.05]}, "properties": {"fid": ")" +
        fid + R"(", "typeCode": "graph-node", "sid": 12, "bid": 3, "lvl": 0,
        "neighbors": [{"fid": "00000000-0000-4000-8000-000000000002", "speed": 1.5}]}})"));
}

// The translations are nested two deep, language first and then field. "Bakery" and "Panaderia"
// differ, so a form that held the plain name where the translated one belongs would not match.
const char* const kPoiText =
    R"({"type": "Feature", "geometry": {"type": "Point", "coordinates": [14.5, 46.05]},
        "properties": {"fid": "1c8f1d2e-3c4a-4b5c-9d6e-7f8091a2b3c4", "typeCode": "shop", "sid": 12, "bid": 3,
        "lvl": 2, "name": "Bakery", "translations": {"es": {"name": "Panaderia"}}}})";

// sid, bid and lvl are 12, 3 and 1: three different numbers, as in the other texts, so no two can
// change places unnoticed.
const char* const kGeofenceText =
    R"({"type": "Feature", "geometry": {"type": "Point", "coordinates": [14.5, 46.05]},
        "properties": {"fid": "5b8f1d2e-3c4a-4b5c-9d6e-7f8091a2b3c4", "typeCode": "zone", "sid": 12, "bid": 3,
        "lvl": 1}})";

// Appears in the search row and the path finding row, and through both in the __ZLVAnalyticsData
// row, so another value here would alter three goldens.
const __ZLVUuid kDestination("2d8f1d2e-3c4a-4b5c-9d6e-7f8091a2b3c4");

// Sits inside the forms of the search and path finding data. The __ZLVCalculatedLocation row
// repeats the same values, so when that row fails together with the analytics rows, the change is
// in the location and not in the analytics classes. Keep the two sets of values alike for that to
// hold.
__ZLVCalculatedLocation calculatedLocation() {
    using C = __ZLVCalculatedLocation;
    // 3.5, 0.25 and 0.125 are exact in binary floating point, so they can be compared after
    // reading without a tolerance, and no two are alike, so an exchange of two of them shows.
    C made(__ZLVLocation(__ZLVGeoPoint(46.05, 14.5), 2, 12, 3), __ZLVCalculatedLocationType::Outdoor,
           __ZLVCalculatedLocationState::Active, C::Accuracy(3.5), C::Heading(0.25),
           C::HeadingAccuracy(0.125), __ZLVHeadingAccuracyClass::High);
    // A fixed time keeps the pinned bytes the same in each run. The count ends in 456 and not in
    // zeros, so a form that cut the time to a coarser unit would no longer match.
    made.setTimestamp(__ZLVTime::TimePoint(__ZLVTime::Duration(1700000000123456)));
    return made;
}

// A navigation of 90 s (its start is not stored, its duration is).
__ZLVAnalyticsPathFindingData pathFindingData() {
    // The clock is not handed to the record, so it acts on the time the engine itself reads. It
    // has to be declared before the record is made, because the start of the navigation is taken
    // then.
    ManualClock clock;
    __ZLVAnalyticsPathFindingData made(kDestination, false, calculatedLocation(), "bak");
    // The clock counts microseconds: 90'000'000 of them are the 90 s. The order matters: the
    // record is made, time passes, and updateDuration() then measures the difference. Advancing
    // before the record exists would leave a duration of 0.
    clock.advance(90'000'000);
    made.updateDuration();
    made.setIsComplete(true);
    return made;
}

// The two results differ from their first byte on (2d and 3e), so a form that listed them in the
// other order would not match its golden.
__ZLVAnalyticsSearchData searchData() {
    return __ZLVAnalyticsSearchData("bakery", true, calculatedLocation(),
                                    {kDestination, __ZLVUuid("3e8f1d2e-3c4a-4b5c-9d6e-7f8091a2b3c4")});
}

// Stored alone in the __ZLVApiRequest row and within the package in the __ZLVNetworkPackage row,
// so a change in how a request is stored shows in both.
std::shared_ptr<__ZLVApiRequest> apiRequest() {
    auto made = std::make_shared<__ZLVApiRequest>("/positions?site=12", __ZLVHttpMethod::Post, R"({"x": 1})",
                                                  __ZLVHttpTaskType::Data);
    // Per-send values, not stored.
    made->setBaseUrl("https://backend.example");
    // The record read back has neither token nor base URL, yet the rows expect it to equal this
    // one, so the comparison of requests has to leave both values out. If either were ever written
    // to the form, the bytes would grow and both rows that use this request would fail.
    made->setJwtToken("token");
    return made;
}

// Has a row of its own and is also the first field in the __ZLVBeaconCodec row, where its form is
// nested.
std::shared_ptr<__ZLVBeaconCodecField> codecField() {
    return std::make_shared<__ZLVBeaconCodecField>("major", 16, 16, __ZLVBeaconCodecFieldTypeUnsignedInteger);
}

std::shared_ptr<__ZLVBeaconCodecMappedField> codecMappedField() {
    // 32 and 8 differ, and so do "a5" and "f0", so an exchange of the two numbers or of the two
    // texts shows in the bytes.
    return std::make_shared<__ZLVBeaconCodecMappedField>("kind", 32, 8, "a5", __ZLVValue(std::string("door")),
                                                         "f0");
}

// One row per registered record class with a stored form: the class-name text and constant of its
// version word, its type code, how to populate it (every field set, fields of one type set apart) and
// its pinned stored form. A new record class joins here: run the test once with an empty golden text,
// review the printed form (field by field, against the record's serialization) and check it in. The
// pinned forms were derived once from the build they were reviewed with; they change only with a new
// version word.
std::vector<StoredForm> storedForms() {
    // The order of the rows carries no meaning: one test runs them one by one, the other collects
    // their codes in a set. Rows make their own records when run, so one can be added, moved or
    // dropped without touching the rest.
    return {
        form<__ZLVMappedBeacon>(
            "__ZLVMappedBeacon", 5, T::MappedBeacon,
            [] {
                // major is 100 and minor 7, so the two cannot be exchanged unnoticed. The
                // properties are held as a map of several entries, which is why this code is
                // listed in kWithHashMaps.
                return std::make_shared<__ZLVMappedBeacon>(json(
                    R"({"type": "Feature", "geometry": {"type": "Point", "coordinates": [14.5, 46.05]},
        "properties": {"fid": "0b8f1d2e-3c4a-4b5c-9d6e-7f8091a2b3c4", "typeCode": "beacon", "sid": 12, "bid": 3,
        "lvl": 1, "uuid": "f7826da6-4fa2-4e98-8024-bc5b71e0893e", "major": 100, "minor": 7, "isEnabled": false}})"));
            },
            "a5cd4f0ac3fa4f0b346197da5c4b4a3c2e1d8f0bc4b3a291807f6e9d3d1837b6060000000000000062656163"
            "6f6edd2737b63a0000008aa3a23e66666666660647400000000000002d40a70d17998aa3a23e666666666606"
            "47400000000000002d40010000000c000000030000003d1837b60000000000000000551437b6070000000000"
            "00003d1837b609000000000000006973456e61626c6564bc8896ef070000003d1837b6000000000000000000"
            "000000000000000000000000000000551437b600000000000000006d1037b60000000000000000346197da00"
            "0000000000000000000000000000003d1837b605000000000000006d616a6f72bc8896ef000000003d1837b6"
            "000000000000000064000000000000000000000000005940551437b600000000000000006d1037b600000000"
            "00000000346197da000000000000000000000000000000003d1837b605000000000000006d696e6f72bc8896"
            "ef000000003d1837b6000000000000000007000000000000000000000000001c40551437b600000000000000"
            "006d1037b60000000000000000346197da000000000000000000000000000000003d1837b604000000000000"
            "0075756964bc8896ef080000003d1837b60000000000000000c1bdf0ffffffffff000000007e842ec1551437"
            "b600000000000000006d1037b60000000000000000346197da984ea24fa66d82f73e89e0715bbc24803d1837"
            "b603000000000000006c766cbc8896ef000000003d1837b60000000000000000010000000000000000000000"
            "0000f03f551437b600000000000000006d1037b60000000000000000346197da000000000000000000000000"
            "000000003d1837b60300000000000000626964bc8896ef000000003d1837b600000000000000000300000000"
            "0000000000000000000840551437b600000000000000006d1037b60000000000000000346197da0000000000"
            "00000000000000000000003d1837b60300000000000000736964bc8896ef000000003d1837b6000000000000"
            "00000c000000000000000000000000002840551437b600000000000000006d1037b600000000000000003461"
            "97da00000000000000000000000000000000"),
        form<__ZLVGraphNode>(
            "__ZLVGraphNode", 6, T::GraphNode,
            [] { return graphNode("00000000-0000-4000-8000-000000000001"); },
            "7dfa2c16c3fa4f0b346197da004000000000000001000000000000803d1837b60a0000000000000067726170"
            "682d6e6f6465dd2737b63a0000008aa3a23e66666666660647400000000000002d40a70d17998aa3a23e6666"
            "6666660647400000000000002d40000000000c000000030000003d1837b60000000000000000551437b60400"
            "0000000000003d1837b609000000000000006e65696768626f7273bc8896ef060000003d1837b60000000000"
            "000000c1bdf0ffffffffff000000007e842ec1551437b600000000000000006d1037b60100000000000000dd"
            "2737b629000000bc8896ef050000003d1837b60000000000000000c1bdf0ffffffffff000000007e842ec155"
            "1437b602000000000000003d1837b605000000000000007370656564dd2737b629000000bc8896ef01000000"
            "3d1837b600000000000000000100000000000000000000000000f83f551437b600000000000000006d1037b6"
            "0000000000000000346197da000000000000000000000000000000003d1837b60300000000000000666964dd"
            "2737b629000000bc8896ef080000003d1837b60000000000000000c1bdf0ffffffffff000000007e842ec155"
            "1437b600000000000000006d1037b60000000000000000346197da004000000000000002000000000000806d"
            "1037b60000000000000000346197da00000000000000000000000000000000346197da000000000000000000"
            "000000000000003d1837b603000000000000006c766cbc8896ef000000003d1837b600000000000000000000"
            "0000000000000000000000000000551437b600000000000000006d1037b60000000000000000346197da0000"
            "00000000000000000000000000003d1837b60300000000000000626964bc8896ef000000003d1837b6000000"
            "000000000003000000000000000000000000000840551437b600000000000000006d1037b600000000000000"
            "00346197da000000000000000000000000000000003d1837b60300000000000000736964bc8896ef00000000"
            "3d1837b600000000000000000c000000000000000000000000002840551437b600000000000000006d1037b6"
            "0000000000000000346197da000000000000000000000000000000006d1037b601000000000000007a4ec6c0"
            "346197da00400000000000000200000000000080000000000000f83ff52337b60000000000000000"),
        form<__ZLVSiteGraph>(
            "__ZLVSiteGraph", 8, T::SiteGraph,
            [] {
                // 12 is also the sid of the node added next. The neighbor that node names is not
                // in the graph, so storing and reading a graph must work without finding the
                // neighbor.
                auto made = std::make_shared<__ZLVSiteGraph>(12);
                // The same node as in the __ZLVGraphNode row, so that row's form is contained in
                // this one. A single node leaves no order of nodes open, but the entries inside
                // the node may still change places in the rewrite.
                made->addNode(graphNode("00000000-0000-4000-8000-000000000001"));
                return made;
            },
            "54e6a8fc0c000000551437b60100000000000000346197da00400000000000000100000000000080dd2737b6"
            "0c0000007dfa2c16c3fa4f0b346197da004000000000000001000000000000803d1837b60a00000000000000"
            "67726170682d6e6f6465dd2737b63a0000008aa3a23e66666666660647400000000000002d40a70d17998aa3"
            "a23e66666666660647400000000000002d40000000000c000000030000003d1837b600000000000000005514"
            "37b604000000000000003d1837b609000000000000006e65696768626f7273bc8896ef060000003d1837b600"
            "00000000000000c1bdf0ffffffffff000000007e842ec1551437b600000000000000006d1037b60100000000"
            "000000dd2737b629000000bc8896ef050000003d1837b60000000000000000c1bdf0ffffffffff000000007e"
            "842ec1551437b602000000000000003d1837b605000000000000007370656564dd2737b629000000bc8896ef"
            "010000003d1837b600000000000000000100000000000000000000000000f83f551437b60000000000000000"
            "6d1037b60000000000000000346197da000000000000000000000000000000003d1837b60300000000000000"
            "666964dd2737b629000000bc8896ef080000003d1837b60000000000000000c1bdf0ffffffffff000000007e"
            "842ec1551437b600000000000000006d1037b60000000000000000346197da00400000000000000200000000"
            "0000806d1037b60000000000000000346197da00000000000000000000000000000000346197da0000000000"
            "00000000000000000000003d1837b603000000000000006c766cbc8896ef000000003d1837b6000000000000"
            "000000000000000000000000000000000000551437b600000000000000006d1037b600000000000000003461"
            "97da000000000000000000000000000000003d1837b60300000000000000626964bc8896ef000000003d1837"
            "b6000000000000000003000000000000000000000000000840551437b600000000000000006d1037b6000000"
            "0000000000346197da000000000000000000000000000000003d1837b60300000000000000736964bc8896ef"
            "000000003d1837b600000000000000000c000000000000000000000000002840551437b60000000000000000"
            "6d1037b60000000000000000346197da000000000000000000000000000000006d1037b60100000000000000"
            "7a4ec6c0346197da00400000000000000200000000000080000000000000f83ff52337b60000000000000000"),
        form<__ZLVValue>(
            "__ZLVValue", 2, T::Value,
            [] {
                // The list holds a whole number, a fraction, a text, a boolean and null, and its
                // order has to be kept. The object around it has two keys, which the rewrite may
                // put in either order.
                return std::make_shared<__ZLVValue>(
                    json(R"({"list": [1, 2.5, "x", true, null], "text": "y"})"));
            },
            "bc8896ef050000003d1837b60000000000000000c1bdf0ffffffffff000000007e842ec1551437b602000000"
            "000000003d1837b6040000000000000074657874dd2737b629000000bc8896ef020000003d1837b601000000"
            "0000000079c1bdf0ffffffffff000000007e842ec1551437b600000000000000006d1037b600000000000000"
            "00346197da000000000000000000000000000000003d1837b604000000000000006c697374dd2737b6290000"
            "00bc8896ef060000003d1837b60000000000000000c1bdf0ffffffffff000000007e842ec1551437b6000000"
            "00000000006d1037b60500000000000000dd2737b629000000bc8896ef000000003d1837b600000000000000"
            "000100000000000000000000000000f03f551437b600000000000000006d1037b60000000000000000346197"
            "da00000000000000000000000000000000dd2737b629000000bc8896ef010000003d1837b600000000000000"
            "0002000000000000000000000000000440551437b600000000000000006d1037b60000000000000000346197"
            "da00000000000000000000000000000000dd2737b629000000bc8896ef020000003d1837b601000000000000"
            "0078c1bdf0ffffffffff000000007e842ec1551437b600000000000000006d1037b600000000000000003461"
            "97da00000000000000000000000000000000dd2737b629000000bc8896ef070000003d1837b6000000000000"
            "00000100000000000000000000000000f03f551437b600000000000000006d1037b600000000000000003461"
            "97da00000000000000000000000000000000dd2737b629000000bc8896ef040000003d1837b6000000000000"
            "0000c1bdf0ffffffffff000000007e842ec1551437b600000000000000006d1037b600000000000000003461"
            "97da00000000000000000000000000000000346197da000000000000000000000000000000006d1037b60000"
            "000000000000346197da00000000000000000000000000000000"),
        form<__ZLVConfigurationSection>(
            "__ZLVConfigurationSection", 7, T::ConfigurationSection,
            [] {
                auto made = std::make_shared<__ZLVConfigurationSection>("Sample", true);
                // The five settings differ in kind, index, name and description, so an entry that
                // leads from a name to the wrong index or description shows in the form.
                made->addInteger(0, "count", "How many", true, 3);
                made->addFloat(1, "period", "Seconds", true, 1.5);
                // The one call that ends with a list of texts, so the row covers a setting with
                // such a list beside settings without one.
                made->addString(2, "name", "A name", true, "abc", {"Private"});
                made->addBoolean(3, "isEnabled", "Switch", false, false);
                made->addStringList(4, "uuids", "Identifiers", true);
                // 3 is the index isEnabled was added under, so the alias leads to that setting.
                // Whoever renumbers the calls above has to change it here as well.
                made->addItemAlias("enabled", 3);
                // Puts 11 over the 3 the setting was added with. Since the two numbers differ, a
                // form that held one of them in the place of the other would not match.
                made->setInteger("count", 11, false);
                return made;
            },
            "c5f10b1e3d1837b6060000000000000053616d706c6501551437b6010000000000000000000000d5594db20b"
            "0000000000000003000000000000000101551437b6010000000000000001000000e8bcb7c3000000000000f8"
            "3f000000000000f83f0100551437b6010000000000000002000000899428503d1837b6030000000000000061"
            "62633d1837b603000000000000006162630100551437b60100000000000000030000003cd1c5210000010055"
            "1437b601000000000000000400000089942850551437b60000000000000000551437b6000000000000000000"
            "00551437b6050000000000000004000000000300000001020000000001000000000000000000551437b60600"
            "0000000000003d1837b60700000000000000656e61626c6564030000003d1837b60500000000000000757569"
            "6473040000003d1837b604000000000000006e616d65020000003d1837b60600000000000000706572696f64"
            "010000003d1837b609000000000000006973656e61626c6564030000003d1837b60500000000000000636f75"
            "6e7400000000551437b60500000000000000040000003d1837b605000000000000007575696473030000003d"
            "1837b609000000000000006973456e61626c6564020000003d1837b604000000000000006e616d6501000000"
            "3d1837b60600000000000000706572696f64000000003d1837b60500000000000000636f756e74551437b605"
            "00000000000000040000003d1837b60b000000000000004964656e74696669657273030000003d1837b60600"
            "000000000000537769746368020000003d1837b6060000000000000041206e616d65010000003d1837b60700"
            "0000000000005365636f6e6473000000003d1837b60800000000000000486f77206d616e79f52337b6010000"
            "000000000004000000551437b60500000000000000040000006d1037b60000000000000000030000006d1037"
            "b60000000000000000020000006d1037b601000000000000003d1837b6070000000000000050726976617465"
            "010000006d1037b60000000000000000000000006d1037b60000000000000000"),
        form<__ZLVConfiguration>(
            "__ZLVConfiguration", 15, T::Configuration,
            [] {
                // The text gives two settings, yet the form has 52755 bytes: a configuration
                // stores far more than it was given. Being pinned by length and digest, a failure
                // of this row does not show the place; for that the bytes themselves have to be
                // printed and compared.
                return std::make_shared<__ZLVConfiguration>(
                    json(R"({"pathManagerConfiguration": {"arrivalThreshold": 2},
                                                  "sdkConfiguration": {"baseUrl": "https://backend.example"}})"),
                    12, 3);
            },
            "52755 bytes, md5 fe224e7729b94935f7ca67f1173c9f9d"),
        form<__ZLVLocation>(
            "__ZLVLocation", 2, T::Location,
            [] { return std::make_shared<__ZLVLocation>(__ZLVGeoPoint(46.05, 14.5), 2, 12, 3); },
            "a70d17998aa3a23e66666666660647400000000000002d40020000000c00000003000000"),
        form<__ZLVSite>(
            "__ZLVSite", 4, T::Site,
            [] {
                // Nests building(), and with it level(), so the forms of both are contained in
                // this one. If the three rows fail together, start with the level, whose golden is
                // the shortest; if this row fails alone, the change is in what the site adds
                // itself.
                auto made = std::make_shared<__ZLVSite>(12, "S-12", "Mall");
                made->addBuilding(building());
                made->setGeometry(outline());
                made->setExtraData({{"city", "Ljubljana"}});
                return made;
            },
            "91bf59040c0000003d1837b60400000000000000532d31323d1837b604000000000000004d616c6c6d1037b6"
            "0100000000000000dd2737b630000000418ad473030000003d1837b60300000000000000422d333d1837b60a"
            "000000000000004e6f7274682077696e676d1037b60100000000000000dd2737b6310000007694948d020000"
            "003d1837b602000000000000004c323d1837b60c000000000000005365636f6e6420666c6f6f723d1837b60e"
            "0000000000000053686f707320616e6420666f6f64e9a0f3706d1037b604000000000000008aa3a23e666666"
            "66660647400000000000002d408aa3a23e66666666660647408d976e1283002d408aa3a23e490c022b870647"
            "408d976e1283002d408aa3a23e66666666660647400000000000002d406d1037b60000000000000000e9a0f3"
            "706d1037b604000000000000008aa3a23e66666666660647400000000000002d408aa3a23e66666666660647"
            "408d976e1283002d408aa3a23e490c022b870647408d976e1283002d408aa3a23e6666666666064740000000"
            "0000002d406d1037b60000000000000000551437b602000000000000003d1837b60900000000000000617263"
            "6869746563743d1837b60100000000000000413d1837b606000000000000006f70656e65643d1837b6040000"
            "000000000031393939100e0000e9a0f3706d1037b604000000000000008aa3a23e6666666666064740000000"
            "0000002d408aa3a23e66666666660647408d976e1283002d408aa3a23e490c022b870647408d976e1283002d"
            "408aa3a23e66666666660647400000000000002d406d1037b60000000000000000551437b601000000000000"
            "003d1837b60400000000000000636974793d1837b609000000000000004c6a75626c6a616e61"),
        form<__ZLVBuilding>(
            "__ZLVBuilding", 4, T::Building, [] { return building(); },
            "418ad473030000003d1837b60300000000000000422d333d1837b60a000000000000004e6f7274682077696e"
            "676d1037b60100000000000000dd2737b6310000007694948d020000003d1837b602000000000000004c323d"
            "1837b60c000000000000005365636f6e6420666c6f6f723d1837b60e0000000000000053686f707320616e64"
            "20666f6f64e9a0f3706d1037b604000000000000008aa3a23e66666666660647400000000000002d408aa3a2"
            "3e66666666660647408d976e1283002d408aa3a23e490c022b870647408d976e1283002d408aa3a23e666666"
            "66660647400000000000002d406d1037b60000000000000000e9a0f3706d1037b604000000000000008aa3a2"
            "3e66666666660647400000000000002d408aa3a23e66666666660647408d976e1283002d408aa3a23e490c02"
            "2b870647408d976e1283002d408aa3a23e66666666660647400000000000002d406d1037b600000000000000"
            "00551437b602000000000000003d1837b609000000000000006172636869746563743d1837b6010000000000"
            "0000413d1837b606000000000000006f70656e65643d1837b6040000000000000031393939100e0000"),
        form<__ZLVJsonBeaconCodec>(
            "__ZLVJsonBeaconCodec", 1, T::JsonBeaconCodec,
            [] { return std::make_shared<__ZLVJsonBeaconCodec>(); }, "cfa2b4cb48b2e00b"),
        form<__ZLVPathNode>(
            "__ZLVPathNode", 1, T::PathNode,
            [] {
                // The location repeats the one in the __ZLVLocation row, so a change in how a
                // location is stored fails there as well, and a failure here alone points to the
                // fields the path node adds around it.
                return std::make_shared<__ZLVPathNode>(
                    __ZLVLocation(__ZLVGeoPoint(46.05, 14.5), 2, 12, 3), "lift-node",
                    __ZLVUuid("5a8f1d2e-3c4a-4b5c-9d6e-7f8091a2b3c4"), 30.0);
            },
            "eb1c4f80a70d17998aa3a23e66666666660647400000000000002d40020000000c000000030000003d1837b6"
            "09000000000000006c6966742d6e6f6465346197da5c4b4a3c2e1d8f5ac4b3a291807f6e9d0000000000003e"
            "40"),
        form<__ZLVARPathNode>(
            "__ZLVARPathNode", 1, T::ARPathNode,
            [] {
                // Wraps a path node with the same values as the row above, so that form is
                // contained in this one. The numbers 1.5, -2.25 and 0.0 all differ and one is
                // negative, so both their order and a lost sign show.
                return std::make_shared<__ZLVARPathNode>(
                    __ZLVPathNode(__ZLVLocation(__ZLVGeoPoint(46.05, 14.5), 2, 12, 3), "lift-node",
                                  __ZLVUuid("5a8f1d2e-3c4a-4b5c-9d6e-7f8091a2b3c4"), 30.0),
                    __ZLVARLocation(1.5, -2.25, 0.0));
            },
            "20039dcceb1c4f80a70d17998aa3a23e66666666660647400000000000002d40020000000c00000003000000"
            "3d1837b609000000000000006c6966742d6e6f6465346197da5c4b4a3c2e1d8f5ac4b3a291807f6e9d000000"
            "0000003e405112c5d5000000000000f83f00000000000002c00000000000000000"),
        form<__ZLVLevel>(
            "__ZLVLevel", 4, T::Level, [] { return level(); },
            "7694948d020000003d1837b602000000000000004c323d1837b60c000000000000005365636f6e6420666c6f"
            "6f723d1837b60e0000000000000053686f707320616e6420666f6f64e9a0f3706d1037b60400000000000000"
            "8aa3a23e66666666660647400000000000002d408aa3a23e66666666660647408d976e1283002d408aa3a23e"
            "490c022b870647408d976e1283002d408aa3a23e66666666660647400000000000002d406d1037b600000000"
            "00000000"),
        form<__ZLVCalculatedLocation>(
            "__ZLVCalculatedLocation", 5, T::CalculatedLocation,
            [] {
                using C = __ZLVCalculatedLocation;
                auto made = std::make_shared<C>(
                    __ZLVLocation(__ZLVGeoPoint(46.05, 14.5), 2, 12, 3), __ZLVCalculatedLocationType::Outdoor,
                    __ZLVCalculatedLocationState::Active, C::Accuracy(3.5), C::Heading(0.25),
                    C::HeadingAccuracy(0.125), __ZLVHeadingAccuracyClass::High);
                made->setTimestamp(__ZLVTime::TimePoint(__ZLVTime::Duration(1700000000123456)));
                return made;
            },
            "2afc70d5a70d17998aa3a23e66666666660647400000000000002d40020000000c0000000300000001000000"
            "020000000000000000000c40000000000000c03f01000000000000000000d03f251c37b640222018240a0600"),
        form<__ZLVFeatureType>(
            "__ZLVFeatureType", 3, T::FeatureType,
            [] {
                // The values i, m, k, d, a, b and c are each used once, so an exchange of two text
                // fields shows in the bytes. shape has two entries and categories one, which tells
                // the two lists apart by their counts as well.
                return std::make_shared<__ZLVFeatureType>(json(
                    R"({"code": "shop", "title": "Shop", "properties": {"class": "poi",
                                       "iconImage": "i", "image": "m", "keyword": "k", "mobileDisplayMode": "d",
                                       "isSearchable": true, "isWalkable": false, "isMapObject": true,
                                       "shape": ["a", "b"], "categories": ["c"]}})"));
            },
            "df0999073d1837b6040000000000000053686f703d1837b6040000000000000073686f70010000003d1837b6"
            "0100000000000000693d1837b601000000000000006d3d1837b601000000000000006b00000100010000003d"
            "1837b60100000000000000646d1037b602000000000000003d1837b60100000000000000613d1837b6010000"
            "0000000000626d1037b601000000000000003d1837b6010000000000000063551437b60000000000000000"),
        form<__ZLVGeoPoint>(
            "__ZLVGeoPoint", 1, T::GeoPoint, [] { return std::make_shared<__ZLVGeoPoint>(46.05, 14.5); },
            "8aa3a23e66666666660647400000000000002d40"),
        form<__ZLVGeoPolygon>(
            "__ZLVGeoPolygon", 1, T::GeoPolygon,
            geometryOf<__ZLVGeoPolygon>(
                R"({"type": "Polygon", "coordinates": [[[14.5, 46.05], [14.51, 46.05], [14.51, 46.06], [14.5, 46.05]],
                [[14.505, 46.051], [14.506, 46.051], [14.506, 46.052], [14.505, 46.051]]]})"),
            "e9a0f3706d1037b604000000000000008aa3a23e66666666660647400000000000002d408aa3a23e66666666"
            "6606474085eb51b81e052d408aa3a23e48e17a14ae07474085eb51b81e052d408aa3a23e6666666666064740"
            "0000000000002d406d1037b601000000000000006d1037b604000000000000008aa3a23e490c022b87064740"
            "c3f5285c8f022d408aa3a23e2db29defa7064740508d976e12032d408aa3a23e490c022b87064740508d976e"
            "12032d408aa3a23e490c022b87064740c3f5285c8f022d40"),
        form<__ZLVGeoMultiPolygon>(
            "__ZLVGeoMultiPolygon", 1, T::GeoMultiPolygon,
            geometryOf<__ZLVGeoMultiPolygon>(
                R"({"type": "MultiPolygon", "coordinates": [[[[14.5, 46.05], [14.51, 46.05], [14.51, 46.06], [14.5, 46.05]]],
                [[[14.6, 46.05], [14.61, 46.05], [14.61, 46.06], [14.6, 46.05]]]]})"),
            "55f2c1306d1037b60200000000000000e9a0f3706d1037b604000000000000008aa3a23e6666666666064740"
            "0000000000002d408aa3a23e666666666606474085eb51b81e052d408aa3a23e48e17a14ae07474085eb51b8"
            "1e052d408aa3a23e66666666660647400000000000002d406d1037b60000000000000000e9a0f3706d1037b6"
            "04000000000000008aa3a23e66666666660647403333333333332d408aa3a23e6666666666064740b81e85eb"
            "51382d408aa3a23e48e17a14ae074740b81e85eb51382d408aa3a23e66666666660647403333333333332d40"
            "6d1037b60000000000000000"),
        form<__ZLVGeoCircle>(
            "__ZLVGeoCircle", 1, T::GeoCircle,
            [] { return std::make_shared<__ZLVGeoCircle>(__ZLVGeoPoint(46.05, 14.5), 12.5); },
            "77240bb28aa3a23e66666666660647400000000000002d400000000000002940"),
        form<__ZLVFeature>(
            "__ZLVFeature", 3, T::Feature, [] { return __ZLVFeature::fromJson(kFeatureText); },
            "c3fa4f0b346197da5c4b4a3c2e1d8f0bc4b3a291807f6e9d3d1837b6040000000000000073686f70dd2737b6"
            "3a0000008aa3a23e66666666660647400000000000002d40a70d17998aa3a23e666666666606474000000000"
            "00002d40020000000c000000030000003d1837b60300000000000000452d31551437b605000000000000003d"
            "1837b6040000000000000072616e6bbc8896ef000000003d1837b60000000000000000040000000000000000"
            "00000000001040551437b600000000000000006d1037b60000000000000000346197da000000000000000000"
            "000000000000003d1837b605000000000000007469746c65bc8896ef020000003d1837b60600000000000000"
            "42616b657279c1bdf0ffffffffff000000007e842ec1551437b600000000000000006d1037b6000000000000"
            "0000346197da000000000000000000000000000000003d1837b603000000000000006c766cbc8896ef000000"
            "003d1837b6000000000000000002000000000000000000000000000040551437b600000000000000006d1037"
            "b60000000000000000346197da000000000000000000000000000000003d1837b60300000000000000626964"
            "bc8896ef000000003d1837b6000000000000000003000000000000000000000000000840551437b600000000"
            "000000006d1037b60000000000000000346197da000000000000000000000000000000003d1837b603000000"
            "00000000736964bc8896ef000000003d1837b600000000000000000c00000000000000000000000000284055"
            "1437b600000000000000006d1037b60000000000000000346197da00000000000000000000000000000000"),
        form<__ZLVGeoLineString>(
            "__ZLVGeoLineString", 1, T::GeoLineString,
            geometryOf<__ZLVGeoLineString>(
                R"({"type": "LineString", "coordinates": [[14.5, 46.05], [14.6, 46.07]]})"),
            "5b1841866d1037b602000000000000008aa3a23e66666666660647400000000000002d408aa3a23e295c8fc2"
            "f50847403333333333332d40"),
        form<__ZLVGeoMultiLineString>(
            "__ZLVGeoMultiLineString", 1, T::GeoMultiLineString,
            geometryOf<__ZLVGeoMultiLineString>(
                R"({"type": "MultiLineString", "coordinates": [[[14.5, 46.05], [14.6, 46.07]], [[14.7, 46.1], [14.8, 46.2]]]})"),
            "aef3b1686d1037b602000000000000005b1841866d1037b602000000000000008aa3a23e6666666666064740"
            "0000000000002d408aa3a23e295c8fc2f50847403333333333332d405b1841866d1037b60200000000000000"
            "8aa3a23ecdcccccccc0c47406666666666662d408aa3a23e9a999999991947409a99999999992d40"),
        form<__ZLVGeoMultiPoint>(
            "__ZLVGeoMultiPoint", 1, T::GeoMultiPoint,
            geometryOf<__ZLVGeoMultiPoint>(
                R"({"type": "MultiPoint", "coordinates": [[14.5, 46.05], [14.6, 46.07]]})"),
            "645354596d1037b602000000000000008aa3a23e66666666660647400000000000002d408aa3a23e295c8fc2"
            "f50847403333333333332d40"),
        form<__ZLVGeometryCollection>(
            "__ZLVGeometryCollection", 1, T::GeometryCollection,
            geometryOf<__ZLVGeometryCollection>(
                R"({"type": "GeometryCollection", "geometries": [{"type": "Point", "coordinates": [14.5, 46.05]},
                {"type": "LineString", "coordinates": [[14.5, 46.05], [14.6, 46.07]]}]})"),
            "66eb25c46d1037b60200000000000000dd2737b63a0000008aa3a23e66666666660647400000000000002d40"
            "dd2737b6440000005b1841866d1037b602000000000000008aa3a23e66666666660647400000000000002d40"
            "8aa3a23e295c8fc2f50847403333333333332d40"),
        form<__ZLVPoi>(
            "__ZLVPoi", 10, T::Poi, [] { return std::make_shared<__ZLVPoi>(json(kPoiText)); },
            "0599610cc3fa4f0b346197da5c4b4a3c2e1d8f1cc4b3a291807f6e9d3d1837b6040000000000000073686f70"
            "dd2737b63a0000008aa3a23e66666666660647400000000000002d40a70d17998aa3a23e6666666666064740"
            "0000000000002d40020000000c000000030000003d1837b60000000000000000551437b60500000000000000"
            "3d1837b604000000000000006e616d65bc8896ef020000003d1837b6060000000000000042616b657279c1bd"
            "f0ffffffffff000000007e842ec1551437b600000000000000006d1037b60000000000000000346197da0000"
            "00000000000000000000000000003d1837b60c000000000000007472616e736c6174696f6e73bc8896ef0500"
            "00003d1837b60000000000000000c1bdf0ffffffffff000000007e842ec1551437b601000000000000003d18"
            "37b602000000000000006573dd2737b629000000bc8896ef050000003d1837b60000000000000000c1bdf0ff"
            "ffffffff000000007e842ec1551437b601000000000000003d1837b604000000000000006e616d65dd2737b6"
            "29000000bc8896ef020000003d1837b6090000000000000050616e616465726961c1bdf0ffffffffff000000"
            "007e842ec1551437b600000000000000006d1037b60000000000000000346197da0000000000000000000000"
            "00000000006d1037b60000000000000000346197da000000000000000000000000000000006d1037b6000000"
            "0000000000346197da000000000000000000000000000000003d1837b603000000000000006c766cbc8896ef"
            "000000003d1837b6000000000000000002000000000000000000000000000040551437b60000000000000000"
            "6d1037b60000000000000000346197da000000000000000000000000000000003d1837b60300000000000000"
            "626964bc8896ef000000003d1837b6000000000000000003000000000000000000000000000840551437b600"
            "000000000000006d1037b60000000000000000346197da000000000000000000000000000000003d1837b603"
            "00000000000000736964bc8896ef000000003d1837b600000000000000000c00000000000000000000000000"
            "2840551437b600000000000000006d1037b60000000000000000346197da0000000000000000000000000000"
            "0000f120f9df551437b601000000000000003d1837b602000000000000006573551437b60100000000000000"
            "3d1837b604000000000000006e616d653d1837b6090000000000000050616e616465726961"),
        form<__ZLVGeofence>(
            "__ZLVGeofence", 5, T::Geofence,
            [] { return std::make_shared<__ZLVGeofence>(json(kGeofenceText)); },
            "614da612c3fa4f0b346197da5c4b4a3c2e1d8f5bc4b3a291807f6e9d3d1837b604000000000000007a6f6e65"
            "dd2737b63a0000008aa3a23e66666666660647400000000000002d40a70d17998aa3a23e6666666666064740"
            "0000000000002d40010000000c000000030000003d1837b60000000000000000551437b60300000000000000"
            "3d1837b603000000000000006c766cbc8896ef000000003d1837b60000000000000000010000000000000000"
            "0000000000f03f551437b600000000000000006d1037b60000000000000000346197da000000000000000000"
            "000000000000003d1837b60300000000000000626964bc8896ef000000003d1837b600000000000000000300"
            "0000000000000000000000000840551437b600000000000000006d1037b60000000000000000346197da0000"
            "00000000000000000000000000003d1837b60300000000000000736964bc8896ef000000003d1837b6000000"
            "00000000000c000000000000000000000000002840551437b600000000000000006d1037b600000000000000"
            "00346197da00000000000000000000000000000000"),
        form<__ZLVApiRequest>(
            "__ZLVApiRequest", 1, T::ApiRequest, [] { return apiRequest(); },
            "1aeea7d50100000000000000013d1837b612000000000000002f706f736974696f6e733f736974653d31323d"
            "1837b608000000000000007b2278223a20317d"),
        form<__ZLVNetworkPackage>(
            "__ZLVNetworkPackage", 2, T::NetworkPackage,
            [] {
                // written() runs after this function has returned and the clock is gone, so the
                // timestamp has to be taken while the package is being made, and the clock must be
                // declared before it. With the system's time the bytes would differ from run to
                // run.
                ManualClock clock; // the timestamp is stored
                // The request is held by pointer, so reading the package back has to make a new
                // request of the right class. This row therefore fails too if the factory stops
                // making T::ApiRequest, while the request's own row could fall back on a
                // default-made instance if the class has one.
                return std::make_shared<__ZLVNetworkPackage>(41, apiRequest(), __ZLVHttpPriority::High, true,
                                                             true, nullptr, 3);
            },
            "f95ea67a290000000000000001010068e5cf8b01000002000000dd2737b6060000001aeea7d5010000000000"
            "0000013d1837b612000000000000002f706f736974696f6e733f736974653d31323d1837b608000000000000"
            "007b2278223a20317d"),
        form<__ZLVAnalyticsSearchData>(
            "__ZLVAnalyticsSearchData", 2, T::AnalyticsSearchData,
            [] { return std::make_shared<__ZLVAnalyticsSearchData>(searchData()); },
            "33f6c5bb3d1837b6060000000000000062616b657279012afc70d5a70d17998aa3a23e666666666606474000"
            "00000000002d40020000000c0000000300000001000000020000000000000000000c40000000000000c03f01"
            "000000000000000000d03f251c37b640222018240a06006d1037b60200000000000000346197da5c4b4a3c2e"
            "1d8f2dc4b3a291807f6e9d346197da5c4b4a3c2e1d8f3ec4b3a291807f6e9d"),
        form<__ZLVAnalyticsPathFindingData>(
            "__ZLVAnalyticsPathFindingData", 2, T::AnalyticsPathFindingData,
            [] { return std::make_shared<__ZLVAnalyticsPathFindingData>(pathFindingData()); },
            "4044db0a346197da5c4b4a3c2e1d8f2dc4b3a291807f6e9d012afc70d5a70d17998aa3a23e66666666660647"
            "400000000000002d40020000000c0000000300000001000000020000000000000000000c40000000000000c0"
            "3f01000000000000000000d03f251c37b640222018240a06003d1837b6030000000000000062616b5a000000"),
        form<__ZLVAnalyticsData>(
            "__ZLVAnalyticsData", 2, T::AnalyticsData,
            [] {
                auto made = std::make_shared<__ZLVAnalyticsData>();
                made->setData("sessionStartTimestamp", 1700000000);
                // T::AnalyticsData is not in kWithHashMaps, so the two named numbers must be
                // written in the same order again after reading. One is whole and the other has a
                // fraction, so cutting the values to integers would show.
                made->setData("distance", 12.5);
                const __ZLVAnalyticsSearchData search = searchData();
                // The search is handed over in parts and the analytics data makes its own entry
                // from them. As the values are those of searchData(), the entry is stored just as
                // in the __ZLVAnalyticsSearchData row.
                made->addPoiSearchData(search.getInput(), search.isSuccessfulSearch(), search.getLocation(),
                                       search.getResults());
                // The call brings its own ManualClock, which ends with it, so the duration is 90 s
                // here as well, whatever the time was before.
                made->addPathFindingData(pathFindingData());
                return made;
            },
            "7ded74ca551437b602000000000000003d1837b6080000000000000064697374616e63650000000000002940"
            "3d1837b6150000000000000073657373696f6e537461727454696d657374616d7000000040fc54d9416d1037"
            "b6010000000000000033f6c5bb3d1837b6060000000000000062616b657279012afc70d5a70d17998aa3a23e"
            "66666666660647400000000000002d40020000000c0000000300000001000000020000000000000000000c40"
            "000000000000c03f01000000000000000000d03f251c37b640222018240a06006d1037b60200000000000000"
            "346197da5c4b4a3c2e1d8f2dc4b3a291807f6e9d346197da5c4b4a3c2e1d8f3ec4b3a291807f6e9d6d1037b6"
            "01000000000000004044db0a346197da5c4b4a3c2e1d8f2dc4b3a291807f6e9d012afc70d5a70d17998aa3a2"
            "3e66666666660647400000000000002d40020000000c0000000300000001000000020000000000000000000c"
            "40000000000000c03f01000000000000000000d03f251c37b640222018240a06003d1837b603000000000000"
            "0062616b5a000000"),
        form<__ZLVBeaconCodecField>(
            "__ZLVBeaconCodecField", 1, T::BeaconCodecField, [] { return codecField(); },
            "f8b133d110000000100000003d1837b605000000000000006d616a6f7201000000"),
        form<__ZLVBeaconCodecMappedField>(
            "__ZLVBeaconCodecMappedField", 1, T::BeaconCodecMappedField, [] { return codecMappedField(); },
            "488f14f4f8b133d120000000080000003d1837b604000000000000006b696e64050000003d1837b601000000"
            "00000000a5bc8896ef020000003d1837b60400000000000000646f6f72c1bdf0ffffffffff000000007e842e"
            "c1551437b600000000000000006d1037b60000000000000000346197da000000000000000000000000000000"
            "003d1837b60100000000000000f0"),
        form<__ZLVBeaconCodecScramble>(
            "__ZLVBeaconCodecScramble", 1, T::BeaconCodecScramble,
            [] { return std::make_shared<__ZLVBeaconCodecScramble>(40, 64); },
            "0d01e27febd7b83828000000400000003d1837b60800000000000000536372616d626c65"),
        form<__ZLVBeaconCodecEncryption>(
            "__ZLVBeaconCodecEncryption", 1, T::BeaconCodecEncryption,
            [] { return std::make_shared<__ZLVBeaconCodecEncryption>(64, 32, 0x1234abcdu); },
            "05bb93c2ebd7b83840000000200000003d1837b60a00000000000000456e6372797074696f6ecdab3412"),
        form<__ZLVBeaconCodec>(
            "__ZLVBeaconCodec", 1, T::BeaconCodec,
            [] {
                auto made = std::make_shared<__ZLVBeaconCodec>();
                made->addField(codecField());
                // A mapped field goes into the same list as a plain one, so reading has to restore
                // the class of an entry and not just its content. The type code stored with the
                // pointer makes that possible.
                made->addField(codecMappedField());
                // Scramble and encryption share one list of operations, and the form keeps the
                // order in which they were added. Swapping these two calls would change the golden
                // although the same operations were present.
                made->addOperation(std::make_shared<__ZLVBeaconCodecScramble>(40, 64));
                // The four bytes of 0x1234abcd are all different, so a change in the byte order of
                // the stored number shows; 64 and 32 keep the other two numbers apart. The
                // arguments repeat those of the __ZLVBeaconCodecEncryption row, so its form is
                // nested here.
                made->addOperation(std::make_shared<__ZLVBeaconCodecEncryption>(64, 32, 0x1234abcdu));
                return made;
            },
            "9cbca34048b2e00b6d1037b60200000000000000dd2737b626000000f8b133d110000000100000003d1837b6"
            "05000000000000006d616a6f7201000000dd2737b627000000488f14f4f8b133d120000000080000003d1837"
            "b604000000000000006b696e64050000003d1837b60100000000000000a5bc8896ef020000003d1837b60400"
            "000000000000646f6f72c1bdf0ffffffffff000000007e842ec1551437b600000000000000006d1037b60000"
            "000000000000346197da000000000000000000000000000000003d1837b60100000000000000f06d1037b602"
            "00000000000000dd2737b6250000000d01e27febd7b83828000000400000003d1837b6080000000000000053"
            "6372616d626c65dd2737b62400000005bb93c2ebd7b83840000000200000003d1837b60a0000000000000045"
            "6e6372797074696f6ecdab3412"),
    };
}

// Registered codes without a row: abstract bases, and values with no stored form (compared, or made by the
// generic factory, only).
const std::set<T> kWithoutStoredForm = {
    T::Geometry, T::PathDirection, T::BeaconCodecInterface, T::BeaconCodecOperation,
    T::PoiGroup, T::PoiContainer,  T::GeofenceEvent,        T::Path,
    T::ARPath};

// Forms holding hash maps of several entries. A hash map is stored in its own iteration order, which
// the map read back need not repeat, so their rewrite may order those entries differently: it must be
// as long and read back equal. (The pinned bytes themselves carry the iteration order of this standard
// library's hash maps; a new standard library may call for deriving them again.)
const std::set<T> kWithHashMaps = {
    T::MappedBeacon,  T::GraphNode, T::SiteGraph, T::Value,   T::ConfigurationSection,
    T::Configuration, T::Feature,   T::Poi,       T::Geofence};

// Gives the three tests a registry that holds the same codes whether a test runs alone, in another
// order or after the rest.
class StoredFormsTest : public ::testing::Test {
protected:
    // Runs before each test, so the registration is repeated within one process and has to bear
    // that. It puts the codes of the test records beside those of the engine, which is why
    // EveryRegisteredCodeHasARow leaves them out of its comparison.
    void SetUp() override { test_records::registerTestRecords(); }
};

// Nearly all the checks are EXPECT, so the loop goes on after a mismatch and one run lists the
// classes whose forms changed, instead of stopping at the first.
TEST_F(StoredFormsTest, EveryRecordClassKeepsItsVersionWordCodeAndFieldOrder) {
    LogCapture capture; // the factory's refusal of code 62
    // The vector is a temporary, but range-for keeps it alive until the loop ends, so the
    // reference `row` stays valid throughout.
    for (const auto& row : storedForms()) {
        // The rows share the lines below, so without this trace a failure would not say which
        // class it belongs to.
        SCOPED_TRACE(row.className);
        const Outcome outcome = row.run();
        // ASSERT ends the test here, because the copy below reads four bytes and must not run past
        // a shorter form, such as the empty one left by a record that failed to write.
        ASSERT_GE(outcome.bytes.size(), 4u);
        uint32_t word = 0;
        // A copy and not a pointer cast, since the bytes of a string need not be aligned for a
        // uint32_t. The word is taken in the byte order of the machine that runs the test.
        std::memcpy(&word, outcome.bytes.data(), sizeof word);
        // Rebuilt from the name text and the constant, apart from the golden, so the two failures
        // can be told apart. If this one fails, the version word itself moved. If the golden alone
        // fails, the content changed under an unchanged word, and a reader would take an old cache
        // for a current one.
        EXPECT_EQ(word, ZLV::crc32Variant(row.className) + row.constant);
        // A record that reported the code of another class could be compared, or made again when
        // read, as that other class.
        EXPECT_EQ(outcome.reportedCode, static_cast<int32_t>(row.code));
        EXPECT_EQ(pinned(outcome.bytes), row.golden);
        EXPECT_TRUE(outcome.readBack);
        EXPECT_TRUE(outcome.readBackEqual);
        if (kWithHashMaps.contains(row.code)) {
            // The two keys of the __ZLVValue row, list and text, may change places: the same
            // number of bytes in another order. What can still be asked is that the length is kept
            // and that a further read gives an equal record.
            EXPECT_EQ(outcome.rewritten.size(), outcome.bytes.size());
            EXPECT_TRUE(outcome.rewrittenReadsBackEqual);
        } else {
            // These records have one way to be written, so the rewrite must repeat the first form
            // exactly. Both sides go through toHex() and not pinned(), so a mismatch shows the
            // bytes and not a digest.
            EXPECT_EQ(toHex(outcome.rewritten), toHex(outcome.bytes));
        }
    }
}

// Holds the table against the registry in both directions, so neither can change without the
// other.
TEST_F(StoredFormsTest, EveryRegisteredCodeHasARow) {
    // Starts with the codes that have no row. Once the rows are added, the set is the full list of
    // codes the registry is expected to know, the test records aside.
    std::set<T> rows(kWithoutStoredForm);
    for (const auto& row : storedForms()) {
        // `second` is false when the code is already in the set, so this fails for two rows with
        // one code and also for a row whose code is still listed in kWithoutStoredForm.
        EXPECT_TRUE(rows.insert(row.code).second) << static_cast<int>(row.code);
    }
    // These codes are registered by SetUp() but have no row, so the comparison in the loop would
    // fail for them if they were not left out.
    const std::set<T> testRecords = {test_records::kCircleCode, test_records::kSquareCode,
                                     test_records::kOtherCode,  test_records::kPlainCode,
                                     test_records::kNodeCode,   test_records::kShapeCode};
    LogCapture capture;
    // Covers codes 1 to 255. Code 0 and codes from 256 up are not examined, so a class registered
    // under a larger code would need this bound raised to be noticed.
    for (int number = 1; number < 256; ++number) {
        const auto code = static_cast<T>(number);
        // Serves as a probe: two null pointers compare as equal under a registered code, while an
        // unknown code gives false. As no record is needed, abstract bases such as T::Geometry can
        // be probed in the same way.
        const bool registered = ZLV::serializedTypeIsEqual(code, static_cast<const void*>(nullptr),
                                                           static_cast<const void*>(nullptr));
        if (!testRecords.contains(code)) {
            // One comparison covers both cases: a class registered without a row or an exception,
            // and a row or an exception whose code is no longer registered. The number is printed
            // because nothing else in the message tells which code it was.
            EXPECT_EQ(registered, rows.contains(code)) << number;
        }
    }
}

// Also the reason why the feature row in storedForms() is read into a default-made instance and
// not into one from the factory.
TEST_F(StoredFormsTest, CodeSixtyTwoIsComparedButNeverMade) {
    // Obstacles are stored under the feature's code: a stored pointer of that code cannot say which of
    // the two it held, so the factory makes neither.
    LogCapture capture;
    EXPECT_EQ(ZLV::deserializationFactory<__ZLVFeature>(T::Feature), nullptr);
    // The capture has to be in place before the factory is called, or the message would be missed.
    // 62 in the text is the number behind T::Feature, so the test pins that number too.
    EXPECT_TRUE(capture.contains("Invalid type for deserialization 62"));

    std::stringstream stream;
    const std::shared_ptr<__ZLVFeature> feature = __ZLVFeature::fromJson(kFeatureText);
    // Writing a shared pointer of this code succeeds; the refusal comes when it is read. ASSERT is
    // used because after a failed write the read below would fail for another reason, and its
    // expectations would hold without showing anything.
    ASSERT_TRUE(ZLV::serialize(stream, feature));
    std::shared_ptr<__ZLVFeature> back;
    // The refusal reaches the caller as a false return value, with `back` still null and not
    // holding a partly read feature.
    EXPECT_FALSE(ZLV::deserialize(stream, back));
    EXPECT_EQ(back, nullptr);

    // The copy has another address, so the two can be equal only if the comparison looks at their
    // contents.
    const __ZLVFeature copy = *feature;
    EXPECT_TRUE(ZLV::serializedTypeIsEqual(T::Feature, static_cast<const void*>(feature.get()),
                                           static_cast<const void*>(&copy)));
    // If obstacles were given a code of their own, this would fail, and that code would then need
    // a row in storedForms() or an entry in kWithoutStoredForm once it is registered.
    const __ZLVObstacle obstacle;
    EXPECT_EQ(obstacle.getSerializedType(), T::Feature);
}

} // namespace

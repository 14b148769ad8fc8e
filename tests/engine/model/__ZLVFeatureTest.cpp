/*
 * Checks a map feature read from GeoJSON: which member names are recognised, which input is
 * refused and with what error, and how the feature is written back as JSON, as text and as stored
 * bytes. Two helpers build the input text and read it; one rich feature with many kinds of
 * property value is shared by several tests. Reading goes through the constructor, which throws on
 * bad input, or through fromJson, which logs the problem and returns null. The last tests hold the
 * properties to the iteration order of a plain map, because that order decides the stored bytes.
 */
#include "engine/model/__ZLVFeature.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "RecordBytes.h"
#include "engine/content/__ZLVJsonDataError.h"
#include "engine/core/JsonReader.h"
#include "engine/core/ZLVSerialization.h"
#include "engine/model/__ZLVGeoPoint.h"
#include "engine/model/__ZLVGeoPolygon.h"
#include "support/LogCapture.h"

namespace {

// Both identifiers are in lower case with hyphens, the form in which a feature gives its fid back,
// so tests can compare the text directly.
const char* kFid = "0b8f1d2e-3c4a-4b5c-9d6e-7f8091a2b3c4";
const char* kOtherUuid = "1c9e2d3f-4a5b-4c6d-8e7f-8091a2b3c4d5";

// The check for well-formed JSON does not stop the function, since the fatal form cannot be used
// where a value is returned. The document ends with this function, while the feature made from it
// goes on to be used by the caller.
__ZLVFeature read(const std::string& text) {
    const JsonDocument document(text);
    EXPECT_TRUE(document.ok()) << text;
    return __ZLVFeature(document.root());
}

// GeoJSON puts the longitude first, so these coordinates become the point with latitude 46.05 and
// longitude 14.5. The properties are pasted in as raw text, which lets a test pass an array or
// null in place of an object.
std::string pointFeature(const std::string& properties) {
    return R"({"type": "Feature", "geometry": {"type": "Point", "coordinates": [14.5, 46.05]}, "properties": )" +
           properties + "}";
}

TEST(FeatureTest, KnownMemberNamesInAnyCaseAndSpacing) {
    struct Case {
        const char* name;
        std::string text;
    };
    const std::string fid = kFid;
    const Case cases[] = {
        {"as written", pointFeature(R"({"fid": ")" + fid + R"(", "typeCode": "poi", "eid": "E-1"})")},
        {"upper case", pointFeature(R"({"FID": ")" + fid + R"(", "TYPECODE": "poi", "EID": "E-1"})")},
        {"padded", pointFeature(R"({" fid ": ")" + fid + R"(", "  typeCode\t": "poi", " Eid": "E-1"})")},
        {"padded outer members",
         R"({" TYPE ": "Feature", " Geometry ": {"type": "Point", "coordinates": [14.5, 46.05]},
            "PROPERTIES ": {"Fid": ")" +
             fid + R"(", "typecode": "poi", "eID ": "E-1"}})"},
    };
    // Case and surrounding blanks are ignored for the members the feature knows, both in the outer
    // object and in the properties. The three known properties go into fields of their own, which
    // is why the property map ends up empty.
    for (const Case& c : cases) {
        const __ZLVFeature feature = read(c.text);
        EXPECT_EQ(feature.getFid().toString(), kFid) << c.name;
        EXPECT_EQ(feature.getTypeCode(), "poi") << c.name;
        EXPECT_EQ(feature.getEid(), "E-1") << c.name;
        EXPECT_TRUE(feature.getProperties().empty()) << c.name;
        ASSERT_TRUE(feature.getGeometry()) << c.name;
        EXPECT_EQ(feature.getGeometry()->getType(), __ZLVGeometryType::Point) << c.name;
        EXPECT_TRUE(feature.getLocation().getGeoPoint() == __ZLVGeoPoint(46.05, 14.5)) << c.name;
        EXPECT_TRUE(feature.isValid()) << c.name;
    }

    // Every other name is kept exactly as written.
    const __ZLVFeature feature = read(pointFeature(R"({"fid": ")" + fid + R"(", "typeCode": "poi",
        "extra": 1, " extra": 2, "Extra": 3, "name": "a", "name": "b", "sid": 12, "bid": 3, "lvl": -1})"));
    // Eight members remain after the fid and the type code, and the two called "name" share one
    // entry, which leaves seven. The three spellings of "extra" stay apart because case and blanks
    // do count for names the feature does not know.
    EXPECT_EQ(feature.getProperties().size(), 7u);
    // A whole number in the JSON becomes an integer value, so the expected value has to be made
    // from an integer too.
    EXPECT_EQ(feature.getProperty("extra"), __ZLVValue(int64_t{1}));
    EXPECT_EQ(feature.getProperty(" extra"), __ZLVValue(int64_t{2}));
    EXPECT_EQ(feature.getProperty("Extra"), __ZLVValue(int64_t{3}));
    EXPECT_EQ(feature.getProperty("name"), __ZLVValue("b")) << "a repeated name keeps the later value";
    // A name that is not there gives a null value and does not throw, so a caller cannot tell it
    // from a property stored as null by this call alone.
    EXPECT_TRUE(feature.getProperty("missing").isNull());
    EXPECT_EQ(feature.getEid(), "") << "no eid";
    // "sid", "bid" and "lvl" are read into the location and kept as properties.
    EXPECT_EQ(feature.getLocation().getSiteId(), 12);
    EXPECT_EQ(feature.getLocation().getBuildingId(), 3);
    EXPECT_EQ(feature.getLocation().getLevelIndex(), -1);
    EXPECT_EQ(feature.getProperty("lvl"), __ZLVValue(int64_t{-1}));
}

TEST(FeatureTest, ValuesThatCannotMakeAFeature) {
    struct Case {
        const char* name;
        std::string text;
        const char* logLine; // "" when the reader logs nothing of its own
        const char* error;   // "" for any text
    };
    const std::string fid = kFid;
    // These are members without the braces around them, so that a case can add one bad member to
    // an otherwise good set.
    const std::string valid = R"("fid": ")" + fid + R"(", "typeCode": "poi")";
    // The error text shows which step gave up. Input that is not an object is refused while the
    // location is read, before any feature member is looked at. Location values out of range name
    // the member in the error itself. Most of the other cases carry only the general format error,
    // and the log line tells what was wrong.
    const Case cases[] = {
        {"array", "[1, 2]", "", "Not a JSON object, cannot parse location"},
        {"text", R"("Feature")", "", "Not a JSON object, cannot parse location"},
        {"number", "7", "", "Not a JSON object, cannot parse location"},
        {"null", "null", "", "Not a JSON object, cannot parse location"},
        {"properties not an object", pointFeature("[]"), "", "err_json_format"},
        {"properties null", pointFeature("null"), "Not a JSON object, cannot parse Feature properties",
         "err_json_format"},
        {"null fid", pointFeature(R"({"fid": null, "typeCode": "poi"})"),
         "Parsed Feature is invalid, will discard", "err_json_format"},
        {"no fid", pointFeature(R"({"typeCode": "poi"})"), "Parsed Feature is invalid, will discard",
         "err_json_format"},
        {"fid not a UUID", pointFeature(R"({"fid": "12-34", "typeCode": "poi"})"),
         "is not a valid UUID string", "err_json_format"},
        {"fid a number", pointFeature(R"({"fid": 5, "typeCode": "poi"})"), "is not a json string",
         "err_json_format"},
        {"typeCode an array", pointFeature(R"({"fid": ")" + fid + R"(", "typeCode": ["poi"]})"),
         "Invalid json format, typeCode is not a json string", "err_json_format"},
        {"eid a boolean", pointFeature("{" + valid + R"(, "eid": true})"),
         "Invalid json format, eid is not a json string", "err_json_format"},
        {"empty typeCode", pointFeature(R"({"fid": ")" + fid + R"(", "typeCode": ""})"),
         "Parsed Feature is invalid, will discard", "err_json_format"},
        {"no geometry", R"({"type": "Feature", "properties": {)" + valid + "}}",
         "Parsed Feature is invalid, will discard", "err_json_format"},
        {"null geometry", R"({"type": "Feature", "geometry": null, "properties": {)" + valid + "}}", "", ""},
        {"point off the globe",
         R"({"type": "Feature", "geometry": {"type": "Point", "coordinates": [14.5, 95]}, "properties": {)" +
             valid + "}}",
         "", "coordinates is out of range"},
        {"negative site", pointFeature("{" + valid + R"(, "sid": -1})"), "", "sid is out of range"},
        {"negative building", pointFeature("{" + valid + R"(, "bid": -3})"), "", "bid is out of range"},
        {"level below every building", pointFeature("{" + valid + R"(, "lvl": -99999})"), "",
         "lvl is out of range"},
        {"level above every building", pointFeature("{" + valid + R"(, "lvl": 1e308})"), "",
         "lvl is out of range"},
        {"sid not a number", pointFeature("{" + valid + R"(, "sid": "12"})"), "is not a json number",
         "err_json_format"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        const JsonDocument document(c.text);
        ASSERT_TRUE(document.ok()) << c.name;
        try {
            __ZLVFeature feature(document.root());
            // Reaching this line means that the constructor accepted the input, which is a failure
            // for every case in the table.
            ADD_FAILURE() << c.name << ": read";
        } catch (const __ZLVJsonDataError& error) {
            // An empty expected text stands for any message, but the exception still has to be of
            // the caught type. Another type would leave the loop and fail the test.
            if (*c.error) {
                EXPECT_STREQ(error.what(), c.error) << c.name;
            }
        }
        if (*c.logLine) {
            EXPECT_TRUE(log.contains(c.logLine)) << c.name;
        }
    }
}

TEST(FeatureTest, FromJsonNeverThrowsForBadText) {
    struct Case {
        const char* name;
        std::string text;
        const char* logLine;
    };
    const Case cases[] = {
        {"empty", "", "Empty string passed, cannot convert geoJson to Feature"},
        {"not JSON", "{\"type\": ", "Given GeoJSON is not OK! {\"type\": "},
        {"not an object", "[1]",
         "An exception occurred while parsing json data: Not a JSON object, cannot parse location"},
        {"not a valid feature", pointFeature(R"({"fid": null, "typeCode": "poi"})"),
         "An exception occurred while parsing json data: err_json_format"},
    };
    // Failures at three stages end in the same null result. Empty text is turned away first, text
    // that does not parse is logged together with the input, and an exception from the constructor
    // is caught and its message added to the log line. The log is therefore the only way to tell
    // them apart.
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_EQ(__ZLVFeature::fromJson(c.text), nullptr) << c.name;
        EXPECT_TRUE(log.contains(c.logLine)) << c.name;
    }
    const auto feature =
        __ZLVFeature::fromJson(pointFeature(R"({"fid": ")" + std::string(kFid) + R"(", "typeCode": "poi"})"));
    ASSERT_TRUE(feature);
    EXPECT_EQ(feature->getTypeCode(), "poi");
}

// The properties hold text with a non-ASCII letter, a real, integers, both booleans, null, an
// identifier, a mixed array and a nested object, so that a round trip meets each of these kinds.
// The polygon's ring ends on its first point, as GeoJSON requires.
const std::string kRichFeature = R"({"type": "Feature",
    "geometry": {"type": "Polygon", "coordinates": [[[14.5, 46.05], [14.5002, 46.05], [14.5002, 46.0502], [14.5, 46.0502], [14.5, 46.05]]]},
    "properties": {"fid": ")" + std::string(kFid) +
                                 R"(", "typeCode": "shop", "eid": "E-7", "sid": 12, "bid": 3, "lvl": 2,
        "title": "Café", "rank": 2.5, "count": 40, "open": true, "closed": false, "note": null,
        "group": ")" + std::string(kOtherUuid) +
                                 R"(", "tags": ["a", 1, null],
        "extra": {"floor": "2", "nested": {"deep": [true]}}}})";

TEST(FeatureTest, GeoJsonWrittenAsTheContentHasIt) {
    const __ZLVFeature feature = read(kRichFeature);
    const nlohmann::json written = feature.toJson();
    const nlohmann::json expected = nlohmann::json::parse(kRichFeature);
    EXPECT_EQ(written["type"], "Feature");
    // One comparison covers all properties. It also shows that the fid, type code and eid, which
    // the feature keeps outside its map, are put back among them under their usual spelling.
    EXPECT_EQ(written["properties"], expected["properties"]);
    EXPECT_EQ(written["geometry"]["type"], "Polygon");
    // The closing point of the ring has to be written again, or the lists would differ by one
    // entry.
    EXPECT_EQ(written["geometry"]["coordinates"], expected["geometry"]["coordinates"]);

    // Written again and read back, the feature is the same.
    const auto back = __ZLVFeature::fromJson(written.dump());
    ASSERT_TRUE(back);
    EXPECT_TRUE(*back == feature);

    // The fixed members are always written; a property of a fixed name replaces it.
    const __ZLVFeature bare(__ZLVUuid(), "", nullptr, __ZLVLocation(), "",
                            {{"typeCode", __ZLVValue("kept")}});
    // An absent geometry is written as null and not left out. The type code is empty in its field,
    // so the property of the same name supplies "kept". This JSON is only compared and not read
    // back, because the reader refuses a feature whose geometry is null.
    EXPECT_EQ(bare.toJson(), nlohmann::json::parse(R"({"type": "Feature", "geometry": null,
        "properties": {"fid": "00000000-0000-0000-0000-000000000000", "typeCode": "kept", "eid": ""}})"));
}

TEST(FeatureTest, StoredFormRoundTrips) {
    const __ZLVFeature feature = read(kRichFeature);
    const std::string bytes = record_bytes::write(feature);
    __ZLVFeature back;
    ASSERT_TRUE(record_bytes::read(bytes, back));
    EXPECT_TRUE(back == feature);
    // The location has its own place in the stored form. The level is checked by itself because it
    // is also among the properties, where it would survive even if the location were lost.
    EXPECT_EQ(back.getLocation().getLevelIndex(), 2);
    EXPECT_EQ(back.getProperties().size(), feature.getProperties().size());

    // Through a pointer to the common base the code is written, but never read back: obstacles share
    // it, so the stored pointer cannot say which of the two to make.
    {
        // The capture lives only inside this block, so the refusal does not mix with the log
        // checked at the end of the test.
        LogCapture refusal;
        std::stringstream stream;
        const std::shared_ptr<__ZLVLocationAware> pointer = std::make_shared<__ZLVFeature>(feature);
        // Writing succeeds although the result cannot be read through this pointer type. A
        // successful write is therefore no sign that a base pointer can be restored.
        ASSERT_TRUE(ZLV::serialize(stream, pointer));
        std::shared_ptr<__ZLVLocationAware> read;
        EXPECT_FALSE(ZLV::deserialize(stream, read));
        EXPECT_EQ(read, nullptr);
        EXPECT_TRUE(refusal.contains("Invalid type for deserialization 62"));
    }

    // A feature without geometry stores the empty pointer.
    const __ZLVFeature empty;
    __ZLVFeature emptyBack;
    ASSERT_TRUE(record_bytes::read(record_bytes::write(empty), emptyBack));
    EXPECT_TRUE(emptyBack == empty);
    EXPECT_EQ(emptyBack.getGeometry(), nullptr);

    LogCapture log;
    __ZLVFeature cut;
    // The properties come last in the stored form, so losing three bytes at the end damages them
    // and nothing before them.
    EXPECT_FALSE(record_bytes::read(bytes.substr(0, bytes.size() - 3), cut));
    EXPECT_TRUE(log.contains("Failed to de-serialize _properties"));
}

TEST(FeatureTest, Equality) {
    const __ZLVFeature feature = read(kRichFeature);
    struct Case {
        const char* name;
        __ZLVFeature other;
        bool equal;
    };
    // The copy is changed and the original is not, so every case starts from the same feature.
    auto with = [&](const char* key, const __ZLVValue& value) {
        __ZLVFeature copy = feature;
        copy.setProperty(key, value);
        return copy;
    };
    const __ZLVFeature::PropertyMap properties = feature.getProperties();
    // The second case puts the feature together from its parts, to show that equality does not
    // depend on how a feature was made. Each case after it replaces one part. The added property
    // counts although its value is a default-made one: having an entry is different from having
    // none.
    const Case cases[] = {
        {"copy", feature, true},
        {"same parts",
         __ZLVFeature(feature.getFid(), "shop", feature.getGeometry(), feature.getLocation(), "E-7",
                      properties),
         true},
        {"other fid",
         __ZLVFeature(__ZLVUuid(kOtherUuid), "shop", feature.getGeometry(), feature.getLocation(), "E-7",
                      properties),
         false},
        {"other type code",
         __ZLVFeature(feature.getFid(), "poi", feature.getGeometry(), feature.getLocation(), "E-7",
                      properties),
         false},
        {"no geometry",
         __ZLVFeature(feature.getFid(), "shop", nullptr, feature.getLocation(), "E-7", properties), false},
        {"point geometry",
         __ZLVFeature(feature.getFid(), "shop", std::make_shared<__ZLVGeoPoint>(46.05, 14.5),
                      feature.getLocation(), "E-7", properties),
         false},
        {"other location",
         __ZLVFeature(feature.getFid(), "shop", feature.getGeometry(), __ZLVLocation(46.05, 14.5), "E-7",
                      properties),
         false},
        {"other eid",
         __ZLVFeature(feature.getFid(), "shop", feature.getGeometry(), feature.getLocation(), "", properties),
         false},
        {"changed property", with("rank", __ZLVValue(2.75)), false},
        {"integer against real", with("count", __ZLVValue(40.5)), false},
        {"added property", with("new", __ZLVValue()), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(feature == c.other, c.equal) << c.name;
        // Both directions are tried because the geometry may be missing on either side, and the
        // null pointer must be handled on the left as well as on the right.
        EXPECT_EQ(c.other == feature, c.equal) << c.name;
    }
}

TEST(FeatureTest, ExtraData) {
    const __ZLVFeature feature = read(kRichFeature);
    const __ZLVFeature::PropertyMap extra = feature.getExtraData();
    // Extra data is the content of the property named "extra", so the result has the two entries
    // "floor" and "nested" and none of the other properties.
    ASSERT_EQ(extra.size(), 2u);
    EXPECT_EQ(extra.at("floor"), __ZLVValue("2"));
    EXPECT_EQ(extra.at("nested").getType(), __ZLVValue::Map);

    // An "extra" that is not an object counts as no extra data. It is not an error and does not
    // stop the feature from being read.
    for (const char* value : {"5", "\"text\"", "[1]", "null"}) {
        const __ZLVFeature other = read(pointFeature(R"({"fid": ")" + std::string(kFid) +
                                                     R"(", "typeCode": "poi", "extra": )" + value + "}"));
        EXPECT_TRUE(other.getExtraData().empty()) << value;
    }
    EXPECT_TRUE(read(pointFeature(R"({"fid": ")" + std::string(kFid) + R"(", "typeCode": "poi"})"))
                    .getExtraData()
                    .empty());
}

TEST(FeatureTest, PropertyValidation) {
    const __ZLVFeature feature = read(pointFeature(R"({"fid": ")" + std::string(kFid) +
                                                   R"(", "typeCode": "node",
        "id": ")" + kOtherUuid + R"(", "empty": "", "word": "lift", "zero": 0, "one": 1, "nil": null})"));
    struct Case {
        const char* key;
        bool uuid;         // validatePropertyUuid
        bool optionalUuid; // validatePropertyUuidOptional
    };
    // The strict check accepts only a real identifier. The optional one also accepts what counts
    // as not set: a missing name, empty text, null and the number 0. The number 1 and the text
    // "lift" are set but are no identifiers, so they fail both checks.
    const Case cases[] = {
        {"id", true, true},    {"missing", false, true}, {"empty", false, true}, {"word", false, false},
        {"zero", false, true}, {"one", false, false},    {"nil", false, true},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_EQ(feature.validatePropertyUuid(c.key, false), c.uuid) << c.key;
        EXPECT_EQ(feature.validatePropertyUuidOptional(c.key, false), c.optionalUuid) << c.key;
        // Each failed check logs one line, so the expected count is the number of false results:
        // none for "id", one for "missing", two for "word". The count is taken before the throwing
        // call below, which therefore cannot change it.
        EXPECT_EQ(log.count("failed validation"), size_t{!c.uuid} + size_t{!c.optionalUuid}) << c.key;
        if (!c.optionalUuid) {
            // The last argument turns a failed check from a false result into an exception.
            // Without it the caller has to look at the return value.
            EXPECT_THROW(feature.validatePropertyUuidOptional(c.key, true), __ZLVJsonDataError) << c.key;
        }
    }
    LogCapture log;
    EXPECT_FALSE(feature.validatePropertyUuid("missing", false));
    // The line names the property, the type code of the feature and the value. A missing property
    // is shown as NULL here, while text is shown in quotes.
    EXPECT_TRUE(log.contains("Property missing of node (value= NULL) failed validation: is not valid UUID"));
    EXPECT_FALSE(feature.validatePropertyUuidOptional("word", false));
    EXPECT_TRUE(log.contains(
        "Property word of node (value= \"lift\") failed validation: is set but is not valid UUID"));
    // This is the general check with a condition and a message of the caller's own. The condition
    // holds, so the result is true and the request to throw has no effect.
    EXPECT_TRUE(feature.validateProperty(
        "one", [](const __ZLVValue& v) { return v.getInteger() == 1; }, "is not one", true));
}

TEST(FeatureTest, TextForm) {
    const __ZLVLocation location(__ZLVGeoPoint(46.05, 14.5), 2, 12, 3);
    const __ZLVFeature bare(__ZLVUuid(kFid), "poi", nullptr, location, "E-1",
                            {{"title", __ZLVValue("Café")}});
    // Text values are quoted inside the properties, while the type code and the eid stand without
    // quotes. A missing geometry is printed as the word null.
    EXPECT_EQ(bare.toString(), "{__ZLVFeature: fid=" + std::string(kFid) +
                                   ", typeCode=poi, geometry=null, location=" + location.toString() +
                                   ", properties={title: \"Café\"}, eid=E-1}");
    const auto point = std::make_shared<__ZLVGeoPoint>(46.05, 14.5);
    const __ZLVFeature withPoint(__ZLVUuid(kFid), "poi", point, location, "", {});
    // A geometry is printed in its own text form, so the expected text is taken from the point and
    // does not depend on how a point prints.
    EXPECT_NE(withPoint.toString().find("geometry=" + point->toString() + ", "), std::string::npos);
    EXPECT_NE(withPoint.toString().find("properties={}, eid=}"), std::string::npos);
}

} // namespace

namespace {

// The properties a feature hands out, logs and stores are those of a map filled in document order (the
// later of two values under one name), as a feature holding such a map stores them: the same entries in
// the same iteration order, so rows stored that way read and write back byte for byte. Also past the size
// at which a feature keeps its properties in a map, and after properties are set.
TEST(FeatureTest, PropertiesAreThoseOfAMapFilledInDocumentOrder) {
    for (int count : {0, 1, 4, 16, 17, 30}) {
        std::string properties = R"({"fid": ")" + std::string(kFid) + R"(", "typeCode": "node", "bid": 10)";
        __ZLVFeature::PropertyMap expected;
        // The entry goes in first because "bid" comes before the numbered names in the text. The
        // fid and the type code are left out, since the feature keeps them in fields and not among
        // its properties.
        expected.insert_or_assign("bid", __ZLVValue(int64_t{10}));
        // For a count of 4 the modulus is (4 * 2 + 2) / 3 = 3, so i * 7 % 3 gives the names p0,
        // p1, p2 and p0 again. The second p0 replaces the value of the first but keeps its place.
        // For a count of 1 the modulus is 1, so there is no division by zero, and for 0 the loop
        // does not run.
        for (int i = 0; i < count; ++i) {
            // Names drawn from fewer than `count`: some come again later with another value.
            const std::string name = "p" + std::to_string(i * 7 % ((count * 2 + 2) / 3));
            properties +=
                R"(, ")" + name + R"(": [)" + std::to_string(i) + R"(, {"fid": ")" + kOtherUuid + R"("}])";
            // The value is parsed from the same text that goes into the feature, so any difference
            // found later comes from how properties are kept and not from how values are read.
            JsonDocument value("[" + std::to_string(i) + R"(, {"fid": ")" + kOtherUuid + R"("}])");
            expected.insert_or_assign(name, __ZLVValue(value.root()));
        }
        properties += "}";
        __ZLVFeature feature = read(pointFeature(properties));
        // This feature gets its map ready-made and serves as the reference: the one read from JSON
        // has to print and store exactly like it.
        __ZLVFeature holdingAMap(feature.getFid(), feature.getTypeCode(), feature.getGeometry(),
                                 feature.getLocation(), feature.getEid(), expected);
        const std::string label = "properties " + properties;

        // Two hash maps can be equal while they iterate in different orders, so the names are also
        // listed in the order in which a loop meets them.
        auto names = [](const __ZLVFeature::PropertyMap& map) {
            std::vector<std::string> list;
            for (const auto& [name, value] : map) {
                list.push_back(name);
            }
            return list;
        };
        EXPECT_EQ(names(feature.getProperties()), names(expected)) << label;
        EXPECT_TRUE(feature.getProperties() == expected) << label;
        EXPECT_EQ(feature.toString(), holdingAMap.toString()) << label;
        const std::string stored = record_bytes::write(holdingAMap);
        EXPECT_EQ(record_bytes::write(feature), stored) << label;

        // Read back, the properties are those of a map filled in stored order (which may iterate in
        // another order than the one they were stored in), as a feature holding a map read them.
        __ZLVFeature::PropertyMap storedOrder;
        // The walk over the expected map gives the order in which its entries were written.
        // Filling a new map in that order repeats what reading the stored form does.
        for (const auto& [name, value] : expected) {
            storedOrder.insert_or_assign(name, value);
        }
        __ZLVFeature holdingTheMapRead(feature.getFid(), feature.getTypeCode(), feature.getGeometry(),
                                       feature.getLocation(), feature.getEid(), storedOrder);
        __ZLVFeature back;
        // The bytes come from the feature holding a map, so this also shows that rows stored from
        // such a feature can be read.
        ASSERT_TRUE(record_bytes::read(stored, back)) << label;
        EXPECT_TRUE(back == feature) << label;
        EXPECT_EQ(names(back.getProperties()), names(storedOrder)) << label;
        EXPECT_EQ(record_bytes::write(back), record_bytes::write(holdingTheMapRead)) << label;

        // A name already there keeps its place; a new one comes last, as in the map.
        for (__ZLVFeature* changed : {&feature, &holdingAMap, &back, &holdingTheMapRead}) {
            // All four features get the same two changes, the first replacing an existing entry
            // and the second adding a new one. They are compared in two pairs, since features that
            // were read back may iterate in another order than the ones they came from.
            changed->setProperty("bid", __ZLVValue("changed"));
            changed->setProperty("added", __ZLVValue(1.5));
        }
        EXPECT_EQ(record_bytes::write(feature), record_bytes::write(holdingAMap)) << label;
        EXPECT_EQ(record_bytes::write(back), record_bytes::write(holdingTheMapRead)) << label;
        EXPECT_EQ(feature.getProperty("bid"), __ZLVValue("changed")) << label;
        // The copy is made after the changes and must keep both the entries and their order,
        // because it has to store the same bytes as the reference.
        const __ZLVFeature copy = feature;
        EXPECT_TRUE(copy == holdingAMap) << label;
        EXPECT_EQ(record_bytes::write(copy), record_bytes::write(holdingAMap)) << label;
    }
}

// A feature made from a caller's map keeps that map as it is, iteration order included.
TEST(FeatureTest, PropertiesGivenAsAMapAreKeptAsGiven) {
    __ZLVFeature::PropertyMap given;
    given.reserve(64); // a bucket count that filling an empty map one by one would not reach
    for (int i = 0; i < 12; ++i) {
        given.emplace("k" + std::to_string(i), __ZLVValue(int64_t{i}));
    }
    // The map is given whole, unlike the one above that is filled from JSON. Moving its entries
    // one by one into a fresh map could change their order, and with it the stored bytes.
    const __ZLVFeature feature(__ZLVUuid(kFid), "poi", nullptr, __ZLVLocation(), "", given);
    std::vector<std::string> expected;
    // The order of a hash map is not fixed by its contents, so the expected list is read from the
    // given map and not written out by hand.
    for (const auto& [name, value] : given) {
        expected.push_back(name);
    }
    std::vector<std::string> actual;
    for (const auto& [name, value] : feature.getProperties()) {
        actual.push_back(name);
    }
    EXPECT_EQ(actual, expected);
    // Keeping the order must not cost the lookup by name, which still has to find an entry in the
    // middle of the twelve.
    EXPECT_EQ(feature.getProperty("k7"), __ZLVValue(int64_t{7}));
}

} // namespace

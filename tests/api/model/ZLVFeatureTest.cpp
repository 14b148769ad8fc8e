// The feature model: a content feature read from GeoJSON, features made from values, the value
// conversions both ways, the geometry views and equality.
#include "api/model/ZLVFeature.h"

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>

#include "api/model/ZLVGeoCircle.h"
#include "api/model/ZLVGeoPoint.h"
#include "api/model/ZLVGeoPolygon.h"
#include "api/model/ZLVLocation.h"
#include "engine/core/ZLVUnset.h"
#include "engine/core/__ZLVValue.h"
#include "engine/model/__ZLVFeature.h"
#include "engine/model/__ZLVGeoMultiPoint.h"
#include "support/LogCapture.h"

namespace {

// Holds one property of each kind the filters must tell apart: integer, real, text, boolean, null,
// mixed list, identifier-shaped text and nested map. The ring is closed, its fifth position
// repeating the first, and positions are longitude then latitude. The tests compare against these
// literal values, so a property added here must also be placed in or left out of the expected
// attributes on purpose.
const char* const kShopFeature = R"({
    "type": "Feature",
    "geometry": {"type": "Polygon", "coordinates": [[[2.1, 41.4], [2.101, 41.4], [2.101, 41.401], [2.1, 41.401], [2.1, 41.4]]]},
    "properties": {
        "fid": "0e2e9ce9-32df-574d-963f-3cfbe79b08ea",
        "typeCode": "shop",
        "eid": "shop-17",
        "sid": 3,
        "bid": 12,
        "lvl": 2,
        "name": "Bakery",
        "rating": 4.5,
        "open": true,
        "closed": null,
        "keywords": ["bread", true, "cake"],
        "owner": "6f1c2d3e-4a5b-4c6d-8e7f-0a1b2c3d4e5f",
        "extra": {"floorArea": 120, "note": "corner", "vip": false}
    }
})";

// Takes latitude first, the reverse of the order inside the GeoJSON text above.
std::shared_ptr<ZLVLocation> placeAt(double latitude, double longitude) {
    return ZLVLocation::initWithCoordinate({latitude, longitude});
}

// Checks the 8-4-4-4-12 layout: 36 characters with dashes at indexes 8, 13, 18 and 23. An
// upper-case hex digit fails, because the letter range tested is a to f only.
bool isLowerCaseUuid(const std::string& text) {
    if (text.size() != 36) {
        return false;
    }
    for (size_t i = 0; i < text.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // At a dash position only a dash passes; anywhere else a dash is itself a failure, since
        // it is neither a digit nor a letter from a to f.
        if (dash ? c != '-' : !(std::isdigit(c) || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

TEST(ZLVFeatureTest, AContentFeatureShowsItsRecord) {
    const auto feature = ZLVFeature::initWithGeoJson(kShopFeature);
    ASSERT_TRUE(feature);
    EXPECT_EQ(feature->identifier(), "0e2e9ce9-32df-574d-963f-3cfbe79b08ea");
    EXPECT_EQ(feature->externalId(), "shop-17");
    EXPECT_EQ(feature->typeCode(), "shop");
    EXPECT_EQ(feature->description(), "ZLVFeature id<0e2e9ce9-32df-574d-963f-3cfbe79b08ea> typeCode<shop>");
    EXPECT_TRUE(std::dynamic_pointer_cast<ZLVGeoPolygon>(feature->geometry()));

    // A location on level 2 of building 12 of site 3, inside the shop.
    const auto location = feature->location();
    ASSERT_TRUE(location);
    // The indoor place is put together from the lvl, bid and sid properties, which the geometry
    // does not carry.
    EXPECT_EQ(location->cppLocation()->getLevelIndex(), 2);
    EXPECT_EQ(location->cppLocation()->getBuildingId(), 12);
    EXPECT_EQ(location->cppLocation()->getSiteId(), 3);
    EXPECT_TRUE(location->isValid());
    EXPECT_TRUE(feature->geometry()->containsCoordinate(location->coordinate()));
    // Each call here builds a new location object: equal by value to the earlier one, but at a
    // different address, as the next check shows.
    EXPECT_TRUE(feature->location()->isEqual(*location));
    EXPECT_NE(feature->location(), location);

    // Attributes: numbers, texts and lists; no booleans, nulls, identifiers or maps ("extra").
    const ZLVAttributes attributes = feature->attributes();
    // The type code and external id are texts too, yet they are reached through their own getters
    // and do not appear here. The owner text is missing because it has the shape of an identifier.
    // The keywords list is filtered entry by entry, so its three entries become two.
    const ZLVAttributes expected = {
        {"sid", ZLVAttributeValue(int64_t{3})},
        {"bid", ZLVAttributeValue(int64_t{12})},
        {"lvl", ZLVAttributeValue(int64_t{2})},
        {"name", ZLVAttributeValue("Bakery")},
        {"rating", ZLVAttributeValue(4.5)},
        {"keywords", ZLVAttributeValue(ZLVAttributeValue::List{"bread", "cake"})},
    };
    EXPECT_EQ(attributes, expected);
    // The nested map goes through the same filter: floorArea and note stay, while the boolean vip
    // is dropped.
    EXPECT_EQ(feature->extraData(), (ZLVAttributes{{"floorArea", ZLVAttributeValue(int64_t{120})},
                                                   {"note", ZLVAttributeValue("corner")}}));
    // This must be an ASSERT, since the next line dereferences the optional.
    ASSERT_TRUE(feature->attributeForKey("rating"));
    EXPECT_TRUE(feature->attributeForKey("rating")->isReal());
    // Looking up a single key follows the same filter as the whole map, so a property that is
    // present but filtered out looks just like one that is missing.
    EXPECT_FALSE(feature->attributeForKey("open"));
    EXPECT_FALSE(feature->attributeForKey("extra"));
    EXPECT_FALSE(feature->attributeForKey("missing"));

    // Read twice, the same feature.
    const auto again = ZLVFeature::initWithGeoJson(kShopFeature);
    EXPECT_TRUE(again->isEqual(*feature));
    EXPECT_EQ(again->hash(), feature->hash());
    EXPECT_EQ(std::hash<ZLVFeature>()(*again), std::hash<ZLVFeature>()(*feature));
}

TEST(ZLVFeatureTest, UnreadableFeaturesGiveNone) {
    // The capture has to exist before the first call, or the message that call logs would be
    // missed.
    LogCapture log;
    EXPECT_FALSE(ZLVFeature::initWithGeoJson(""));
    EXPECT_TRUE(log.contains("Empty string passed, cannot convert geoJson to Feature"));
    // This text does not parse at all, while the next one is well-formed JSON that has neither a
    // geometry nor an identifier.
    EXPECT_FALSE(ZLVFeature::initWithGeoJson("{"));
    EXPECT_FALSE(ZLVFeature::initWithGeoJson(R"({"type": "Feature", "properties": {"typeCode": "shop"}})"));
    EXPECT_FALSE(ZLVFeature::initWithFeature(nullptr));
}

TEST(ZLVFeatureTest, ValuesCrossToTheEngineAndBack) {
    // Each case gives a public value, the engine kind it must turn into, and what must come back;
    // an empty back means the engine value has no public form.
    struct Case {
        const char* key;
        ZLVAttributeValue given;
        int32_t engineKind;
        std::optional<ZLVAttributeValue> back;
    };
    // The trip is not lossless. A real without a fraction becomes an integer, so 3.0 returns as
    // the integer 3 while 2.5 stays real. Booleans return as 1 or 0, unlike booleans read from
    // GeoJSON, which are dropped. Text shaped like an identifier turns into one and does not come
    // back, and neither does a map. A list converts each entry by the same rules: of 1.5, "x", an
    // empty map and true, three remain, the last as 1.
    const Case cases[] = {
        {"real", ZLVAttributeValue(2.5), __ZLVValue::Real, ZLVAttributeValue(2.5)},
        {"whole real", ZLVAttributeValue(3.0), __ZLVValue::Integer, ZLVAttributeValue(int64_t{3})},
        {"integer", ZLVAttributeValue(int64_t{3}), __ZLVValue::Integer, ZLVAttributeValue(int64_t{3})},
        {"negative", ZLVAttributeValue(-2.75), __ZLVValue::Real, ZLVAttributeValue(-2.75)},
        {"text", ZLVAttributeValue("plain text"), __ZLVValue::String, ZLVAttributeValue("plain text")},
        {"true", ZLVAttributeValue(true), __ZLVValue::Integer, ZLVAttributeValue(int64_t{1})},
        {"false", ZLVAttributeValue(false), __ZLVValue::Integer, ZLVAttributeValue(int64_t{0})},
        {"identifier text", ZLVAttributeValue("6F1C2D3E-4A5B-4C6D-8E7F-0A1B2C3D4E5F"), __ZLVValue::Uuid,
         std::nullopt},
        {"map", ZLVAttributeValue(ZLVAttributes{{"a", ZLVAttributeValue(1)}}), __ZLVValue::Null,
         std::nullopt},
        {"list", ZLVAttributeValue(ZLVAttributeValue::List{1.5, "x", ZLVAttributes{}, true}),
         __ZLVValue::Array, ZLVAttributeValue(ZLVAttributeValue::List{1.5, "x", int64_t{1}})},
    };
    ZLVAttributes given;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const __ZLVValue engine = ZLVFeature::cppValueFromObject(c.given);
        EXPECT_EQ(engine.getType(), c.engineKind);
        EXPECT_EQ(ZLVFeature::objectFromCppValue(engine), c.back);
        // The same inputs are gathered under their case names, so the second half can send them
        // all through one feature.
        given.emplace(c.key, c.given);
    }
    // A map becomes a null engine value, and reading that as a real gives the unset marker instead
    // of zero.
    EXPECT_EQ(ZLVFeature::cppValueFromObject(ZLVAttributeValue(ZLVAttributes{})).getReal(), ZLV::kUnsetReal);

    // Through a feature made from values.
    const auto feature =
        ZLVFeature::initWithTypeCode("shop", nullptr, placeAt(41.4, 2.1), std::nullopt, given);
    // The feature was made with a null geometry and is still valid; the place is the part that
    // can't be left out, as a later test shows.
    ASSERT_TRUE(feature);
    const ZLVAttributes back = feature->attributes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const auto found = back.find(c.key);
        // Checks presence in both directions: a value that should vanish must not appear, and one
        // that should survive must.
        EXPECT_EQ(found != back.end(), c.back.has_value());
        // An EXPECT does not end the test, so both sides are tested again before they are
        // dereferenced.
        if (found != back.end() && c.back) {
            EXPECT_EQ(found->second, *c.back);
        }
        EXPECT_EQ(feature->attributeForKey(c.key), c.back);
    }
}

TEST(ZLVFeatureTest, FeaturesMadeFromValues) {
    const auto place = placeAt(41.4, 2.1);
    const auto shape = ZLVGeoPoint::initWithCoordinate({41.4, 2.1});
    const auto first = ZLVFeature::initWithTypeCode("poi", shape, place, std::nullopt, std::nullopt);
    const auto second = ZLVFeature::initWithTypeCode("poi", shape, place, std::nullopt, std::nullopt);
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(isLowerCaseUuid(first->identifier())) << first->identifier();
    // The identifier is made anew for each feature, so two features built from identical arguments
    // are still unequal.
    EXPECT_NE(first->identifier(), second->identifier());
    EXPECT_FALSE(first->isEqual(*second));
    // An external id that was not given reads as empty text, not as an absent value.
    EXPECT_EQ(first->externalId(), "");
    EXPECT_TRUE(first->attributes().empty());
    EXPECT_TRUE(first->extraData().empty());
    EXPECT_EQ(first->geometry()->cpp(), shape->cpp()); // shared, not copied
    EXPECT_TRUE(first->location()->isEqual(*place));
    EXPECT_EQ(ZLVFeature::initWithTypeCode("poi", shape, place, "eid-1", std::nullopt)->externalId(),
              "eid-1");
    // A feature has a place.
    EXPECT_FALSE(ZLVFeature::initWithTypeCode("poi", shape, nullptr, std::nullopt, std::nullopt));
}

TEST(ZLVFeatureTest, GeometryViewsAndEquality) {
    const auto place = placeAt(41.4, 2.1);
    const auto circle = ZLVGeoCircle::initWithCenter(ZLVGeoPoint::initWithCoordinate({41.4, 2.1}), 5.0);
    const auto withCircle = ZLVFeature::initWithTypeCode("fence", circle, place, std::nullopt, std::nullopt);
    EXPECT_TRUE(std::dynamic_pointer_cast<ZLVGeoCircle>(withCircle->geometry()));

    // A multi-point has no view on a feature: such a feature equals no feature, itself included.
    const auto record = std::dynamic_pointer_cast<__ZLVFeature>(withCircle->cppLocation());
    ASSERT_TRUE(record);
    // Identifier, type code and place are taken over from the circle's feature, so the geometry is
    // the only thing that can make the two unequal.
    const auto multiPoint =
        std::make_shared<__ZLVFeature>(record->getFid(), "fence", std::make_shared<__ZLVGeoMultiPoint>(),
                                       record->getLocation(), "", __ZLVFeature::PropertyMap());
    const auto withMultiPoint = ZLVFeature::initWithFeature(multiPoint);
    EXPECT_FALSE(withMultiPoint->geometry());
    // Equality is not reflexive for such a feature, so a hash container that relies on it could
    // not find the feature again once stored.
    EXPECT_FALSE(withMultiPoint->isEqual(*withMultiPoint));
    // Hashing has to get by without a geometry view; only completion matters here, so the result
    // is discarded.
    EXPECT_NO_FATAL_FAILURE(static_cast<void>(withMultiPoint->hash()));
    EXPECT_FALSE(withCircle->isEqual(*withMultiPoint));

    // Same identifier, differing in one compared value.
    const auto sameRecord = ZLVFeature::initWithFeature(std::make_shared<__ZLVFeature>(*record));
    EXPECT_TRUE(sameRecord->isEqual(*withCircle));
    // Shares the geometry and location pointers with the original and changes only the type code.
    const auto otherType =
        std::make_shared<__ZLVFeature>(record->getFid(), "shop", record->getGeometry(), record->getLocation(),
                                       "", __ZLVFeature::PropertyMap());
    EXPECT_FALSE(ZLVFeature::initWithFeature(otherType)->isEqual(*withCircle));

    // A location is not a feature, even at the feature's place.
    EXPECT_FALSE(withCircle->isEqual(*place));
}

} // namespace

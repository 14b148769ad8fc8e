// The point-of-interest record: feature and translations from GeoJSON, text and stored forms.
#include "engine/poi/__ZLVPoi.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "engine/content/__ZLVJsonDataError.h"
#include "engine/core/JsonReader.h"
#include "engine/core/ZLVSerialization.h"
#include "engine/poi/__ZLVTranslatorComposite.h"
#include "engine/poi/__ZLVTranslatorGeneric.h"
#include "engine/poi/__ZLVTranslatorSimple.h"
#include "support/LogCapture.h"

namespace {

std::string poiJson(const std::string& properties) {
    return R"({"type": "Feature", "geometry": {"type": "Point", "coordinates": [14.5, 46.05]},
        "properties": {"fid": "4b8f1d2e-3c4a-4b5c-9d6e-7f8091a2b3c4", "typeCode": "shop", "sid": 12, "bid": 3,
        "lvl": 0, "name": " Corner shop ")" +
           properties + "}}";
}

std::shared_ptr<__ZLVPoi> poi(const std::string& properties) {
    const std::string text = poiJson(properties);
    const JsonDocument document(text);
    EXPECT_TRUE(document.ok()) << text;
    return std::make_shared<__ZLVPoi>(document.root());
}

TEST(PoiTest, TranslationsFromTheProperties) {
    for (const char* key : {"translations", " Translations ", "TRANSLATIONS"}) {
        const auto read = poi(std::string(R"(, ")") + key + R"(": {"es": {"name": "Tienda"}})");
        EXPECT_EQ(read->getTranslations().getLanguageMap("es").at("name"), "Tienda") << key;
        EXPECT_EQ(read->getProperty("name").getString(), " Corner shop ");
        EXPECT_EQ(read->getTypeCode(), "shop");
    }
    EXPECT_TRUE(poi("")->getTranslations().getLanguages().empty());

    LogCapture log;
    const std::string text =
        R"({"type": "Feature", "geometry": {"type": "Point", "coordinates": [14.5, 46.05]},
        "properties": [1]})";
    const JsonDocument document(text);
    EXPECT_THROW(__ZLVPoi(document.root()), __ZLVJsonDataError);
}

// The feature example of RFC 7946 section 1.5 (its Point), with the members a point of interest carries.
const char* const kRfcFeatureJson = R"({
    "type": "Feature",
    "geometry": {"type": "Point", "coordinates": [102.0, 0.5]},
    "properties": {
        "prop0": "value0",
        "fid": "9a0e4b57-0c3f-4f0e-8d4c-1b2a3c4d5e6f", "typeCode": "coffee-shop",
        "name": "  Corner Café\t", "description": " Hot drinks ", "keywords": ["Coffee", "Tea-Room", 7],
        "extra": {"colour": "brown", "seats": 12, "open": true, "hours": {"mon": "8-5"}, "size": "small"},
        "iconUrl": "https://example.com/icon.png", "imageUrl": "https://example.com/image.png",
        "translations": {"es": {"name": "Cafetería", "description": "Bebidas calientes", "type": "cafetería",
                                "keywords": "Café, Salón de té", "extra": {"colour": "marrón"}}}}})";

std::shared_ptr<__ZLVPoi> rfcPoi() {
    const JsonDocument document(kRfcFeatureJson);
    EXPECT_TRUE(document.ok());
    return std::make_shared<__ZLVPoi>(document.root());
}

std::shared_ptr<__ZLVTranslatorComposite> spanishChain() {
    auto composite = std::make_shared<__ZLVTranslatorComposite>(std::vector<std::shared_ptr<__ZLVTranslator>>{
        std::make_shared<__ZLVTranslatorSimple>(), std::make_shared<__ZLVTranslatorGeneric>()});
    composite->onUserManagerPreferredLanguageUpdated("es");
    return composite;
}

TEST(PoiTest, StoredTexts) {
    const auto read = rfcPoi();
    read->setTranslator(spanishChain());
    EXPECT_EQ(read->getProperty("prop0").getString(), "value0");
    EXPECT_EQ(read->getTitle(false), "Corner Café");
    EXPECT_EQ(read->getNormalizedTitle(false), "corner cafe");
    EXPECT_EQ(read->getDescription(false), " Hot drinks ");
    EXPECT_EQ(read->getNormalizedDescription(false), "hot drinks");
    EXPECT_EQ(read->getNormalizedType(false), "coffee shop");
    EXPECT_EQ(read->getKeywords(false), (std::vector<std::string>{"Coffee", "Tea-Room", ""}));
    EXPECT_EQ(read->getKeywordsTranslated(false), (std::vector<std::string>{"coffee", "tea - room", ""}));
    EXPECT_EQ(read->getExtraData(false),
              (std::map<std::string, std::string>{{"colour", "brown"}, {"size", "small"}}));
    EXPECT_EQ(read->getIconUrl(), "https://example.com/icon.png");
    EXPECT_EQ(read->getImageUrl(), "https://example.com/image.png");

    __ZLVPoi empty;
    EXPECT_EQ(empty.getTitle(true), "");
    EXPECT_TRUE(empty.getKeywords(true).empty());
    EXPECT_TRUE(empty.getExtraData(true).empty());
}

TEST(PoiTest, TranslatedTexts) {
    const auto read = rfcPoi();
    // Without a translator, translation asked for gives the stored texts.
    EXPECT_EQ(read->getTitle(true), "Corner Café");
    EXPECT_EQ(read->getKeywordsTranslated(true), (std::vector<std::string>{"coffee", "tea - room", ""}));

    read->setTranslator(spanishChain());
    EXPECT_EQ(read->getTitle(true), "Cafetería");
    EXPECT_EQ(read->getNormalizedTitle(true), "cafeteria");
    EXPECT_EQ(read->getDescription(true), "Bebidas calientes");
    EXPECT_EQ(read->getNormalizedDescription(true), "bebidas calientes");
    EXPECT_EQ(read->getNormalizedType(true), "cafeteria");
    EXPECT_EQ(read->getKeywords(true), (std::vector<std::string>{"Café", "Salón de té"}));
    EXPECT_EQ(read->getKeywordsTranslated(true), (std::vector<std::string>{"cafe", "salon de te"}));
    EXPECT_EQ(read->getExtraData(true), (std::map<std::string, std::string>{{"colour", "marrón"}}));

    // A language without translations: the stored texts, keywords still in search form.
    auto french = spanishChain();
    french->onUserManagerPreferredLanguageUpdated("fr");
    read->setTranslator(french);
    EXPECT_EQ(read->getTitle(true), "Corner Café");
    EXPECT_EQ(read->getKeywordsTranslated(true), (std::vector<std::string>{"coffee", "tea - room", ""}));
}

// The kept search texts of both language choices are what the accessors answer now.
void expectSearchTextsAsAccessors(const __ZLVPoi& record, const std::string& step) {
    for (const bool translate : {false, true}) {
        const auto texts = record.getSearchTexts(translate);
        ASSERT_TRUE(texts) << step;
        EXPECT_EQ(texts->title, record.getTitle(translate)) << step << " " << translate;
        EXPECT_EQ(texts->normalizedTitle, record.getNormalizedTitle(translate)) << step << " " << translate;
        EXPECT_EQ(texts->normalizedDescription, record.getNormalizedDescription(translate))
            << step << " " << translate;
        EXPECT_EQ(texts->normalizedType, record.getNormalizedType(translate)) << step << " " << translate;
        EXPECT_EQ(texts->keywords, record.getKeywordsTranslated(translate)) << step << " " << translate;
        // What a result group shows: in the translated texts only.
        EXPECT_EQ(texts->description, translate ? record.getDescription(true) : "")
            << step << " " << translate;
        EXPECT_EQ(texts->typeCode, translate ? record.getTypeCode() : "") << step << " " << translate;
    }
}

TEST(PoiTest, KeptSearchTextsFollowEveryChange) {
    // Each step changes what the accessors answer after the texts were kept; stale texts show as a
    // difference.
    const auto read = rfcPoi();
    expectSearchTextsAsAccessors(*read, "no translator");

    auto simple = std::make_shared<__ZLVTranslatorSimple>();
    auto generic = std::make_shared<__ZLVTranslatorGeneric>();
    auto chain = std::make_shared<__ZLVTranslatorComposite>(
        std::vector<std::shared_ptr<__ZLVTranslator>>{simple, generic});
    chain->onUserManagerPreferredLanguageUpdated("es");
    read->setTranslator(chain);
    expectSearchTextsAsAccessors(*read, "translator set");
    EXPECT_EQ(read->getSearchTexts(true)->title, "Cafetería");

    chain->onUserManagerPreferredLanguageUpdated("fr");
    expectSearchTextsAsAccessors(*read, "language changed");
    EXPECT_EQ(read->getSearchTexts(true)->title, "Corner Café");

    generic->extendField("Corner Café", "fr", "name", "Café du Coin");
    generic->extendField("coffee-shop", "fr", "type", "Salon de thé");
    expectSearchTextsAsAccessors(*read, "dictionary extended");
    EXPECT_EQ(read->getSearchTexts(true)->normalizedTitle, "cafe du coin");
    EXPECT_EQ(read->getSearchTexts(true)->normalizedType, "salon de the");

    read->setProperty("name", __ZLVValue("Tea Room"));
    read->setProperty("keywords", __ZLVValue(std::vector<__ZLVValue>{__ZLVValue("Scones")}));
    expectSearchTextsAsAccessors(*read, "properties set");
    EXPECT_EQ(read->getSearchTexts(false)->normalizedTitle, "tea room");
    EXPECT_EQ(read->getSearchTexts(true)->keywords, std::vector<std::string>{"scones"});

    *read = *poi(R"(, "translations": {"fr": {"name": "Boutique"}})");
    expectSearchTextsAsAccessors(*read, "assigned");
    read->setTranslator(chain);
    expectSearchTextsAsAccessors(*read, "assigned, translator set");
    EXPECT_EQ(read->getSearchTexts(true)->title, "Boutique");

    // Read over in place: the stored record replaces the one whose texts were kept.
    std::stringstream stream;
    ASSERT_TRUE(rfcPoi()->serialization(__ZLVSerializationOperation::Serialize, stream));
    ASSERT_TRUE(read->serialization(__ZLVSerializationOperation::Deserialize, stream));
    expectSearchTextsAsAccessors(*read, "read over");
    EXPECT_EQ(read->getSearchTexts(false)->normalizedDescription, "hot drinks");
}

TEST(PoiTest, DamagedContentDoesNotFailTheRecord) {
    LogCapture log;
    // A translation array holding an object, and a title that is not well-formed UTF-8 (a lone
    // surrogate escape).
    const auto read = poi(R"(, "translations": {"es": {"name": "Tienda", "keywords": [{"a": 1}]}},
        "description": "Caf\ud800")");
    EXPECT_EQ(read->getTranslations().getLanguageMap("es").at("name"), "Tienda");
    EXPECT_TRUE(log.contains("will skip this key 'keywords'"));
    EXPECT_EQ(read->getNormalizedDescription(false), "");
}

TEST(PoiTest, StoredFormRoundTrips) {
    const auto written = poi(R"(, "translations": {"es": {"name": "Tienda"}, "de": {"name": "Laden"}},
        "keywords": ["milk", "bread"], "extra": {"colour": "red"})");
    std::stringstream stream;
    ASSERT_TRUE(ZLV::serialize(stream, written));
    std::shared_ptr<__ZLVPoi> back;
    ASSERT_TRUE(ZLV::deserialize(stream, back));
    ASSERT_TRUE(back);
    EXPECT_TRUE(*back == *written);
    EXPECT_FALSE(*back == *poi(R"(, "translations": {"es": {"name": "Otra"}})"));

    LogCapture log;
    __ZLVPoi empty;
    std::stringstream nothing;
    EXPECT_FALSE(empty.serialization(__ZLVSerializationOperation::Deserialize, nothing));
    EXPECT_TRUE(log.lines().empty());
}

TEST(PoiTest, TextForm) {
    const auto read = poi(R"(, "translations": {"es": {"name": "Tienda"}})");
    const std::string text = read->toString();
    const std::string prefix = "{__ZLVPoi: translations={__ZLVTranslationData: translations={es: {name: "
                               "Tienda}}},  / {__ZLVFeature: ";
    EXPECT_EQ(text.substr(0, prefix.size()), prefix);
    EXPECT_EQ(text.back(), '}');
}

} // namespace

// The indexed search ranks as the scan of the whole list does (same buckets, same points of interest in
// the same order, and on a share of the queries the same result groups):
//   - every prefix of every title, title word and keyword of the sample mall, in Chinese and English;
//   - 2,000 seeded queries over 10,000 generated points of interest with texts in two languages
//     (stored English, German translations).
// The queries run in shards (one test each) so that a sharded run spreads them over the cores; the
// records are made once per program, the index again only when a language change made it stale.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/JsonReader.h"
#include "engine/core/__ZLVStringHelper.h"
#include "engine/poi/__ZLVDescriptionContains.h"
#include "engine/poi/__ZLVKeywordsContain.h"
#include "engine/poi/__ZLVPoi.h"
#include "engine/poi/__ZLVPoiSearchIndex.h"
#include "engine/poi/__ZLVPoiSearcher.h"
#include "engine/poi/__ZLVTitleContains.h"
#include "engine/poi/__ZLVTitleExactMatch.h"
#include "engine/poi/__ZLVTitleStartsWith.h"
#include "engine/poi/__ZLVTitleWordsStartWith.h"
#include "engine/poi/__ZLVTranslatorComposite.h"
#include "engine/poi/__ZLVTypeContains.h"
#include "support/PoiFixtures.h"
#include "support/PoiSearchOracle.h"

namespace {

using PoiList = __ZLVPoiSearcher::PoiList;

// A language change of any translator (the mall's tests make some) leaves every index stale.
void equivalenceKeepCurrent(std::unique_ptr<__ZLVPoiSearchIndex>& index, const PoiList& pois) {
    if (!index || !index->isCurrent()) {
        index = std::make_unique<__ZLVPoiSearchIndex>(pois);
    }
}

PoiList equivalenceMall() {
    return PoiFixtures::sampleMallPois();
}

// Every prefix (at every byte, so cut characters too) of every title, title word and keyword.
std::set<std::string> equivalenceMallQueries(const PoiList& pois) {
    std::set<std::string> texts;
    for (const auto& poi : pois) {
        for (const bool translated : {true, false}) {
            texts.insert(poi->getTitle(translated));
            for (const std::string& word : __ZLVStringHelper::split(poi->getTitle(translated), " ", true)) {
                texts.insert(word);
            }
            for (const std::string& keyword : poi->getKeywords(translated)) {
                texts.insert(keyword);
            }
        }
    }
    std::set<std::string> queries;
    for (const std::string& text : texts) {
        for (size_t end = 1; end <= text.size(); ++end) {
            queries.insert(text.substr(0, end));
        }
    }
    return queries;
}

constexpr int kEquivalencePlaces = 10000;
constexpr int kEquivalenceQueries = 2000;
constexpr int kEquivalenceShards = 8;
constexpr int kEquivalenceMallShards = 4;

// English words with their German translation; titles, descriptions and keywords are drawn from them.
const std::array<std::array<const char*, 2>, 24> kEquivalenceWords = {{
    {"coffee", "kaffee"}, {"house", "haus"},      {"garden", "garten"},   {"market", "markt"},
    {"fresh", "frisch"},  {"corner", "ecke"},     {"golden", "golden"},   {"river", "fluss"},
    {"street", "straße"}, {"bakery", "bäckerei"}, {"shoes", "schuhe"},    {"fashion", "mode"},
    {"books", "bücher"},  {"music", "musik"},     {"sports", "sport"},    {"kitchen", "küche"},
    {"green", "grün"},    {"travel", "reise"},    {"glasses", "brillen"}, {"toys", "spielzeug"},
    {"the", "die"},       {"cafe", "café"},       {"beautiful", "schön"}, {"size", "größe"},
}};
const std::array<std::array<const char*, 2>, 5> kEquivalenceTypes = {{{"shop", "laden"},
                                                                      {"restaurant", "gaststätte"},
                                                                      {"service", "dienst"},
                                                                      {"rest-area", "ruhezone"},
                                                                      {"cafe", "café"}}};

struct EquivalencePlace {
    std::array<std::string, 2> title; // [0] English, [1] German
    std::array<std::string, 2> description;
    std::array<std::vector<std::string>, 2> keywords;
};

std::string equivalenceJoin(const std::vector<std::string>& texts, const char* separator) {
    std::string joined;
    for (const std::string& text : texts) {
        joined += (joined.empty() ? "" : separator) + text;
    }
    return joined;
}

// Titles of one to three words (many repeat, so equal titles tie), a description of two words after
// "near the", two keywords; a German translation of each for most places, titles capitalised at times.
PoiList equivalencePlaces(std::vector<EquivalencePlace>& texts) {
    std::mt19937 random(66);
    const auto pick = [&random](size_t count) {
        return std::uniform_int_distribution<size_t>(0, count - 1)(random);
    };
    PoiList pois;
    for (int i = 0; i < kEquivalencePlaces; ++i) {
        EquivalencePlace place;
        const size_t words = 1 + pick(3);
        std::vector<size_t> chosen;
        for (size_t w = 0; w < words; ++w) {
            chosen.push_back(pick(kEquivalenceWords.size()));
        }
        for (int language = 0; language < 2; ++language) {
            std::vector<std::string> title;
            for (const size_t word : chosen) {
                title.push_back(kEquivalenceWords[word][language]);
            }
            place.title[language] = equivalenceJoin(title, " ");
            if (i % 7 == 0) {
                place.title[language][0] = static_cast<char>(std::toupper(place.title[language][0]));
            }
        }
        const size_t near = pick(kEquivalenceWords.size());
        const size_t other = pick(kEquivalenceWords.size());
        place.description[0] =
            std::string(kEquivalenceWords[near][0]) + " near the " + kEquivalenceWords[other][0];
        place.description[1] =
            std::string(kEquivalenceWords[near][1]) + " bei " + kEquivalenceWords[other][1];
        for (int k = 0; k < 2; ++k) {
            const size_t keyword = pick(kEquivalenceWords.size());
            place.keywords[0].push_back(kEquivalenceWords[keyword][0]);
            place.keywords[1].push_back(kEquivalenceWords[keyword][1]);
        }
        const size_t type = pick(kEquivalenceTypes.size());
        std::string translations;
        if (i % 5 != 0) {
            translations = std::string(R"(, "translations": {"de": {"name": ")") + place.title[1] +
                           R"(", "description": ")" + place.description[1] + R"(", "type": ")" +
                           kEquivalenceTypes[type][1] + R"(", "keywords": [")" +
                           equivalenceJoin(place.keywords[1], R"(", ")") + R"("]}})";
        }
        char head[320];
        std::snprintf(
            head, sizeof head,
            R"({"type": "Feature", "geometry": {"type": "Point", "coordinates": [%.7f, %.7f]},)"
            R"( "properties": {"sid": 2, "bid": %d, "lvl": %d, "fid": "00000000-0000-4000-8000-%012x",)",
            120.07 + (i % 100) * 1e-5, 30.29 + (i / 100) * 1e-5, 20 + i % 3, i % 5, i + 1);
        const std::string feature =
            std::string(head) + R"( "typeCode": ")" + kEquivalenceTypes[type][0] + R"(", "name": ")" +
            place.title[0] + R"(", "description": ")" + place.description[0] + R"(", "keywords": [")" +
            equivalenceJoin(place.keywords[0], R"(", ")") + R"("])" + translations + "}}";
        const JsonDocument document(feature);
        EXPECT_TRUE(document.ok()) << feature;
        pois.push_back(std::make_shared<__ZLVPoi>(document.root()));
        texts.push_back(std::move(place));
    }
    return pois;
}

// One query of the kinds a search box sees, drawn from the places' own texts.
std::string equivalenceQuery(std::mt19937& random, const std::vector<EquivalencePlace>& places) {
    const auto pick = [&random](size_t count) {
        return std::uniform_int_distribution<size_t>(0, count - 1)(random);
    };
    const EquivalencePlace& place = places[pick(places.size())];
    const int language = static_cast<int>(pick(2));
    const std::string& title = place.title[language];
    const std::vector<std::string> words = __ZLVStringHelper::split(title, " ", true);
    const std::string& word = words[pick(words.size())];
    const std::string& other = places[pick(places.size())].title[1 - language];
    switch (pick(12)) {
    case 0: // a prefix of the title, possibly cutting a character
        return title.substr(0, 1 + pick(title.size()));
    case 1: // a prefix of a title word
        return word.substr(0, 1 + pick(word.size()));
    case 2: { // a misspelling: a byte dropped, doubled or replaced
        std::string misspelt = word;
        const size_t at = pick(misspelt.size());
        const size_t how = pick(3);
        if (how == 0 && misspelt.size() > 1) {
            misspelt.erase(at, 1);
        } else if (how == 1) {
            misspelt.insert(at, 1, misspelt[at]);
        } else {
            misspelt[at] = static_cast<char>('a' + pick(26));
        }
        return misspelt;
    }
    case 3: { // a fuzzy form: the first byte of each word, or of a few bytes in order
        std::string initials;
        for (const std::string& piece : words) {
            initials += piece[0];
        }
        if (initials.size() == 1) {
            initials += word.substr(word.size() / 2, 1);
        }
        return initials;
    }
    case 4: { // stop words, alone or before a word
        const std::array<const char*, 5> stops = {"the", "and", "of", "a", "in"};
        const std::string stop = stops[pick(stops.size())];
        return pick(2) == 0 ? stop : stop + " " + word;
    }
    case 5: // two words, the second a prefix (typing)
        return word + " " + other.substr(0, 1 + pick(other.size()));
    case 6: { // empty and blank forms
        const std::array<const char*, 4> blanks = {"", " ", "  ", "\t"};
        return blanks[pick(blanks.size())];
    }
    case 7: { // not well-formed UTF-8
        const std::array<std::string, 4> broken = {"\xff", word + "\xc3", "\x80" + word, "caf\xe9"};
        return broken[pick(broken.size())];
    }
    case 8: { // a piece from inside a keyword
        const std::string& keyword = place.keywords[language][pick(place.keywords[language].size())];
        const size_t at = pick(keyword.size());
        return keyword.substr(at, 3 + pick(4));
    }
    case 9: { // letter case and accents as typed
        std::string typed = word;
        for (char& c : typed) {
            c = static_cast<char>(pick(2) == 0 ? std::toupper(static_cast<unsigned char>(c)) : c);
        }
        return typed;
    }
    case 10: { // a word of the description, typed in part
        const std::vector<std::string> described =
            __ZLVStringHelper::split(place.description[language], " ", true);
        const std::string& piece = described[pick(described.size())];
        return piece.substr(0, 1 + pick(piece.size()));
    }
    default: { // a piece of a type
        const std::string type = kEquivalenceTypes[pick(kEquivalenceTypes.size())][language];
        const size_t at = pick(type.size());
        return type.substr(at, 2 + pick(6));
    }
    }
}

// The records, the index and the queries, made once for every shard.
struct EquivalenceData {
    EquivalenceData() {
        std::vector<EquivalencePlace> texts;
        pois = equivalencePlaces(texts);
        translators = PoiSearchOracle::translate(pois, "de");
        index = std::make_unique<__ZLVPoiSearchIndex>(pois);
        std::mt19937 random(2000);
        for (int i = 0; i < kEquivalenceQueries; ++i) {
            queries.push_back(equivalenceQuery(random, texts));
            allWords.push_back(random() % 4 == 0);
        }
    }

    PoiList pois;
    PoiSearchOracle::Translators translators;
    std::unique_ptr<__ZLVPoiSearchIndex> index;
    std::vector<std::string> queries;
    std::vector<bool> allWords;
    __ZLVPoiSearcher searcher = PoiSearchOracle::managerSearcher();
};

EquivalenceData& equivalenceData() {
    static EquivalenceData data;
    return data;
}

class PoiSearchEquivalenceTest : public ::testing::TestWithParam<int> {};

TEST_P(PoiSearchEquivalenceTest, IndexedSearchRanksAsTheScan) {
    const EquivalenceData& data = equivalenceData();
    ASSERT_TRUE(data.index->isCurrent());
    size_t differing = 0;
    size_t ranked = 0;
    for (int i = GetParam(); i < kEquivalenceQueries; i += kEquivalenceShards) {
        // Every 25th query also compares the result groups (the buckets decide them).
        const std::string found = PoiSearchOracle::differences(data.searcher, *data.index, data.queries[i],
                                                               data.allWords[i], i % 25 == 0);
        if (!found.empty() && ++differing <= 3) {
            ADD_FAILURE() << "query " << i << ": " << found.substr(0, 4000);
        }
        ranked += data.searcher
                      .evaluate(*data.index, __ZLVPoiSearcher::splitQuery(data.queries[i]), data.allWords[i])
                      .size();
    }
    EXPECT_EQ(differing, 0u);
    // The queries find something: on average several points of interest each.
    EXPECT_GT(ranked, static_cast<size_t>(kEquivalenceQueries / kEquivalenceShards));
}

INSTANTIATE_TEST_SUITE_P(Shards, PoiSearchEquivalenceTest, ::testing::Range(0, kEquivalenceShards));

// The mall in one language: its records with their translators, its prefixes, an index.
struct EquivalenceMall {
    explicit EquivalenceMall(const char* language)
        : pois(equivalenceMall()), translators(PoiSearchOracle::translate(pois, language)),
          queries(equivalenceMallQueries(pois)) {}

    PoiList pois;
    PoiSearchOracle::Translators translators;
    std::set<std::string> queries;
    std::unique_ptr<__ZLVPoiSearchIndex> index;
};

// (language, shard)
class PoiSearchMallEquivalenceTest : public ::testing::TestWithParam<std::tuple<const char*, int>> {};

TEST_P(PoiSearchMallEquivalenceTest, EveryPrefixRanksAsTheScan) {
    const auto [language, shard] = GetParam();
    static std::map<std::string, std::unique_ptr<EquivalenceMall>> malls;
    auto& mall = malls[language];
    if (!mall) {
        mall = std::make_unique<EquivalenceMall>(language);
    }
    ASSERT_GT(mall->pois.size(), 300u);
    ASSERT_GT(mall->queries.size(), 1000u);
    // The records' translators follow the language of this mall again if another one changed it.
    mall->translators.chain->onUserManagerPreferredLanguageUpdated(language);
    equivalenceKeepCurrent(mall->index, mall->pois);
    const __ZLVPoiSearcher searcher = PoiSearchOracle::managerSearcher();
    size_t differing = 0;
    int at = 0;
    for (const std::string& query : mall->queries) {
        if (at++ % kEquivalenceMallShards != shard) {
            continue;
        }
        for (const bool allWords : {false, true}) {
            const std::string found =
                PoiSearchOracle::differences(searcher, *mall->index, query, allWords, at % 4 == 0);
            if (!found.empty() && ++differing <= 3) {
                ADD_FAILURE() << language << ": " << found;
            }
        }
    }
    EXPECT_EQ(differing, 0u);
}

INSTANTIATE_TEST_SUITE_P(Shards, PoiSearchMallEquivalenceTest,
                         ::testing::Combine(::testing::Values("zh", "en"),
                                            ::testing::Range(0, kEquivalenceMallShards)));

} // namespace

/*
 * Checks an indexed search against a plain scan by running one searcher both ways and comparing
 * what comes out. The query is split once and both evaluations get the same words, so a difference
 * can only come from which records each pass visits. Buckets are compared as objects and turned
 * into text just for the message, while result groups are compared through their text. Tests that
 * need translated titles call translate on the records first.
 */
#include "support/PoiSearchOracle.h"

#include <sstream>

#include "engine/poi/__ZLVDescriptionContains.h"
#include "engine/poi/__ZLVKeywordsContain.h"
#include "engine/poi/__ZLVPoi.h"
#include "engine/poi/__ZLVPoiContainer.h"
#include "engine/poi/__ZLVPoiGroup.h"
#include "engine/poi/__ZLVPoiSearchIndex.h"
#include "engine/poi/__ZLVPoiSearcher.h"
#include "engine/poi/__ZLVPoiUtils.h"
#include "engine/poi/__ZLVTitleContains.h"
#include "engine/poi/__ZLVTitleExactMatch.h"
#include "engine/poi/__ZLVTitleStartsWith.h"
#include "engine/poi/__ZLVTitleWordsStartWith.h"
#include "engine/poi/__ZLVTranslatorComposite.h"
#include "engine/poi/__ZLVTranslatorGeneric.h"
#include "engine/poi/__ZLVTranslatorSimple.h"
#include "engine/poi/__ZLVTypeContains.h"

namespace PoiSearchOracle {

namespace {

std::string describe(const __ZLVPoiSearcher::Buckets& buckets) {
    std::ostringstream text;
    for (const auto& [key, pois] : buckets) {
        text << key << ":";
        for (const auto& poi : pois) {
            text << " [" << poi->getTitle(true) << " " << poi->getFid().toString() << "]";
        }
        text << "\n";
    }
    return text.str();
}

// Writes one line per group, its title and then the identifiers of its members in order, so two
// equal texts mean the same groups, order and membership.
std::string describe(const std::shared_ptr<__ZLVPoiContainer>& container) {
    std::ostringstream text;
    for (const auto& group : container->getPoiGroupList()) {
        text << group->getTitle() << ":";
        for (const auto& poi : group->getPois()) {
            text << " " << poi->getFid().toString();
        }
        text << "\n";
    }
    return text.str();
}

} // namespace

__ZLVPoiSearcher managerSearcher() {
    __ZLVPoiSearcher::PredicateList primary;
    __ZLVPoiSearcher::PredicateList secondary;
    for (const bool translated : {true, false}) {
        // Title predicates are numbered 0 to 3 in the translated round and 4 to 7 in the stored
        // one, from exact match down to contains.
        const int32_t title = translated ? 0 : 4;
        primary.push_back(std::make_shared<__ZLVTitleExactMatch>(title, translated));
        primary.push_back(std::make_shared<__ZLVTitleStartsWith>(title + 1, translated));
        primary.push_back(std::make_shared<__ZLVTitleWordsStartWith>(title + 2, translated));
        primary.push_back(std::make_shared<__ZLVTitleContains>(title + 3, translated));
        // The second list runs from 6 to 8 translated and from 9 to 11 as stored, so 6 and 7 occur
        // in both lists.
        const int32_t other = translated ? 6 : 9;
        secondary.push_back(std::make_shared<__ZLVKeywordsContain>(other, translated));
        secondary.push_back(std::make_shared<__ZLVDescriptionContains>(other + 1, translated));
        secondary.push_back(std::make_shared<__ZLVTypeContains>(other + 2, translated));
    }
    return __ZLVPoiSearcher(primary, secondary);
}

std::string differences(const __ZLVPoiSearcher& searcher, const __ZLVPoiSearchIndex& index,
                        const std::string& query, bool matchAllWordsOnly, bool compareResults,
                        size_t* ranked) {
    std::ostringstream found;
    const std::vector<std::string> words = __ZLVPoiSearcher::splitQuery(query);
    // Buckets hold shared pointers: the same records in the same order compare equal.
    const __ZLVPoiSearcher::Buckets scanned = searcher.evaluate(index.getPois(), words, matchAllWordsOnly);
    const __ZLVPoiSearcher::Buckets indexed = searcher.evaluate(index, words, matchAllWordsOnly);
    // Added to the caller's total, never reset, so one counter can run over many queries and show
    // that the comparisons were not all between empty buckets.
    if (ranked) {
        for (const auto& [key, pois] : scanned) {
            *ranked += pois.size();
        }
    }
    if (scanned != indexed) {
        found << "buckets of '" << query << "' differ\nscan:\n"
              << describe(scanned) << "indexed:\n"
              << describe(indexed);
    }
    // Here the whole query goes in unsplit, which also covers the searcher's public path from text
    // to groups. A query can fail both checks, and the message then holds both parts.
    if (compareResults) {
        const std::string scanResult =
            describe(searcher.searchPois(index.getPois(), query, matchAllWordsOnly));
        const std::string indexResult = describe(searcher.searchIndex(index, query, matchAllWordsOnly));
        if (scanResult != indexResult) {
            found << "results of '" << query << "' differ\nscan:\n"
                  << scanResult << "indexed:\n"
                  << indexResult;
        }
    }
    return found.str();
}

Translators translate(const std::vector<std::shared_ptr<__ZLVPoi>>& pois, const std::string& language) {
    const auto generic = std::make_shared<__ZLVTranslatorGeneric>();
    // The chain holds the same generic translator that the loop below feeds, so what it learns
    // after the chain is built is still reached through the chain.
    const auto chain = std::make_shared<__ZLVTranslatorComposite>(
        std::vector<std::shared_ptr<__ZLVTranslator>>{std::make_shared<__ZLVTranslatorSimple>(), generic});
    chain->onUserManagerPreferredLanguageUpdated(language);
    for (const auto& poi : pois) {
        __ZLVPoiUtils::feedGenericTranslator(generic, poi);
        poi->setTranslator(chain);
    }
    // Both are returned so that a test can switch the language on the chain or teach the generic
    // translator more.
    return {chain, generic};
}

} // namespace PoiSearchOracle

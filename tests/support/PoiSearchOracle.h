#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class __ZLVPoi;
class __ZLVPoiSearchIndex;
class __ZLVPoiSearcher;
class __ZLVTranslatorComposite;
class __ZLVTranslatorGeneric;

// The scan of the whole list as the oracle of the indexed search: both run the searcher's own passes
// and predicates, the scan on every point of interest of the index's list, the indexed search on the
// places the index names.
namespace PoiSearchOracle {

// The searcher the POI manager makes with the stored language included: every title predicate in the
// user's language and as stored, then the keyword, description and type predicates likewise.
__ZLVPoiSearcher managerSearcher();

// Empty when the indexed search of `query` gives the scan's buckets (same keys, same points of
// interest in the same order) and, with `compareResults`, the same result groups; otherwise what
// differs, for the failure message. `ranked`, when given, grows by the number of points of interest
// the scan ranked.
std::string differences(const __ZLVPoiSearcher& searcher, const __ZLVPoiSearchIndex& index,
                        const std::string& query, bool matchAllWordsOnly, bool compareResults,
                        size_t* ranked = nullptr);

// The manager's translator chain (simple, then a generic one taught every record's translations),
// set on every record, in `language`.
struct Translators {
    std::shared_ptr<__ZLVTranslatorComposite> chain;
    std::shared_ptr<__ZLVTranslatorGeneric> generic;
};
Translators translate(const std::vector<std::shared_ptr<__ZLVPoi>>& pois, const std::string& language);

} // namespace PoiSearchOracle

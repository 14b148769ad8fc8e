#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/poi/__ZLVLocationComparison.h"
#include "engine/poi/__ZLVPoi.h"

class __ZLVPoiGroup;
class __ZLVTranslatorGeneric;

// Operations on lists of points of interest shared by the POI manager, the result containers and the
// searcher. No state, no lock: each works on its arguments (the generic translator locks itself).
namespace __ZLVPoiUtils {

using PoiList = std::vector<std::shared_ptr<__ZLVPoi>>;

// partitionByType: the points of interest of each listed type (keyed by the normalised type), and the
// rest in input order.
struct PoiPartition {
    std::map<std::string, PoiList> byType;
    PoiList rest;
};

// One group per grouping key (translated title, "\t", translated normalised type), in the order in
// which each key first appears, members in input order: a ranked result keeps its ranking.
std::vector<std::shared_ptr<__ZLVPoiGroup>> groupPois(const PoiList& pois,
                                                      const __ZLVLocationComparison& comparison);
// The same from the kept translated texts (__ZLVPoi::getSearchTexts(true)) the caller already holds:
// `translated` MUST have one entry per point of interest, in the same order.
std::vector<std::shared_ptr<__ZLVPoiGroup>>
groupPois(PoiList pois, const std::vector<const __ZLVPoi::SearchTexts*>& translated,
          const __ZLVLocationComparison& comparison);
// Splits by translated normalised type; a listed type matches in the same search form (symbols dropped,
// so "rest-area" matches the type code rest-area).
PoiPartition partitionByType(const PoiList& pois, const std::vector<std::string>& types);
// The first object's building identifier is smaller than the second's.
bool compareByBuilding(const std::shared_ptr<__ZLVLocationAware>& first,
                       const std::shared_ptr<__ZLVLocationAware>& second);
// The point of interest's own text of a translation field: "name", "description", "type", "keywords"
// (joined with "_" as the generic translator keys lists); empty for any other field.
std::string getDefaultFieldValue(const __ZLVPoi& poi, const std::string& field);
// Teaches the generic translator every translation of the point of interest, keyed by its own text of
// each field. Does nothing when either is missing. Call before the point of interest gets a translator,
// so that its own texts are the stored ones.
void feedGenericTranslator(const std::shared_ptr<__ZLVTranslatorGeneric>& translator,
                           const std::shared_ptr<__ZLVPoi>& poi);

} // namespace __ZLVPoiUtils

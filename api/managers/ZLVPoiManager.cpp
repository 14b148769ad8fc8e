/*
 * Answers questions about points of interest by unwrapping the public site, building or level,
 * asking the engine's manager and converting the result back. Listings and name lookups return the
 * converter's answer as it is, while the two searches go through a helper that replaces a missing
 * container by an empty one. The searches also settle blank text here, before the engine is asked.
 * Apart from the delegates' wrappers no state is kept, so every query reaches the engine anew.
 */
#include "api/managers/ZLVPoiManager.h"

#include <utility>

#include "api/model/ZLVBuilding.h"
#include "api/model/ZLVLevel.h"
#include "api/model/ZLVPoi.h"
#include "api/model/ZLVPoiContainer.h"
#include "api/model/ZLVPoiConverter.h"
#include "api/model/ZLVSite.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/core/__ZLVUuid.h"
#include "engine/model/__ZLVBuilding.h"
#include "engine/model/__ZLVLevel.h"
#include "engine/model/__ZLVSite.h"
#include "engine/poi/__ZLVPoi.h"
#include "engine/poi/__ZLVPoiContainer.h"
#include "engine/poi/__ZLVPoiManager.h"

namespace {

// These three helpers let a missing object through as a null of the engine's own type, so the
// queries below need no check of their own and the engine receives the null.
std::shared_ptr<__ZLVSite> poiFacadeSite(const std::shared_ptr<ZLVSite>& site) {
    return site ? site->cppSite() : nullptr;
}

std::shared_ptr<__ZLVBuilding> poiFacadeBuilding(const std::shared_ptr<ZLVBuilding>& building) {
    return building ? building->cppBuilding() : nullptr;
}

std::shared_ptr<__ZLVLevel> poiFacadeLevel(const std::shared_ptr<ZLVLevel>& level) {
    return level ? level->cppLevel() : nullptr;
}

// Nothing but blanks: the engine would rank every point of interest against an empty query.
bool poiFacadeIsBlank(const std::string& text) {
    // Also true for empty text, where nothing is found either. A space followed by a tab is blank,
    // " a" is not. Only these six ASCII characters count: a no-break space is treated as text.
    return text.find_first_not_of(" \t\n\v\f\r") == std::string::npos;
}

// A search answers a container, never none.
std::shared_ptr<ZLVPoiContainer> poiFacadeSearchResult(const std::shared_ptr<__ZLVPoiContainer>& container) {
    // Covers both an engine that returned no container and the blank searches, which pass null on
    // purpose.
    if (auto converted = ZLVPoiConverter::containerFromMultiplatformContainer(container)) {
        return converted;
    }
    // A container without groups, so the caller can walk a search result without checking for
    // null.
    return ZLVPoiContainer::initWithGroups(ZLVPoiContainer::GroupList());
}

} // namespace

std::shared_ptr<ZLVPoiManager> ZLVPoiManager::initWithCpp(std::shared_ptr<__ZLVPoiManager> cpp) {
    if (!cpp) {
        return nullptr;
    }
    return std::shared_ptr<ZLVPoiManager>(new ZLVPoiManager(std::move(cpp)));
}

ZLVPoiManager::ZLVPoiManager(std::shared_ptr<__ZLVPoiManager> cpp) : _cpp(std::move(cpp)) {}

void ZLVPoiManager::addListener(const std::shared_ptr<ZLVPoiManagerDelegate>& listener) {
    // The set refuses a delegate it already holds; the refusal is only logged, and the first
    // registration stays in force.
    if (!_listenerWrappers.add(*_cpp, listener)) {
        ZLV_LOG_INFO("Listener already added, will not attempt to add again");
    }
}

void ZLVPoiManager::removeListener(const std::shared_ptr<ZLVPoiManagerDelegate>& listener) {
    _listenerWrappers.remove(*_cpp, listener);
}

bool ZLVPoiManager::hasContentForSite(const std::shared_ptr<ZLVSite>& site) const {
    // This query goes by number and not by object: a missing site is asked for as identifier 0,
    // where the other queries pass a null site.
    return _cpp->hasContentForSite(site ? site->internalIdentifier() : 0);
}

std::shared_ptr<ZLVPoiContainer> ZLVPoiManager::poisForSite(const std::shared_ptr<ZLVSite>& site,
                                                            const TypeList& types,
                                                            bool shouldSortByProximity) const {
    // The type filter is translated to engine types first, and an empty list gets no special
    // treatment here. Unlike a search, the result is not replaced when the converter gives none.
    return ZLVPoiConverter::containerFromMultiplatformContainer(
        _cpp->getPois(poiFacadeSite(site), ZLVPoiConverter::multiplatformPoiTypesFromPoiTypes(types),
                      shouldSortByProximity));
}

std::shared_ptr<ZLVPoiContainer> ZLVPoiManager::poisForBuilding(const std::shared_ptr<ZLVBuilding>& building,
                                                                const TypeList& types,
                                                                bool shouldSortByProximity) const {
    // Same path as for a site; the type of the first argument tells the engine that the scope is a
    // building.
    return ZLVPoiConverter::containerFromMultiplatformContainer(
        _cpp->getPois(poiFacadeBuilding(building), ZLVPoiConverter::multiplatformPoiTypesFromPoiTypes(types),
                      shouldSortByProximity));
}

std::shared_ptr<ZLVPoiContainer> ZLVPoiManager::poisForLevel(const std::shared_ptr<ZLVLevel>& level,
                                                             const TypeList& types,
                                                             bool shouldSortByProximity) const {
    return ZLVPoiConverter::containerFromMultiplatformContainer(
        _cpp->getPois(poiFacadeLevel(level), ZLVPoiConverter::multiplatformPoiTypesFromPoiTypes(types),
                      shouldSortByProximity));
}

std::shared_ptr<ZLVPoiContainer> ZLVPoiManager::poisForSiteWithName(const std::shared_ptr<ZLVSite>& site,
                                                                    const std::string& name) const {
    // The name is handed over unchanged. The blank check of the searches does not apply to the
    // three name lookups, so an empty name reaches the engine too.
    return ZLVPoiConverter::containerFromMultiplatformContainer(
        _cpp->getPoisWithName(poiFacadeSite(site), name));
}

std::shared_ptr<ZLVPoiContainer>
ZLVPoiManager::poisForBuildingWithName(const std::shared_ptr<ZLVBuilding>& building,
                                       const std::string& name) const {
    return ZLVPoiConverter::containerFromMultiplatformContainer(
        _cpp->getPoisWithName(poiFacadeBuilding(building), name));
}

std::shared_ptr<ZLVPoiContainer> ZLVPoiManager::poisForLevelWithName(const std::shared_ptr<ZLVLevel>& level,
                                                                     const std::string& name) const {
    return ZLVPoiConverter::containerFromMultiplatformContainer(
        _cpp->getPoisWithName(poiFacadeLevel(level), name));
}

std::shared_ptr<ZLVPoi> ZLVPoiManager::poisForSiteWithIdentifier(const std::shared_ptr<ZLVSite>& site,
                                                                 const std::string& identifier) {
    // The text is parsed into a uuid first, so the engine looks up an identifier value and not the
    // string the caller typed.
    return ZLVPoiConverter::poiFromMultiplatformPoi(
        _cpp->getPoiWithFid(poiFacadeSite(site), __ZLVUuid::fromString(identifier)));
}

std::shared_ptr<ZLVPoi>
ZLVPoiManager::poisForSiteWithExternalIdentifier(const std::shared_ptr<ZLVSite>& site,
                                                 const std::string& externalIdentifier) {
    // An external identifier stays plain text: it need not have the form of a uuid and is not
    // parsed or trimmed here.
    return ZLVPoiConverter::poiFromMultiplatformPoi(
        _cpp->getPoiWithEid(poiFacadeSite(site), externalIdentifier));
}

std::shared_ptr<ZLVPoiContainer> ZLVPoiManager::searchPoisInSite(const std::shared_ptr<ZLVSite>& site,
                                                                 const std::string& text,
                                                                 const TypeList& types) {
    // Checked before anything else, so blank text costs neither a type conversion nor an engine
    // call and yields the empty container.
    if (poiFacadeIsBlank(text)) {
        return poiFacadeSearchResult(nullptr);
    }
    // The text is passed on untrimmed: the check above only rejects blanks, so " cafe " goes to
    // the engine with its spaces.
    return poiFacadeSearchResult(_cpp->searchPois(
        poiFacadeSite(site), text, ZLVPoiConverter::multiplatformPoiTypesFromPoiTypes(types), false));
}

std::shared_ptr<ZLVPoiContainer>
ZLVPoiManager::searchPoiInBuilding(const std::shared_ptr<ZLVBuilding>& building, const std::string& text,
                                   const TypeList& types) {
    // The same rule as for a site; a change to one search's handling of blank text has to be made
    // in both.
    if (poiFacadeIsBlank(text)) {
        return poiFacadeSearchResult(nullptr);
    }
    return poiFacadeSearchResult(_cpp->searchPois(
        poiFacadeBuilding(building), text, ZLVPoiConverter::multiplatformPoiTypesFromPoiTypes(types), false));
}

ZLVPoiManager::TypeList ZLVPoiManager::poiTypesForSite(const std::shared_ptr<ZLVSite>& site) const {
    // The reverse of the filter conversion above: engine types become public ones, which can be
    // handed back as the types of a listing or search.
    return ZLVPoiConverter::poiTypesFromMultiplatformPoiTypes(_cpp->getAllPoiTypes(poiFacadeSite(site)));
}

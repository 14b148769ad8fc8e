#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/poi/__ZLVLocationComparison.h"
#include "engine/poi/__ZLVPoi.h"

// The points of interest of a result that share their translated title and type: one kind of place at
// several locations. Title, type code and description are those of the first member (title and
// description translated). A group whose members differ in title or normalised type is invalid: it
// keeps its members with empty title, type and description, after one warning per differing member.
//
// Members are handed out in their given order until the first getSortedPois, which sorts them once by
// the comparison (unstable); from then on getPois returns that order too.
//
// Concurrency: read from several threads (the POI manager's queue, the listeners' queue, analytics).
// _mutex guards _pois and _isSorted; title, type and description never change after construction and
// are read without it. Equality never holds two groups' mutexes at once.
class __ZLVPoiGroup {
public:
    using PoiList = std::vector<std::shared_ptr<__ZLVPoi>>;

    // No members, empty texts: the object the record factory makes.
    __ZLVPoiGroup();
    // An empty list logs "Tried initialising a poi group with empty array". The default comparison is
    // the building order.
    explicit __ZLVPoiGroup(const PoiList& pois, __ZLVLocationComparison comparison = {});
    // The same group from the members' kept translated texts (__ZLVPoi::getSearchTexts(true)), which the
    // caller already holds: `translated` MUST have one entry per member, in the same order.
    __ZLVPoiGroup(PoiList pois, const std::vector<const __ZLVPoi::SearchTexts*>& translated,
                  __ZLVLocationComparison comparison);

    PoiList getPois() const;
    PoiList getSortedPois();
    std::string getTitle() const { return _title; }

    // Titles, types and descriptions equal byte for byte, and equal members position by position.
    bool operator==(const __ZLVPoiGroup& other) const;

private:
    void describe(const std::vector<const __ZLVPoi::SearchTexts*>& translated);

    mutable std::mutex _mutex;
    PoiList _pois;          // guarded by _mutex
    bool _isSorted = false; // guarded by _mutex
    std::string _title;
    std::string _type;
    std::string _description;
    __ZLVLocationComparison _comparison;
};

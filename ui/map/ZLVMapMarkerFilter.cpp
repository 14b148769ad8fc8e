/*
 * Builds, recognises and swaps the marker condition inside a layer's predicate.
 * replaceMarkerFilter builds the new condition, uses isMarkerFilter to find the old ones, and puts
 * what remains and the new one together. Nothing is stored between calls: the predicate itself
 * carries the state, so recognition has to match what markerFilterPredicate builds.
 */
#include "ui/map/ZLVMapMarkerFilter.h"

std::optional<ZLVMapPredicate>
ZLVMapMarkerFilter::markerFilterPredicate(const std::optional<std::vector<std::string>>& identifiers,
                                          bool matchNull) {
    // No list and an empty list are treated alike. A single identifier still gives an or-compound,
    // with one member.
    if (identifiers && !identifiers->empty()) {
        std::vector<ZLVMapPredicate> members;
        members.reserve(identifiers->size());
        for (const auto& identifier : *identifiers) {
            members.push_back(ZLVMapPredicate::equalTo(kIdentifierKey, identifier));
        }
        return ZLVMapPredicate::orPredicate(std::move(members));
    }
    if (matchNull) {
        return ZLVMapPredicate::equalTo(kIdentifierKey, nullptr);
    }
    return std::nullopt;
}

// Searches to any depth, and one match marks the whole compound: and(X, or(fid == "a")) is a
// marker condition although X is not. A compound without members is none.
bool ZLVMapMarkerFilter::isMarkerFilter(const ZLVMapPredicate& predicate) {
    if (!predicate.isCompound()) {
        return predicate.keyPath() == kIdentifierKey && predicate.op() == ZLVMapPredicate::Operator::equalTo;
    }
    for (const auto& member : predicate.subpredicates()) {
        if (isMarkerFilter(member)) {
            return true;
        }
    }
    return false;
}

std::optional<ZLVMapPredicate>
ZLVMapMarkerFilter::replaceMarkerFilter(const std::optional<std::vector<std::string>>& identifiers,
                                        const std::optional<ZLVMapPredicate>& predicate) {
    auto marker = markerFilterPredicate(identifiers, false);
    if (!predicate) {
        return marker;
    }
    const bool markerCondition = isMarkerFilter(*predicate);
    // An and-compound is taken apart even without a marker condition, so the new one joins its
    // members and repeated calls do not nest deeper. For example and(X, or(fid == "a")) with the
    // list {"b"} becomes and(X, or(fid == "b")). Only direct members are tested, and a matching
    // one is dropped whole.
    if (predicate->kind() == ZLVMapPredicate::Kind::andCompound ||
        (predicate->isCompound() && markerCondition)) {
        std::vector<ZLVMapPredicate> kept;
        for (const auto& member : predicate->subpredicates()) {
            if (!isMarkerFilter(member)) {
                kept.push_back(member);
            }
        }
        if (marker) {
            kept.push_back(std::move(*marker));
        }
        return ZLVMapPredicate::andPredicate(std::move(kept));
    }
    if (!markerCondition) {
        if (!marker) {
            return predicate;
        }
        return ZLVMapPredicate::andPredicate({*predicate, std::move(*marker)});
    }
    // Only a single fid comparison gets here, and the new condition takes its place entirely.
    return marker;
}

/*
 * Builds condition trees and tests feature attributes against them. The factories end in
 * comparison, which fills a leaf, or in compound, which stores the subpredicates and decides, once
 * at build time, whether a long or list can also be hashed. evaluate then walks the tree
 * recursively, stopping as soon as an answer is settled, and takes the hashed path where a set was
 * built. The set is only a shortcut derived from the subpredicates, which stay the source for
 * searching, equality and text.
 */
#include "platform/map/ZLVMapPredicate.h"

#include <unordered_set>
#include <utility>

namespace {

// Below this many equalities, trying each is as quick as hashing.
constexpr size_t kMapPredicateEqualitySetMinimum = 8;

// Returns a reference, so no value is copied per evaluation: it points into `attributes` or at the
// shared null value, and is valid only while the map is alive and unchanged.
const ZLVMapAttributeValue& mapPredicateAttribute(const ZLVMapAttributes& attributes,
                                                  const std::string& key) {
    static const ZLVMapAttributeValue missing;
    const auto found = attributes.find(key);
    return found == attributes.end() ? missing : found->second;
}

} // namespace

// Repeated constants collapse to one entry. The hash has to agree with ==: since 2 and 2.0 are
// equal, they must hash alike, or a lookup could miss what a one-by-one trial finds.
class ZLVMapPredicate::EqualitySet {
public:
    std::string keyPath;
    std::unordered_set<ZLVMapAttributeValue, ZLVMapAttributeValueHash> constants;
};

ZLVMapPredicate ZLVMapPredicate::comparison(std::string keyPath, Operator op, ZLVMapAttributeValue constant) {
    ZLVMapPredicate predicate;
    predicate._keyPath = std::move(keyPath);
    predicate._operator = op;
    predicate._constant = std::move(constant);
    return predicate;
}

ZLVMapPredicate ZLVMapPredicate::equalTo(std::string keyPath, ZLVMapAttributeValue constant) {
    return comparison(std::move(keyPath), Operator::equalTo, std::move(constant));
}

ZLVMapPredicate ZLVMapPredicate::andPredicate(std::vector<ZLVMapPredicate> subpredicates) {
    return compound(Kind::andCompound, std::move(subpredicates));
}

ZLVMapPredicate ZLVMapPredicate::orPredicate(std::vector<ZLVMapPredicate> subpredicates) {
    return compound(Kind::orCompound, std::move(subpredicates));
}

ZLVMapPredicate ZLVMapPredicate::notPredicate(ZLVMapPredicate subpredicate) {
    std::vector<ZLVMapPredicate> one;
    // Moved in with push_back because a braced list would copy the subpredicate.
    one.push_back(std::move(subpredicate));
    return compound(Kind::notCompound, std::move(one));
}

ZLVMapPredicate ZLVMapPredicate::compound(Kind kind, std::vector<ZLVMapPredicate> subpredicates) {
    ZLVMapPredicate predicate;
    predicate._kind = kind;
    // For example, lvl == 1 to lvl == 8 is hashed, while seven such equalities, or eight with one
    // of them on bid, are tried in turn. front() exists here because the list has at least eight;
    // if it is a compound, the loop rejects it at once.
    if (kind == Kind::orCompound && subpredicates.size() >= kMapPredicateEqualitySetMinimum) {
        auto set = std::make_shared<EqualitySet>();
        set->keyPath = subpredicates.front()._keyPath;
        bool eligible = true;
        for (const auto& subpredicate : subpredicates) {
            if (subpredicate._kind != Kind::comparison || subpredicate._operator != Operator::equalTo ||
                subpredicate._keyPath != set->keyPath) {
                eligible = false;
                break;
            }
            // A NaN equals nothing: it can be left out, and must be, since a set needs == to hold for a
            // member and itself.
            if (subpredicate._constant.kind() != ZLVMapAttributeValue::Kind::real ||
                subpredicate._constant == subpredicate._constant) {
                set->constants.insert(subpredicate._constant);
            }
        }
        if (eligible) {
            predicate._equalitySet = std::move(set);
        }
    }
    // Moved only now, as the loop above still reads the list.
    predicate._subpredicates = std::make_shared<const std::vector<ZLVMapPredicate>>(std::move(subpredicates));
    return predicate;
}

const std::vector<ZLVMapPredicate>& ZLVMapPredicate::subpredicates() const {
    static const std::vector<ZLVMapPredicate> none;
    return _subpredicates ? *_subpredicates : none;
}

bool ZLVMapPredicate::compareWith(const ZLVMapAttributeValue& value) const {
    switch (_operator) {
    case Operator::equalTo:
        return value == _constant;
    // Negating == makes this hold for unlike kinds too: lvl != 2 is true when lvl is the text "2".
    case Operator::notEqualTo:
        return !(value == _constant);
    case Operator::lessThan:
        return value.compare(_constant) == std::partial_ordering::less;
    // Spelled as less or equivalent, not as "not greater": an unordered pair, such as a text and a
    // number, would pass the latter.
    case Operator::lessThanOrEqualTo: {
        const auto order = value.compare(_constant);
        return order == std::partial_ordering::less || order == std::partial_ordering::equivalent;
    }
    case Operator::greaterThan:
        return value.compare(_constant) == std::partial_ordering::greater;
    case Operator::greaterThanOrEqualTo: {
        const auto order = value.compare(_constant);
        return order == std::partial_ordering::greater || order == std::partial_ordering::equivalent;
    }
    }
    return false;
}

bool ZLVMapPredicate::evaluate(const ZLVMapAttributes& attributes) const {
    switch (_kind) {
    case Kind::comparison:
        return compareWith(mapPredicateAttribute(attributes, _keyPath));
    case Kind::andCompound:
        for (const auto& subpredicate : subpredicates()) {
            if (!subpredicate.evaluate(attributes)) {
                return false;
            }
        }
        return true;
    case Kind::orCompound:
        if (_equalitySet) {
            // The compound's own _keyPath is empty, so the set carries the key.
            return _equalitySet->constants.contains(mapPredicateAttribute(attributes, _equalitySet->keyPath));
        }
        for (const auto& subpredicate : subpredicates()) {
            if (subpredicate.evaluate(attributes)) {
                return true;
            }
        }
        return false;
    case Kind::notCompound:
        // A moved-from not-compound has no list left; the emptiness test keeps front() off an
        // empty vector and gives false.
        return !subpredicates().empty() && !subpredicates().front().evaluate(attributes);
    }
    return false;
}

bool ZLVMapPredicate::refersToKeyPath(const std::string& keyPath) const {
    if (_kind == Kind::comparison) {
        return _keyPath == keyPath;
    }
    for (const auto& subpredicate : subpredicates()) {
        if (subpredicate.refersToKeyPath(keyPath)) {
            return true;
        }
    }
    return false;
}

// Order counts: a AND b differs from b AND a. _equalitySet is left out because it follows from the
// subpredicates. A NaN constant makes a predicate unequal to itself.
bool ZLVMapPredicate::operator==(const ZLVMapPredicate& other) const {
    if (_kind != other._kind) {
        return false;
    }
    if (_kind == Kind::comparison) {
        return _keyPath == other._keyPath && _operator == other._operator && _constant == other._constant;
    }
    return subpredicates() == other.subpredicates();
}

const char* ZLVMapPredicate::operatorText(Operator op) {
    switch (op) {
    case Operator::equalTo:
        return "==";
    case Operator::notEqualTo:
        return "!=";
    case Operator::lessThan:
        return "<";
    case Operator::lessThanOrEqualTo:
        return "<=";
    case Operator::greaterThan:
        return ">";
    case Operator::greaterThanOrEqualTo:
        return ">=";
    }
    return "==";
}

std::string ZLVMapPredicate::description() const {
    const auto nested = [](const ZLVMapPredicate& predicate) {
        return predicate.isCompound() ? "(" + predicate.description() + ")" : predicate.description();
    };
    switch (_kind) {
    case Kind::comparison:
        return _keyPath + " " + operatorText(_operator) + " " + _constant.description();
    case Kind::notCompound:
        return "NOT " +
               (subpredicates().empty() ? std::string("TRUEPREDICATE") : nested(subpredicates().front()));
    case Kind::andCompound:
    case Kind::orCompound: {
        if (subpredicates().empty()) {
            return _kind == Kind::andCompound ? "TRUEPREDICATE" : "FALSEPREDICATE";
        }
        const char* joint = _kind == Kind::andCompound ? " AND " : " OR ";
        std::string text;
        for (const auto& subpredicate : subpredicates()) {
            // Empty text marks the first part, so no joint precedes it; an empty compound inside
            // shows as (TRUEPREDICATE) or (FALSEPREDICATE).
            text += (text.empty() ? "" : joint) + nested(subpredicate);
        }
        return text;
    }
    }
    return "";
}

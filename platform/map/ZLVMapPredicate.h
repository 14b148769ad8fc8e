#pragma once

#include "platform/map/ZLVMapAttributeValue.h"

#include <memory>
#include <string>
#include <vector>

// A condition on a map feature's attributes, as style layers and feature queries take it: the
// comparison of one attribute (its key path, the attribute's key) with a constant, or an and, or or not
// compound of predicates. A structured value: code builds, reads and rewrites predicates by their parts
// (kind, key path, operator, constant, subpredicates); the text form exists for logs only and is never
// read back.
//
// Evaluation (evaluate):
// - A comparison reads the attribute under its key path; a missing attribute reads as null. Values
//   compare as ZLVMapAttributeValue says: 2 and "2" differ, 2 and 2.0 are equal. `== NULL` holds for a
//   missing (or null) attribute and `!= NULL` for a present one. The orderings (<, <=, >, >=) hold only
//   between two numbers or two texts; against anything else they are false.
// - An and-compound holds when every subpredicate holds (so the empty one always holds); an or-compound
//   when one does (the empty one never holds); a not-compound when its one subpredicate does not.
//
// An or-compound whose subpredicates all compare the same key path with == (a marker filter of
// thousands of identifiers) is evaluated by one lookup in a hashed set of its constants, which gives the
// same answer as trying each in turn.
//
// Immutable; copies share their subpredicates. Safe to read from any thread.
class ZLVMapPredicate {
public:
    enum class Kind { comparison, andCompound, orCompound, notCompound };
    enum class Operator {
        equalTo,
        notEqualTo,
        lessThan,
        lessThanOrEqualTo,
        greaterThan,
        greaterThanOrEqualTo
    };

    // keyPath <operator> constant.
    static ZLVMapPredicate comparison(std::string keyPath, Operator op, ZLVMapAttributeValue constant);
    // keyPath == constant.
    static ZLVMapPredicate equalTo(std::string keyPath, ZLVMapAttributeValue constant);
    static ZLVMapPredicate andPredicate(std::vector<ZLVMapPredicate> subpredicates);
    static ZLVMapPredicate orPredicate(std::vector<ZLVMapPredicate> subpredicates);
    static ZLVMapPredicate notPredicate(ZLVMapPredicate subpredicate);

    Kind kind() const { return _kind; }
    bool isCompound() const { return _kind != Kind::comparison; }
    // A comparison's parts; empty, equalTo and null for a compound.
    const std::string& keyPath() const { return _keyPath; }
    Operator op() const { return _operator; }
    const ZLVMapAttributeValue& constant() const { return _constant; }
    // A compound's subpredicates in order (one for not); empty for a comparison.
    const std::vector<ZLVMapPredicate>& subpredicates() const;

    // Whether a feature with these attributes satisfies the predicate.
    bool evaluate(const ZLVMapAttributes& attributes) const;
    // Whether a comparison anywhere in the predicate reads the attribute `keyPath`.
    bool refersToKeyPath(const std::string& keyPath) const;

    // Same structure, key paths, operators and constants (constants by ZLVMapAttributeValue's ==).
    bool operator==(const ZLVMapPredicate& other) const;

    // The text form for logs: lvl == 2, fid == NULL, (lvl == 2 OR lvl == "*ALL*") AND bid == 10,
    // NOT (typeCode == "wall"); a compound inside another is put in parentheses. The empty and-compound
    // reads TRUEPREDICATE, the empty or-compound FALSEPREDICATE.
    std::string description() const;
    static const char* operatorText(Operator op);

private:
    class EqualitySet;

    ZLVMapPredicate() = default;
    static ZLVMapPredicate compound(Kind kind, std::vector<ZLVMapPredicate> subpredicates);
    bool compareWith(const ZLVMapAttributeValue& value) const;

    Kind _kind = Kind::comparison;
    std::string _keyPath;
    Operator _operator = Operator::equalTo;
    ZLVMapAttributeValue _constant;
    std::shared_ptr<const std::vector<ZLVMapPredicate>> _subpredicates;
    // An or-compound of equalities on one key path: its constants, hashed.
    std::shared_ptr<const EqualitySet> _equalitySet;
};

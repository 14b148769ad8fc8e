#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

class ZLVMapAttributeValue;

// A map feature's attributes by key.
using ZLVMapAttributes = std::map<std::string, ZLVMapAttributeValue>;

// One value on the map: a feature's attribute or identifier, a predicate's constant, a style property's
// constant. Null, a boolean, a number (kept as the integer or the real it was given as), a text, a list
// or a dictionary. Immutable.
//
// Values compare as the platform's number and text objects do, which is what the map's predicates
// rely on:
// - numbers compare by value whatever their form (2 == 2.0); a boolean is the number 1 or 0;
// - a number never equals a text: 2 and "2" differ;
// - texts compare by their UTF-8 bytes, which is the order of their code points, with no folding of case
//   or accents;
// - lists and dictionaries equal only one with equal members; they have no order;
// - null equals only null; a NaN equals nothing, itself included.
class ZLVMapAttributeValue {
public:
    enum class Kind { null, boolean, integer, real, text, list, dictionary };
    using List = std::vector<ZLVMapAttributeValue>;

    ZLVMapAttributeValue() = default; // null
    ZLVMapAttributeValue(std::nullptr_t) {}
    ZLVMapAttributeValue(bool boolean) : _value(boolean) {}
    ZLVMapAttributeValue(int integer) : _value(static_cast<int64_t>(integer)) {}
    ZLVMapAttributeValue(long integer) : _value(static_cast<int64_t>(integer)) {}
    ZLVMapAttributeValue(long long integer) : _value(static_cast<int64_t>(integer)) {}
    ZLVMapAttributeValue(double real) : _value(real) {}
    ZLVMapAttributeValue(std::string text) : _value(std::move(text)) {}
    ZLVMapAttributeValue(const char* text) : _value(std::string(text ? text : "")) {}
    ZLVMapAttributeValue(List list) : _value(std::make_shared<const List>(std::move(list))) {}
    ZLVMapAttributeValue(ZLVMapAttributes dictionary)
        : _value(std::make_shared<const ZLVMapAttributes>(std::move(dictionary))) {}

    Kind kind() const { return static_cast<Kind>(_value.index()); }
    bool isNull() const { return kind() == Kind::null; }
    // An integer or a real (not a boolean).
    bool isNumber() const { return kind() == Kind::integer || kind() == Kind::real; }
    bool isText() const { return kind() == Kind::text; }

    // The boolean; false for another kind.
    bool booleanValue() const { return kind() == Kind::boolean && std::get<bool>(_value); }
    // The number as a double (a boolean as 1 or 0); 0 for another kind.
    double numberValue() const;
    // The integer, or a real truncated toward zero and clamped to 64 bits (NaN gives 0); 0 for another kind.
    int64_t integerValue() const;
    // The text; empty for another kind.
    const std::string& textValue() const;
    // The list; empty for another kind.
    const List& listValue() const;
    // The dictionary; empty for another kind.
    const ZLVMapAttributes& dictionaryValue() const;

    bool operator==(const ZLVMapAttributeValue& other) const;
    // The order of two numbers (booleans among them) or of two texts; unordered for every other pair and
    // for a NaN.
    std::partial_ordering compare(const ZLVMapAttributeValue& other) const;
    // Agrees with ==: equal values hash alike (2 and 2.0; 1, 1.0 and true).
    size_t hash() const;

    // The text form for logs: NULL, true, false, numbers in their shortest decimal form, texts in double
    // quotes (a quote or backslash inside escaped by a backslash), {a, b} for lists and {"k": v} for
    // dictionaries.
    std::string description() const;

private:
    // The number of a number or boolean, exactly: an integer, or a real when it is not one.
    struct Numeric;
    std::optional<Numeric> numeric() const;

    std::variant<std::monostate, bool, int64_t, double, std::string, std::shared_ptr<const List>,
                 std::shared_ptr<const ZLVMapAttributes>>
        _value;
};

// For unordered containers of values.
struct ZLVMapAttributeValueHash {
    size_t operator()(const ZLVMapAttributeValue& value) const { return value.hash(); }
};

#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

// One value of a property list (ZLVPropertyListReader): a text, a whole number, a real, a Boolean, an
// array or a dictionary keyed by text. A plain value; copies are deep. Compares kind and value exactly
// (a real 1.0 is not the integer 1).
class ZLVPropertyListValue {
public:
    using Array = std::vector<ZLVPropertyListValue>;
    using Dictionary = std::map<std::string, ZLVPropertyListValue>;
    enum class Kind { string, integer, real, boolean, array, dictionary };

    ZLVPropertyListValue() : _value(std::string()) {} // the empty text
    explicit ZLVPropertyListValue(std::string text) : _value(std::move(text)) {}
    // Without it a literal text would pick the Boolean.
    explicit ZLVPropertyListValue(const char* text) : _value(std::string(text)) {}
    explicit ZLVPropertyListValue(int64_t integer) : _value(integer) {}
    explicit ZLVPropertyListValue(double real) : _value(real) {}
    explicit ZLVPropertyListValue(bool boolean) : _value(boolean) {}
    explicit ZLVPropertyListValue(Array array) : _value(std::move(array)) {}
    explicit ZLVPropertyListValue(Dictionary dictionary) : _value(std::move(dictionary)) {}

    Kind kind() const { return static_cast<Kind>(_value.index()); }

    // The value when it is of that kind; else nothing (no conversion between kinds).
    const std::string* asString() const { return std::get_if<std::string>(&_value); }
    std::optional<int64_t> asInteger() const;
    std::optional<double> asReal() const;
    std::optional<bool> asBoolean() const;
    const Array* asArray() const { return std::get_if<Array>(&_value); }
    const Dictionary* asDictionary() const { return std::get_if<Dictionary>(&_value); }

    // Integers, reals and Booleans alike as a number (true is 1): how readers of numeric settings take
    // them. Nothing for the other kinds.
    std::optional<double> asNumber() const;
    // The entry under `key` of a dictionary; nothing for another kind or a missing key.
    const ZLVPropertyListValue* find(const std::string& key) const;

    friend bool operator==(const ZLVPropertyListValue&, const ZLVPropertyListValue&) = default;

private:
    // In the order of Kind.
    std::variant<std::string, int64_t, double, bool, Array, Dictionary> _value;
};

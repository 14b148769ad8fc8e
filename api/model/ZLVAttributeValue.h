#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

class ZLVAttributeValue;

// A feature's properties as the application sees them, by name.
using ZLVAttributes = std::map<std::string, ZLVAttributeValue>;

// One property value of a feature as the application sees it: an integer or real number, a boolean, a
// text, a list of values, or a map of values. Features hand out numbers, texts and lists only; booleans
// and maps exist so that an application can pass them in (a boolean is stored as the number 0 or 1, a
// map as null). Immutable.
class ZLVAttributeValue {
public:
    using List = std::vector<ZLVAttributeValue>;

    ZLVAttributeValue(int64_t integer) : _value(integer) {}
    ZLVAttributeValue(int integer) : _value(static_cast<int64_t>(integer)) {}
    ZLVAttributeValue(double real) : _value(real) {}
    ZLVAttributeValue(bool boolean) : _value(boolean) {}
    ZLVAttributeValue(std::string text) : _value(std::move(text)) {}
    ZLVAttributeValue(const char* text) : _value(std::string(text ? text : "")) {}
    ZLVAttributeValue(List list) : _value(std::move(list)) {}
    ZLVAttributeValue(ZLVAttributes map) : _value(std::make_shared<const ZLVAttributes>(std::move(map))) {}

    bool isInteger() const { return std::holds_alternative<int64_t>(_value); }
    bool isReal() const { return std::holds_alternative<double>(_value); }
    bool isBoolean() const { return std::holds_alternative<bool>(_value); }
    // Integer, real or boolean: what the engine stores as a number.
    bool isNumber() const { return isInteger() || isReal() || isBoolean(); }
    bool isText() const { return std::holds_alternative<std::string>(_value); }
    bool isList() const { return std::holds_alternative<List>(_value); }
    bool isMap() const { return std::holds_alternative<std::shared_ptr<const ZLVAttributes>>(_value); }

    // The number as a double (a boolean 0 or 1); 0 for a value that is not a number.
    double numberValue() const;
    // The integer; 0 for a value that is not an integer.
    int64_t integerValue() const { return isInteger() ? std::get<int64_t>(_value) : 0; }
    // The text; empty for a value that is not a text.
    std::string textValue() const { return isText() ? std::get<std::string>(_value) : std::string(); }
    // The list; empty for a value that is not a list.
    List listValue() const { return isList() ? std::get<List>(_value) : List(); }
    // The map; empty for a value that is not a map.
    ZLVAttributes mapValue() const;

    // Same kind and same content (numbers exactly).
    bool operator==(const ZLVAttributeValue& other) const;

private:
    std::variant<int64_t, double, bool, std::string, List, std::shared_ptr<const ZLVAttributes>> _value;
};

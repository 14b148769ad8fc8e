#pragma once

#include "engine/core/__ZLVTime.h"
#include "engine/core/__ZLVUuid.h"

#include <charconv>
#include <concepts>
#include <cstdint>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>

// Text forms of times, rows and record fields for log lines.
//
// Record text form: a record that gives its fields by name writes, into one text stream,
// "{", its class name, ": " (ZLV::beginToString), then each field with ZLV::printField in its declared
// order (the "more follows" flag set for all but the last), then "}":
//     {__ZLVFeature: fid=..., type=3}
namespace ZLV {

// The local time of the whole second of `timePoint`, formatted with "%c" (at most 29 characters; empty
// when the locale's form is longer).
std::string timePointToString(__ZLVTime::TimePoint timePoint);
// timePointToString of seconds since the epoch.
std::string timeToString(double secondsSinceEpoch);

std::string toString(const std::string& text);
// "{key: value, key: value}" in the map's iteration order, nothing quoted or escaped; "{}" when empty.
std::string toString(const std::unordered_map<std::string, std::string>& map);

// A database row (ordered map from column name to a cell with toString()): "name: cell, " for each
// column in ascending name order, the last one included; empty for an empty row.
template <class Row> std::string rowToString(const Row& row) {
    std::string text;
    for (const auto& [column, cell] : row) {
        text += column;
        text += ": ";
        text += cell.toString();
        text += ", ";
    }
    return text;
}

// Writes "{", the class name cut from the calling method's signature text (as the serialization's
// version words take it: "std::string __ZLVFeature::toString() const" gives "__ZLVFeature") and ": ".
// Call with __PRETTY_FUNCTION__.
void beginToString(std::ostream& stream, const char* signature);

// Writes the text of one field value. One overload per kind of value; records print their toString.
void writeFieldValue(std::ostream& stream, bool value);   // 0 or 1
void writeFieldValue(std::ostream& stream, double value); // as a default output stream writes it
void writeFieldValue(std::ostream& stream, const std::string& value);
void writeFieldValue(std::ostream& stream, const char* value);
void writeFieldValue(std::ostream& stream, const __ZLVUuid& value);
void writeFieldValue(std::ostream& stream, __ZLVTime::TimePoint value); // timePointToString
void writeFieldValue(std::ostream& stream, const std::unordered_map<std::string, std::string>& value);

// Integers (and enumerations, as their number): plain decimal, no grouping whatever the locale.
template <class T>
requires((std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char>) ||
         std::is_enum_v<T>) void writeFieldValue(std::ostream& stream, T value) {
    char digits[24];
    char* end = nullptr;
    if constexpr (std::is_enum_v<T>) {
        end =
            std::to_chars(digits, digits + sizeof digits, static_cast<std::underlying_type_t<T>>(value)).ptr;
    } else {
        end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    }
    stream.write(digits, end - digits);
}

inline void writeFieldValue(std::ostream& stream, float value) {
    writeFieldValue(stream, static_cast<double>(value));
}

// A record: its own text form.
template <class T>
requires requires(const T& record) {
    { record.toString() } -> std::convertible_to<std::string>;
}
void writeFieldValue(std::ostream& stream, const T& record) {
    stream << record.toString();
}

// A shared record: its text form, or "null" when empty.
template <class T> void writeFieldValue(std::ostream& stream, const std::shared_ptr<T>& record) {
    if (record) {
        writeFieldValue(stream, *record);
    } else {
        stream << "null";
    }
}

// A map of records by name: "{name: <record text>, name: <record text>}" in the map's iteration
// order; "{}" when empty.
template <class T>
requires requires(const T& record) {
    { record.toString() } -> std::convertible_to<std::string>;
}
void writeFieldValue(std::ostream& stream, const std::unordered_map<std::string, T>& map) {
    stream << '{';
    bool first = true;
    for (const auto& [name, record] : map) {
        if (!first) {
            stream << ", ";
        }
        first = false;
        stream << name << ": " << record.toString();
    }
    stream << '}';
}

// Writes the field name without one leading "_", "=", the value's text and, when `more` is set, ", ".
template <class T> void printField(std::ostream& stream, const T& value, const char* name, bool more) {
    stream << (name[0] == '_' ? name + 1 : name) << '=';
    writeFieldValue(stream, value);
    if (more) {
        stream << ", ";
    }
}

// The text that printField writes, for records that build their text form in a string.
template <class T> std::string toStringField(const T& value, const char* name, bool more) {
    std::ostringstream stream;
    printField(stream, value, name, more);
    return stream.str();
}

template <class T> void appendToStringField(std::string& text, const T& value, const char* name, bool more) {
    text += toStringField(value, name, more);
}

} // namespace ZLV

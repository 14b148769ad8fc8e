/*
 * Answers questions about a value by testing which alternative the variant holds, so asking for
 * the wrong kind gives an empty answer and never an exception.
 */
#include "platform/propertylist/ZLVPropertyListValue.h"

std::optional<int64_t> ZLVPropertyListValue::asInteger() const {
    if (const auto* value = std::get_if<int64_t>(&_value)) {
        return *value;
    }
    return std::nullopt;
}

std::optional<double> ZLVPropertyListValue::asReal() const {
    if (const auto* value = std::get_if<double>(&_value)) {
        return *value;
    }
    return std::nullopt;
}

std::optional<bool> ZLVPropertyListValue::asBoolean() const {
    if (const auto* value = std::get_if<bool>(&_value)) {
        return *value;
    }
    return std::nullopt;
}

std::optional<double> ZLVPropertyListValue::asNumber() const {
    if (const auto* integer = std::get_if<int64_t>(&_value)) {
        // Whole numbers beyond 2^53 in size may be rounded here; asInteger() gives them exactly.
        return static_cast<double>(*integer);
    }
    if (const auto* real = std::get_if<double>(&_value)) {
        return *real;
    }
    if (const auto* boolean = std::get_if<bool>(&_value)) {
        return *boolean ? 1.0 : 0.0;
    }
    return std::nullopt;
}

const ZLVPropertyListValue* ZLVPropertyListValue::find(const std::string& key) const {
    const auto* dictionary = asDictionary();
    if (!dictionary) {
        return nullptr;
    }
    // The result points into this value's own map, so it is good only while this value lives and
    // keeps that entry.
    const auto found = dictionary->find(key);
    return found == dictionary->end() ? nullptr : &found->second;
}

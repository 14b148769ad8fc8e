/*
 * Turns single JSON values into typed C++ values by switching on the value's tag. The
 * ...FromJsonValue readers return the result and convert freely between kinds; the parse...
 * readers write to `out`, use `name` in their log lines and mostly accept fewer kinds. They assign
 * `out` only once the value is accepted, so an exception leaves the caller's variable as it was.
 * Integers pass a range check in a wider type before they are narrowed to 32 bits.
 */
#include "engine/content/__ZLVJsonHelper.h"

#include "engine/content/__ZLVJsonDataError.h"
#include "engine/content/__ZLVJsonRangeError.h"
#include "engine/core/ZLVUnset.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/core/__ZLVStringHelper.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>

namespace {

const char* const kInvalidType = "INVALID_JSON_TYPE";
const char* const kInvalidFormat = "INVALID_JSON_FORMAT";

// atoi rules (leading white space, a sign, digits; 0 when there are none); nullopt when the digits
// name a number outside 32 bits, where atoi itself would be undefined.
std::optional<int32_t> jsonHelperLeadingInteger(const char* text) {
    // strtoll sets errno on overflow but never clears it, so a leftover ERANGE from an earlier
    // call would make a good number look refused.
    errno = 0;
    const long long n = std::strtoll(text, nullptr, 10);
    // "3000000000" fits in long long without ERANGE, so the comparison with the 32-bit limits is
    // what refuses it; "12abc" gives 12.
    if (errno == ERANGE || n > std::numeric_limits<int32_t>::max() ||
        n < std::numeric_limits<int32_t>::min()) {
        return std::nullopt;
    }
    return static_cast<int32_t>(n);
}

// The number truncated toward zero; nullopt for a NaN, an infinity or a whole part outside 32 bits.
std::optional<int32_t> jsonHelperWholeNumber(double number) {
    // Truncating before the check lets 2147483647.9 through as 2147483647, where checking the raw
    // number would refuse it.
    const double whole = std::trunc(number);
    // Written as a negated "inside" test because comparisons with NaN are false, so a NaN ends
    // here too. Both limits are exact in a double, and the cast below would be undefined outside
    // them.
    if (!(whole >= static_cast<double>(std::numeric_limits<int32_t>::min()) &&
          whole <= static_cast<double>(std::numeric_limits<int32_t>::max()))) {
        return std::nullopt;
    }
    return static_cast<int32_t>(whole);
}

std::string sixDecimals(double number) {
    // "%f" of the largest doubles needs 309 digits before the point.
    char buffer[400];
    const int length = std::snprintf(buffer, sizeof buffer, "%f", number);
    // snprintf returns the length it needed, which equals what it wrote because the longest text
    // (a sign, 309 digits, the point, six decimals: 317 characters) fits the buffer.
    return std::string(buffer, length > 0 ? static_cast<size_t>(length) : 0);
}

} // namespace

namespace __ZLVJsonHelper {

double doubleFromJsonValue(const JsonValue& value) {
    switch (value.getTag()) {
    case JSON_NUMBER:
        return value.number;
    case JSON_STRING:
        // strtod also reads "nan" and "inf", so a string can yield a value that is not finite;
        // "2.5m" gives 2.5.
        return std::strtod(value.toString(), nullptr);
    default:
        ZLV_LOG_WARNING("Cannot parse double from JsonValue, value has unexpected type (%d)", value.getTag());
        throw __ZLVJsonDataError(kInvalidType);
    }
}

int32_t intFromJsonValue(const JsonValue& value) {
    switch (value.getTag()) {
    case JSON_NUMBER:
        if (const auto n = jsonHelperWholeNumber(value.number)) {
            return *n;
        }
        ZLV_LOG_WARNING("Cannot parse int from JsonValue, value %g is out of range", value.number);
        throw __ZLVJsonDataError(kInvalidType);
    case JSON_STRING:
        if (const auto n = jsonHelperLeadingInteger(value.toString())) {
            return *n;
        }
        ZLV_LOG_WARNING("Cannot parse int from JsonValue, text is out of range");
        throw __ZLVJsonDataError(kInvalidType);
    default:
        ZLV_LOG_WARNING("Cannot parse int from JsonValue, value has unexpected type (%d)", value.getTag());
        throw __ZLVJsonDataError(kInvalidType);
    }
}

bool boolFromJsonValue(const JsonValue& value) {
    switch (value.getTag()) {
    case JSON_NUMBER:
        // A NaN differs from zero and therefore reads as true.
        return value.number != 0.0;
    case JSON_STRING:
        // Other text, such as "1" or "yes", is false without a warning; an exception comes only
        // from the default branch, for kinds such as null or an array.
        return __ZLVStringHelper::isEqual(value.toString(), "true", false) ||
               __ZLVStringHelper::isEqual(value.toString(), "enabled", false);
    case JSON_TRUE:
        return true;
    case JSON_FALSE:
        return false;
    default:
        ZLV_LOG_WARNING("Cannot parse bool from JsonValue, value has unexpected type (%d)", value.getTag());
        throw __ZLVJsonDataError(kInvalidType);
    }
}

std::string stringFromJsonValue(const JsonValue& value) {
    switch (value.getTag()) {
    case JSON_NUMBER:
        return sixDecimals(value.number);
    case JSON_STRING:
        return value.toString();
    case JSON_TRUE:
        return "true";
    case JSON_FALSE:
        return "false";
    case JSON_NULL:
        return std::string();
    default:
        ZLV_LOG_WARNING("Cannot parse string from JsonValue, value has unexpected type (%d)", value.getTag());
        throw __ZLVJsonDataError(kInvalidType);
    }
}

std::map<std::string, std::string> stringMapFromJsonValue(const JsonValue& value) {
    if (value.getTag() != JSON_OBJECT) {
        ZLV_LOG_WARNING("Cannot parse string map from JsonValue, value has unexpected type (%d)",
                        value.getTag());
        throw __ZLVJsonDataError(kInvalidType);
    }
    std::map<std::string, std::string> map;
    for (const JsonEntry* member = value.toNode(); member != nullptr; member = member->next) {
        // emplace keeps the entry already there, so the first of repeated names wins. The text is
        // converted before the lookup, so an array or object under a repeated name still throws.
        map.emplace(member->key, __ZLVStringHelper::trim(stringFromJsonValue(member->value)));
    }
    return map;
}

__ZLVStringList stringListFromJsonValue(const JsonValue& value) {
    __ZLVStringList list;
    list = stringListEntriesFromJsonValue(value);
    return list;
}

// Accepts three shapes: an object {"3": "a"}, an array of strings, and an array of objects such as
// {"index": 3, "value": "a"}; the two array forms may be mixed. One bad element discards the whole
// result.
std::map<int32_t, std::string> stringListEntriesFromJsonValue(const JsonValue& value) {
    std::map<int32_t, std::string> entries;
    // The index for an element that brings none is the number of entries stored so far, so a plain
    // array of strings gets 0, 1, 2.
    const auto nextIndex = [&entries] {
        return entries.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())
                   ? std::numeric_limits<int32_t>::max()
                   : static_cast<int32_t>(entries.size());
    };
    if (value.getTag() == JSON_OBJECT) {
        for (const JsonEntry* member = value.toNode(); member != nullptr; member = member->next) {
            if (member->value.getTag() != JSON_STRING) {
                ZLV_LOG_WARNING("Values to stringLists need to be strings");
                throw __ZLVJsonDataError(kInvalidType);
            }
            // Keys follow the same lenient rules as text numbers: "7" and "07" both mean 7, and a
            // key without leading digits means 0.
            const auto index = jsonHelperLeadingInteger(member->key);
            if (!index) {
                ZLV_LOG_WARNING("String list index %s is out of range", member->key);
                throw __ZLVJsonDataError(kInvalidType);
            }
            // Assignment lets the later of two members with the same index win, unlike the array
            // form below.
            entries[*index] = member->value.toString();
        }
        return entries;
    }
    if (value.getTag() != JSON_ARRAY) {
        ZLV_LOG_WARNING("String List is not a JSON array or object");
        throw __ZLVJsonDataError(kInvalidFormat);
    }
    for (const JsonEntry* element = value.toNode(); element != nullptr; element = element->next) {
        const JsonValue& item = element->value;
        if (item.getTag() == JSON_STRING) {
            entries[nextIndex()] = item.toString();
            continue;
        }
        if (item.getTag() != JSON_OBJECT) {
            ZLV_LOG_WARNING("Cannot parse stringList from JsonValue, value in array has unexpected type (%d)",
                            item.getTag());
            throw __ZLVJsonDataError(kInvalidType);
        }
        bool hasIndex = false;
        int32_t index = 0;
        std::string text;
        for (const JsonEntry* member = item.toNode(); member != nullptr; member = member->next) {
            if (std::strcmp(member->key, "index") == 0) {
                index = intFromJsonValue(member->value);
                hasIndex = true;
            } else if (std::strcmp(member->key, "uuid") == 0 || std::strcmp(member->key, "value") == 0) {
                if (member->value.getTag() != JSON_STRING) {
                    ZLV_LOG_WARNING("Values to stringLists need to be strings");
                    throw __ZLVJsonDataError(kInvalidType);
                }
                // "uuid" and "value" fill the same text, so when both occur the later one stays;
                // with neither, the entry's text is empty.
                text = member->value.toString();
            } else {
                ZLV_LOG_WARNING("Skipping string list key %s", member->key);
            }
        }
        // A missing or already used index falls back to the running count: if an array holds just
        // two objects that both carry index 0, they are stored under 0 and 1.
        if (!hasIndex || entries.count(index) != 0) {
            index = nextIndex();
        }
        entries[index] = text;
    }
    return entries;
}

void parseString(const JsonValue& value, std::string& out, const std::string& name) {
    switch (value.getTag()) {
    case JSON_NUMBER:
        out = sixDecimals(value.number);
        return;
    case JSON_STRING:
        out = value.toString();
        return;
    case JSON_NULL:
        ZLV_LOG_VERBOSE("%s is null, setting as empty string", name.c_str());
        out.clear();
        return;
    default:
        ZLV_LOG_WARNING("Invalid json format, %s is not a json string", name.c_str());
        throw __ZLVJsonDataError();
    }
}

std::vector<std::string> parseStringList(const JsonValue& value, std::vector<std::string>& out,
                                         const std::string& name) {
    if (value.getTag() != JSON_ARRAY) {
        ZLV_LOG_WARNING("%s is not a JSON array", name.c_str());
        throw __ZLVJsonDataError(kInvalidFormat);
    }
    // Collected apart from `out`, so that a refused element halfway through leaves the old list in
    // place.
    std::vector<std::string> list;
    for (const JsonEntry* element = value.toNode(); element != nullptr; element = element->next) {
        list.push_back(stringFromJsonValue(element->value));
    }
    out = list;
    return list;
}

void parseUuid(const JsonValue& value, __ZLVUuid& out, const std::string& name) {
    switch (value.getTag()) {
    case JSON_STRING:
        if (!__ZLVUuid::isValidUuidString(value.toString(), false)) {
            ZLV_LOG_WARNING("'%s' (%s) is not a valid UUID string", value.toString(), name.c_str());
            throw __ZLVJsonDataError();
        }
        out = __ZLVUuid::fromString(value.toString());
        return;
    case JSON_NULL:
        ZLV_LOG_VERBOSE("%s is null, setting as empty UUID", name.c_str());
        out = __ZLVUuid();
        return;
    default:
        ZLV_LOG_WARNING("Invalid json format, %s is not a json string, tag type=%d", name.c_str(),
                        value.getTag());
        throw __ZLVJsonDataError();
    }
}

double parseDouble(const JsonValue& value, double& out, const std::string& name) {
    if (value.getTag() != JSON_NUMBER) {
        ZLV_LOG_WARNING("Invalid json format, %s is not a json number", name.c_str());
        throw __ZLVJsonDataError();
    }
    out = value.number;
    return out;
}

void parseInt(const JsonValue& value, int32_t& out, const std::string& name) {
    double number = 0.0;
    parseDouble(value, number, name);
    const auto n = jsonHelperWholeNumber(number);
    if (!n) {
        ZLV_LOG_WARNING("Invalid json format, %s is out of range for an integer", name.c_str());
        throw __ZLVJsonDataError();
    }
    out = *n;
}

bool parseBool(const JsonValue& value, bool& out, const std::string& name) {
    switch (value.getTag()) {
    case JSON_NULL:
    case JSON_FALSE:
        out = false;
        return out;
    case JSON_TRUE:
        out = true;
        return out;
    default:
        // Null is dealt with above because boolFromJsonValue would throw on it. An array or object
        // ends in the catch and logs two warnings, one there and one here; text like "maybe"
        // simply gives false.
        try {
            out = boolFromJsonValue(value);
        } catch (const __ZLVJsonDataError&) {
            ZLV_LOG_WARNING("Failed to parse boolean for %s, returning false", name.c_str());
            out = false;
        }
        return out;
    }
}

void requireInRange(double value, double lowest, double highest, const std::string& name) {
    if (!(value >= lowest && value <= highest)) {
        throw __ZLVJsonRangeError(name);
    }
}

void parseIntInRange(const JsonValue& value, int32_t& out, const std::string& name, int32_t lowest,
                     int32_t highest) {
    double number = 0.0;
    // parseInt is not used because it would refuse 1e12 with a plain __ZLVJsonDataError and a log
    // line; this way the number reaches requireInRange and raises the range error.
    parseDouble(value, number, name);
    // Truncated before the check, so -0.5 counts as 0 and passes a range that starts at 0.
    const double whole = std::trunc(number);
    if (whole != static_cast<double>(ZLV::kUnset)) {
        requireInRange(whole, lowest, highest, name);
    }
    // The cast waits until after the check because converting a double beyond 32 bits is
    // undefined; a value that passed lies between two int32_t bounds.
    out = static_cast<int32_t>(whole);
}

} // namespace __ZLVJsonHelper

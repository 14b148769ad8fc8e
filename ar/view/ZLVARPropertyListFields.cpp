/*
 * Looks up one key per call and converts its value. The readers go through entry, and the numeric
 * ones also through number, so a missing key, another kind of value or a non-finite number is
 * turned away in one place and the conversions handle only finite values.
 */
#include "ar/view/ZLVARPropertyListFields.h"

#include <cmath>
#include <limits>

namespace {

const ZLVPropertyListValue* entry(const ZLVARPropertyListFields::Dictionary& dictionary,
                                  const std::string& key) {
    const auto found = dictionary.find(key);
    // The pointer leads into the caller's dictionary, so it holds only while that entry stays in
    // place.
    return found == dictionary.end() ? nullptr : &found->second;
}

} // namespace

const std::string* ZLVARPropertyListFields::word(const Dictionary& dictionary, const std::string& key) {
    const auto* value = entry(dictionary, key);
    return value ? value->asString() : nullptr;
}

std::optional<double> ZLVARPropertyListFields::number(const Dictionary& dictionary, const std::string& key) {
    const auto* value = entry(dictionary, key);
    const auto result = value ? value->asNumber() : std::nullopt;
    if (!result || !std::isfinite(*result)) {
        return std::nullopt;
    }
    return result;
}

std::optional<int32_t> ZLVARPropertyListFields::integer(const Dictionary& dictionary,
                                                        const std::string& key) {
    const auto value = number(dictionary, key);
    if (!value) {
        return std::nullopt;
    }
    constexpr double lowest = std::numeric_limits<int32_t>::min();
    constexpr double highest = std::numeric_limits<int32_t>::max();
    const double whole = std::trunc(*value);
    // Both limits are exact in a double, and clamping comes before the cast because casting an
    // out-of-range double is undefined: 3000000000 gives 2147483647, and -2.7, truncated above,
    // gives -2.
    return static_cast<int32_t>(whole < lowest ? lowest : whole > highest ? highest : whole);
}

std::optional<double> ZLVARPropertyListFields::singleFloat(const Dictionary& dictionary,
                                                           const std::string& key) {
    const auto value = number(dictionary, key);
    if (!value) {
        return std::nullopt;
    }
    return static_cast<double>(static_cast<float>(*value));
}

std::optional<bool> ZLVARPropertyListFields::boolean(const Dictionary& dictionary, const std::string& key) {
    const auto value = number(dictionary, key);
    if (!value) {
        return std::nullopt;
    }
    // Any finite number but zero is true, so 0.5 and -1 are too.
    return *value != 0.0;
}

const ZLVARPropertyListFields::Dictionary* ZLVARPropertyListFields::dictionary(const Dictionary& dictionary,
                                                                               const std::string& key) {
    const auto* value = entry(dictionary, key);
    return value ? value->asDictionary() : nullptr;
}

const ZLVARPropertyListFields::Array* ZLVARPropertyListFields::array(const Dictionary& dictionary,
                                                                     const std::string& key) {
    const auto* value = entry(dictionary, key);
    return value ? value->asArray() : nullptr;
}

bool ZLVARPropertyListFields::isPlainName(const std::string& name) {
    // The two dots are refused anywhere in the name: "a.b" passes, "a..b" does not.
    return !name.empty() && name.find('/') == std::string::npos && name.find("..") == std::string::npos;
}

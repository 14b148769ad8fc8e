/*
 * Reads, compares, hashes and prints a map value according to the kind of value it holds.
 * Equality, ordering and hashing all begin with numeric(), which brings booleans, integers and
 * whole reals to one integer form, so the three agree on what counts as the same number. Texts,
 * lists and dictionaries are handled by kind after that, and containers recurse into their
 * members. The typed readers don't fail on another kind but give a zero or a shared empty object.
 */
#include "platform/map/ZLVMapAttributeValue.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <limits>

// isInteger tells which of the two numbers counts; numeric() leaves the other at zero.
struct ZLVMapAttributeValue::Numeric {
    bool isInteger;
    int64_t integer;
    double real; // when not an integer
};

namespace {

// 2^63 as a double: the first real past the 64-bit integers.
constexpr double kMapValueIntegerLimit = 9223372036854775808.0;

// Depends on the order of the calls, so lists with the same members in another order usually hash
// apart.
size_t mapValueCombine(size_t seed, size_t value) {
    return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

std::string mapValueNumberText(double real) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, real);
    return std::string(buffer, result.ptr);
}

std::string mapValueQuoted(const std::string& text) {
    std::string quoted = "\"";
    for (char character : text) {
        // Only quotes and backslashes are escaped, so a"b becomes "a\"b"; a line break passes
        // through as it is.
        if (character == '"' || character == '\\') {
            quoted += '\\';
        }
        quoted += character;
    }
    return quoted + "\"";
}

} // namespace

double ZLVMapAttributeValue::numberValue() const {
    // kind() is the index of the variant's alternative, so the order of Kind and that of the
    // alternatives must change together.
    switch (kind()) {
    case Kind::boolean:
        return std::get<bool>(_value) ? 1.0 : 0.0;
    case Kind::integer:
        // Past 2^53 this can round: 9007199254740993 becomes 9007199254740992. Comparisons go
        // through numeric() instead.
        return static_cast<double>(std::get<int64_t>(_value));
    case Kind::real:
        return std::get<double>(_value);
    default:
        return 0.0;
    }
}

int64_t ZLVMapAttributeValue::integerValue() const {
    switch (kind()) {
    case Kind::boolean:
        return std::get<bool>(_value) ? 1 : 0;
    case Kind::integer:
        return std::get<int64_t>(_value);
    case Kind::real: {
        const double real = std::get<double>(_value);
        // NaN fails both range tests below and would reach the cast, which is undefined for it.
        if (std::isnan(real)) {
            return 0;
        }
        // 2^63 itself doesn't fit, hence >= here, while -2^63 does fit, hence the strict < below.
        // 1e19 gives the largest integer.
        if (real >= kMapValueIntegerLimit) {
            return std::numeric_limits<int64_t>::max();
        }
        if (real < -kMapValueIntegerLimit) {
            return std::numeric_limits<int64_t>::min();
        }
        return static_cast<int64_t>(real);
    }
    default:
        return 0;
    }
}

const std::string& ZLVMapAttributeValue::textValue() const {
    // Static, so that the returned reference outlives the call.
    static const std::string empty;
    return isText() ? std::get<std::string>(_value) : empty;
}

const ZLVMapAttributeValue::List& ZLVMapAttributeValue::listValue() const {
    static const List empty;
    return kind() == Kind::list ? *std::get<std::shared_ptr<const List>>(_value) : empty;
}

const ZLVMapAttributes& ZLVMapAttributeValue::dictionaryValue() const {
    static const ZLVMapAttributes empty;
    return kind() == Kind::dictionary ? *std::get<std::shared_ptr<const ZLVMapAttributes>>(_value) : empty;
}

std::optional<ZLVMapAttributeValue::Numeric> ZLVMapAttributeValue::numeric() const {
    switch (kind()) {
    case Kind::boolean:
        return Numeric{true, std::get<bool>(_value) ? 1 : 0, 0.0};
    case Kind::integer:
        return Numeric{true, std::get<int64_t>(_value), 0.0};
    case Kind::real: {
        // A real that is a 64-bit integer is that integer, so that 2.0 meets 2 exactly.
        const double real = std::get<double>(_value);
        // The range is tested before the cast, which is undefined outside it. 2.5 and 1e19 stay
        // reals; -0.0 becomes the integer 0.
        if (std::isfinite(real) && std::trunc(real) == real && real >= -kMapValueIntegerLimit &&
            real < kMapValueIntegerLimit) {
            return Numeric{true, static_cast<int64_t>(real), 0.0};
        }
        return Numeric{false, 0, real};
    }
    default:
        return std::nullopt;
    }
}

bool ZLVMapAttributeValue::operator==(const ZLVMapAttributeValue& other) const {
    const auto mine = numeric();
    const auto theirs = other.numeric();
    // One numeric side is enough to decide here, so 2 against "2" is false without looking at the
    // text.
    if (mine || theirs) {
        if (!mine || !theirs || mine->isInteger != theirs->isInteger) {
            // A real kept as a real is no 64-bit integer, so it equals none.
            return false;
        }
        return mine->isInteger ? mine->integer == theirs->integer : mine->real == theirs->real;
    }
    if (kind() != other.kind()) {
        return false;
    }
    switch (kind()) {
    case Kind::text:
        return textValue() == other.textValue();
    case Kind::list:
        // Compares the members, not the pointers, so separately built lists can be equal; a list
        // holding a NaN doesn't equal itself.
        return listValue() == other.listValue();
    case Kind::dictionary:
        return dictionaryValue() == other.dictionaryValue();
    default:
        return true; // null
    }
}

// Not a full counterpart of ==: two nulls or two equal lists are equal there but unordered here.
std::partial_ordering ZLVMapAttributeValue::compare(const ZLVMapAttributeValue& other) const {
    const auto mine = numeric();
    const auto theirs = other.numeric();
    if (mine && theirs) {
        if (mine->isInteger && theirs->isInteger) {
            return mine->integer <=> theirs->integer;
        }
        // Long double holds every 64-bit integer exactly on the platforms built for.
        const long double left = mine->isInteger ? static_cast<long double>(mine->integer) : mine->real;
        const long double right =
            theirs->isInteger ? static_cast<long double>(theirs->integer) : theirs->real;
        return left <=> right;
    }
    if (isText() && other.isText()) {
        const int order = textValue().compare(other.textValue());
        return order < 0 ? std::partial_ordering::less
                         : (order > 0 ? std::partial_ordering::greater : std::partial_ordering::equivalent);
    }
    return std::partial_ordering::unordered;
}

size_t ZLVMapAttributeValue::hash() const {
    // Must use the same reduction as ==: true, 1 and 1.0 all hash as the integer 1.
    if (const auto number = numeric()) {
        return number->isInteger ? std::hash<int64_t>()(number->integer)
                                 : mapValueCombine(1, std::hash<double>()(number->real));
    }
    switch (kind()) {
    case Kind::text:
        return mapValueCombine(2, std::hash<std::string>()(textValue()));
    case Kind::list: {
        // Each kind starts from its own number, so an empty list gives 3 and an empty dictionary
        // 4.
        size_t seed = 3;
        for (const auto& member : listValue()) {
            seed = mapValueCombine(seed, member.hash());
        }
        return seed;
    }
    case Kind::dictionary: {
        size_t seed = 4;
        // The map iterates in key order, so equal dictionaries hash alike however they were
        // filled.
        for (const auto& [key, member] : dictionaryValue()) {
            seed = mapValueCombine(mapValueCombine(seed, std::hash<std::string>()(key)), member.hash());
        }
        return seed;
    }
    default:
        return 5; // null
    }
}

std::string ZLVMapAttributeValue::description() const {
    switch (kind()) {
    case Kind::null:
        return "NULL";
    case Kind::boolean:
        return booleanValue() ? "true" : "false";
    case Kind::integer:
        return std::to_string(std::get<int64_t>(_value));
    case Kind::real:
        // A whole real prints without a fraction: 2.0 gives 2, just like the integer.
        return mapValueNumberText(std::get<double>(_value));
    case Kind::text:
        return mapValueQuoted(textValue());
    case Kind::list: {
        std::string text = "{";
        for (const auto& member : listValue()) {
            // The text holds only the opening brace before the first member, so a size above 1
            // means a comma is due.
            text += (text.size() > 1 ? ", " : "") + member.description();
        }
        return text + "}";
    }
    case Kind::dictionary: {
        std::string text = "{";
        for (const auto& [key, member] : dictionaryValue()) {
            text += (text.size() > 1 ? ", " : "") + mapValueQuoted(key) + ": " + member.description();
        }
        return text + "}";
    }
    }
    return "NULL";
}

/*
 * Turns an advertisement value into text by asking the variant for each alternative in turn. Byte
 * strings and the bytes within service data share one hexadecimal formatter.
 */
#include "platform/bluetooth/ZLVAdvertisementData.h"

#include <array>
#include <charconv>
#include <system_error>

namespace {

std::string advertisementBytesText(const ZLVAdvertisementValue::Bytes& bytes) {
    static constexpr char kAdvertisementHexDigits[] = "0123456789abcdef";
    std::string text = "<";
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i > 0 && i % 4 == 0) {
            text += ' ';
        }
        text += kAdvertisementHexDigits[bytes[i] >> 4];
        text += kAdvertisementHexDigits[bytes[i] & 0x0F];
    }
    text += '>';
    return text;
}

} // namespace

std::string ZLVAdvertisementValue::description() const {
    if (const auto* text = std::get_if<std::string>(&_value)) {
        return *text;
    }
    if (const auto* integer = std::get_if<int64_t>(&_value)) {
        return std::to_string(*integer);
    }
    if (const auto* real = std::get_if<double>(&_value)) {
        // The shortest exact form of a double takes at most 24 characters, so 32 are enough.
        std::array<char, 32> buffer{};
        const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), *real);
        return result.ec == std::errc() ? std::string(buffer.data(), result.ptr) : std::string();
    }
    if (const auto* bytes = std::get_if<Bytes>(&_value)) {
        return advertisementBytesText(*bytes);
    }
    std::string text = "{";
    // The last alternative left, so std::get cannot throw here.
    for (const auto& [identifier, bytes] : std::get<ServiceData>(_value)) {
        text += identifier + " = " + advertisementBytesText(bytes) + "; ";
    }
    // Drops the separator after the last entry: "{180F = <64>; " becomes "{180F = <64>". Empty
    // service data holds just the brace, is left alone and ends as "{}".
    if (text.size() > 1) {
        text.resize(text.size() - 2);
    }
    text += '}';
    return text;
}

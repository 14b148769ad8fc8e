/*
 * Checks an address in three steps: its characters, its scheme, then the host cut out of its
 * authority. The host decides the matter only for "http", where it must name the local machine;
 * for "https" it just has to be there.
 */
#include "engine/backend/ZLVBackendAddress.h"

#include "engine/core/__ZLVStringHelper.h"

#include <algorithm>
#include <string>

namespace {

// Four decimal numbers 0..255 separated by dots, the first 127.
bool isLoopbackIpv4(std::string_view host) {
    int parts = 0;
    size_t position = 0;
    while (position <= host.size()) {
        // Without a further dot the part runs to the end; position then becomes size + 1 and ends
        // the loop. A trailing dot leaves an empty part, which is refused.
        const size_t dot = std::min(host.find('.', position), host.size());
        const std::string_view part = host.substr(position, dot - position);
        if (part.empty() || part.size() > 3) {
            return false;
        }
        // Three digits at most, so the value stays below 1000 and can't overflow.
        int value = 0;
        for (char digit : part) {
            if (digit < '0' || digit > '9') {
                return false;
            }
            value = value * 10 + (digit - '0');
        }
        if (value > 255 || (parts == 0 && value != 127)) {
            return false;
        }
        ++parts;
        position = dot + 1;
    }
    return parts == 4;
}

bool isLoopbackHost(std::string_view host) {
    return __ZLVStringHelper::toLower(host) == "localhost" || host == "[::1]" || isLoopbackIpv4(host);
}

// The host of the address's authority: without user information and port; an IPv6 literal keeps its
// brackets.
std::string_view hostOf(std::string_view rest) {
    // Cut first, so that '@' or ':' in a path or query isn't taken for the authority's:
    // "user@host:8080/a@b" gives "host".
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    const size_t at = authority.rfind('@');
    const std::string_view hostAndPort = at == std::string_view::npos ? authority : authority.substr(at + 1);
    if (!hostAndPort.empty() && hostAndPort.front() == '[') {
        const size_t close = hostAndPort.find(']');
        return close == std::string_view::npos ? std::string_view() : hostAndPort.substr(0, close + 1);
    }
    return hostAndPort.substr(0, hostAndPort.find(':'));
}

} // namespace

namespace ZLV {

bool isAllowedBackendAddress(std::string_view address) {
    for (char character : address) {
        // As a signed char, a byte above 0x7F would be negative and pass for a blank.
        const auto byte = static_cast<unsigned char>(character);
        if (byte <= 0x20 || byte == 0x7F) {
            return false;
        }
    }
    const size_t separator = address.find("://");
    if (separator == std::string_view::npos) {
        return false;
    }
    const std::string scheme = __ZLVStringHelper::toLower(address.substr(0, separator));
    const std::string_view host = hostOf(address.substr(separator + 3));
    if (host.empty()) {
        return false;
    }
    return scheme == "https" || (scheme == "http" && isLoopbackHost(host));
}

} // namespace ZLV

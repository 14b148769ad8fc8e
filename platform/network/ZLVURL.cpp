#include "platform/network/ZLVURL.h"

namespace {

bool isAlpha(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isHex(char c) {
    return isDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}
bool isUnreserved(char c) {
    return isAlpha(c) || isDigit(c) || c == '-' || c == '.' || c == '_' || c == '~';
}
bool isSubDelimiter(char c) {
    return std::string_view("!$&'()*+,;=").find(c) != std::string_view::npos;
}

// Whether every character of `part` is unreserved, a sub-delimiter, one of `extra`, or a "%" with two
// hexadecimal digits.
bool isMadeOf(std::string_view part, std::string_view extra) {
    for (size_t i = 0; i < part.size(); ++i) {
        const char c = part[i];
        if (c == '%') {
            if (i + 2 >= part.size() || !isHex(part[i + 1]) || !isHex(part[i + 2])) {
                return false;
            }
            i += 2;
        } else if (!isUnreserved(c) && !isSubDelimiter(c) && extra.find(c) == std::string_view::npos) {
            return false;
        }
    }
    return true;
}

bool isScheme(std::string_view text) {
    if (text.empty() || !isAlpha(text[0])) {
        return false;
    }
    for (const char c : text) {
        if (!isAlpha(c) && !isDigit(c) && c != '+' && c != '-' && c != '.') {
            return false;
        }
    }
    return true;
}

// An IP-literal's inside: an IPv6 address or an IPvFuture; checked for its characters only.
bool isIpLiteral(std::string_view inside) {
    if (inside.empty()) {
        return false;
    }
    for (const char c : inside) {
        if (!isHex(c) && c != ':' && c != '.' && c != 'v' && c != 'V' && !isUnreserved(c) &&
            !isSubDelimiter(c)) {
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<ZLVURL> ZLVURL::URLWithString(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    ZLVURL url;
    url._text = std::string(text);
    std::string_view rest = text;

    if (const size_t hash = rest.find('#'); hash != std::string_view::npos) {
        const std::string_view fragment = rest.substr(hash + 1);
        if (!isMadeOf(fragment, ":@/?")) {
            return std::nullopt;
        }
        url._fragment = std::string(fragment);
        rest = rest.substr(0, hash);
    }
    if (const size_t question = rest.find('?'); question != std::string_view::npos) {
        const std::string_view query = rest.substr(question + 1);
        if (!isMadeOf(query, ":@/?")) {
            return std::nullopt;
        }
        url._query = std::string(query);
        rest = rest.substr(0, question);
    }
    if (const size_t colon = rest.find(':'); colon != std::string_view::npos) {
        const size_t slash = rest.find('/');
        if (slash == std::string_view::npos || colon < slash) {
            // A ":" in the first segment: only after a scheme.
            if (!isScheme(rest.substr(0, colon))) {
                return std::nullopt;
            }
            url._scheme = std::string(rest.substr(0, colon));
            rest = rest.substr(colon + 1);
        }
    }
    if (rest.starts_with("//")) {
        url._hasAuthority = true;
        rest = rest.substr(2);
        const size_t end = rest.find('/');
        std::string_view authority = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
        if (const size_t at = authority.rfind('@'); at != std::string_view::npos) {
            const std::string_view user = authority.substr(0, at);
            if (!isMadeOf(user, ":")) {
                return std::nullopt;
            }
            url._user = std::string(user);
            authority = authority.substr(at + 1);
        }
        std::string_view host = authority;
        std::string_view port;
        bool hasPort = false;
        if (authority.starts_with("[")) {
            const size_t close = authority.find(']');
            if (close == std::string_view::npos || !isIpLiteral(authority.substr(1, close - 1))) {
                return std::nullopt;
            }
            host = authority.substr(0, close + 1);
            const std::string_view after = authority.substr(close + 1);
            if (!after.empty()) {
                if (after[0] != ':') {
                    return std::nullopt;
                }
                hasPort = true;
                port = after.substr(1);
            }
        } else if (const size_t colon = authority.find(':'); colon != std::string_view::npos) {
            host = authority.substr(0, colon);
            hasPort = true;
            port = authority.substr(colon + 1);
        }
        if (!host.starts_with("[") && !isMadeOf(host, "")) {
            return std::nullopt;
        }
        url._host = std::string(host);
        if (hasPort && !port.empty()) {
            uint32_t value = 0;
            for (const char c : port) {
                if (!isDigit(c)) {
                    return std::nullopt;
                }
                value = value * 10 + static_cast<uint32_t>(c - '0');
                if (value > 65535) {
                    return std::nullopt;
                }
            }
            url._port = static_cast<uint16_t>(value);
        }
    }
    if (!isMadeOf(rest, ":@/")) {
        return std::nullopt;
    }
    url._path = std::string(rest);
    return url;
}

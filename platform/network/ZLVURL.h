#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// An address (the platform's URL type): a text that is a URI reference of RFC 3986, absolute
// ("https://host:8443/a?b#c") or relative ("images/logo.png"), split into its parts. Only the
// characters RFC 3986 allows are accepted, each "%" followed by two hexadecimal digits; a text with a
// blank, a control character, a character outside ASCII, a bracket outside an IP-literal host, a port
// that is not digits (or above 65535), or a first path segment with a ":" but no scheme is no address.
// Nothing is decoded or normalised: the parts are the text's own.
//
// An immutable value; safe to share between threads.
class ZLVURL {
public:
    // None when the text is empty or not an address by the rules above.
    static std::optional<ZLVURL> URLWithString(std::string_view text);

    const std::string& absoluteString() const { return _text; }
    // Empty when the part is absent (a relative address has no scheme).
    const std::string& scheme() const { return _scheme; }
    bool hasAuthority() const { return _hasAuthority; }
    const std::string& user() const { return _user; }
    // The host as written; an IP-literal keeps its brackets.
    const std::string& host() const { return _host; }
    std::optional<uint16_t> port() const { return _port; }
    const std::string& path() const { return _path; }
    std::optional<std::string> query() const { return _query; }
    std::optional<std::string> fragment() const { return _fragment; }
    // The address itself, for log lines.
    const std::string& description() const { return _text; }

    friend bool operator==(const ZLVURL& a, const ZLVURL& b) { return a._text == b._text; }

private:
    ZLVURL() = default;

    std::string _text;
    std::string _scheme;
    bool _hasAuthority = false;
    std::string _user;
    std::string _host;
    std::optional<uint16_t> _port;
    std::string _path;
    std::optional<std::string> _query;
    std::optional<std::string> _fragment;
};

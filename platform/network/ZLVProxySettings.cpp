#include "platform/network/ZLVProxySettings.h"

#include <cstdlib>
#include <utility>

ZLVProxySettings::ZLVProxySettings(std::map<std::string, std::string> settings)
    : _settings(std::move(settings)) {}

ZLVProxySettings ZLVProxySettings::fromEnvironment() {
    for (const char* variable : {"http_proxy", "HTTP_PROXY"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            return fromAddress(value);
        }
    }
    return {};
}

ZLVProxySettings ZLVProxySettings::fromAddress(const std::string& address) {
    std::string rest = address;
    if (const size_t scheme = rest.find("://"); scheme != std::string::npos) {
        rest = rest.substr(scheme + 3);
    }
    rest = rest.substr(0, rest.find_first_of("/?#"));
    ZLVProxySettings result;
    if (const size_t at = rest.rfind('@'); at != std::string::npos) {
        result._credentials = rest.substr(0, at);
        rest = rest.substr(at + 1);
    }
    std::string host = rest;
    std::string port;
    if (!rest.empty() && rest.front() == '[') { // an IPv6 address: [::1]:3128
        const size_t close = rest.find(']');
        if (close == std::string::npos) {
            return {};
        }
        host = rest.substr(0, close + 1);
        if (close + 1 < rest.size() && rest[close + 1] == ':') {
            port = rest.substr(close + 2);
        }
    } else if (const size_t colon = rest.rfind(':'); colon != std::string::npos) {
        host = rest.substr(0, colon);
        port = rest.substr(colon + 1);
    }
    if (host.empty()) {
        return {};
    }
    result._settings[kHostKey] = host;
    if (!port.empty()) {
        result._settings[kPortKey] = port;
    }
    return result;
}

bool ZLVProxySettings::hasProxy() const {
    const auto host = _settings.find(kHostKey);
    return host != _settings.end() && !host->second.empty();
}

std::string ZLVProxySettings::proxyUrl() const {
    if (!hasProxy()) {
        return {};
    }
    return "http://" + (_credentials.empty() ? std::string() : _credentials + "@") + hostAndPort();
}

std::string ZLVProxySettings::description() const {
    return hasProxy() ? "http://" + hostAndPort() : std::string();
}

std::string ZLVProxySettings::hostAndPort() const {
    std::string text = _settings.at(kHostKey);
    const auto port = _settings.find(kPortKey);
    if (port != _settings.end() && !port->second.empty()) {
        text += ":" + port->second;
    }
    return text;
}

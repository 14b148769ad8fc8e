#pragma once

#include <map>
#include <string>

// The system's HTTP proxy settings, as a map of the platform's keys: kHostKey (the proxy's host) and
// kPortKey (its port). They come from a map the caller gives (as a test or an application injects them)
// or from the environment's http_proxy, else HTTP_PROXY ("[scheme://][user[:password]@]host[:port][/]").
//
// A user and password in the proxy address are credentials: proxyUrl() keeps them, for the HTTP client
// only; settings(), description() and every log line leave them out.
class ZLVProxySettings {
public:
    static constexpr const char* kHostKey = "HTTPProxy";
    static constexpr const char* kPortKey = "HTTPPort";

    ZLVProxySettings() = default;
    explicit ZLVProxySettings(std::map<std::string, std::string> settings);
    static ZLVProxySettings fromEnvironment();
    // Reads one proxy address; no host gives empty settings.
    static ZLVProxySettings fromAddress(const std::string& address);

    // kHostKey and kPortKey when set; never the credentials.
    const std::map<std::string, std::string>& settings() const { return _settings; }
    bool hasProxy() const;
    // "http://host:port" ("http://host" without a port), with "user:password@" before the host when the
    // address had them; empty without a proxy. For the HTTP client: never log it.
    std::string proxyUrl() const;
    // proxyUrl() without the credentials, for logs and texts.
    std::string description() const;

private:
    std::string hostAndPort() const;

    std::map<std::string, std::string> _settings;
    std::string _credentials; // "user" or "user:password"; empty when none
};

#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "api/ZLVLogger.h"
#include "api/ZelvorMode.h"

class ZLVDevice;
class ZLVProxySettings;
struct __ZelvorParams;
enum class __ZLVEnvironment : int32_t;

// What an application hands the library at start: where it finds its resources and keeps its files,
// which backend environment and address it talks to, the client identifier and secret, the proxy, the
// preferred language, the log threshold and the run mode. Usable as made, except for the backend
// address and client identifier, which the application sets. Nothing is checked when set; the start
// (and the engine) refuse what does not do.
//
// Defaults: threshold Info; environment 1 (Development); debug mode; resources in the application's
// bundle folder and files in its documents folder (the platform's application settings); the proxy of
// the system settings when they name one; every other text empty and every optional one none.
//
// The client secret is for the backend login only, and a proxy address may carry a user and password:
// neither appears in description() or in any log line.
//
// An ordinary mutable object, for one thread at a time.
class ZLVParams {
public:
    ZLVParams();

    // The proxy of the system settings ("http://host:port", with the user and password the settings
    // hold), none when they name no host. Read once, when a parameter object is made.
    static std::optional<std::string> generateProxyFromSystem();
    // The same, from the given settings.
    static std::optional<std::string> generateProxyFromSystem(const ZLVProxySettings& settings);

    ZLVLoggerLevel loggerLevel() const { return _loggerLevel; }
    void setLoggerLevel(ZLVLoggerLevel level) { _loggerLevel = level; }
    // The backend environments, by the numbers environment() holds.
    static constexpr int32_t kEnvironmentDevelopment = 1;
    static constexpr int32_t kEnvironmentQA = 2;
    static constexpr int32_t kEnvironmentPreProduction = 3;
    static constexpr int32_t kEnvironmentProduction = 4;

    // 1 Development, 2 QA, 3 PreProduction, 4 Production (the constants above); any other value reaches
    // the engine as 0, which it replaces by Production with an error.
    int32_t environment() const { return _environment; }
    void setEnvironment(int32_t environment) { _environment = environment; }
    // The backend login's client secret for the selected environment.
    const std::string& clientSecret() const { return _clientSecret; }
    void setClientSecret(std::string secret) { _clientSecret = std::move(secret); }
    const std::shared_ptr<ZelvorMode>& mode() const { return _mode; }
    void setMode(std::shared_ptr<ZelvorMode> mode) { _mode = std::move(mode); }
    // The folder in which the offline content archive is looked for.
    const std::string& resourcesFolder() const { return _resourcesFolder; }
    void setResourcesFolder(std::string folder) { _resourcesFolder = std::move(folder); }
    const std::optional<std::string>& clientIdentifier() const { return _clientIdentifier; }
    void setClientIdentifier(std::optional<std::string> identifier) {
        _clientIdentifier = std::move(identifier);
    }
    const std::optional<std::string>& baseUrl() const { return _baseUrl; }
    void setBaseUrl(std::optional<std::string> url) { _baseUrl = std::move(url); }
    // A locale identifier ("de", "zh-Hant-TW"); empty: no preference.
    const std::string& preferredLanguage() const { return _preferredLanguage; }
    void setPreferredLanguage(std::string language) { _preferredLanguage = std::move(language); }
    // The folder under which the library keeps its database and offline data.
    const std::string& internalFilesPath() const { return _internalFilesPath; }
    void setInternalFilesPath(std::string path) { _internalFilesPath = std::move(path); }
    // The HTTP proxy of every backend request. May carry a user and password: never log it.
    const std::optional<std::string>& proxyUrl() const { return _proxyUrl; }
    void setProxyUrl(std::optional<std::string> url) { _proxyUrl = std::move(url); }

    // "{ZLVParams: loggerLevel=Info, environment=1, ...}", without the client secret and without a user
    // and password in the proxy address.
    std::string description() const;

    // The engine's start parameters: these with what `device` tells about itself. The environment is
    // converted by cppEnvironmentFromEnvironment and the client secret filed under it; the proxy, base
    // address and client identifier only when set and not empty (the engine's defaults stay otherwise).
    // The cache key is not among them: the engine keys its database with its own per-installation key
    // material. The device identifier is the one kept in the files folder (made there if need be); none
    // when the folder cannot hold files.
    __ZelvorParams cppZelvorParams(ZLVDevice& device) const;
    // 1 to 4 as they are; 0 (Internal, which the engine refuses) for every other value.
    static __ZLVEnvironment cppEnvironmentFromEnvironment(int32_t environment);

private:
    ZLVLoggerLevel _loggerLevel = ZLVLoggerLevel::Info;
    int32_t _environment = kEnvironmentDevelopment;
    std::string _clientSecret;
    std::shared_ptr<ZelvorMode> _mode;
    std::string _resourcesFolder;
    std::optional<std::string> _clientIdentifier;
    std::optional<std::string> _baseUrl;
    std::string _preferredLanguage;
    std::string _internalFilesPath;
    std::optional<std::string> _proxyUrl;
};

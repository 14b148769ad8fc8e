/*
 * Fills the start parameters with platform defaults and turns them into the engine's own parameter
 * structure. The constructor reads the run mode, the folders and the proxy once; the application
 * then overwrites what it wants, and cppZelvorParams() combines the result with what the device
 * reports. Later changes to the system settings do not reach an existing object.
 */
#include "api/ZLVParams.h"

#include "api/ZelvorDebugMode.h"
#include "api/categories/ZLVDeviceZelvor.h"
#include "engine/core/__ZLVEnvironment.h"
#include "engine/core/__ZLVFileHelper.h"
#include "engine/core/__ZelvorParams.h"
#include "platform/application/ZLVApplicationInfo.h"
#include "platform/device/ZLVDevice.h"
#include "platform/network/ZLVProxySettings.h"

namespace {

// Keeps unset apart from empty in the description: an unset base address prints "(null)", one set
// to "" prints nothing after the equals sign.
std::string paramsOptionalText(const std::optional<std::string>& text) {
    return text ? *text : "(null)";
}

// Unlike the description, the engine conversion treats an empty text as unset.
bool paramsIsSet(const std::optional<std::string>& text) {
    return text && !text->empty();
}

} // namespace

ZLVParams::ZLVParams()
    : _mode(ZelvorDebugMode::mode()), _resourcesFolder(ZLVApplicationInfo::shared().bundlePath()),
      _internalFilesPath(ZLVApplicationInfo::shared().documentsPath()), _proxyUrl(generateProxyFromSystem()) {
}

std::optional<std::string> ZLVParams::generateProxyFromSystem() {
    return generateProxyFromSystem(ZLVProxySettings::fromEnvironment());
}

std::optional<std::string> ZLVParams::generateProxyFromSystem(const ZLVProxySettings& settings) {
    if (!settings.hasProxy()) {
        return std::nullopt;
    }
    return settings.proxyUrl();
}

std::string ZLVParams::description() const {
    std::string proxy = "(null)";
    if (_proxyUrl) {
        // Only the scheme, host and port: the user and password stay out of every text.
        proxy = ZLVProxySettings::fromAddress(*_proxyUrl).description();
    }
    return std::string("{ZLVParams: loggerLevel=") + ZLVLogger::stringFromLoggerLevel(_loggerLevel) +
           ", environment=" + std::to_string(_environment) +
           ", mode=" + (_mode ? _mode->description() : std::string("(null)")) +
           ", resourcesFolder=" + _resourcesFolder +
           ", clientIdentifier=" + paramsOptionalText(_clientIdentifier) +
           ", baseUrl=" + paramsOptionalText(_baseUrl) + ", preferredLanguage=" + _preferredLanguage +
           ", internalFilesPath=" + _internalFilesPath + ", proxyUrl=" + proxy + "}";
}

// The enum has a fixed int32_t base, so casting any number is well defined and the check can come
// after it: 4 stays 4, while 7 becomes Internal.
__ZLVEnvironment ZLVParams::cppEnvironmentFromEnvironment(int32_t environment) {
    const auto converted = static_cast<__ZLVEnvironment>(environment);
    return ZLV::isConfigurableEnvironment(converted) ? converted : __ZLVEnvironment::Internal;
}

__ZelvorParams ZLVParams::cppZelvorParams(ZLVDevice& device) const {
    __ZelvorParams params;
    params.internalFilesPath = _internalFilesPath;
    params.resourcesFolder = _resourcesFolder;
    params.environment = cppEnvironmentFromEnvironment(_environment);
    params.platformName = device.systemName();
    params.platformVersion = device.systemVersion();
    params.manufacturer = device.manufacturer();
    params.deviceModel = ZLVDeviceZelvor::deviceModelForMachine(device.machine());
    // Filed under the converted environment, so params.environment has to be assigned first. With
    // an unknown number such as 7, both the environment and this key are Internal.
    params.loginCredentials[params.environment] = _clientSecret;
    // The identifier is kept in the files folder. Without one, or with one that cannot hold files, the
    // engine refuses to start anyway, with the one line that names the folder.
    if (__ZLVFileHelper::unusableFolderReason(_internalFilesPath).empty()) {
        params.deviceIdentifier = device.vendorIdentifier(_internalFilesPath);
    }
    // Assigned only when there is a text, since an empty one would overwrite the default the
    // engine structure starts with.
    if (paramsIsSet(_proxyUrl)) {
        params.proxyUrl = *_proxyUrl;
    }
    if (paramsIsSet(_baseUrl)) {
        params.baseUrl = *_baseUrl;
    }
    if (paramsIsSet(_clientIdentifier)) {
        params.clientIdentifier = *_clientIdentifier;
    }
    return params;
}

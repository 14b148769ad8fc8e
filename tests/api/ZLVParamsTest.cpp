// Start parameters: their defaults, the proxy of the system settings, the text form that keeps secrets
// out, and the conversion into the engine's parameters.
#include "api/ZLVParams.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "api/ZelvorDebugMode.h"
#include "api/ZelvorReleaseMode.h"
#include "api/categories/ZLVDeviceZelvor.h"
#include "engine/core/__ZLVEnvironment.h"
#include "engine/core/__ZelvorParams.h"
#include "platform/application/ZLVApplicationInfo.h"
#include "platform/device/ZLVDevice.h"
#include "platform/network/ZLVProxySettings.h"
#include "support/ScopedEnvironment.h"
#include "support/TempFolder.h"

namespace {

TEST(ZLVParamsTest, ANewObjectHasTheDefaults) {
    const ScopedEnvironment lower("http_proxy", nullptr);
    const ScopedEnvironment upper("HTTP_PROXY", nullptr);
    const ZLVParams params;
    EXPECT_EQ(params.loggerLevel(), ZLVLoggerLevel::Info);
    EXPECT_EQ(params.environment(), 1);
    EXPECT_EQ(params.preferredLanguage(), "");
    EXPECT_EQ(params.clientSecret(), "");
    ASSERT_NE(params.mode(), nullptr);
    EXPECT_NE(dynamic_cast<const ZelvorDebugMode*>(params.mode().get()), nullptr);
    EXPECT_EQ(params.clientIdentifier(), std::nullopt);
    EXPECT_EQ(params.baseUrl(), std::nullopt);
    EXPECT_EQ(params.proxyUrl(), std::nullopt);
    EXPECT_EQ(params.resourcesFolder(), ZLVApplicationInfo::shared().bundlePath());
    EXPECT_EQ(params.internalFilesPath(), ZLVApplicationInfo::shared().documentsPath());
    EXPECT_FALSE(params.resourcesFolder().empty());
    EXPECT_FALSE(params.internalFilesPath().empty());
}

TEST(ZLVParamsTest, TheProxyComesFromTheSystemSettingsWhenTheyNameAHost) {
    using Settings = std::map<std::string, std::string>;
    struct Case {
        Settings settings;
        std::optional<std::string> proxy;
    };
    const Case cases[] = {
        {{{"HTTPProxy", "proxy.example"}, {"HTTPPort", "8080"}}, "http://proxy.example:8080"},
        {{{"HTTPProxy", "10.0.0.1"}, {"HTTPPort", "3128"}}, "http://10.0.0.1:3128"},
        // No port: the address without one, rather than a port of "(null)".
        {{{"HTTPProxy", "proxy.example"}}, "http://proxy.example"},
        {{{"HTTPProxy", ""}, {"HTTPPort", "8080"}}, std::nullopt},
        {{{"HTTPPort", "8080"}}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ZLVParams::generateProxyFromSystem(ZLVProxySettings(c.settings)), c.proxy)
            << c.proxy.value_or("none");
    }

    // A new object reads the system's settings once, when it is made.
    const ScopedEnvironment upper("HTTP_PROXY", nullptr);
    std::optional<ZLVParams> made;
    {
        const ScopedEnvironment lower("http_proxy", "http://proxy.example:8080");
        made.emplace();
        EXPECT_EQ(made->proxyUrl(), "http://proxy.example:8080");
    }
    EXPECT_EQ(made->proxyUrl(), "http://proxy.example:8080");
    const ScopedEnvironment lower("http_proxy", "");
    EXPECT_EQ(ZLVParams().proxyUrl(), std::nullopt);
}

TEST(ZLVParamsTest, TheTextFormLeavesOutTheSecretAndTheProxysUserAndPassword) {
    ZLVParams params;
    params.setClientSecret("s3cr3t-client-value");
    params.setProxyUrl("http://alice:pa55word@proxy.example:3128");
    params.setBaseUrl("https://backend.example");
    params.setClientIdentifier(std::nullopt);
    params.setMode(ZelvorReleaseMode::mode());
    params.setLoggerLevel(ZLVLoggerLevel::Warning);

    const std::string text = params.description();
    EXPECT_EQ(text.find("s3cr3t"), std::string::npos) << text;
    EXPECT_EQ(text.find("alice"), std::string::npos) << text;
    EXPECT_EQ(text.find("pa55word"), std::string::npos) << text;
    EXPECT_NE(text.find("proxyUrl=http://proxy.example:3128"), std::string::npos) << text;
    EXPECT_NE(text.find("baseUrl=https://backend.example"), std::string::npos) << text;
    EXPECT_NE(text.find("clientIdentifier=(null)"), std::string::npos) << text;
    EXPECT_NE(text.find("mode=Release"), std::string::npos) << text;
    EXPECT_NE(text.find("loggerLevel=Warning"), std::string::npos) << text;
    EXPECT_EQ(text.rfind("{ZLVParams: ", 0), 0u) << text;

    // The engine still gets the whole address, for its HTTP client.
    ZLVDevice device;
    TempFolder files;
    params.setInternalFilesPath(files.path());
    EXPECT_EQ(params.cppZelvorParams(device).proxyUrl, "http://alice:pa55word@proxy.example:3128");
}

TEST(ZLVParamsTest, TheEnvironmentReachesTheEngineWhenItNamesOneElseAsZero) {
    const std::pair<int32_t, __ZLVEnvironment> cases[] = {
        {1, __ZLVEnvironment::Development},
        {2, __ZLVEnvironment::QA},
        {3, __ZLVEnvironment::PreProduction},
        {4, __ZLVEnvironment::Production},
        {5, __ZLVEnvironment::Internal},
        {0, __ZLVEnvironment::Internal},
        {-1, __ZLVEnvironment::Internal},
        {999, __ZLVEnvironment::Internal},
        // The named constants an application may use instead of the numbers.
        {ZLVParams::kEnvironmentDevelopment, __ZLVEnvironment::Development},
        {ZLVParams::kEnvironmentQA, __ZLVEnvironment::QA},
        {ZLVParams::kEnvironmentPreProduction, __ZLVEnvironment::PreProduction},
        {ZLVParams::kEnvironmentProduction, __ZLVEnvironment::Production},
    };
    ZLVDevice device;
    TempFolder files;
    for (const auto& [given, engine] : cases) {
        SCOPED_TRACE(given);
        ZLVParams params;
        params.setInternalFilesPath(files.path());
        params.setEnvironment(given);
        params.setClientSecret("secret-" + std::to_string(given));
        const __ZelvorParams converted = params.cppZelvorParams(device);
        EXPECT_EQ(converted.environment, engine);
        // The secret is filed under the converted environment, and only there.
        ASSERT_EQ(converted.loginCredentials.size(), 1u);
        EXPECT_EQ(converted.loginCredentials.at(engine), "secret-" + std::to_string(given));
    }
}

TEST(ZLVParamsTest, OptionalTextsReachTheEngineOnlyWhenSetAndNotEmpty) {
    struct Case {
        std::optional<std::string> given;
        std::string engine;
    };
    const Case cases[] = {
        {std::nullopt, ""},
        {"", ""},
        {"value", "value"},
    };
    ZLVDevice device;
    TempFolder files;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given.value_or("none"));
        ZLVParams params;
        params.setInternalFilesPath(files.path());
        params.setProxyUrl(c.given);
        params.setBaseUrl(c.given);
        params.setClientIdentifier(c.given);
        const __ZelvorParams converted = params.cppZelvorParams(device);
        EXPECT_EQ(converted.proxyUrl, c.engine);
        EXPECT_EQ(converted.baseUrl, c.engine);
        EXPECT_EQ(converted.clientIdentifier, c.engine);
    }
}

TEST(ZLVParamsTest, TheConversionCarriesTheFoldersAndWhatTheDeviceTells) {
    ZLVDevice device;
    device.setSystemName("Linux");
    device.setSystemVersion("13.0");
    device.setManufacturer("Apple");
    TempFolder files;
    ZLVParams params;
    params.setInternalFilesPath(files.path());
    params.setResourcesFolder("/opt/app/resources");
    params.setPreferredLanguage("de");

    const __ZelvorParams converted = params.cppZelvorParams(device);
    EXPECT_EQ(converted.internalFilesPath, files.path());
    EXPECT_EQ(converted.resourcesFolder, "/opt/app/resources");
    EXPECT_EQ(converted.platformName, "Linux");
    EXPECT_EQ(converted.platformVersion, "13.0");
    EXPECT_EQ(converted.manufacturer, "Apple");
    EXPECT_EQ(converted.deviceModel, ZLVDeviceZelvor::deviceModelForMachine(device.machine()));
    EXPECT_EQ(converted.deviceIdentifier, device.vendorIdentifier(files.path()));
    EXPECT_EQ(converted.deviceIdentifier.size(), 36u);
    // The language is applied by the start itself, not through the engine's parameters.
    EXPECT_EQ(converted.preferredLanguage, "");

    // Without a files folder there is nowhere to keep the installation's identifier.
    params.setInternalFilesPath("");
    EXPECT_EQ(params.cppZelvorParams(device).deviceIdentifier, "");
}

} // namespace

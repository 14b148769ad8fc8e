#include "engine/core/ZLVDeviceInformation.h"

#include <mutex>

namespace {

struct DeviceInformation {
    std::mutex mutex;
    std::string platformName = "Unknown";
    std::string platformVersion = "-.-.-";
    std::string manufacturer = "UnknownManufacturer";
    std::string deviceModel = "UnknownDevice";
};

// Built on first use, so the defaults hold even for callers that run during static initialisation.
DeviceInformation& information() {
    static DeviceInformation instance;
    return instance;
}

void set(std::string DeviceInformation::*field, const std::string& text) {
    DeviceInformation& info = information();
    std::lock_guard<std::mutex> lock(info.mutex);
    info.*field = text;
}

std::string get(std::string DeviceInformation::*field) {
    DeviceInformation& info = information();
    std::lock_guard<std::mutex> lock(info.mutex);
    return info.*field;
}

} // namespace

namespace ZLV {

void setPlatformName(const std::string& name) {
    set(&DeviceInformation::platformName, name);
}
std::string getPlatformName() {
    return get(&DeviceInformation::platformName);
}
void setPlatformVersion(const std::string& version) {
    set(&DeviceInformation::platformVersion, version);
}
std::string getPlatformVersion() {
    return get(&DeviceInformation::platformVersion);
}
void setManufacturer(const std::string& manufacturer) {
    set(&DeviceInformation::manufacturer, manufacturer);
}
void setDeviceModel(const std::string& model) {
    set(&DeviceInformation::deviceModel, model);
}

} // namespace ZLV

#pragma once

#include <string>

// Process-wide texts about the device, set by the engine root from its start-up parameters and read
// by the library banner, the backend request headers and the geofence checker. Until set they read
// "Unknown", "-.-.-", "UnknownManufacturer" and "UnknownDevice". Safe from any thread.
namespace ZLV {

void setPlatformName(const std::string& name);
std::string getPlatformName();
void setPlatformVersion(const std::string& version);
std::string getPlatformVersion();
void setManufacturer(const std::string& manufacturer);
void setDeviceModel(const std::string& model);

} // namespace ZLV

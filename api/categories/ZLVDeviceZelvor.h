#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

// What the library adds to the platform's device (ZLVDevice): the marketing name of the hardware.
//
// The names come from a table of hardware identifiers (the machine field of the system information,
// such as "iPhone10,3"), built once, on the first call, and only read afterwards; concurrent first calls
// see one complete table. An identifier missing from it falls back to its family: "iPod Touch" when it
// contains "iPod", else "iPad" for "iPad", else "iPhone" for "iPhone", else "Unknown". Safe from any
// thread.
class ZLVDeviceZelvor {
public:
    // The name of the device the library runs on ("Simulator" on a 64-bit PC).
    static std::string deviceModel();
    // The name of the hardware `machine` identifies.
    static std::string deviceModelForMachine(std::string_view machine);

    // The table, from hardware identifier to name.
    static const std::unordered_map<std::string_view, std::string_view>& table();

    ZLVDeviceZelvor() = delete;
};

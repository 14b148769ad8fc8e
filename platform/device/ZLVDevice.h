#pragma once

#include <cstddef>
#include <mutex>
#include <string>

// The device the library runs on, as the platform describes it:
// - system name and version: settings. The name defaults to the kernel's name (uname), the version to
//   "14.0", so that every system-version gate of the library is open; tests set older versions.
// - machine: the hardware identifier, the machine field of the kernel's system information (uname).
// - manufacturer: a setting; it defaults to the maker the firmware names (the kernel's DMI
//   sys_vendor), or kUnknownManufacturer where there is none.
// - vendor identifier: a random UUID (upper-case hexadecimal, 36 characters) made once per
//   installation and kept in its own file, kVendorIdentifierFileName, in the installation's files
//   folder, readable and writable by its owner only (0600). A missing or damaged file (not a regular
//   file, or not holding a UUID) is made again with a new identifier; a file that others may read is
//   made private again and kept.
//
// The engine learns these fields through its start parameters (platform name, platform version,
// manufacturer, device model). Safe from any thread.
class ZLVDevice {
public:
    static constexpr const char* kDefaultSystemVersion = "14.0";
    static constexpr const char* kVendorIdentifierFileName = "zelvor-vendor-identifier";
    // The engine's own text for a maker nobody named.
    static constexpr const char* kUnknownManufacturer = "UnknownManufacturer";

    // What the device was asked, for tests to assert on.
    struct Calls {
        size_t vendorIdentifierReads = 0;
        size_t vendorIdentifiersMade = 0; // files written because none or a damaged one was there
    };

    // The device the application describes: the library's own lookups (model names, version gates)
    // read this one, so the settings made on it reach them.
    static ZLVDevice& shared();

    ZLVDevice();

    std::string systemName() const;
    void setSystemName(std::string name);
    std::string systemVersion() const;
    void setSystemVersion(std::string version);
    // Whether the system version is `major`.`minor` or later, as the platform's availability checks
    // answer: the version's first two numbers compared, a missing or unreadable number counting as 0
    // ("13" is 13.0; "12.4.1" is below 13).
    bool isSystemVersionAtLeast(int major, int minor = 0) const;
    std::string machine() const { return _machine; }
    std::string manufacturer() const;
    void setManufacturer(std::string manufacturer);

    // The identifier of the installation whose files folder is `filesFolder` (made, with the folder,
    // when missing). When the file can be neither read nor written it logs the error and answers an
    // identifier of this process only, the same for every such call.
    std::string vendorIdentifier(const std::string& filesFolder);

    Calls calls() const;

private:
    const std::string _machine;

    mutable std::mutex _mutex; // guards the fields below
    std::string _systemName;
    std::string _systemVersion = kDefaultSystemVersion;
    std::string _manufacturer;
    Calls _calls;
};

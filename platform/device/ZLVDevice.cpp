#include "platform/device/ZLVDevice.h"

#include "platform/device/ZLVCompareVersions.h"

#include "engine/core/__ZLVFileHelper.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/core/__ZLVUuid.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace {

constexpr size_t kIdentifierSize = 36;

struct SystemInformation {
    std::string name;
    std::string machine;
};

// Read once: the kernel's answers do not change while the process runs.
const SystemInformation& systemInformation() {
    static const SystemInformation information = [] {
        struct utsname system {};
        if (::uname(&system) != 0) {
            return SystemInformation{"Unknown", "Unknown"};
        }
        return SystemInformation{system.sysname, system.machine};
    }();
    return information;
}

// The system vendor the firmware reports, without surrounding blanks; empty where the kernel has none.
std::string readFirmwareVendorOnce() {
    const std::string text = __ZLVFileHelper::getContents("/sys/class/dmi/id/sys_vendor", 256);
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

const std::string& firmwareVendor() {
    static const std::string vendor = [] {
        std::string read = readFirmwareVendorOnce();
        return read.empty() ? std::string(ZLVDevice::kUnknownManufacturer) : read;
    }();
    return vendor;
}

std::string upperCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

std::string newIdentifier() {
    return upperCase(__ZLVUuid::random().toString());
}

// The identifier in the file when it is a regular file holding one (a line end after it is allowed);
// empty otherwise. A file that others may read is made private again.
std::string readIdentifier(const std::string& path) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0) {
        return {};
    }
    std::string text;
    struct stat status {};
    if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) &&
        status.st_size <= static_cast<off_t>(kIdentifierSize + 1)) {
        char buffer[kIdentifierSize + 2] = {};
        const ssize_t count = ::read(descriptor, buffer, sizeof buffer);
        if (count > 0) {
            text.assign(buffer, static_cast<size_t>(count));
        }
        if ((status.st_mode & 077) != 0) {
            ::fchmod(descriptor, S_IRUSR | S_IWUSR);
        }
    }
    ::close(descriptor);
    if (!text.empty() && text.back() == '\n') {
        text.pop_back();
    }
    if (!__ZLVUuid::isValidUuidString(text, false)) {
        return {};
    }
    return upperCase(text);
}

// Puts a new identifier in place; another process's identifier put in place meanwhile wins over ours.
std::string createIdentifier(const std::string& path, bool replaceExisting) {
    const std::string identifier = newIdentifier();
    switch (__ZLVFileHelper::placePrivateFile(path, identifier + "\n", replaceExisting)) {
    case __ZLVFileHelper::PrivateFilePlacement::Placed:
        return identifier;
    case __ZLVFileHelper::PrivateFilePlacement::AlreadyThere:
        return readIdentifier(path);
    case __ZLVFileHelper::PrivateFilePlacement::Failed:
        break;
    }
    return {};
}

const std::string& processIdentifier() {
    static const std::string identifier = newIdentifier();
    return identifier;
}

} // namespace

ZLVDevice& ZLVDevice::shared() {
    static ZLVDevice device;
    return device;
}

ZLVDevice::ZLVDevice()
    : _machine(systemInformation().machine), _systemName(systemInformation().name),
      _manufacturer(firmwareVendor()) {}

std::string ZLVDevice::manufacturer() const {
    std::lock_guard lock(_mutex);
    return _manufacturer;
}

void ZLVDevice::setManufacturer(std::string manufacturer) {
    std::lock_guard lock(_mutex);
    _manufacturer = std::move(manufacturer);
}

std::string ZLVDevice::systemName() const {
    std::lock_guard lock(_mutex);
    return _systemName;
}

void ZLVDevice::setSystemName(std::string name) {
    std::lock_guard lock(_mutex);
    _systemName = std::move(name);
}

std::string ZLVDevice::systemVersion() const {
    std::lock_guard lock(_mutex);
    return _systemVersion;
}

void ZLVDevice::setSystemVersion(std::string version) {
    std::lock_guard lock(_mutex);
    _systemVersion = std::move(version);
}

bool ZLVDevice::isSystemVersionAtLeast(int major, int minor) const {
    // "13" for 13.0, so that a version written "13" counts as 13.0.
    const std::string least =
        minor == 0 ? std::to_string(major) : std::to_string(major) + "." + std::to_string(minor);
    return ZLVCompareVersions(systemVersion(), least) >= 0;
}

std::string ZLVDevice::vendorIdentifier(const std::string& filesFolder) {
    // One caller at a time, so that two threads of this process do not both replace a damaged file.
    std::lock_guard lock(_mutex);
    ++_calls.vendorIdentifierReads;
    const std::string path = filesFolder + "/" + kVendorIdentifierFileName;
    std::string identifier = readIdentifier(path);
    if (!identifier.empty()) {
        return identifier;
    }
    __ZLVFileHelper::createDirectories(filesFolder);
    struct stat status {};
    const bool exists = ::lstat(path.c_str(), &status) == 0;
    if (exists) {
        ZLV_LOG_WARNING("Vendor identifier in %s is damaged, making a new one", filesFolder.c_str());
    }
    identifier = createIdentifier(path, exists);
    if (identifier.empty()) {
        ZLV_LOG_ERROR("Cannot read or create the vendor identifier in %s (%s)", filesFolder.c_str(),
                      std::strerror(errno));
        return processIdentifier();
    }
    ++_calls.vendorIdentifiersMade;
    return identifier;
}

ZLVDevice::Calls ZLVDevice::calls() const {
    std::lock_guard lock(_mutex);
    return _calls;
}

#include "engine/configuration/ZLVLibraryVersion.h"
#include "engine/core/ZLVUnset.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <limits>
#include <mutex>

namespace {

constexpr int32_t kNoMajorVersion = ZLV::kUnset;

std::mutex gVersionMutex;
std::string gVersion = "Unknown";
std::atomic<int32_t> gMajorVersion{kNoMajorVersion};

// The leading decimal integer (blanks and a sign allowed) of the text before its first ".". A value
// outside the 32-bit range names no version.
int32_t majorVersionOf(const std::string& version) {
    if (version.empty()) {
        return kNoMajorVersion;
    }
    const std::string major = version.substr(0, version.find('.'));
    errno = 0;
    const long long parsed = std::strtoll(major.c_str(), nullptr, 10);
    if (errno == ERANGE || parsed < std::numeric_limits<int32_t>::min() ||
        parsed > std::numeric_limits<int32_t>::max()) {
        return kNoMajorVersion;
    }
    if (parsed != 0) {
        return static_cast<int32_t>(parsed);
    }
    return version.front() == '0' ? 0 : kNoMajorVersion;
}

} // namespace

namespace ZLV {

void setLibraryVersion(const std::string& version) {
    std::lock_guard lock(gVersionMutex);
    gVersion = version;
    gMajorVersion = majorVersionOf(version);
}

std::string getLibraryVersion() {
    std::lock_guard lock(gVersionMutex);
    return gVersion;
}

int32_t getLibraryMajorVersion() {
    return gMajorVersion;
}

} // namespace ZLV

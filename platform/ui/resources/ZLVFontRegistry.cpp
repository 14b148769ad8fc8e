/*
 * Tracks which font names have been registered, checking each new one against a fixed list of
 * available names. Each method that touches the lists holds the one mutex for its whole body, and
 * the getters return copies, so a caller's list does not change under later registrations. As
 * std::mutex cannot be locked twice by one thread, these methods must not call each other.
 */
#include "platform/ui/resources/ZLVFontRegistry.h"

#include <algorithm>
#include <iterator>
#include <utility>

ZLVFontRegistry& ZLVFontRegistry::shared() {
    static ZLVFontRegistry registry;
    return registry;
}

ZLVFontRegistry::ZLVFontRegistry()
    : _available(std::begin(kDefaultAvailableFonts), std::end(kDefaultAvailableFonts)) {}

ZLVFontRegistry::ZLVFontRegistry(std::vector<std::string> availableFonts)
    : _available(std::move(availableFonts)) {}

bool ZLVFontRegistry::registerFontNamed(const std::string& name) {
    std::lock_guard lock(_mutex);
    // Recorded before either check, so repeats and refusals count: asking twice for an available
    // font and once for a missing one leaves three requests but one registered name.
    _requests.push_back(name);
    if (std::find(_registered.begin(), _registered.end(), name) != _registered.end()) {
        return true;
    }
    if (std::find(_available.begin(), _available.end(), name) == _available.end()) {
        return false;
    }
    _registered.push_back(name);
    return true;
}

bool ZLVFontRegistry::isRegistered(const std::string& name) const {
    std::lock_guard lock(_mutex);
    return std::find(_registered.begin(), _registered.end(), name) != _registered.end();
}

std::vector<std::string> ZLVFontRegistry::registeredNames() const {
    std::lock_guard lock(_mutex);
    return _registered;
}

std::vector<std::string> ZLVFontRegistry::registrationRequests() const {
    std::lock_guard lock(_mutex);
    return _requests;
}

std::vector<std::string> ZLVFontRegistry::availableFonts() const {
    std::lock_guard lock(_mutex);
    return _available;
}

void ZLVFontRegistry::reset() {
    std::lock_guard lock(_mutex);
    // The available list stays, so the same names can be registered again.
    _registered.clear();
    _requests.clear();
}

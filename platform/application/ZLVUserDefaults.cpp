/*
 * Keeps all values in one map behind one mutex; each read or write takes the lock by itself, so
 * two calls in a row are not one atomic step. A key holds one value of either kind: setting a text
 * over a Boolean replaces it, after which boolForKey answers false and stringForKey gives the
 * text.
 */
#include "platform/application/ZLVUserDefaults.h"

#include <utility>

ZLVUserDefaults& ZLVUserDefaults::standard() {
    static ZLVUserDefaults defaults;
    return defaults;
}

void ZLVUserDefaults::setBool(const std::string& key, bool value) {
    std::lock_guard lock(_mutex);
    _values[key] = value;
    ++_writes;
}

bool ZLVUserDefaults::boolForKey(const std::string& key) const {
    std::lock_guard lock(_mutex);
    const auto found = _values.find(key);
    return found != _values.end() && std::holds_alternative<bool>(found->second) &&
           std::get<bool>(found->second);
}

void ZLVUserDefaults::setString(const std::string& key, std::string value) {
    std::lock_guard lock(_mutex);
    _values[key] = std::move(value);
    ++_writes;
}

std::optional<std::string> ZLVUserDefaults::stringForKey(const std::string& key) const {
    std::lock_guard lock(_mutex);
    const auto found = _values.find(key);
    if (found == _values.end() || !std::holds_alternative<std::string>(found->second)) {
        return std::nullopt;
    }
    return std::get<std::string>(found->second);
}

bool ZLVUserDefaults::contains(const std::string& key) const {
    std::lock_guard lock(_mutex);
    return _values.count(key) > 0;
}

void ZLVUserDefaults::removeObjectForKey(const std::string& key) {
    std::lock_guard lock(_mutex);
    _values.erase(key);
    // Counts the call itself, so removing an absent key also raises the count.
    ++_writes;
}

size_t ZLVUserDefaults::writes() const {
    std::lock_guard lock(_mutex);
    return _writes;
}

#pragma once

#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <variant>

// The application's user defaults: a store of small values (Booleans and texts) under text keys, kept
// for the life of the process. Reading a key of the other kind answers as an absent key. Safe from any
// thread.
class ZLVUserDefaults {
public:
    // The application's standard store.
    static ZLVUserDefaults& standard();

    void setBool(const std::string& key, bool value);
    // False when absent.
    bool boolForKey(const std::string& key) const;
    void setString(const std::string& key, std::string value);
    std::optional<std::string> stringForKey(const std::string& key) const;
    bool contains(const std::string& key) const;
    void removeObjectForKey(const std::string& key);
    // Writes (sets and removals) since the store was made, for tests to assert on.
    size_t writes() const;

private:
    mutable std::mutex _mutex; // guards both fields
    std::map<std::string, std::variant<bool, std::string>> _values;
    size_t _writes = 0;
};

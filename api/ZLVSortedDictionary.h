#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "api/ZLVLogger.h"

// A map from texts to values that remembers the order of its keys: first inserted first, until
// sortUsingSelector puts them in another order. `dictionary` holds the entries and `keys` their order;
// the operations keep the two in step (the setters hand that duty to the caller). An index beyond the
// keys logs the warning "Index (%d) out of bounds (%d)" and changes nothing.
//
// No lock: one thread at a time.
template <typename Value> class ZLVSortedDictionary {
public:
    using Dictionary = std::unordered_map<std::string, Value>;
    using Keys = std::vector<std::string>;
    // True when the first key comes before the second.
    using KeyComparison = std::function<bool(const std::string&, const std::string&)>;

    ZLVSortedDictionary() = default;
    // The entries of `dictionary`, their keys in the order the map lists them.
    explicit ZLVSortedDictionary(Dictionary dictionary) : _dictionary(std::move(dictionary)) {
        _keys.reserve(_dictionary.size());
        for (const auto& [key, value] : _dictionary) {
            _keys.push_back(key);
        }
    }

    const Dictionary& dictionary() const { return _dictionary; }
    void setDictionary(Dictionary dictionary) { _dictionary = std::move(dictionary); }
    const Keys& keys() const { return _keys; }
    void setKeys(Keys keys) { _keys = std::move(keys); }

    // A new key goes to the end of the order; a known key keeps its place.
    void setObject(Value value, const std::string& key) {
        if (!_dictionary.contains(key)) {
            _keys.push_back(key);
        }
        _dictionary.insert_or_assign(key, std::move(value));
    }

    std::optional<Value> objectForKey(const std::string& key) const {
        const auto found = _dictionary.find(key);
        return found == _dictionary.end() ? std::nullopt : std::optional<Value>(found->second);
    }

    // Drops every occurrence of the key from the order, and its value.
    void removeObjectForKey(const std::string& key) {
        std::erase(_keys, key);
        _dictionary.erase(key);
    }

    Keys allKeys() const { return _keys; }

    // The values in key order.
    std::vector<Value> allValues() const {
        std::vector<Value> values;
        values.reserve(_keys.size());
        for (const auto& key : _keys) {
            if (const auto found = _dictionary.find(key); found != _dictionary.end()) {
                values.push_back(found->second);
            }
        }
        return values;
    }

    std::optional<Value> objectAtIndex(size_t index) const {
        if (!inBounds(index)) {
            return std::nullopt;
        }
        return objectForKey(_keys[index]);
    }

    void removeObjectAtIndex(size_t index) {
        if (!inBounds(index)) {
            return;
        }
        _dictionary.erase(_keys[index]);
        _keys.erase(_keys.begin() + static_cast<std::ptrdiff_t>(index));
    }

    size_t count() const { return _keys.size(); }

    // Puts the keys in the order `comparison` gives (a stable sort: equal keys keep their order).
    void sortUsingSelector(const KeyComparison& comparison) {
        std::stable_sort(_keys.begin(), _keys.end(), comparison);
    }

private:
    bool inBounds(size_t index) const {
        if (index < _keys.size()) {
            return true;
        }
        ZLV_PUBLIC_LOG_WARNING("Index (%d) out of bounds (%d)", static_cast<int>(index),
                               static_cast<int>(_keys.size()));
        return false;
    }

    Dictionary _dictionary;
    Keys _keys;
};

/*
 * Reads maps of values leniently: one lookup treats blank entries as absent, and one listing gives
 * the keys in a repeatable order, whatever order the map holds them in.
 */
#include "api/categories/ZLVDictionaryZelvor.h"

#include <algorithm>

#include "engine/core/__ZLVStringHelper.h"

std::shared_ptr<__ZLVValue> ZLVDictionaryZelvor::zlv_objectOrNilForKey(const __ZLVValue::MapType& map,
                                                                       const std::string& key) {
    const auto found = map.find(key);
    if (found == map.end() || !found->second || found->second->isNull()) {
        return nullptr;
    }
    // Only a text of length zero counts as empty; " ", 0 and false are returned as they are.
    if (found->second->getType() == __ZLVValue::String && found->second->getString().empty()) {
        return nullptr;
    }
    return found->second;
}

std::vector<std::string> ZLVDictionaryZelvor::zlv_allKeysSorted(const __ZLVValue::MapType& map) {
    std::vector<std::string> keys;
    keys.reserve(map.size());
    for (const auto& [key, value] : map) {
        keys.push_back(key);
    }
    std::sort(keys.begin(), keys.end(), [](const std::string& a, const std::string& b) {
        const std::string lowerA = __ZLVStringHelper::toLower(a);
        const std::string lowerB = __ZLVStringHelper::toLower(b);
        // The keys "b", "a", "A" come out as "A", "a", "b": "a" and "A" tie when lower-cased, and
        // byte order puts "A" first.
        return lowerA != lowerB ? lowerA < lowerB : a < b;
    });
    return keys;
}

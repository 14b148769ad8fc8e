#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/__ZLVValue.h"

// What the library adds to the platform's map of values (a map of texts to __ZLVValue, as content
// and backend answers are read). Keeps no state; safe from any thread.
class ZLVDictionaryZelvor {
public:
    // The value of `key`; empty when the key is absent, its value is empty or null, or an empty text.
    static std::shared_ptr<__ZLVValue> zlv_objectOrNilForKey(const __ZLVValue::MapType& map,
                                                             const std::string& key);
    // Every key, sorted without regard to ASCII case (ties in byte order, so the order is total).
    static std::vector<std::string> zlv_allKeysSorted(const __ZLVValue::MapType& map);

    ZLVDictionaryZelvor() = delete;
};

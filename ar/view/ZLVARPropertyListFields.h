#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "ar/view/ZLVARRawValues.h"
#include "platform/propertylist/ZLVPropertyListValue.h"

// How the AR path configuration file's dictionaries are read, key by key. Each reader gives nothing for
// a missing key and for a value of another kind (a word where a number is expected, or the reverse);
// the callers then take the field's absent value or fail the part. Integers, reals and Booleans all
// count as numbers.
class ZLVARPropertyListFields {
public:
    using Dictionary = ZLVPropertyListValue::Dictionary;
    using Array = ZLVPropertyListValue::Array;

    static const std::string* word(const Dictionary& dictionary, const std::string& key);
    // Not for a NaN or an infinity.
    static std::optional<double> number(const Dictionary& dictionary, const std::string& key);
    // The number's integer value: the fraction dropped toward zero, held within the 32-bit range.
    static std::optional<int32_t> integer(const Dictionary& dictionary, const std::string& key);
    // The number through single precision, as the file's reals are held: 0.3 gives 0.30000001192092896.
    static std::optional<double> singleFloat(const Dictionary& dictionary, const std::string& key);
    static std::optional<bool> boolean(const Dictionary& dictionary, const std::string& key);
    static const Dictionary* dictionary(const Dictionary& dictionary, const std::string& key);
    static const Array* array(const Dictionary& dictionary, const std::string& key);

    // The case whose word the key holds; nothing for a word of no case.
    template <typename Enum>
    static std::optional<Enum> enumeration(const Dictionary& dictionary, const std::string& key) {
        const std::string* found = word(dictionary, key);
        return found ? enumFromRawValue<Enum>(*found) : std::nullopt;
    }

    // A scene or node name the file may give: not empty, no "/" and no "..", so that no configured name
    // reaches outside the scene folder.
    static bool isPlainName(const std::string& name);

    ZLVARPropertyListFields() = delete;
};

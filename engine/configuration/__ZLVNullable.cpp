#include "engine/configuration/__ZLVNullable.h"

#include "engine/core/__ZLVRecordSerializer.h"

namespace {

// The class-name texts of the stored holders are what the version-word rule takes from the original
// method signatures: "long>" for 64-bit integers (the last blank before "::" falls inside "long
// long"), and one shared text for texts and string lists (the first "::" is the one in "std::").
template <typename T>
constexpr uint32_t kNullableVersionWord = [] {
    constexpr uint32_t kClassConstant = 4;
    if constexpr (std::is_same_v<T, int64_t>) {
        return ZLV::versionWord("long>", kClassConstant);
    } else if constexpr (std::is_same_v<T, double>) {
        return ZLV::versionWord("__ZLVNullable<double>", kClassConstant);
    } else if constexpr (std::is_same_v<T, bool>) {
        return ZLV::versionWord("__ZLVNullable<bool>", kClassConstant);
    } else {
        static_assert(std::is_same_v<T, std::string> || std::is_same_v<T, std::map<int32_t, std::string>>);
        return ZLV::versionWord("__ZLVNullable<std", kClassConstant);
    }
}();

} // namespace

template <typename T>
bool __ZLVNullable<T>::serialization(__ZLVSerializationOperation operation, std::iostream& stream) {
    __ZLVRecordSerializer record(operation, stream, kNullableVersionWord<T>);
    return record.begin() && record.field("_value", _value) && record.field("_defaultValue", _defaultValue) &&
           record.field("_hasValue", _hasValue) && record.field("_isSet", _isSet) && record.end();
}

template class __ZLVNullable<int64_t>;
template class __ZLVNullable<double>;
template class __ZLVNullable<bool>;
template class __ZLVNullable<std::string>;
template class __ZLVNullable<std::map<int32_t, std::string>>;

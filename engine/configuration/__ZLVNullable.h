#pragma once

#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>
#include <utility>

#include "engine/core/__ZLVSerializationOperation.h"

// A typed configuration value that remembers the default it was registered with and whether it was
// explicitly set afterwards. While `_hasValue` is false, reading gives `_defaultValue`. Only set values
// travel from one configuration layer to the next (a merge copies items whose `_isSet` is true).
//
// Instantiated for int64_t, double, bool, std::string and std::map<int32_t, std::string>; the concrete
// holders (__ZLVInteger, __ZLVFloat, ...) add only their constructors.
template <typename T> class __ZLVNullable {
public:
    using ValueType = T;

    __ZLVNullable() = default;
    // Registers `value` as both value and default; the holder is not set.
    __ZLVNullable(const T& value, bool hasValue) : _value(value), _defaultValue(value), _hasValue(hasValue) {}

    // The effective value: `_value` while the holder holds one, else the default.
    const T& value() const { return _hasValue ? _value : _defaultValue; }
    const T& defaultValue() const { return _defaultValue; }
    bool hasValue() const { return _hasValue; }
    bool isSet() const { return _isSet; }

    // Assigning a plain value: it becomes the value, and the holder holds a value and is set.
    __ZLVNullable& operator=(const T& value) {
        _value = value;
        _hasValue = true;
        _isSet = true;
        return *this;
    }

    // Back to the default, no longer set: a merge no longer carries it to the next layer.
    void unset() {
        _value = _defaultValue;
        _isSet = false;
    }
    // Takes over value, default and has-value flag of `source` and marks this holder set. (Copy
    // assignment keeps its ordinary meaning: it copies all four fields.)
    void assign(const __ZLVNullable& source) {
        _value = source._value;
        _defaultValue = source._defaultValue;
        _hasValue = source._hasValue;
        _isSet = true;
    }

    // All four fields equal; a NaN value never equals anything.
    bool operator==(const __ZLVNullable&) const = default;

    // Deserialize reads, Serialize writes: version word, _value, _defaultValue, _hasValue, _isSet.
    bool serialization(__ZLVSerializationOperation operation, std::iostream& stream);

private:
    T _value{};
    T _defaultValue{};
    bool _hasValue = false;
    bool _isSet = false;
};

extern template class __ZLVNullable<int64_t>;
extern template class __ZLVNullable<double>;
extern template class __ZLVNullable<bool>;
extern template class __ZLVNullable<std::string>;
extern template class __ZLVNullable<std::map<int32_t, std::string>>;

/*
 * Reads values without throwing: the getters test the held kind before std::get, which would throw
 * on a mismatch.
 */
#include "api/model/ZLVAttributeValue.h"

double ZLVAttributeValue::numberValue() const {
    if (isInteger()) {
        return static_cast<double>(std::get<int64_t>(_value));
    }
    if (isReal()) {
        return std::get<double>(_value);
    }
    if (isBoolean()) {
        return std::get<bool>(_value) ? 1.0 : 0.0;
    }
    return 0.0;
}

ZLVAttributes ZLVAttributeValue::mapValue() const {
    return isMap() ? *std::get<std::shared_ptr<const ZLVAttributes>>(_value) : ZLVAttributes();
}

bool ZLVAttributeValue::operator==(const ZLVAttributeValue& other) const {
    // Maps sit behind shared pointers, so comparing the variants directly would compare addresses
    // instead of entries.
    if (isMap() && other.isMap()) {
        return mapValue() == other.mapValue();
    }
    return _value == other._value;
}

#pragma once

#include <iosfwd>
#include <string>

#include "engine/input/__ZLVBeaconCodecField.h"

// A codec field that yields a configured value when its range holds a configured pattern: several
// mapped fields of one name with different patterns make a table from raw bits to values (only the
// one that matches yields a value). Its type is always Mapped.
//
// The pattern `_from` and the mask `_mask` are raw field bytes (see __ZLVBeaconCodecField), given as
// hex text whose first two digits are byte 0: "0102" is the number 0x0201. A mask bit 0 marks a bit of
// the range that is not compared.
class __ZLVBeaconCodecMappedField : public __ZLVBeaconCodecField {
public:
    // The empty field that is read into.
    __ZLVBeaconCodecMappedField();
    // `fromHex` and `maskHex` that are not hex text leave the pattern or mask empty (after the hex
    // reader's warning): an empty pattern compares as zero bytes, an empty mask means no mask.
    __ZLVBeaconCodecMappedField(const std::string& name, int startBit, int bitLength,
                                const std::string& fromHex, const __ZLVValue& to, const std::string& maskHex);

    // A copy of `_to` when the range's bits equal the pattern (cut or padded with zero bytes to the
    // range's size) wherever the mask has a 1; else the null value. A mask of another size than the
    // range logs "Mask size is not the same as value size! (mask is %zu long, value is %zu long)" and
    // all bits are compared.
    __ZLVValue decode(const std::string& payload) const override;
    // Writes the pattern into the range when `value` equals `_to`; otherwise nothing.
    void encode(std::string& payload, const __ZLVValue& value) const override;
    // {__ZLVBeaconCodecMappedField: from=<bytes>, to=<value text>, mask=<bytes>}
    std::string toString() const override;
    // Version word ("__ZLVBeaconCodecMappedField", 1), the plain field's form, then _from, _to and _mask.
    bool serialization(__ZLVSerializationOperation operation, std::iostream& stream) override;
    __ZLVSerializedType getSerializedType() const override {
        return __ZLVSerializedType::BeaconCodecMappedField;
    }

    std::string getFrom() const { return _from; }
    __ZLVValue getTo() const { return _to; }
    std::string getMask() const { return _mask; }

    // The plain field's equality, and equal pattern, value and mask.
    bool operator==(const __ZLVBeaconCodecMappedField& other) const;

private:
    std::string _from;
    __ZLVValue _to;
    std::string _mask; // may be empty: no mask
};

#pragma once

#include <cstddef>
#include <iosfwd>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/input/__ZLVBeaconCodecField.h"
#include "engine/input/__ZLVBeaconCodecInterface.h"
#include "engine/input/__ZLVBeaconCodecOperation.h"

// The bit-field codec of a site's codec document: a list of operations (decryption, unscrambling) and
// a list of fields applied to the beacon payload.
//
// Decoding applies the operations to a copy of the payload from the last to the first, then each field
// in order; a field that yields a value stores it under its name (a later field of the same name
// replaces it), one that yields none stores nothing. Encoding writes each field whose name has a value
// into a zero payload, then applies the operations from the first to the last.
//
// Filled by the codecs reader with addField and addOperation, then only read. Every field and operation
// must lie inside the 20-byte payload (fitsPayload): a stored codec that reaches past it is refused
// when it is read, and the codecs reader refuses such a document.
class __ZLVBeaconCodec : public __ZLVBeaconCodecInterface {
public:
    using Fields = std::vector<std::shared_ptr<__ZLVBeaconCodecField>>;
    using Operations = std::vector<std::shared_ptr<__ZLVBeaconCodecOperation>>;

    // No fields, no operations.
    __ZLVBeaconCodec() = default;

    void addField(const std::shared_ptr<__ZLVBeaconCodecField>& field);
    void addOperation(const std::shared_ptr<__ZLVBeaconCodecOperation>& operation);
    Fields getFields() const { return _fields; }
    Operations getOperations() const { return _operations; }

    // Whether every field and operation lies inside a beacon payload (empty entries, which do nothing,
    // are skipped).
    bool fitsPayload() const;

    std::unordered_map<std::string, __ZLVValue> decode(const std::string& payload) const override;
    // A value missing for a field's name logs "Encoding failed to find `%s` in values, skipping" and
    // leaves the field's bits zero.
    std::string encode(const std::unordered_map<std::string, __ZLVValue>& values, size_t size) const override;
    // {__ZLVBeaconCodec: fields=[<field text>, ...], operations=[<operation text>, ...]}
    std::string toString() const override;
    // At least one field.
    bool isValid() const override;
    // Version word ("__ZLVBeaconCodec", 1), the interface's part (its result not consulted), then
    // _fields and _operations as lists of shared pointers. A codec that does not fit the payload fails
    // the read with the error "Beacon codec reaches past the %zu-byte payload, refused".
    bool serialization(__ZLVSerializationOperation operation, std::iostream& stream) override;
    __ZLVSerializedType getSerializedType() const override { return __ZLVSerializedType::BeaconCodec; }

    // Both lists of the same length with, position by position, elements of the same type code that
    // are equal under that code.
    bool operator==(const __ZLVBeaconCodec& other) const;

private:
    Fields _fields;
    Operations _operations;
};

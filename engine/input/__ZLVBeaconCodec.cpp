/*
 * Turns a beacon payload into named values and back by running two ordered lists, one of
 * operations that transform the payload and one of bit fields that read or write it. Decoding
 * restores a copy of the payload first, so fields see only the plain bytes; encoding lets the
 * fields fill a blank payload and transforms it last. Entries are shared pointers that may be
 * empty, and the walks over the lists pass over such entries. A codec read from storage is
 * accepted only after its ranges have been checked against the payload size.
 */
#include "engine/input/__ZLVBeaconCodec.h"

#include <sstream>

#include "engine/core/__ZLVLogger.h"
#include "engine/core/__ZLVRecordSerializer.h"
#include "engine/input/ZLVBeaconPayload.h"

namespace {

// The class-name text and constant of the version word are fixed: they are part of the stored form.
constexpr uint32_t kBeaconCodecVersionWord = ZLV::versionWord("__ZLVBeaconCodec", 1);
// "[<text>, <text>]", "null" for an empty entry.
template <class List> void beaconCodecPrintList(std::ostream& stream, const List& list) {
    stream << '[';
    for (size_t i = 0; i < list.size(); ++i) {
        stream << (i ? ", " : "") << (list[i] ? list[i]->toString() : std::string("null"));
    }
    stream << ']';
}

// Elements are held by base pointer and their operator== is not virtual, so the comparison goes
// through the type code; otherwise what a derived type adds, such as an encryption key, would be
// missed.
template <class List> bool beaconCodecListsEqual(const List& a, const List& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (!a[i] || !b[i]) {
            // At least one side is empty here, so the pointers are the same only when both are.
            if (a[i] != b[i]) {
                return false;
            }
            continue;
        }
        const auto code = a[i]->getSerializedType();
        if (code != b[i]->getSerializedType() || !ZLV::serializedTypeIsEqual(code, a[i].get(), b[i].get())) {
            return false;
        }
    }
    return true;
}

} // namespace

void __ZLVBeaconCodec::addField(const std::shared_ptr<__ZLVBeaconCodecField>& field) {
    _fields.push_back(field);
}

void __ZLVBeaconCodec::addOperation(const std::shared_ptr<__ZLVBeaconCodecOperation>& operation) {
    _operations.push_back(operation);
}

bool __ZLVBeaconCodec::fitsPayload() const {
    for (const auto& field : _fields) {
        if (field && !field->fitsPayload(ZLV::kBeaconPayloadSize)) {
            return false;
        }
    }
    for (const auto& operation : _operations) {
        if (operation && !operation->fitsPayload(ZLV::kBeaconPayloadSize)) {
            return false;
        }
    }
    return true;
}

std::unordered_map<std::string, __ZLVValue> __ZLVBeaconCodec::decode(const std::string& payload) const {
    std::string plain = payload;
    // With operations A then B, encoding produced B(A(p)), so B has to be undone first; the order
    // matters as soon as their ranges overlap.
    for (auto operation = _operations.rbegin(); operation != _operations.rend(); ++operation) {
        if (*operation) {
            (*operation)->decode(plain);
        }
    }
    std::unordered_map<std::string, __ZLVValue> values;
    for (const auto& field : _fields) {
        if (!field) {
            continue;
        }
        __ZLVValue value = field->decode(plain);
        // Skipping null also keeps a value that an earlier field of the same name stored.
        if (!value.isNull()) {
            values.insert_or_assign(field->getName(), std::move(value));
        }
    }
    return values;
}

std::string __ZLVBeaconCodec::encode(const std::unordered_map<std::string, __ZLVValue>& values,
                                     size_t size) const {
    std::string payload(size, '\0');
    for (const auto& field : _fields) {
        if (!field) {
            continue;
        }
        const auto value = values.find(field->getName());
        if (value == values.end()) {
            ZLV_LOG_WARNING("Encoding failed to find `%s` in values, skipping", field->getName().c_str());
            continue;
        }
        field->encode(payload, value->second);
    }
    // Runs once all fields are written, since a field written after an operation would stay
    // untransformed.
    for (const auto& operation : _operations) {
        if (operation) {
            operation->encode(payload);
        }
    }
    return payload;
}

std::string __ZLVBeaconCodec::toString() const {
    std::ostringstream stream;
    stream << "{__ZLVBeaconCodec: fields=";
    beaconCodecPrintList(stream, _fields);
    stream << ", operations=";
    beaconCodecPrintList(stream, _operations);
    stream << "}";
    return stream.str();
}

bool __ZLVBeaconCodec::isValid() const {
    return !_fields.empty();
}

bool __ZLVBeaconCodec::serialization(__ZLVSerializationOperation operation, std::iostream& stream) {
    __ZLVRecordSerializer record(operation, stream, kBeaconCodecVersionWord);
    if (!record.begin()) {
        return false;
    }
    // A damaged interface word shows only as its warning; the codec's own fields follow regardless.
    __ZLVBeaconCodecInterface::serialization(operation, stream);
    if (!record.field("_fields", _fields) || !record.field("_operations", _operations)) {
        return false;
    }
    // The lists are already filled at this point, so after a false return the codec must not be
    // used.
    if (operation == __ZLVSerializationOperation::Deserialize && !fitsPayload()) {
        ZLV_LOG_ERROR("Beacon codec reaches past the %zu-byte payload, refused", ZLV::kBeaconPayloadSize);
        return false;
    }
    return record.end();
}

bool __ZLVBeaconCodec::operator==(const __ZLVBeaconCodec& other) const {
    return beaconCodecListsEqual(_fields, other._fields) &&
           beaconCodecListsEqual(_operations, other._operations);
}

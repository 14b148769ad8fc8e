#pragma once

// Versioned binary serialization: the one format of everything the engine keeps on the device.
//
// Every value is introduced by a 32-bit version word, the checksum (ZLV::crc32Variant) of the name of
// the class that wrote it plus a constant of that class; a reader recomputes the word it expects and
// refuses a value whose stored word differs. All numbers are little-endian, at the width of their type,
// without padding.
//
//   scalar (bool 1 byte, 32-bit integer and enumeration 4, 64-bit integer and double 8): bare bytes
//   text               word("ZLV", 3000), u64 byte length, the bytes
//   time point         word("ZLV", 4000), i64 microseconds since the Unix epoch
//   vector             word("ZLV", 1000), u64 count, the elements
//   map, hash map      word("ZLV", 2000), u64 count, key and value of each entry
//   hash set           word("ZLV", 6000), u64 count, the elements
//   shared pointer     word("ZLV", 7000), i32 type code (0: empty), the record unless empty
//   plain pointer      word("ZLV", 8000), i32 type code (0: none), the record unless none
//   record             its own word, its base record (if any), then its fields in order
//
// How a record class takes part (every stored record follows this pattern):
//
//     // __ZLVGeoCircle.h: light, no serialization header needed.
//     #include "engine/core/__ZLVSerializationOperation.h"
//     #include "engine/core/__ZLVSerializedType.h"
//     #include <iosfwd>
//     class __ZLVGeoCircle : public __ZLVGeometry {
//     public:
//         // Only for records stored through pointers whose code does not come from a virtual
//         // getSerializedType(): the code a pointer to this class is written with.
//         // static constexpr __ZLVSerializedType kSerializedType = __ZLVSerializedType::GeoCircle;
//         bool serialization(__ZLVSerializationOperation operation, std::iostream& stream) override;
//     };
//
//     // __ZLVGeoCircle.cpp
//     #include "engine/core/__ZLVRecordSerializer.h"
//     namespace {
//     // The class-name text and constant of the version word: fixed, whatever the compiler prints.
//     constexpr uint32_t kGeoCircleVersionWord = ZLV::versionWord("__ZLVGeoCircle", 1);
//     } // namespace
//
//     bool __ZLVGeoCircle::serialization(__ZLVSerializationOperation operation, std::iostream& stream) {
//         __ZLVRecordSerializer record(operation, stream, kGeoCircleVersionWord);
//         return record.begin()                                       // the version word
//             && record.base(__ZLVGeometry::serialization(operation, stream)) // derived classes only
//             && record.field("_center", _center)                    // stored names keep the underscore
//             && record.field("_radius", _radius)
//             && record.end();                                       // whether the stream is good
//     }
//
//     // ZLVSerializedTypeList.cpp: records stored through pointers add one line for their code (see
//     // ZLVSerializedTypeRegistry.h).
//     registerSerializedType<__ZLVGeoCircle, __ZLVGeoPoint, __ZLVGeometry>(T::GeoCircle);
//
// A field may be any scalar, text, time point, container, shared or plain pointer to a record, or a
// record (a class with such a serialization method).
//
// Reading never trusts a stored size: a text longer than the bytes left fails without allocating it,
// containers grow with the elements actually read, and container and pointer nesting is bounded.

#include "engine/core/ZLVChecksums.h"
#include "engine/core/ZLVSerializedTypeRegistry.h"
#include "engine/core/__ZLVSerializationOperation.h"
#include "engine/core/__ZLVSerializedType.h"
#include "engine/core/__ZLVTime.h"

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace ZLV {

// The name hash of version words: crc32Variant of the text.
constexpr uint32_t serializationHash(std::string_view text) {
    return crc32Variant(text);
}

// A version word: the name hash of the class-name text plus the class constant, modulo 2^32.
constexpr uint32_t versionWord(std::string_view className, uint32_t classConstant) {
    return serializationHash(className) + classConstant;
}

// The class-name text that the version-word rule takes from a writer's signature text
// ("bool __ZLVUuid::serialization(__ZLVSerializationOperation, std::iostream &)" gives "__ZLVUuid";
// "::" when the rule finds no name). Records use constant texts instead (see above), since compilers
// print signatures differently.
std::string getSerializationClassName(const std::string& signature);

inline constexpr uint32_t kVectorVersionWord = versionWord("ZLV", 1000);
inline constexpr uint32_t kMapVersionWord = versionWord("ZLV", 2000);
inline constexpr uint32_t kTextVersionWord = versionWord("ZLV", 3000);
inline constexpr uint32_t kTimePointVersionWord = versionWord("ZLV", 4000);
inline constexpr uint32_t kSetVersionWord = versionWord("ZLV", 6000);
inline constexpr uint32_t kSharedPointerVersionWord = versionWord("ZLV", 7000);
inline constexpr uint32_t kPlainPointerVersionWord = versionWord("ZLV", 8000);

// Values stored as their bare bytes.
template <class T>
concept SerializedScalar = std::is_arithmetic_v<T> || std::is_enum_v<T>;

// A class with its own `serialization(operation, stream)` method.
template <class T>
concept SerializedRecord = std::is_class_v<T> &&
    requires(T& record, __ZLVSerializationOperation operation, std::iostream& stream) {
    { record.serialization(operation, stream) } -> std::convertible_to<bool>;
};

// Writing: true when the stream is still good afterwards (for a pointer to a record, the record's own
// result). Reading: true when the whole value was read and the stream is good. A read that ends
// before the value starts fails without a message; a wrong version word fails with the warning
// "Serialization version mismatch (%s): got %u, expected %u". A failed read leaves the stream where
// it stopped. Containers are filled in place (elements appended, entries set) without being cleared.
bool serialize(std::iostream& stream, const std::string& text);
bool deserialize(std::iostream& stream, std::string& text);
bool serialize(std::iostream& stream, __ZLVTime::TimePoint timePoint);
bool deserialize(std::iostream& stream, __ZLVTime::TimePoint& timePoint);

template <class T, class Allocator>
bool serialize(std::iostream& stream, const std::vector<T, Allocator>& vector);
template <class T, class Allocator>
bool deserialize(std::iostream& stream, std::vector<T, Allocator>& vector);
template <class K, class V, class Compare, class Allocator>
bool serialize(std::iostream& stream, const std::map<K, V, Compare, Allocator>& map);
template <class K, class V, class Compare, class Allocator>
bool deserialize(std::iostream& stream, std::map<K, V, Compare, Allocator>& map);
template <class K, class V, class Hash, class Equal, class Allocator>
bool serialize(std::iostream& stream, const std::unordered_map<K, V, Hash, Equal, Allocator>& map);
template <class K, class V, class Hash, class Equal, class Allocator>
bool deserialize(std::iostream& stream, std::unordered_map<K, V, Hash, Equal, Allocator>& map);
template <class T, class Hash, class Equal, class Allocator>
bool serialize(std::iostream& stream, const std::unordered_set<T, Hash, Equal, Allocator>& set);
template <class T, class Hash, class Equal, class Allocator>
bool deserialize(std::iostream& stream, std::unordered_set<T, Hash, Equal, Allocator>& set);

// Pointers to records. The type code written is the object's `getSerializedType()` when its class
// has one (polymorphic families), otherwise the class's `kSerializedType`. Reading makes the object
// with ZLV::deserializationFactory; a code not registered as readable as T fails the read.
// A shared pointer that fails while its object is read keeps the partly read object.
template <SerializedRecord T> bool serialize(std::iostream& stream, const std::shared_ptr<T>& pointer);
template <SerializedRecord T> bool deserialize(std::iostream& stream, std::shared_ptr<T>& pointer);
// An owning plain pointer. Reading first sets the target to null (it does not release what the target
// held: the caller passes an empty pointer) and destroys an object whose read fails.
template <SerializedRecord T> bool serialize(std::iostream& stream, T* const& pointer);
template <SerializedRecord T> bool deserialize(std::iostream& stream, T*& pointer);

// The per-field step of a record: operation Deserialize reads `field`, Serialize writes it (a scalar
// as its bare bytes, a record with its own serialization, anything else with ZLV::serialize), and any
// other operation succeeds without touching the stream.
template <class T> bool serialization(__ZLVSerializationOperation operation, std::iostream& stream, T& field);

// Building blocks of the templates; their bodies live in ZLVSerialization.cpp.
namespace serialization_detail {

// Neither failed nor broken (the end-of-file flag alone keeps a stream good).
bool isGood(const std::iostream& stream);
bool writeBytes(std::iostream& stream, const void* bytes, size_t size);
bool readBytes(std::iostream& stream, void* bytes, size_t size);
bool writeWord(std::iostream& stream, uint32_t word);
// Steps 1 and 2 of every read: false without a message when no byte is left; false with the version
// mismatch warning (naming `signature`) when the stored word differs. The word stays consumed.
bool readVersionWord(std::iostream& stream, uint32_t expected, const char* signature, int line);
bool writeCount(std::iostream& stream, uint64_t count);
bool readCount(std::iostream& stream, uint64_t& count);
// How many of `count` stored elements of `elementSize` bytes (in memory) to reserve before reading
// them: at most a bounded amount, since the count is not trusted; containers then grow with the
// elements actually read.
size_t reserveBound(uint64_t count, size_t elementSize);
bool writeTypeCode(std::iostream& stream, int32_t code);
bool readTypeCode(std::iostream& stream, int32_t& code);
void logVectorItemFailure(const char* signature, int line);
void logMapElementFailure(const char* signature, int line);

// Counts the containers and pointers being read on this thread; stored data cannot nest deeper than
// kMaxNestingDepth (a damaged or hostile row would otherwise exhaust the stack). A value read from
// JSON nests up to 32 containers, each costing a container and a pointer level, inside the records
// that hold it: the bound leaves room for that.
inline constexpr int kMaxNestingDepth = 128;
class NestingGuard {
public:
    NestingGuard();
    ~NestingGuard();
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;
    // False (after an error line) when this level is one too many: the read must fail.
    bool allowed() const { return _allowed; }

private:
    bool _allowed;
};

template <class T> bool writeValue(std::iostream& stream, const T& value) {
    if constexpr (SerializedScalar<T>) {
        if constexpr (std::is_same_v<T, bool>) {
            const uint8_t byte = value ? 1 : 0;
            return writeBytes(stream, &byte, 1);
        } else {
            return writeBytes(stream, &value, sizeof(T));
        }
    } else if constexpr (SerializedRecord<T>) {
        // Writing leaves the record unchanged; the one method serves both directions, hence the cast.
        return const_cast<T&>(value).serialization(__ZLVSerializationOperation::Serialize, stream);
    } else {
        return ZLV::serialize(stream, value);
    }
}

template <class T> bool readValue(std::iostream& stream, T& value) {
    if constexpr (SerializedScalar<T>) {
        if constexpr (std::is_same_v<T, bool>) {
            uint8_t byte = 0;
            const bool read = readBytes(stream, &byte, 1);
            value = byte != 0;
            return read;
        } else {
            return readBytes(stream, &value, sizeof(T));
        }
    } else if constexpr (SerializedRecord<T>) {
        return value.serialization(__ZLVSerializationOperation::Deserialize, stream) && isGood(stream);
    } else {
        return ZLV::deserialize(stream, value);
    }
}

template <class T> int32_t serializedTypeOf(const T& record) {
    if constexpr (requires(T & r) { r.getSerializedType(); }) {
        return static_cast<int32_t>(const_cast<T&>(record).getSerializedType());
    } else {
        static_assert(
            requires { T::kSerializedType; },
            "a record stored through a pointer needs getSerializedType() or kSerializedType");
        return static_cast<int32_t>(T::kSerializedType);
    }
}

// The pointer forms: word, the record's type code (0 for none), then the record unless none.
template <class T> bool writePointer(std::iostream& stream, uint32_t word, T* record) {
    if (!writeWord(stream, word) || !writeTypeCode(stream, record ? serializedTypeOf(*record) : 0)) {
        return false;
    }
    return record ? record->serialization(__ZLVSerializationOperation::Serialize, stream) : isGood(stream);
}

template <class Container>
bool writeElements(std::iostream& stream, uint32_t word, const Container& container) {
    if (!writeWord(stream, word) || !writeCount(stream, container.size())) {
        return false;
    }
    for (const auto& element : container) {
        writeValue(stream, element);
    }
    return isGood(stream);
}

template <class Map> bool writeEntries(std::iostream& stream, const Map& map) {
    if (!writeWord(stream, kMapVersionWord) || !writeCount(stream, map.size())) {
        return false;
    }
    for (const auto& [key, value] : map) {
        writeValue(stream, key);
        writeValue(stream, value);
    }
    return isGood(stream);
}

// Reads count and elements of a vector or set, appending each element read (the first that fails
// ends the read with "Failed to deserialize vector item!"; those before it stay).
template <class Container>
bool readElements(std::iostream& stream, Container& container, const char* signature, int line) {
    using Element = typename Container::value_type;
    NestingGuard nesting;
    uint64_t count = 0;
    if (!nesting.allowed() || !readCount(stream, count)) {
        return false;
    }
    container.reserve(container.size() + reserveBound(count, sizeof(Element)));
    for (uint64_t i = 0; i < count; ++i) {
        Element element{};
        if (!readValue(stream, element)) {
            logVectorItemFailure(signature, line);
            return false;
        }
        container.insert(container.end(), std::move(element));
    }
    return isGood(stream);
}

// Reads count and entries of a map into `map` (insert_or_assign: a repeated key keeps its last value).
template <class Map> bool readEntries(std::iostream& stream, Map& map, const char* signature, int line) {
    NestingGuard nesting;
    uint64_t count = 0;
    if (!nesting.allowed() || !readCount(stream, count)) {
        return false;
    }
    for (uint64_t i = 0; i < count; ++i) {
        typename Map::key_type key{};
        typename Map::mapped_type value{};
        if (!readValue(stream, key) || !readValue(stream, value)) {
            logMapElementFailure(signature, line);
            return false;
        }
        map.insert_or_assign(std::move(key), std::move(value));
    }
    return isGood(stream);
}

} // namespace serialization_detail

template <class T, class Allocator>
bool serialize(std::iostream& stream, const std::vector<T, Allocator>& vector) {
    return serialization_detail::writeElements(stream, kVectorVersionWord, vector);
}

template <class T, class Allocator>
bool deserialize(std::iostream& stream, std::vector<T, Allocator>& vector) {
    return serialization_detail::readVersionWord(stream, kVectorVersionWord, __PRETTY_FUNCTION__, __LINE__) &&
           serialization_detail::readElements(stream, vector, __PRETTY_FUNCTION__, __LINE__);
}

template <class K, class V, class Compare, class Allocator>
bool serialize(std::iostream& stream, const std::map<K, V, Compare, Allocator>& map) {
    return serialization_detail::writeEntries(stream, map);
}

template <class K, class V, class Compare, class Allocator>
bool deserialize(std::iostream& stream, std::map<K, V, Compare, Allocator>& map) {
    return serialization_detail::readVersionWord(stream, kMapVersionWord, __PRETTY_FUNCTION__, __LINE__) &&
           serialization_detail::readEntries(stream, map, __PRETTY_FUNCTION__, __LINE__);
}

template <class K, class V, class Hash, class Equal, class Allocator>
bool serialize(std::iostream& stream, const std::unordered_map<K, V, Hash, Equal, Allocator>& map) {
    return serialization_detail::writeEntries(stream, map);
}

template <class K, class V, class Hash, class Equal, class Allocator>
bool deserialize(std::iostream& stream, std::unordered_map<K, V, Hash, Equal, Allocator>& map) {
    return serialization_detail::readVersionWord(stream, kMapVersionWord, __PRETTY_FUNCTION__, __LINE__) &&
           serialization_detail::readEntries(stream, map, __PRETTY_FUNCTION__, __LINE__);
}

template <class T, class Hash, class Equal, class Allocator>
bool serialize(std::iostream& stream, const std::unordered_set<T, Hash, Equal, Allocator>& set) {
    return serialization_detail::writeElements(stream, kSetVersionWord, set);
}

template <class T, class Hash, class Equal, class Allocator>
bool deserialize(std::iostream& stream, std::unordered_set<T, Hash, Equal, Allocator>& set) {
    return serialization_detail::readVersionWord(stream, kSetVersionWord, __PRETTY_FUNCTION__, __LINE__) &&
           serialization_detail::readElements(stream, set, __PRETTY_FUNCTION__, __LINE__);
}

template <SerializedRecord T> bool serialize(std::iostream& stream, const std::shared_ptr<T>& pointer) {
    return serialization_detail::writePointer(stream, kSharedPointerVersionWord, pointer.get());
}

template <SerializedRecord T> bool deserialize(std::iostream& stream, std::shared_ptr<T>& pointer) {
    namespace d = serialization_detail;
    if (!d::readVersionWord(stream, kSharedPointerVersionWord, __PRETTY_FUNCTION__, __LINE__)) {
        return false;
    }
    d::NestingGuard nesting;
    int32_t code = 0;
    if (!nesting.allowed() || !d::readTypeCode(stream, code)) {
        return false;
    }
    pointer = deserializationFactory<T>(static_cast<__ZLVSerializedType>(code));
    if (code == 0) {
        return true;
    }
    return pointer && pointer->serialization(__ZLVSerializationOperation::Deserialize, stream) &&
           d::isGood(stream);
}

template <SerializedRecord T> bool serialize(std::iostream& stream, T* const& pointer) {
    return serialization_detail::writePointer(stream, kPlainPointerVersionWord, pointer);
}

template <SerializedRecord T> bool deserialize(std::iostream& stream, T*& pointer) {
    namespace d = serialization_detail;
    if (!d::readVersionWord(stream, kPlainPointerVersionWord, __PRETTY_FUNCTION__, __LINE__)) {
        return false;
    }
    pointer = nullptr;
    d::NestingGuard nesting;
    int32_t code = 0;
    if (!nesting.allowed() || !d::readTypeCode(stream, code)) {
        return false;
    }
    if (code == 0) {
        return true;
    }
    const auto made = serialized_type_detail::makeRaw(static_cast<__ZLVSerializedType>(code), typeid(T));
    if (made.view == nullptr) {
        return false;
    }
    T* object = static_cast<T*>(made.view);
    if (!object->serialization(__ZLVSerializationOperation::Deserialize, stream) || !d::isGood(stream)) {
        made.destroy(made.record);
        return false;
    }
    pointer = object;
    return true;
}

template <class T>
bool serialization(__ZLVSerializationOperation operation, std::iostream& stream, T& field) {
    switch (operation) {
    case __ZLVSerializationOperation::Deserialize:
        return serialization_detail::readValue(stream, field);
    case __ZLVSerializationOperation::Serialize:
        return serialization_detail::writeValue(stream, field);
    }
    return true;
}

// The per-field step under its other name; the same behaviour as ZLV::serialization.
template <class T>
bool serializeField(__ZLVSerializationOperation operation, std::iostream& stream, T& field) {
    return serialization(operation, stream, field);
}

} // namespace ZLV

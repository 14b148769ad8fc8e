#pragma once

#include "engine/core/JsonValue.h"
#include "engine/core/ZLVUnset.h"
#include "engine/core/__ZLVSerializationOperation.h"
#include "engine/core/__ZLVSerializedType.h"
#include "engine/core/__ZLVUuid.h"

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

// The engine's one dynamically typed value: feature properties, decoded beacon fields, codec defaults.
// Built once by a constructor and never changed; maps and arrays hold their children through shared
// pointers (never empty), so copies share children. The fields a kind does not use hold the unset
// defaults: nil uuid, empty text, map and array, ZLV::kUnsetReal and ZLV::kUnset.
class __ZLVValue {
public:
    // Kind codes (stored, do not renumber).
    enum Type : int32_t {
        Integer = 0, // _integer, with _real the same number
        Real = 1,    // _real, with _integer the number truncated toward zero
        String = 2,  // _data, no NUL byte
        Blob = 3,    // _data, at least one NUL byte
        Null = 4,
        Map = 5,
        Array = 6,
        Boolean = 7, // _integer 1 or 0, _real 1.0 or 0.0
        Uuid = 8,
    };
    using MapType = std::unordered_map<std::string, std::shared_ptr<__ZLVValue>>;
    using ArrayType = std::vector<std::shared_ptr<__ZLVValue>>;

    // The code a shared pointer to a value is stored with.
    static constexpr __ZLVSerializedType kSerializedType = __ZLVSerializedType::Value;

    // Null.
    __ZLVValue() = default;
    __ZLVValue(const __ZLVValue& other);
    __ZLVValue(__ZLVValue&& other) noexcept;
    __ZLVValue& operator=(const __ZLVValue& other);
    __ZLVValue& operator=(__ZLVValue&& other) noexcept;
    ~__ZLVValue();
    // Blob when the text holds a NUL byte; else string, or uuid when it is a valid identifier text.
    explicit __ZLVValue(const std::string& text);
    explicit __ZLVValue(const char* text) : __ZLVValue(std::string(text ? text : "")) {}
    // Integer when x has no fraction (infinities included), else real. The integer payload is x
    // truncated toward zero and clamped to 64 bits; a NaN keeps the unset ZLV::kUnset.
    explicit __ZLVValue(double x);
    explicit __ZLVValue(int64_t n);
    explicit __ZLVValue(int32_t n) : __ZLVValue(static_cast<int64_t>(n)) {}
    explicit __ZLVValue(bool b);
    // Array of copies of the elements, in order.
    explicit __ZLVValue(const std::vector<__ZLVValue>& elements);
    // A copy of the whole tree; the parsed text and its arena may be released afterwards. Strings are
    // taken up to their first NUL (never blobs); of repeated member names the last one wins.
    explicit __ZLVValue(const JsonValue& json);

    int32_t getType() const { return _type; }
    bool isNull() const { return _type == Null; }
    int64_t getInteger() const;
    double getReal() const;
    bool getBoolean() const { return getInteger() == 1; }
    std::string getString() const { return std::string(text()); }
    __ZLVUuid getUuid() const;
    MapType getMap() const;
    // The children, shared with this value (they keep its block alive).
    ArrayType getArray() const;
    bool isTruthy() const;

    // Log text: integers in decimal, reals with "%f", strings in double quotes unescaped,
    // "[BLOB <n>bytes]", "NULL", "{name: value, }", "[value, ]", "true"/"false", the uuid text.
    std::string toString() const;

    // Same kind and same payload; an integer 1, a real 1.0 and a boolean true all differ.
    bool operator==(const __ZLVValue& other) const;
    bool operator!=(const __ZLVValue& other) const { return !(*this == other); }

    // Stored form: version word ("__ZLVValue", 2), then every field whatever the kind: _type, _data,
    // _integer, _real, _map, _array, _uuid. Children are stored as shared pointers of code 41; a
    // stored child that is empty or of another class fails the read. Only for reading into a freshly
    // made value (the read adds to its map and array).
    bool serialization(__ZLVSerializationOperation operation, std::iostream& stream);

private:
    // A map's or an array's children. Most values are scalars (a site's features hold hundreds of
    // thousands), so the children live apart, in one block made only for a value that has some and
    // shared by its copies (see the .cpp).
    //
    // A map's members are a flat list in the order their names first came (a repeated name keeps its
    // place and takes the later value), not a hash map: most maps in content hold one or two members
    // (a graph edge is {"fid": ...}), and a hash map costs a bucket array and a node per member.
    // Replaying the list into an empty MapType rebuilds the very map the value stands for, iteration
    // order included, so getMap, the log text and the stored form are those of a hash map built as the
    // members came.
    //
    // The fields of a value whose fields are not those its kind makes (only a stored row can hold
    // one): kept whole in the block, so that it answers and is stored again exactly as read.
    struct Fields {
        std::string data;
        __ZLVUuid uuid;
        double real = ZLV::kUnsetReal;
        int64_t integer = int64_t{ZLV::kUnset};
    };
    class Text;
    class Children;
    class StoredMembers;
    using ReadMembers = std::vector<std::pair<std::string, std::shared_ptr<__ZLVValue>>>;

    // A value takes 32 bytes, not the 88 of every field side by side: content holds hundreds of
    // thousands (a graph node's properties, its edges' {"fid": ...}), and each kind uses few fields.
    // The numbers or the uuid share one place, chosen by the kind; a pointer to the text, to the
    // children or to the whole fields of an odd value shares another, chosen by `_form`. Every accessor
    // answers for a field its kind does not use the unset default, as a value holding every field did.
    enum class Form : uint8_t {
        Plain,    // nothing in `_slot`: a number, boolean, uuid or null
        Text,     // `_slot.text`: a string or blob
        Children, // `_slot.children`: a map or array, or (with its odd fields) an odd value
    };
    struct Numbers {
        double real;
        int64_t integer;
    };
    union Scalar {
        Numbers numbers; // Integer, Real, Boolean
        __ZLVUuid uuid;  // Uuid
        Scalar() : numbers{ZLV::kUnsetReal, int64_t{ZLV::kUnset}} {}
    };
    union Slot {
        Text* text;         // one reference of the bytes; null only once moved from
        Children* children; // one reference of the block; null only once moved from
    };

    int32_t _type = Null;
    Form _form = Form::Plain;
    Scalar _scalar;
    Slot _slot{nullptr};

    // The block of children; null when the value has none.
    const Children* held() const;
    std::string_view text() const;
    // Makes the value of these fields, in the compact form when the kind would make them so.
    void assemble(int32_t type, std::string data, int64_t integer, double real, ReadMembers members,
                  ArrayType array, const __ZLVUuid& uuid);
    void setText(std::string text);
    // Takes over the one reference `children` holds.
    void setChildren(Children* children);
    void destroySlot() noexcept;
    // The member under `name`; null when there is none.
    const __ZLVValue* findMember(const std::string& name) const;
};

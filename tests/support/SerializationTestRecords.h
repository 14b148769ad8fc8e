#pragma once

#include "engine/core/ZLVSerialization.h"
#include "engine/core/__ZLVSerializationOperation.h"
#include "engine/core/__ZLVSerializedType.h"
#include "engine/core/__ZLVTime.h"

#include <cstdint>
#include <iosfwd>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

// Small record classes written the way engine records are, for the serialization tests. Their type
// codes lie above the engine's, where no engine record is registered.
namespace test_records {

inline constexpr auto kCircleCode = static_cast<__ZLVSerializedType>(120);
inline constexpr auto kSquareCode = static_cast<__ZLVSerializedType>(121);
inline constexpr auto kOtherCode = static_cast<__ZLVSerializedType>(122);
inline constexpr auto kPlainCode = static_cast<__ZLVSerializedType>(123);
inline constexpr auto kNodeCode = static_cast<__ZLVSerializedType>(124);
inline constexpr auto kShapeCode = static_cast<__ZLVSerializedType>(125); // abstract: never made

// One field of every kind a record holds by value.
struct Sample {
    int32_t _count = 0;
    int64_t _total = 0;
    double _ratio = 0;
    bool _flag = false;
    std::string _name;
    __ZLVTime::TimePoint _time{};
    std::vector<int32_t> _values;
    std::map<std::string, std::string> _tags;

    bool serialization(__ZLVSerializationOperation operation, std::iostream& stream);
    bool operator==(const Sample&) const = default;
};

// The identifier record's layout: its class name and constant 1, then two 8-byte halves.
struct UuidLike {
    uint64_t _a = 0;
    uint64_t _b = 0;
    bool serialization(__ZLVSerializationOperation operation, std::iostream& stream);
};

// A polymorphic family: the base stores a name, each shape adds its own field.
class Shape {
public:
    virtual ~Shape() = default;
    virtual __ZLVSerializedType getSerializedType() const = 0;
    virtual bool serialization(__ZLVSerializationOperation operation, std::iostream& stream);
    bool operator==(const Shape& other) const { return _name == other._name; }
    std::string _name;
};

class Circle : public Shape, public std::enable_shared_from_this<Circle> {
public:
    __ZLVSerializedType getSerializedType() const override { return kCircleCode; }
    bool serialization(__ZLVSerializationOperation operation, std::iostream& stream) override;
    bool operator==(const Circle& other) const {
        return Shape::operator==(other) && _radius == other._radius;
    }
    double _radius = 0;
};

class Square : public Shape {
public:
    __ZLVSerializedType getSerializedType() const override { return kSquareCode; }
    bool serialization(__ZLVSerializationOperation operation, std::iostream& stream) override;
    bool operator==(const Square& other) const { return Shape::operator==(other) && _side == other._side; }
    int32_t _side = 0;
};

// Polymorphic but unrelated to Shape.
class Other {
public:
    virtual ~Other() = default;
    virtual __ZLVSerializedType getSerializedType() const { return kOtherCode; }
    virtual bool serialization(__ZLVSerializationOperation operation, std::iostream& stream);
    bool operator==(const Other&) const = default;
    int32_t _x = 0;
};

// Not polymorphic: a pointer to it is written with the class's fixed code.
struct Plain {
    static constexpr __ZLVSerializedType kSerializedType = kPlainCode;
    bool serialization(__ZLVSerializationOperation operation, std::iostream& stream);
    bool operator==(const Plain&) const = default;
    int32_t _x = 0;
};

// A tree: stored data nests as deep as the tree.
struct Node {
    static constexpr __ZLVSerializedType kSerializedType = kNodeCode;
    bool serialization(__ZLVSerializationOperation operation, std::iostream& stream);
    bool operator==(const Node& other) const;
    std::vector<std::shared_ptr<Node>> _children;
};

// A chain of `depth` nodes, each the only child of the one before.
std::shared_ptr<Node> makeChain(int depth);

// Registers the codes above (idempotent).
void registerTestRecords();

// Stored bytes of numbers, little-endian.
inline std::string le32(uint32_t value) {
    return std::string(reinterpret_cast<const char*>(&value), 4);
}
inline std::string le64(uint64_t value) {
    return std::string(reinterpret_cast<const char*>(&value), 8);
}

// The bytes ZLV::serialize writes for `value` (empty when the write fails).
template <class T> std::string written(const T& value) {
    std::stringstream stream;
    return ZLV::serialize(stream, value) ? stream.str() : std::string();
}

// ZLV::deserialize of `value` from `data`.
template <class T> bool readBack(const std::string& data, T& value) {
    std::stringstream stream(data);
    return ZLV::deserialize(stream, value);
}

} // namespace test_records

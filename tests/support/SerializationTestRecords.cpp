/*
 * Gives the test records their serialization and registers the polymorphic ones under type codes.
 * Each serialization method is a single chain for whichever operation is passed in: a record
 * serializer is opened with the type's version word, the fields follow, and the first step that
 * fails ends the chain with false.
 */
#include "support/SerializationTestRecords.h"

#include "engine/core/__ZLVRecordSerializer.h"

namespace test_records {
namespace {

constexpr uint32_t kSampleWord = ZLV::versionWord("Sample", 1);
// Made from the name "__ZLVUuid", not "UuidLike", so UuidLike records carry the word of that name
// at version 1.
constexpr uint32_t kUuidWord = ZLV::versionWord("__ZLVUuid", 1);
constexpr uint32_t kShapeWord = ZLV::versionWord("Shape", 1);
constexpr uint32_t kCircleWord = ZLV::versionWord("Circle", 1);
constexpr uint32_t kSquareWord = ZLV::versionWord("Square", 1);
constexpr uint32_t kOtherWord = ZLV::versionWord("Other", 1);
constexpr uint32_t kPlainWord = ZLV::versionWord("Plain", 1);
constexpr uint32_t kNodeWord = ZLV::versionWord("Node", 1);

} // namespace

bool Sample::serialization(__ZLVSerializationOperation operation, std::iostream& stream) {
    __ZLVRecordSerializer record(operation, stream, kSampleWord);
    // The fields are handed over in exactly this order. After a failed one neither the later
    // fields nor end() are reached, so a record left half done reports false.
    return record.begin() && record.field("_count", _count) && record.field("_total", _total) &&
           record.field("_ratio", _ratio) && record.field("_flag", _flag) && record.field("_name", _name) &&
           record.field("_time", _time) && record.field("_values", _values) && record.field("_tags", _tags) &&
           record.end();
}

bool UuidLike::serialization(__ZLVSerializationOperation operation, std::iostream& stream) {
    __ZLVRecordSerializer record(operation, stream, kUuidWord);
    return record.begin() && record.field("_a", _a) && record.field("_b", _b) && record.end();
}

bool Shape::serialization(__ZLVSerializationOperation operation, std::iostream& stream) {
    __ZLVRecordSerializer record(operation, stream, kShapeWord);
    return record.begin() && record.field("_name", _name) && record.end();
}

bool Circle::serialization(__ZLVSerializationOperation operation, std::iostream& stream) {
    __ZLVRecordSerializer record(operation, stream, kCircleWord);
    // The Shape part is a record of its own, with its own version word, placed after this record's
    // begin() and before _radius. The qualified name matters: a plain serialization() would call
    // this method again without end.
    return record.begin() && record.base(Shape::serialization(operation, stream)) &&
           record.field("_radius", _radius) && record.end();
}

bool Square::serialization(__ZLVSerializationOperation operation, std::iostream& stream) {
    __ZLVRecordSerializer record(operation, stream, kSquareWord);
    return record.begin() && record.base(Shape::serialization(operation, stream)) &&
           record.field("_side", _side) && record.end();
}

bool Other::serialization(__ZLVSerializationOperation operation, std::iostream& stream) {
    __ZLVRecordSerializer record(operation, stream, kOtherWord);
    return record.begin() && record.field("_x", _x) && record.end();
}

bool Plain::serialization(__ZLVSerializationOperation operation, std::iostream& stream) {
    __ZLVRecordSerializer record(operation, stream, kPlainWord);
    return record.begin() && record.field("_x", _x) && record.end();
}

bool Node::serialization(__ZLVSerializationOperation operation, std::iostream& stream) {
    __ZLVRecordSerializer record(operation, stream, kNodeWord);
    return record.begin() && record.field("_children", _children) && record.end();
}

bool Node::operator==(const Node& other) const {
    // Comparing the sizes first keeps index i valid in both lists below.
    if (_children.size() != other._children.size()) {
        return false;
    }
    for (size_t i = 0; i < _children.size(); ++i) {
        // Children are compared by position, through the type code. Comparing the shared pointers
        // themselves would hold only for the very same objects, never for a copy that was read
        // back.
        if (!ZLV::serializedTypeIsEqual(kNodeCode, _children[i].get(), other._children[i].get())) {
            return false;
        }
    }
    return true;
}

// `depth` counts the root: makeChain(3) runs the loop for i = 1 and 2 and gives a root, its child
// and a grandchild. A depth of 1 or less gives a lone root.
std::shared_ptr<Node> makeChain(int depth) {
    auto root = std::make_shared<Node>();
    auto last = root;
    for (int i = 1; i < depth; ++i) {
        last->_children.push_back(std::make_shared<Node>());
        last = last->_children.back();
    }
    return root;
}

void registerTestRecords() {
    // The initializer of a local static runs once per process, even with several threads calling,
    // so each test can call this without registering the types twice.
    static const bool registered = [] {
        bool ok = ZLV::registerSerializedType<Circle, Shape>(kCircleCode);
        // &= does not short-circuit, so the remaining types are still registered after one has
        // failed.
        ok &= ZLV::registerSerializedType<Square, Shape>(kSquareCode);
        ok &= ZLV::registerSerializedType<Other>(kOtherCode);
        ok &= ZLV::registerSerializedType<Plain>(kPlainCode);
        ok &= ZLV::registerSerializedType<Node>(kNodeCode);
        ok &= ZLV::registerSerializedType<Shape>(kShapeCode, nullptr);
        return ok;
    }();
    (void)registered;
}

} // namespace test_records

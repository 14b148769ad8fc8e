#include "ar/engine/__ZLVARPathNode.h"

#include <sstream>

#include "engine/core/__ZLVRecordSerializer.h"

namespace {

// The class-name text and constant of the version word are fixed: they are part of the stored form.
constexpr uint32_t kARPathNodeVersionWord = ZLV::versionWord("__ZLVARPathNode", 1);

} // namespace

bool __ZLVARPathNode::serialization(__ZLVSerializationOperation operation, std::iostream& stream) {
    __ZLVRecordSerializer record(operation, stream, kARPathNodeVersionWord);
    // A route node that failed to read ends the record, so the AR location is never read from the wrong
    // place.
    return record.begin() && record.base(__ZLVPathNode::serialization(operation, stream)) &&
           record.field("_arLocation", _arLocation) && record.end();
}

std::string __ZLVARPathNode::toString() const {
    std::ostringstream stream;
    stream << "{__ZLVARPathNode: " << __ZLVPathNode::toString() << ", arLocation=(" << _arLocation.getX()
           << ", " << _arLocation.getY() << ", " << _arLocation.getZ() << ")}";
    return stream.str();
}

bool __ZLVARPathNode::operator==(const __ZLVARPathNode& other) const {
    return __ZLVPathNode::operator==(other) && _arLocation == other._arLocation;
}

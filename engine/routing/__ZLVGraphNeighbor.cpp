#include "engine/routing/__ZLVGraphNeighbor.h"

#include <sstream>

#include "engine/core/ZLVTextFormatting.h"
#include "engine/core/__ZLVRecordSerializer.h"

namespace {

// The class-name text and constant of the version word are fixed: they are part of the stored form.
constexpr uint32_t kGraphNeighborVersionWord = ZLV::versionWord("__ZLVGraphNeighbor", 5);

} // namespace

std::string __ZLVGraphNeighbor::toString() const {
    std::ostringstream stream;
    stream << "{__ZLVGraphNeighbor: ";
    ZLV::printField(stream, _fid, "_fid", true);
    ZLV::printField(stream, _speed, "_speed", false);
    stream << "}";
    return stream.str();
}

bool __ZLVGraphNeighbor::serialization(__ZLVSerializationOperation operation, std::iostream& stream) {
    __ZLVRecordSerializer record(operation, stream, kGraphNeighborVersionWord);
    return record.begin() && record.field("_fid", _fid) && record.field("_speed", _speed) && record.end();
}

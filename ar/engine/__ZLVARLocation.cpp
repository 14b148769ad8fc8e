#include "ar/engine/__ZLVARLocation.h"

#include "engine/core/__ZLVRecordSerializer.h"

namespace {

// The class-name text and constant of the version word are fixed: they are part of the stored form.
constexpr uint32_t kARLocationVersionWord = ZLV::versionWord("__ZLVARLocation", 1);

} // namespace

bool __ZLVARLocation::serialization(__ZLVSerializationOperation operation, std::iostream& stream) {
    __ZLVRecordSerializer record(operation, stream, kARLocationVersionWord);
    return record.begin() && record.field("_x", _x) && record.field("_y", _y) && record.field("_z", _z) &&
           record.end();
}

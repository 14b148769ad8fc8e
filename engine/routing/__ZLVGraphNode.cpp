#include "engine/routing/__ZLVGraphNode.h"

#include "engine/core/__ZLVRecordSerializer.h"

namespace {

// The class-name text and constant of the version word are fixed: they are part of the stored form.
constexpr uint32_t kGraphNodeVersionWord = ZLV::versionWord("__ZLVGraphNode", 6);

} // namespace

bool __ZLVGraphNode::serialization(__ZLVSerializationOperation operation, std::iostream& stream) {
    __ZLVRecordSerializer record(operation, stream, kGraphNodeVersionWord);
    return record.begin() && record.base(__ZLVFeature::serialization(operation, stream)) && record.end();
}

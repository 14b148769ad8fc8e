/*
 * Builds route nodes, writes and reads them as versioned records, and completes their locations
 * from the site building manager. Both overloads that fill a node change its own location in
 * place; the one taking a shared pointer goes through the static helper, which also serves
 * locations held outside a node.
 */
#include "engine/routing/__ZLVPathNode.h"

#include <sstream>

#include "engine/core/ZLVSerializedTypeRegistry.h"
#include "engine/core/__ZLVRecordSerializer.h"
#include "engine/model/__ZLVSiteBuildingManager.h"

namespace {

// The class-name text and constant of the version word are fixed: they are part of the stored form.
constexpr uint32_t kPathNodeVersionWord = ZLV::versionWord("__ZLVPathNode", 1);

// This text goes into _typeCode, which is stored and compared, so changing it would make new
// ordinary nodes unequal to those read from existing records.
const char* const kPathNodeOrdinaryTypeCode = "graph-node";

} // namespace

__ZLVPathNode::__ZLVPathNode(const __ZLVLocation& location)
    : __ZLVPathNode(location, kPathNodeOrdinaryTypeCode, __ZLVUuid(), 0.0) {}

__ZLVPathNode::__ZLVPathNode(const __ZLVLocation& location, const std::string& typeCode,
                             const __ZLVUuid& portalGroupId, double travelTime)
    : _location(location), _typeCode(typeCode), _portalGroupId(portalGroupId), _travelTime(travelTime) {}

void __ZLVPathNode::populateLocationObjects(__ZLVLocation& location,
                                            const std::shared_ptr<__ZLVSiteBuildingManager>& manager) {
    if (manager) {
        manager->populateLocation(location);
    }
}

void __ZLVPathNode::populateLocation(__ZLVSiteBuildingManager& manager) {
    manager.populateLocation(_location);
}

void __ZLVPathNode::populateLocation(const std::shared_ptr<__ZLVSiteBuildingManager>& manager) {
    populateLocationObjects(_location, manager);
}

bool __ZLVPathNode::serialization(__ZLVSerializationOperation operation, std::iostream& stream) {
    __ZLVRecordSerializer record(operation, stream, kPathNodeVersionWord);
    // One chain serves reading and writing, so the order of the fields is the stored order. The &&
    // stops at the first step that fails, and the result is then false without end() being
    // reached.
    return record.begin() && record.field("_location", _location) && record.field("_typeCode", _typeCode) &&
           record.field("_portalGroupId", _portalGroupId) && record.field("_travelTime", _travelTime) &&
           record.end();
}

std::string __ZLVPathNode::toString() const {
    std::ostringstream stream;
    stream << "{__ZLVPathNode: location=" << _location.toString() << ", typeCode=" << _typeCode
           << ", portalGroupId=" << _portalGroupId.toString() << ", travelTime=" << _travelTime << "}";
    return stream.str();
}

bool __ZLVPathNode::operator==(const __ZLVPathNode& other) const {
    return _location == other._location && _typeCode == other._typeCode &&
           _portalGroupId == other._portalGroupId && _travelTime == other._travelTime;
}

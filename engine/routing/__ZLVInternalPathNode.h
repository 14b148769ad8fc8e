#pragma once

#include <string>

#include "engine/core/__ZLVUuid.h"
#include "engine/routing/__ZLVInternalPosition.h"

// One node of a search result. A portal exactly when its portal group is set (not nil), whatever its type
// code. A plain value.
class __ZLVInternalPathNode {
public:
    // An ordinary node: no type code, nil portal group, travel time 0.
    explicit __ZLVInternalPathNode(const __ZLVInternalPosition& position)
        : __ZLVInternalPathNode(position, std::string(), __ZLVUuid(), 0.0) {}
    // `travelTime` in seconds.
    __ZLVInternalPathNode(const __ZLVInternalPosition& position, const std::string& typeCode,
                          const __ZLVUuid& portalGroupId, double travelTime)
        : _position(position), _typeCode(typeCode), _portalGroupId(portalGroupId), _travelTime(travelTime) {}

    const __ZLVInternalPosition& getPosition() const { return _position; }
    const std::string& getTypeCode() const { return _typeCode; }
    const __ZLVUuid& getPortalGroupId() const { return _portalGroupId; }
    double getTravelTime() const { return _travelTime; }
    bool isPortal() const { return _portalGroupId.isValid(); }

private:
    __ZLVInternalPosition _position;
    std::string _typeCode;    // empty for an ordinary node, the portal's type for a portal
    __ZLVUuid _portalGroupId; // nil for an ordinary node
    double _travelTime;       // seconds; the portal's travel time, 0 for an ordinary node
};

#pragma once

#include <iosfwd>
#include <memory>
#include <string>

#include "engine/core/__ZLVUuid.h"
#include "engine/model/__ZLVLocation.h"
#include "engine/model/__ZLVLocationAware.h"

class __ZLVSiteBuildingManager;

// One node of a calculated route. A portal exactly when its portal group is not nil, whatever its type
// code says.
class __ZLVPathNode : public __ZLVLocationAware {
public:
    // What a stored node is read into: an unset location, no type code, nil portal group, travel time 0.
    __ZLVPathNode() = default;
    // An ordinary node: type code "graph-node", nil portal group, travel time 0.
    explicit __ZLVPathNode(const __ZLVLocation& location);
    // A portal node; `travelTime` in seconds as the site graph gives it.
    __ZLVPathNode(const __ZLVLocation& location, const std::string& typeCode, const __ZLVUuid& portalGroupId,
                  double travelTime);

    std::string getTypeCode() const { return _typeCode; }
    __ZLVUuid getPortalGroupId() const { return _portalGroupId; }
    double getTravelTime() const { return _travelTime; }
    bool isPortal() const { return _portalGroupId.isValid(); }

    __ZLVLocation getLocation() const override { return _location; }
    // Fills the cached site, building and level of the location from its identifiers; those the manager
    // does not know stay empty.
    void populateLocation(__ZLVSiteBuildingManager& manager) override;
    // As above; nothing happens without a manager.
    void populateLocation(const std::shared_ptr<__ZLVSiteBuildingManager>& manager);
    // Version word ("__ZLVPathNode", 1), then _location, _typeCode, _portalGroupId and _travelTime.
    bool serialization(__ZLVSerializationOperation operation, std::iostream& stream) override;
    __ZLVSerializedType getSerializedType() const override { return __ZLVSerializedType::PathNode; }
    // {__ZLVPathNode: location=..., typeCode=..., portalGroupId=..., travelTime=...}
    std::string toString() const override;

    // Equal locations, type codes, portal groups and travel times.
    bool operator==(const __ZLVPathNode& other) const;

    // The location's cached objects looked up from its identifiers.
    static void populateLocationObjects(__ZLVLocation& location,
                                        const std::shared_ptr<__ZLVSiteBuildingManager>& manager);

private:
    __ZLVLocation _location;
    std::string _typeCode;    // "graph-node", or the portal's type code ("lift-node")
    __ZLVUuid _portalGroupId; // nil for an ordinary node
    double _travelTime = 0.0; // seconds; 0 for an ordinary node
};

#pragma once

#include <memory>
#include <string>

#include "engine/routing/__ZLVInternalGraphNode.h"

// A portal of the internal routing graph: a node of the site graph with a portal group, where a route
// can change level or building. Entered into a graph through its base, like every node.
class __ZLVInternalPortalNode : public __ZLVInternalGraphNode {
public:
    // Copies the base node's identifier, position, links and class. `travelTime` in seconds, as the site
    // graph gives it (0 or less: the cost model uses the configured transition time).
    __ZLVInternalPortalNode(const __ZLVInternalGraphNode& node, const std::string& type, bool isAccessible,
                            bool isComfortable, bool isInterBuildingPortal, double travelTime,
                            const __ZLVUuid& portalGroupId);

    std::string getType() const { return _type; }
    double getTravelTime() const { return _travelTime; }
    bool isAccessible() const { return _isAccessible; }
    bool isComfortable() const { return _isComfortable; }
    bool isInterBuildingPortal() const { return _isInterBuildingPortal; }
    const __ZLVUuid& getPortalGroupId() const { return _portalGroupId; }

    bool isPortal() const override { return true; }
    std::shared_ptr<__ZLVInternalGraphNode> clone() const override;
    // {__ZLVInternalPortalNode: portalGroupId=..., type=..., travelTime=..., isAccessible=0,
    //  isComfortable=0, isInterBuildingPortal=0,  / <node text>}
    std::string toString() const override;

private:
    std::string _type;   // type code of the graph node it was made from ("lift-node")
    double _travelTime;  // seconds
    bool _isAccessible;  // usable in accessible mode
    bool _isComfortable; // usable in comfortable mode
    bool _isInterBuildingPortal;
    __ZLVUuid _portalGroupId;
};

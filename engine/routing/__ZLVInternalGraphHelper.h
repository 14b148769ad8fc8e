#pragma once

#include <memory>
#include <vector>

#include "engine/routing/__ZLVInternalPathNode.h"

class __ZLVGeoPoint;
class __ZLVInternalGraphNode;
class __ZLVInternalPath;
class __ZLVInternalSiteGraph;
class __ZLVLocationAware;
class __ZLVPath;
class __ZLVPathNode;
class __ZLVSiteBuildingManager;
class __ZLVSiteGraph;

// The conversions at the two borders of routing: the content's site graph (geographic) into the internal
// graph (local metres about a reference point), and search results back into public paths. Stateless;
// they run on the caller's thread. A graph and the paths found on it must use the same reference point.
class __ZLVInternalGraphHelper {
public:
    // Empty for an empty pointer. Nodes without a valid geographic point are left out with a warning; the
    // first node under an identifier wins; afterwards every link leads to a node of the graph.
    static std::shared_ptr<__ZLVInternalSiteGraph>
    toInternalSiteGraph(const std::shared_ptr<__ZLVSiteGraph>& siteGraph, const __ZLVGeoPoint& reference);
    // The search result in route order; portals keep their type, portal group and travel time.
    static std::vector<__ZLVInternalPathNode>
    toInternalPathNodes(const std::vector<std::shared_ptr<__ZLVInternalGraphNode>>& nodes);
    // Empty for an empty pointer. Without a manager the locations' cached objects stay empty.
    static std::shared_ptr<__ZLVPath>
    toPath(const std::shared_ptr<__ZLVInternalPath>& internalPath,
           const std::shared_ptr<__ZLVLocationAware>& source,
           const std::shared_ptr<__ZLVLocationAware>& destination, const __ZLVGeoPoint& reference,
           const std::shared_ptr<__ZLVSiteBuildingManager>& siteBuildingManager);
    // Ordinary nodes become "graph-node" whatever type they held.
    static std::vector<__ZLVPathNode> toPathNodes(const std::vector<__ZLVInternalPathNode>& nodes,
                                                  const __ZLVGeoPoint& reference);

private:
    static void sanitizeGraph(const std::shared_ptr<__ZLVInternalSiteGraph>& graph);
};

#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/__ZLVUuid.h"
#include "engine/routing/__ZLVInternalGraphNeighbor.h"
#include "engine/routing/__ZLVInternalPosition.h"
#include "engine/routing/__ZLVPathfindingClass.h"

// A node of the internal routing graph: a position in the site's local metres with its outgoing links.
// Always held through a shared pointer; portals are __ZLVInternalPortalNode.
//
// Links are directed: a link from A to B says nothing about B to A, and whoever wants a two-way connection
// adds both. A node holds at most one link to each other node, keyed by the identifier it leads to.
//
// No lock: a node is changed only by the one owner of the graph copy that holds it, on that owner's queue.
class __ZLVInternalGraphNode {
public:
    using NeighborMap = std::unordered_map<__ZLVUuid, __ZLVInternalGraphNeighbor>;

    // The map is taken as given; each key must equal its link's identifier.
    __ZLVInternalGraphNode(const __ZLVUuid& id, const __ZLVInternalPosition& position, NeighborMap neighbors,
                           __ZLVPathfindingClass pathfindingClass);
    virtual ~__ZLVInternalGraphNode() = default;

    const __ZLVUuid& getId() const { return _id; }
    __ZLVInternalPosition getPosition() const { return _position; }
    NeighborMap getNeighbors() const { return _neighbors; }
    // The links without a copy, for loops that only read them while nothing changes this node.
    const NeighborMap& neighbors() const { return _neighbors; }
    __ZLVPathfindingClass getPathfindingClass() const { return _pathfindingClass; }

    bool hasNeighbor(const __ZLVUuid& id) const { return _neighbors.find(id) != _neighbors.end(); }
    // The link to `id`. Ask only for a link that hasNeighbor confirmed or that came from the map.
    __ZLVInternalGraphNeighbor getNeighbor(const __ZLVUuid& id) const { return _neighbors.at(id); }
    // Inserts the link unless one to the same node exists (that one stays, whatever its speed). Returns
    // whether it inserted.
    bool addNeighbor(const __ZLVInternalGraphNeighbor& neighbor);
    // Returns whether a link was removed.
    bool removeNeighbor(const __ZLVUuid& id);

    // Equal identifiers, positions, links (same targets, exactly equal speeds) and classes; portal
    // attributes are not compared.
    bool operator==(const __ZLVInternalGraphNode& other) const;

    virtual bool isPortal() const { return false; }
    // A new node of the same dynamic type with equal fields and its own copy of the links.
    virtual std::shared_ptr<__ZLVInternalGraphNode> clone() const;
    // {__ZLVInternalGraphNode: id=..., position=..., neighbors={<uuid>: <link>, ...},
    // pathfindingClass=Regular}
    virtual std::string toString() const;

private:
    __ZLVUuid _id; // for nodes of the site graph, the graph node's feature identifier
    __ZLVInternalPosition _position;
    NeighborMap _neighbors; // outgoing links by the identifier they lead to
    __ZLVPathfindingClass _pathfindingClass;
};

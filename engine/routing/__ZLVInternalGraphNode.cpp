/*
 * Keeps a node's outgoing links in a hash map and builds comparison, copying and printing on it.
 * Adding and removing change this node's map alone. The map has no defined order, so two equal
 * nodes can print their links in different orders.
 */
#include "engine/routing/__ZLVInternalGraphNode.h"

#include <sstream>

#include "engine/core/ZLVTextFormatting.h"

__ZLVInternalGraphNode::__ZLVInternalGraphNode(const __ZLVUuid& id, const __ZLVInternalPosition& position,
                                               NeighborMap neighbors, __ZLVPathfindingClass pathfindingClass)
    : _id(id), _position(position), _neighbors(std::move(neighbors)), _pathfindingClass(pathfindingClass) {
    _neighbors.max_load_factor(1.0f);
}

// With a link at speed 1 present, adding one to the same node at speed 2 returns false and leaves
// 1; to change a speed, remove the link first.
bool __ZLVInternalGraphNode::addNeighbor(const __ZLVInternalGraphNeighbor& neighbor) {
    return _neighbors.emplace(neighbor.getId(), neighbor).second;
}

bool __ZLVInternalGraphNode::removeNeighbor(const __ZLVUuid& id) {
    return _neighbors.erase(id) != 0;
}

bool __ZLVInternalGraphNode::operator==(const __ZLVInternalGraphNode& other) const {
    if (_id != other._id || !(_position == other._position) || _pathfindingClass != other._pathfindingClass ||
        _neighbors.size() != other._neighbors.size()) {
        return false;
    }
    // The sizes match and keys are unique, so finding each of this node's links in the other is
    // enough.
    for (const auto& [id, neighbor] : _neighbors) {
        const auto found = other._neighbors.find(id);
        if (found == other._neighbors.end() || found->second.getId() != neighbor.getId() ||
            found->second.getSpeed() != neighbor.getSpeed()) {
            return false;
        }
    }
    return true;
}

// Copies as this exact type; a derived class must override it or its clones lose the derived
// fields.
std::shared_ptr<__ZLVInternalGraphNode> __ZLVInternalGraphNode::clone() const {
    return std::make_shared<__ZLVInternalGraphNode>(*this);
}

std::string __ZLVInternalGraphNode::toString() const {
    std::ostringstream stream;
    ZLV::beginToString(stream, __PRETTY_FUNCTION__);
    ZLV::printField(stream, _id, "_id", true);
    ZLV::printField(stream, _position, "_position", true);
    stream << "neighbors={";
    bool first = true;
    for (const auto& [id, neighbor] : _neighbors) {
        if (!first) {
            stream << ", ";
        }
        first = false;
        stream << id.toString() << ": " << neighbor.toString();
    }
    stream << "}, ";
    ZLV::printField(stream, ZLV::toString(_pathfindingClass), "_pathfindingClass", false);
    stream << '}';
    return stream.str();
}

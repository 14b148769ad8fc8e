#pragma once

#include <iosfwd>
#include <string>

#include "engine/core/__ZLVSerializationOperation.h"
#include "engine/core/__ZLVUuid.h"

// One outgoing edge of a graph node: the node it leads to and the edge's speed value as the content
// gives it. A plain value.
class __ZLVGraphNeighbor {
public:
    // Nil identifier, speed 1.0: what a neighbour is read into.
    __ZLVGraphNeighbor() = default;
    __ZLVGraphNeighbor(const __ZLVUuid& fid, double speed) : _fid(fid), _speed(speed) {}

    __ZLVUuid getFid() const { return _fid; }
    double getSpeed() const { return _speed; }
    // The identifier is not nil.
    bool isValid() const { return _fid.isValid(); }

    // Equal identifiers and exactly equal speeds.
    bool operator==(const __ZLVGraphNeighbor& other) const {
        return _fid == other._fid && _speed == other._speed;
    }

    // {__ZLVGraphNeighbor: fid=..., speed=1.5}
    std::string toString() const;
    // Version word ("__ZLVGraphNeighbor", 5), then _fid and _speed.
    bool serialization(__ZLVSerializationOperation operation, std::iostream& stream);

private:
    __ZLVUuid _fid;
    double _speed = 1.0;
};

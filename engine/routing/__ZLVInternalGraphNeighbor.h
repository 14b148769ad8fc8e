#pragma once

#include <string>

#include "engine/core/__ZLVUuid.h"

// One directed link of the internal routing graph: the node it leads to and the speed along it. A plain
// value.
class __ZLVInternalGraphNeighbor {
public:
    // `speed` in metres per second; the cost model divides the link's length by it.
    __ZLVInternalGraphNeighbor(const __ZLVUuid& id, double speed) : _id(id), _speed(speed) {}
    explicit __ZLVInternalGraphNeighbor(const __ZLVUuid& id) : __ZLVInternalGraphNeighbor(id, 1.0) {}

    const __ZLVUuid& getId() const { return _id; }
    double getSpeed() const { return _speed; }

    // {__ZLVInternalGraphNeighbor: id=<uuid>, speed=1}
    std::string toString() const;

private:
    __ZLVUuid _id; // the node the link leads to
    double _speed; // metres per second
};

/*
 * Gives a graph link a readable text form, its _id followed by its _speed, using the shared
 * formatting helpers.
 */
#include "engine/routing/__ZLVInternalGraphNeighbor.h"

#include <sstream>

#include "engine/core/ZLVTextFormatting.h"

std::string __ZLVInternalGraphNeighbor::toString() const {
    std::ostringstream stream;
    // __PRETTY_FUNCTION__ names the function it is written in, so it must be passed from here.
    ZLV::beginToString(stream, __PRETTY_FUNCTION__);
    ZLV::printField(stream, _id, "_id", true);
    ZLV::printField(stream, _speed, "_speed", false);
    stream << '}';
    return stream.str();
}

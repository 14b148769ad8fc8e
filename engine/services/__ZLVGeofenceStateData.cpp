#include "engine/services/__ZLVGeofenceStateData.h"

#include <sstream>

#include "engine/core/ZLVTextFormatting.h"

std::string __ZLVGeofenceStateData::toString() const {
    std::ostringstream stream;
    stream << "{__ZLVGeofenceStateData: ";
    ZLV::printField(stream, _timeEntered, "_timeEntered", true);
    ZLV::printField(stream, _timeTriggered, "_timeTriggered", true);
    ZLV::printField(stream, _wasInside, "_wasInside", false);
    stream << "}";
    return stream.str();
}

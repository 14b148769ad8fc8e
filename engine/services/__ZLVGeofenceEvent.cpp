#include "engine/services/__ZLVGeofenceEvent.h"

#include <sstream>

#include "engine/core/ZLVSerializedTypeRegistry.h"
#include "engine/core/ZLVTextFormatting.h"
#include "engine/services/__ZLVGeofence.h"

namespace {

// Events are compared through the record factory's equality; they have no stored form.
} // namespace

std::string __ZLVGeofenceEvent::toString() const {
    std::ostringstream stream;
    stream << "{__ZLVGeofenceEvent: ";
    ZLV::printField(stream, _geofence, "_geofence", true);
    ZLV::printField(stream, __ZLVGeofenceEventTypeToString(_type), "_type", true);
    ZLV::printField(stream, _timestamp, "_timestamp", true);
    stream << "}";
    return stream.str();
}

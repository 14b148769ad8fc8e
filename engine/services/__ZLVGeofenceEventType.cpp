#include "engine/services/__ZLVGeofenceEventType.h"

std::string __ZLVGeofenceEventTypeToString(__ZLVGeofenceEventType type) {
    switch (type) {
    case __ZLVGeofenceEventType::Enter:
        return "Enter";
    case __ZLVGeofenceEventType::Exit:
        return "Exit";
    }
    return "N/A";
}

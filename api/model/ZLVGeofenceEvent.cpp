/*
 * Wraps a shared engine record of one geofence crossing and answers from it, with nothing cached
 * on this side. The factory refuses an empty record, so the accessors dereference the pointer
 * without a check. Equality, hash and text are built on geofence() and type(), so a change to
 * either reaches all three.
 */
#include "api/model/ZLVGeofenceEvent.h"

#include <functional>
#include <utility>

#include "api/model/ZLVGeofence.h"
#include "api/model/ZLVModelText.h"
#include "engine/services/__ZLVGeofence.h"
#include "engine/services/__ZLVGeofenceEvent.h"

ZLVGeofenceEvent::ZLVGeofenceEvent(std::shared_ptr<__ZLVGeofenceEvent> event)
    : _geofenceEvent(std::move(event)) {}

std::shared_ptr<ZLVGeofenceEvent>
ZLVGeofenceEvent::initWithGeofenceEvent(const std::shared_ptr<__ZLVGeofenceEvent>& event) {
    if (!event) {
        return nullptr;
    }
    return std::shared_ptr<ZLVGeofenceEvent>(new ZLVGeofenceEvent(event));
}

int32_t ZLVGeofenceEvent::type() const {
    return _geofenceEvent->getType() == __ZLVGeofenceEventType::Enter ? ZLVGeofenceEventTypeEnter
                                                                      : ZLVGeofenceEventTypeExit;
}

std::shared_ptr<ZLVGeofence> ZLVGeofenceEvent::geofence() const {
    return ZLVGeofence::initWithGeofence(_geofenceEvent->getGeofence());
}

double ZLVGeofenceEvent::date() const {
    return static_cast<double>(_geofenceEvent->getTimestamp());
}

bool ZLVGeofenceEvent::isEqual(const ZLVGeofenceEvent& other) const {
    const auto mine = geofence();
    const auto theirs = other.geofence();
    // Two missing geofences count as the same, one missing and one present as different.
    const bool sameGeofence = mine && theirs ? mine->isEqual(*theirs) : !mine && !theirs;
    return sameGeofence && type() == other.type();
}

size_t ZLVGeofenceEvent::hash() const {
    const auto view = geofence();
    // A missing geofence contributes 0, so two events without one and of the same type hash alike,
    // as isEqual requires.
    return (view ? view->hash() : 0) ^ std::hash<int32_t>()(type());
}

std::string ZLVGeofenceEvent::description() const {
    const auto view = geofence();
    return ZLVModelText::format("ZLVGeofenceEvent: geofence (%s) || type (%i)",
                                view ? view->description().c_str() : "(null)", type());
}

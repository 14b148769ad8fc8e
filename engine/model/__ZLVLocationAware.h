#pragma once

#include <iosfwd>
#include <string>

#include "engine/core/__ZLVSerializationOperation.h"
#include "engine/core/__ZLVSerializedType.h"

class __ZLVLocation;
class __ZLVSiteBuildingManager;

// Everything that has a place: the location itself, content features, path nodes.
class __ZLVLocationAware {
public:
    virtual ~__ZLVLocationAware() = default;

    // The place of the object, as a plain location.
    virtual __ZLVLocation getLocation() const = 0;
    // Fills the cached site, building and level of the object's own location from its identifiers
    // (__ZLVSiteBuildingManager::populateLocation); the identifiers stay as they are. Waits for up to
    // three lookups on the manager's queue.
    virtual void populateLocation(__ZLVSiteBuildingManager& manager) = 0;
    // The versioned binary record (read for Deserialize, written for Serialize).
    virtual bool serialization(__ZLVSerializationOperation operation, std::iostream& stream) = 0;
    virtual __ZLVSerializedType getSerializedType() const = 0;
    // A one-line text of the object for logs.
    virtual std::string toString() const = 0;
};

#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <unordered_map>

#include "engine/core/__ZLVSerializationOperation.h"
#include "engine/core/__ZLVSerializedType.h"
#include "engine/core/__ZLVValue.h"

// What the engine holds of a beacon codec: turns the 20-byte beacon payload (ZLVBeaconPayload.h) into
// named values ("level", "facility", "venue", "x", "y", "lat", "lon", "isEnabled", or whatever the
// site's codec document names) and back. Held through shared pointers; a codec is not changed once it
// has been read, so one may decode on several threads at once.
class __ZLVBeaconCodecInterface {
public:
    virtual ~__ZLVBeaconCodecInterface() = default;

    virtual std::unordered_map<std::string, __ZLVValue> decode(const std::string& payload) const = 0;
    // A payload of `size` bytes carrying `values`. By default: the error "Trying to encode using a Codec
    // implementation that does not support encoding" and `size` zero bytes.
    virtual std::string encode(const std::unordered_map<std::string, __ZLVValue>& values, size_t size) const;
    // Logs toString() at info level.
    virtual void dump() const;
    virtual std::string toString() const = 0;
    // Whether the codec can decode anything.
    virtual bool isValid() const = 0;
    // The interface's own part: its version word ("__ZLVBeaconCodecInterface", 1) alone.
    virtual bool serialization(__ZLVSerializationOperation operation, std::iostream& stream);
    virtual __ZLVSerializedType getSerializedType() const = 0;
};

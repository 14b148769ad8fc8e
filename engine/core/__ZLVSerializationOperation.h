#pragma once

#include <cstdint>

// Direction of a serialization call: read the value from the stream, or write it. Every function that
// takes an operation does no input or output at all for any other value (its field steps succeed and a
// record reports whether the stream is good).
enum class __ZLVSerializationOperation : int32_t {
    Deserialize = 0,
    Serialize = 1,
};

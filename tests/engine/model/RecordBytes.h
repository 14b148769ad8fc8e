#pragma once

#include <sstream>
#include <string>

#include "engine/core/__ZLVSerializationOperation.h"

// The stored bytes of one record, written with its own serialization, and the way back.
namespace record_bytes {

template <class T> std::string write(const T& record) {
    std::stringstream stream;
    const_cast<T&>(record).serialization(__ZLVSerializationOperation::Serialize, stream);
    return stream.str();
}

// Reads `bytes` into `record` (a freshly made one); the record's own result.
template <class T> bool read(const std::string& bytes, T& record) {
    std::stringstream stream(bytes);
    return record.serialization(__ZLVSerializationOperation::Deserialize, stream);
}

} // namespace record_bytes

/*
 * Carries a record's version word in the direction the operation gives and reports a field that
 * failed. begin() has to run before the fields, because the word stands ahead of them in the
 * stream; field() calls logFieldFailure() once a value could not be moved.
 */
#include "engine/core/__ZLVRecordSerializer.h"

#include "engine/core/__ZLVLogger.h"

bool __ZLVRecordSerializer::begin() {
    switch (_operation) {
    case __ZLVSerializationOperation::Deserialize:
        return ZLV::serialization_detail::readVersionWord(_stream, _versionWord, _caller.function_name(),
                                                          static_cast<int>(_caller.line()));
    case __ZLVSerializationOperation::Serialize:
        return ZLV::serialization_detail::writeWord(_stream, _versionWord);
    }
    return true;
}

void __ZLVRecordSerializer::logFieldFailure(const char* storedName) const {
    // Tested before the message is built, so a disabled error level costs no formatting.
    if (!__ZLVLogger::isEnabled(__ZLVLogger::kError)) {
        return;
    }
    const char* prefix = _operation == __ZLVSerializationOperation::Deserialize ? "de-" : "";
    __ZLVLogger::log(
        __ZLVLogger::kError, _caller.function_name(), static_cast<int>(_caller.line()),
        __ZLVLogger::message("Failed to %sserialize %s", __ZLVLogger::kFormatted, prefix, storedName)
            .c_str());
}

// Feeds arbitrary bytes to the JSON reader and walks whatever it accepts the way the engine's readers
// do: into a value variant (and through its stored form) and through every field reader. Nothing may crash,
// leak or read past the end of the text.
#include "engine/content/__ZLVJsonDataError.h"
#include "engine/content/__ZLVJsonHelper.h"
#include "engine/core/JsonReader.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/core/__ZLVValue.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace {

void readField(const JsonValue& value) {
    // Each reader either returns or refuses with the reader's own error; any other exception escapes
    // and stops the fuzzer.
    try {
        (void)__ZLVJsonHelper::intFromJsonValue(value);
    } catch (const __ZLVJsonDataError&) {
    }
    try {
        (void)__ZLVJsonHelper::doubleFromJsonValue(value);
    } catch (const __ZLVJsonDataError&) {
    }
    try {
        (void)__ZLVJsonHelper::boolFromJsonValue(value);
    } catch (const __ZLVJsonDataError&) {
    }
    try {
        (void)__ZLVJsonHelper::stringFromJsonValue(value);
    } catch (const __ZLVJsonDataError&) {
    }
    try {
        (void)__ZLVJsonHelper::stringMapFromJsonValue(value);
    } catch (const __ZLVJsonDataError&) {
    }
    try {
        (void)__ZLVJsonHelper::stringListEntriesFromJsonValue(value);
    } catch (const __ZLVJsonDataError&) {
    }
    std::string text;
    std::vector<std::string> list;
    __ZLVUuid uuid;
    double d = 0.0;
    int32_t i = 0;
    bool b = false;
    try {
        __ZLVJsonHelper::parseString(value, text, "f");
    } catch (const __ZLVJsonDataError&) {
    }
    try {
        __ZLVJsonHelper::parseStringList(value, list, "f");
    } catch (const __ZLVJsonDataError&) {
    }
    try {
        __ZLVJsonHelper::parseUuid(value, uuid, "f");
    } catch (const __ZLVJsonDataError&) {
    }
    try {
        __ZLVJsonHelper::parseDouble(value, d, "f");
    } catch (const __ZLVJsonDataError&) {
    }
    try {
        __ZLVJsonHelper::parseInt(value, i, "f");
    } catch (const __ZLVJsonDataError&) {
    }
    __ZLVJsonHelper::parseBool(value, b, "f");
    if (value.getTag() == JSON_ARRAY || value.getTag() == JSON_OBJECT) {
        for (const JsonEntry* e = value.toNode(); e != nullptr; e = e->next) {
            readField(e->value);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    __ZLVLogger::setMinimumLevel(__ZLVLogger::kOff);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Exactly the text and its terminator, so that a read past the end is caught.
    char* text = static_cast<char*>(std::malloc(size + 1));
    std::memcpy(text, data, size);
    text[size] = '\0';

    JsonArena arena;
    JsonValue root;
    char* end = nullptr;
    const int code = parseJson(text, &end, &root, arena);
    if (code < kJsonOk || code > kJsonNoMemory || end < text || end > text + size) {
        std::abort();
    }
    if (code == kJsonOk) {
        __ZLVValue value(root);
        (void)value.toString();
        (void)value.isTruthy();
        // The stored form reads back to an equal value (the reader makes no NaN, so equality holds).
        std::stringstream stream;
        __ZLVValue back;
        if (!value.serialization(__ZLVSerializationOperation::Serialize, stream) ||
            !back.serialization(__ZLVSerializationOperation::Deserialize, stream) || !(back == value)) {
            std::abort();
        }
        readField(root);
    }
    arena.releaseAll();
    std::free(text);
    return 0;
}

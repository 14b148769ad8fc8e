#pragma once

#include <gtest/gtest.h>

#include "engine/content/__ZLVJsonDataError.h"
#include "engine/core/JsonReader.h"
#include "support/LogCapture.h"

// Reads `text` with the JSON constructor of T (a geometry, a location, any record read from a JsonValue).
template <class T> T readJson(const char* text) {
    const JsonDocument document(text);
    EXPECT_TRUE(document.ok()) << text;
    return T(document.root());
}

// Reading `text` as T is refused: __ZLVJsonDataError with the text `error`, after a log line holding `line`
// (when one is given).
template <class T>
void expectRefused(const char* text, const char* line, const char* error = "err_json_format") {
    LogCapture log;
    const JsonDocument document(text);
    ASSERT_TRUE(document.ok()) << text;
    try {
        T refused(document.root());
        ADD_FAILURE() << "accepted " << text;
    } catch (const __ZLVJsonDataError& thrown) {
        EXPECT_STREQ(thrown.what(), error) << text;
    }
    if (line) {
        EXPECT_TRUE(log.contains(line)) << text << " did not log: " << line;
    }
}

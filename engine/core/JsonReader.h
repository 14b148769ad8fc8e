#pragma once

#include "engine/core/JsonArena.h"
#include "engine/core/JsonValue.h"

#include <string>
#include <string_view>

// Result codes of parseJson.
enum JsonParseResult : int {
    kJsonOk = 0,
    kJsonBadNumber = 1,
    kJsonBadString = 2,
    kJsonBadLiteral = 3,  // true/false/null misspelt or not followed by a delimiter
    kJsonTooDeep = 4,     // more than kJsonMaxDepth arrays and objects open at once
    kJsonNothingOpen = 5, // a closing bracket with nothing open
    kJsonWrongClose = 6,  // a closing bracket of the other kind than the innermost open one
    kJsonUnexpected = 7,  // unexpected character (also a doubled or leading separator)
    kJsonBadName = 8,     // an object member name that is not a string
    kJsonTruncated = 9,   // the text ended before a complete value
    kJsonNoMemory = 10,   // the arena failed to get memory
};

constexpr int kJsonMaxDepth = 32;

// Parses the NUL-terminated, writable `text` in place, in one pass and without recursion: strings are
// decoded over themselves and their closing quotation marks become their terminators, so the buffer
// is changed whatever the outcome. Entries go into `arena`; strings stay in `text`.
//
// `*result` is written only on success (kJsonOk). `*endPosition` receives: on success the byte just
// after the top-level value (nothing after it is read); on codes 1 and 2 the offending byte; on 3 to 8
// the first byte of the token being read; on 9 the start of the last token read, or the terminating
// NUL when white space ran up to it. Never reads past the terminating NUL.
//
// Deliberately lenient where the content files rely on it: values need no separator between them,
// a member name may be followed by its value without ':', and a trailing ',' before a closing bracket
// is accepted. Numbers are computed digit by digit in double arithmetic, not correctly rounded.
int parseJson(char* text, char** endPosition, JsonValue* result, JsonArena& arena);

// The steps every reader of a JSON text takes: a private writable copy of the text, a null result, an
// arena, one parse; both buffer and arena live as long as the document, so the tree stays readable.
class JsonDocument {
public:
    explicit JsonDocument(std::string_view text);
    JsonDocument(const JsonDocument&) = delete;
    JsonDocument& operator=(const JsonDocument&) = delete;

    // The parse's result code (kJsonOk on success).
    int code() const { return _code; }
    bool ok() const { return _code == kJsonOk; }
    // The top-level value; JSON_NULL unless the parse succeeded.
    const JsonValue& root() const { return _root; }
    // Offset of the parse's end position within the text.
    size_t endOffset() const { return _endOffset; }

private:
    std::string _buffer;
    JsonArena _arena;
    JsonValue _root;
    int _code = kJsonOk;
    size_t _endOffset = 0;
};

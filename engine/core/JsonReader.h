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

// Parses the NUL-terminated, writable `text` in one pass and without recursion. A string without
// escapes stays in `text`: its closing quotation mark becomes its terminator, the only change a parse
// makes to the text (whatever the outcome); a string with escapes is decoded into `arena`. Entries go
// into `arena` too.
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

// The steps every reader of a JSON text takes: a null result, an arena, one parse; the text and the
// arena live as long as the document, so the tree stays readable.
class JsonDocument {
public:
    // Parses a private copy of `text`.
    explicit JsonDocument(std::string_view text);
    // Parses `text` itself, without a copy: a document of megabytes is held once. While the document
    // lives, the text's string terminators stand where closing quotation marks were; the destructor
    // puts them back, so the caller finds its text byte for byte as it was (to log it, say). Nothing
    // else may read, change or resize the text meanwhile.
    struct InPlace {};
    JsonDocument(std::string& text, InPlace);
    ~JsonDocument();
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
    void parse(char* text);

    std::string _buffer;              // the private copy
    std::string* _borrowed = nullptr; // the caller's text, parsed in place
    size_t _borrowedParsedLength = 0; // its bytes before the first NUL: where the terminators are
    JsonArena _arena;
    JsonValue _root;
    int _code = kJsonOk;
    size_t _endOffset = 0;
};

#include "engine/core/JsonReader.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

inline bool isSpace(unsigned char c) {
    return c == ' ' || (c >= 9 && c <= 13);
}

inline bool isDelimiter(unsigned char c) {
    return c == '\0' || isSpace(c) || c == ',' || c == ':' || c == ']' || c == '}';
}

inline bool isDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}

// Value of a hexadecimal digit, or -1.
inline int hexValue(unsigned char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Reads four hex digits at `p`; returns -1 at the first bad one (a NUL is a bad one, so the read stops
// at the end of the text) and sets `bad` to it.
inline int32_t readHex4(char* p, char** bad) {
    int32_t cp = 0;
    for (int i = 0; i < 4; ++i) {
        const int digit = hexValue(static_cast<unsigned char>(p[i]));
        if (digit < 0) {
            *bad = p + i;
            return -1;
        }
        cp = (cp << 4) | digit;
    }
    return cp;
}

inline char* writeUtf8(char* out, uint32_t cp) {
    if (cp < 0x80) {
        *out++ = static_cast<char>(cp);
    } else if (cp < 0x800) {
        *out++ = static_cast<char>(0xC0 | (cp >> 6));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (cp >> 12));
        *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (cp >> 18));
        *out++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

enum class StringEnd { Closed, CutOff, Bad, NoMemory };

// Decodes the escapes of a string from `read` (a backslash) on, writing from `write`; `*pos` as for
// decodeString.
StringEnd decodeEscapes(char* read, char* write, char** pos) {
    for (;;) {
        const auto c = static_cast<unsigned char>(*read);
        if (c == '"') {
            *write = '\0';
            *pos = read + 1;
            return StringEnd::Closed;
        }
        if (c == '\0') {
            *write = '\0';
            *pos = read;
            return StringEnd::CutOff;
        }
        if (c < 0x20 || c == 0x7F) {
            *pos = read;
            return StringEnd::Bad;
        }
        if (c != '\\') {
            *write++ = static_cast<char>(c);
            ++read;
            continue;
        }
        switch (read[1]) {
        case '"':
            *write++ = '"';
            break;
        case '/':
            *write++ = '/';
            break;
        case '\\':
            *write++ = '\\';
            break;
        case 'b':
            *write++ = '\b';
            break;
        case 'f':
            *write++ = '\f';
            break;
        case 'n':
            *write++ = '\n';
            break;
        case 'r':
            *write++ = '\r';
            break;
        case 't':
            *write++ = '\t';
            break;
        case 'u': {
            int32_t cp = readHex4(read + 2, pos);
            if (cp < 0) {
                return StringEnd::Bad;
            }
            read += 6;
            // A high surrogate directly followed by the escape of a low one is one code point: two
            // separate three-byte forms would be invalid UTF-8. Lone surrogates are written as they are.
            if (cp >= 0xD800 && cp <= 0xDBFF && read[0] == '\\' && read[1] == 'u') {
                char* ignored = nullptr;
                const int32_t low = readHex4(read + 2, &ignored);
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    read += 6;
                }
            }
            write = writeUtf8(write, static_cast<uint32_t>(cp));
            continue;
        }
        default:
            *pos = read + 1;
            return StringEnd::Bad;
        }
        read += 2;
    }
}

// Reads the string whose first byte (after the opening quotation mark) is at `*pos`; `*decoded`
// receives its NUL-terminated text. A string without escapes stays where it is, its closing quotation
// mark overwritten by the terminator (the only byte of the text a parse changes); one with escapes is
// decoded into `arena`, leaving the text as it was.
// Closed: `*pos` is just after the closing quotation mark.
// CutOff: the text ended inside the string; `*pos` is at the terminating NUL.
// Bad: `*pos` is the offending byte. NoMemory: the arena failed.
StringEnd decodeString(char** pos, char** decoded, JsonArena& arena) {
    char* const start = *pos;
    char* read = start;
    // Most strings hold no escape and no control character: find their end without writing.
    for (;;) {
        const auto c = static_cast<unsigned char>(*read);
        if (c == '"' || c == '\\' || c < 0x20 || c == 0x7F) {
            break;
        }
        ++read;
    }
    if (*read == '"') {
        *read = '\0';
        *decoded = start;
        *pos = read + 1;
        return StringEnd::Closed;
    }
    if (*read != '\\') {
        *decoded = start;
        *pos = read;
        return *read == '\0' ? StringEnd::CutOff : StringEnd::Bad;
    }
    // The raw length bounds the decoded one: every escape is at least as long as what it stands for.
    char* end = read;
    while (*end != '"' && *end != '\0') {
        end += (*end == '\\' && end[1] != '\0') ? 2 : 1;
    }
    const auto prefix = static_cast<size_t>(read - start);
    auto* out = static_cast<char*>(arena.allocate(static_cast<size_t>(end - start) + 1));
    if (out == nullptr) {
        *pos = start;
        return StringEnd::NoMemory;
    }
    std::memcpy(out, start, prefix);
    *decoded = out;
    return decodeEscapes(read, out + prefix, pos);
}

// Reads the number starting at `*pos` ('-' or a digit). On success `*pos` is just after it.
bool readNumber(char** pos, double* value) {
    char* const start = *pos;
    char* p = start;
    const bool negative = *p == '-';
    if (negative) {
        ++p;
        if (!isDigit(static_cast<unsigned char>(*p)) && *p != '.') {
            *pos = p;
            return false;
        }
    }
    unsigned nonZeroDigits = 0;
    double result = 0.0;
    while (isDigit(static_cast<unsigned char>(*p))) {
        const int digit = *p++ - '0';
        nonZeroDigits |= static_cast<unsigned>(digit);
        result = result * 10.0 + digit;
    }
    if (*p == '.') {
        ++p;
        double scale = 1.0;
        while (isDigit(static_cast<unsigned char>(*p))) {
            const int digit = *p++ - '0';
            nonZeroDigits |= static_cast<unsigned>(digit);
            scale *= 0.1;
            result += digit * scale;
        }
    }
    if (*p == 'e' || *p == 'E') {
        ++p;
        double base = 10.0;
        if (*p == '+') {
            ++p;
        } else if (*p == '-') {
            ++p;
            base = 0.1;
        }
        uint32_t exponent = 0;
        while (isDigit(static_cast<unsigned char>(*p))) {
            exponent = exponent * 10u + static_cast<uint32_t>(*p++ - '0');
        }
        double power = 1.0;
        while (exponent != 0) {
            if (exponent & 1u) {
                power *= base;
            }
            exponent >>= 1;
            base *= base;
        }
        result *= power;
    }
    // Near the ends of the double range the digit arithmetic overflows or underflows early:
    // 1.7976931348623157e308 would read as infinity, 5e-324 as zero and 0e400 as 0 times infinity.
    // Only there the token is read again, correctly rounded; a number truly beyond the range keeps the
    // digit arithmetic's infinity or zero.
    if (!std::isfinite(result) || (nonZeroDigits != 0 && std::fabs(result) < DBL_MIN)) {
        double exact = 0.0;
        const auto [end, error] = std::from_chars(start + (negative ? 1 : 0), p, exact);
        if (error == std::errc() && end == p) {
            result = exact;
        } else if (nonZeroDigits == 0) {
            result = 0.0;
        }
    }
    if (negative) {
        result = -result;
    }
    *pos = p;
    if (!isDelimiter(static_cast<unsigned char>(*p))) {
        return false;
    }
    *value = result;
    return true;
}

bool matchLiteral(const char* p, const char* literal) {
    for (; *literal != '\0'; ++p, ++literal) {
        if (*p != *literal) {
            return false; // also stops at the terminating NUL
        }
    }
    return isDelimiter(static_cast<unsigned char>(*p));
}

struct OpenContainer {
    JsonEntry* last; // ring: last->next is the first entry
    char* pendingName;
    bool isObject;
};

// Appends `entry` to the ring of `container`.
inline void append(OpenContainer& container, JsonEntry* entry) {
    if (container.last == nullptr) {
        entry->next = entry;
    } else {
        entry->next = container.last->next;
        container.last->next = entry;
    }
    container.last = entry;
}

// Opens the ring and returns the first entry (nullptr when empty).
inline JsonEntry* close(OpenContainer& container) {
    if (container.last == nullptr) {
        return nullptr;
    }
    JsonEntry* first = container.last->next;
    container.last->next = nullptr;
    return first;
}

} // namespace

int parseJson(char* text, char** endPosition, JsonValue* result, JsonArena& arena) {
    OpenContainer stack[kJsonMaxDepth];
    int depth = 0;
    bool separator = true;
    char* p = text;
    *endPosition = text;

    for (;;) {
        if (*p == '\0') {
            return kJsonTruncated;
        }
        while (isSpace(static_cast<unsigned char>(*p))) {
            ++p;
        }
        *endPosition = p;
        if (*p == '\0') {
            return kJsonTruncated;
        }

        JsonValue value;
        char* const token = p;
        switch (*p) {
        case '"': {
            ++p;
            char* decoded = nullptr;
            switch (decodeString(&p, &decoded, arena)) {
            case StringEnd::NoMemory:
                return kJsonNoMemory;
            case StringEnd::Bad:
                *endPosition = p;
                return kJsonBadString;
            case StringEnd::CutOff:
                // Inside a container the missing bracket reports the truncation; a top-level string
                // cut off by the end of the text is not a complete value.
                if (depth == 0) {
                    return kJsonTruncated;
                }
                break;
            case StringEnd::Closed:
                if (!isDelimiter(static_cast<unsigned char>(*p))) {
                    *endPosition = p;
                    return kJsonBadString;
                }
                break;
            }
            value.tag = JSON_STRING;
            value.payload = decoded;
            break;
        }
        case '-':
        case '0':
        case '1':
        case '2':
        case '3':
        case '4':
        case '5':
        case '6':
        case '7':
        case '8':
        case '9':
            if (!readNumber(&p, &value.number)) {
                *endPosition = p;
                return kJsonBadNumber;
            }
            value.tag = JSON_NUMBER;
            break;
        case 't':
            if (!matchLiteral(p, "true"))
                return kJsonBadLiteral;
            value.tag = JSON_TRUE;
            p += 4;
            break;
        case 'f':
            if (!matchLiteral(p, "false"))
                return kJsonBadLiteral;
            value.tag = JSON_FALSE;
            p += 5;
            break;
        case 'n':
            if (!matchLiteral(p, "null"))
                return kJsonBadLiteral;
            value.tag = JSON_NULL;
            p += 4;
            break;
        case '[':
        case '{':
            if (depth == kJsonMaxDepth) {
                return kJsonTooDeep;
            }
            stack[depth++] = OpenContainer{nullptr, nullptr, *p == '{'};
            separator = true;
            ++p;
            continue;
        case ']':
        case '}': {
            if (depth == 0) {
                return kJsonNothingOpen;
            }
            OpenContainer& top = stack[depth - 1];
            const bool closesObject = *p == '}';
            if (top.isObject != closesObject) {
                return kJsonWrongClose;
            }
            if (closesObject && top.pendingName != nullptr) {
                return kJsonUnexpected;
            }
            value.tag = closesObject ? JSON_OBJECT : JSON_ARRAY;
            value.payload = close(top);
            --depth;
            ++p;
            break;
        }
        case ',':
            if (separator || (depth > 0 && stack[depth - 1].isObject && stack[depth - 1].pendingName)) {
                return kJsonUnexpected;
            }
            separator = true;
            ++p;
            continue;
        case ':':
            if (separator || depth == 0 || stack[depth - 1].pendingName == nullptr) {
                return kJsonUnexpected;
            }
            separator = true;
            ++p;
            continue;
        default:
            return kJsonUnexpected;
        }

        // A value is complete.
        separator = false;
        if (depth == 0) {
            *result = value;
            *endPosition = p;
            return kJsonOk;
        }
        OpenContainer& top = stack[depth - 1];
        if (top.isObject) {
            if (top.pendingName == nullptr) {
                if (value.tag != JSON_STRING) {
                    *endPosition = token;
                    return kJsonBadName;
                }
                top.pendingName = static_cast<char*>(value.payload);
                continue;
            }
            auto* entry = static_cast<JsonEntry*>(arena.allocate(sizeof(JsonEntry)));
            if (entry == nullptr) {
                return kJsonNoMemory;
            }
            entry->value = value;
            entry->key = top.pendingName;
            top.pendingName = nullptr;
            append(top, entry);
        } else {
            // An element has no key: only the value and the link are allocated.
            auto* entry = static_cast<JsonEntry*>(arena.allocate(offsetof(JsonEntry, key)));
            if (entry == nullptr) {
                return kJsonNoMemory;
            }
            entry->value = value;
            append(top, entry);
        }
    }
}

JsonDocument::JsonDocument(std::string_view text) : _buffer(text) {
    parse(_buffer.data());
}

JsonDocument::JsonDocument(std::string& text, InPlace) : _borrowed(&text) {
    // The parse stops at the text's first NUL, so every terminator it writes stands before it.
    const void* firstNul = std::memchr(text.data(), '\0', text.size());
    _borrowedParsedLength = firstNul != nullptr
                                ? static_cast<size_t>(static_cast<const char*>(firstNul) - text.data())
                                : text.size();
    parse(text.data());
}

JsonDocument::~JsonDocument() {
    if (_borrowed == nullptr) {
        return;
    }
    // Before the first NUL the original text held none: each one there is a terminator the parse wrote
    // over a closing quotation mark.
    char* at = _borrowed->data();
    char* const end = at + _borrowedParsedLength;
    while (at < end &&
           (at = static_cast<char*>(std::memchr(at, '\0', static_cast<size_t>(end - at)))) != nullptr) {
        *at++ = '"';
    }
}

void JsonDocument::parse(char* text) {
    char* end = text;
    _code = parseJson(text, &end, &_root, _arena);
    _endOffset = static_cast<size_t>(end - text);
}

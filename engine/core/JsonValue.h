#pragma once

#include <cassert>
#include <cstdint>

// The node of a parsed JSON text (see JsonReader.h). A value owns nothing: its strings point into the
// text buffer that was parsed and its entries live in the JsonArena of that parse, so a tree may be read
// only while both are alive.
enum JsonTag : uint32_t {
    JSON_NUMBER = 0,
    JSON_STRING = 1,
    JSON_ARRAY = 2,
    JSON_OBJECT = 3,
    JSON_TRUE = 4,
    JSON_FALSE = 5,
    JSON_NULL = 15,
};

struct JsonEntry;

struct JsonValue {
    // One of the two by the tag: a parse holds millions of values, so they share their place (a value
    // takes 16 bytes). Read neither without testing the tag first.
    union {
        // The value of a JSON_NUMBER.
        double number = 0.0;
        // JSON_STRING: the decoded, NUL-terminated text. JSON_ARRAY / JSON_OBJECT: the first entry, or
        // nullptr when empty.
        void* payload;
    };
    JsonTag tag = JSON_NULL;

    JsonTag getTag() const { return tag; }
    // Only for JSON_STRING; readers test the tag first and treat anything else as malformed input.
    const char* toString() const {
        assert(getTag() == JSON_STRING);
        return static_cast<const char*>(payload);
    }
    // Only for JSON_ARRAY and JSON_OBJECT. Iterate with `for (e = v.toNode(); e; e = e->next)`.
    JsonEntry* toNode() const {
        assert(getTag() == JSON_ARRAY || getTag() == JSON_OBJECT);
        return static_cast<JsonEntry*>(payload);
    }
};
static_assert(sizeof(JsonValue) == 16, "a value is a number or a pointer, and a tag");

// One array element or object member, in text order. Array elements are allocated without `key`:
// read it only for members of an object.
struct JsonEntry {
    JsonValue value;
    JsonEntry* next;
    const char* key;
};

#pragma once

#include "engine/core/ZLVSerialization.h"

#include <cstdint>
#include <iosfwd>
#include <source_location>
#include <version>

// The steps of one record's `serialization` method (pattern in ZLVSerialization.h): the version word,
// the base record, the fields in their fixed order, and the stream state at the end. Each step
// answers false when the record must stop; the step has logged what went wrong, naming the record's
// method (taken from the call site) in the log line.
//
// For an operation other than Deserialize or Serialize, every step succeeds without input or output
// and the record answers whether the stream is good.
class __ZLVRecordSerializer {
public:
#if defined(__cpp_lib_source_location)
    using CallerLocation = std::source_location;
#else
    // clang 14 (the fuzzing build) lacks std::source_location; its builtins give name and line.
    struct CallerLocation {
        static constexpr CallerLocation current(const char* function = __builtin_FUNCTION(),
                                                unsigned line = __builtin_LINE()) {
            return CallerLocation{function, line};
        }
        constexpr const char* function_name() const { return _function; }
        constexpr unsigned line() const { return _line; }
        const char* _function;
        unsigned _line;
    };
#endif

    __ZLVRecordSerializer(__ZLVSerializationOperation operation, std::iostream& stream, uint32_t versionWord,
                          CallerLocation caller = CallerLocation::current())
        : _operation(operation), _stream(stream), _versionWord(versionWord), _caller(caller) {}

    // Writes the version word, or reads it: false without a message at the end of the stream, false
    // with the warning "Serialization version mismatch (%s): got %u, expected %u" for another word.
    bool begin();

    // Takes the result of the base class's own `serialization` call. A base that failed (also by a
    // version mismatch or the end of the stream, which leave the stream good) ends the record, so
    // the derived fields are never read from the wrong place.
    bool base(bool baseResult) const {
        return baseResult;
    }

    // Reads or writes one field; on failure logs "Failed to %sserialize %s" ("de-" when reading) with
    // the field's stored name, which keeps the member's leading underscore ("_radius").
    template <class T> bool field(const char* storedName, T& value) {
        if (ZLV::serialization(_operation, _stream, value)) {
            return true;
        }
        logFieldFailure(storedName);
        return false;
    }

    // Whether the stream is still good: the record's result after its last field.
    bool end() const {
        return ZLV::serialization_detail::isGood(_stream);
    }

private:
    void logFieldFailure(const char* storedName) const;

    __ZLVSerializationOperation _operation;
    std::iostream& _stream;
    uint32_t _versionWord;
    CallerLocation _caller;
};
